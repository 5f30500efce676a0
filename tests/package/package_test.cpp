// The packages as a player gets them: the Debian package unpacked into a scratch root and run
// through its command in /usr/games, and the portable archive unpacked and run where it lies.
// Each runs in a private X server with a fresh home folder and is played by real input. Debian
// packages built on another release are played the same way, on this release's libraries.

#include "gamefixture.h"
#include "support/settingsfiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The whole file, or "<missing>".
std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Account {
    uid_t uid;
    gid_t gid;
};

// Someone without privileges: this user, or nobody when the tests run as root.
Account player()
{
    if (::geteuid() != 0)
        return {::geteuid(), ::getegid()};
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? Account{nobody->pw_uid, nobody->pw_gid} : Account{65534, 65534};
}

// Every entry under root with its type, mode, size and times: whatever a run must leave alone.
std::map<std::string, std::string> snapshot(const fs::path& root)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        struct stat s = {};
        if (::lstat(entry.path().c_str(), &s) != 0)
            continue;
        entries[entry.path().string()] =
            std::to_string(s.st_mode) + " " + std::to_string(s.st_size) + " " +
            std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec) + " " +
            std::to_string(s.st_ctim.tv_sec) + "." + std::to_string(s.st_ctim.tv_nsec);
    }
    return entries;
}

// The entries added, removed or changed between two snapshots, one a line.
std::string changes(const std::map<std::string, std::string>& before,
                    const std::map<std::string, std::string>& after)
{
    std::string list;
    for (const auto& [path, state] : after)
        if (!before.contains(path) || before.at(path) != state)
            list += path + "\n";
    for (const auto& [path, state] : before)
        if (!after.contains(path))
            list += path + " (removed)\n";
    return list;
}

class Packages : public e2e::Game {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.valid()) << "no X server: run under tools/with-xvfb";
        std::string name = (fs::temp_directory_path() / "mokusera-package-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        scratch = name;
        // Everyone may look inside, as in a system's root.
        fs::permissions(scratch, fs::perms(0755));
    }

    void TearDown() override
    {
        program.reset();
        fs::remove_all(scratch);
    }

    // A folder for the account, owned by it.
    fs::path folderFor(const std::string& name, const Account& account, fs::perms mode)
    {
        const fs::path path = scratch / name;
        fs::create_directories(path);
        fs::permissions(path, mode);
        EXPECT_EQ(::chown(path.c_str(), account.uid, account.gid), 0);
        return path;
    }

    // A stand-in for the browser that Qt starts through xdg-open: it writes down the page.
    void makeBrowser(const Account& account)
    {
        const fs::path bin = folderFor("bin", account, fs::perms(0755));
        const fs::path log = folderFor("browser", account, fs::perms(0755));
        browserLog = log / "pages";
        std::ofstream(bin / "xdg-open")
            << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << browserLog.string() << "'\n";
        fs::permissions(bin / "xdg-open", fs::perms(0755));
    }

    // Starts exe as account with a fresh home folder, a stand-in browser and nothing else of this
    // environment but the display. Waits for the main window.
    void start(const fs::path& exe, const Account& account)
    {
        home = folderFor("home", account, fs::perms(0700));
        const fs::path runtime = folderFor("runtime", account, fs::perms(0700));
        makeBrowser(account);
        std::vector<std::string> args{"-i",
                                      std::string("DISPLAY=") + std::getenv("DISPLAY"),
                                      "HOME=" + home.string(),
                                      "XDG_RUNTIME_DIR=" + runtime.string(),
                                      "PATH=" + (scratch / "bin").string() + ":/usr/bin:/bin",
                                      "LANG=C.UTF-8"};
        if (account.uid != ::geteuid())
            args.insert(args.end(),
                        {"/usr/bin/setpriv", "--reuid=" + std::to_string(account.uid),
                         "--regid=" + std::to_string(account.gid), "--clear-groups", "--"});
        args.push_back(exe.string());
        program = std::make_unique<testing_support::Process>(
            "/usr/bin/env", testing_support::Process::Options{.args = args});
        window = x.waitForWindow(e2e::title);
        ASSERT_NE(window, 0u) << "the main window did not appear; exit status "
                              << program->waitExit(0);
        waitForStableBoard();
    }

    // A game started through the options dialog, on the options as they first stand.
    void playAGame()
    {
        startGame();
        EXPECT_EQ(waitForBoard(e2e::expectedBoard(rules::startingPosition())), 0)
            << "the game did not start";
    }

    // The page the Help command handed to the browser, as a path; empty when none came.
    std::string openHelp()
    {
        x.moveTo(board().x + 256, board().y + 256);
        if (!openMenu("h"))
            return {};
        x.key("Return");
        for (int waited = 0; waited < 5000; waited += 100) {
            std::ifstream log(browserLog);
            std::string page;
            if (std::getline(log, page)) {
                const std::string scheme = "file://";
                return page.starts_with(scheme) ? page.substr(scheme.size()) : page;
            }
            e2e::pause(100);
        }
        return {};
    }

    void quit()
    {
        x.requestClose(window);
        EXPECT_EQ(program->waitExit(10000), 0);
    }

    // Unpacks the Debian package into root/ as dpkg would lay it out.
    fs::path unpackDebianPackage(const std::string& deb)
    {
        const fs::path root = scratch / "root";
        fs::create_directory(root);
        fs::permissions(root, fs::perms(0755));
        const std::string command = "dpkg-deb -x '" + deb + "' '" + root.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command << ": make package writes it";
        return root;
    }

    // The installed copy through its command, as account: its settings go to the home folder,
    // its help page is found in its program folder, and nothing changes under the root.
    void playInstalledCopyAs(const std::string& deb, const Account& account)
    {
        const fs::path root = unpackDebianPackage(deb);
        const auto before = snapshot(root);
        ASSERT_FALSE(before.empty());
        ASSERT_TRUE(fs::is_symlink(root / "usr/games/mokusera"));

        start(root / "usr/games/mokusera", account);
        playAGame();
        const std::string page = openHelp();
        quit();

        EXPECT_EQ(readBytes(home / ".config/mokusera/set.txt"), testing_support::initialFile);
        const fs::path helpPage = root / "usr/lib/games/mokusera/help/help.htm";
        ASSERT_FALSE(page.empty()) << "the help command handed no page to the browser";
        EXPECT_EQ(fs::path(page), fs::canonical(helpPage));
        EXPECT_EQ(changes(before, snapshot(root)), "") << "the run changed these under the root";
    }

    fs::path scratch;
    fs::path home;
    fs::path browserLog;
};

// The Debian package built here, then any built on another release.
std::vector<std::string> debianPackages()
{
    std::vector<std::string> debs{MOKUSERA_DEB};
    const std::string others = MOKUSERA_OTHER_DEBS;
    for (std::size_t start = 0; start < others.size();) {
        const std::size_t end = std::min(others.find(',', start), others.size());
        debs.push_back(others.substr(start, end - start));
        start = end + 1;
    }
    return debs;
}

class DebianPackage : public Packages, public testing::WithParamInterface<std::string> {};

TEST_P(DebianPackage, TheInstalledCopyKeepsItsSettingsInTheUsersFolder)
{
    playInstalledCopyAs(GetParam(), player());
}

TEST_P(DebianPackage, TheInstalledCopyRunByRootWritesNothingUnderTheRoot)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can run the game as root";
    playInstalledCopyAs(GetParam(), {0, 0});
}

INSTANTIATE_TEST_SUITE_P(Built, DebianPackage, testing::ValuesIn(debianPackages()),
                         [](const testing::TestParamInfo<std::string>& which) {
                             return which.index == 0 ? std::string("here")
                                                     : "other" + std::to_string(which.index);
                         });

TEST_F(Packages, ThePortableFolderKeepsItsSettingsBesideTheProgram)
{
    const Account me{::geteuid(), ::getegid()};
    const fs::path unpacked = folderFor("portable", me, fs::perms(0755));
    const std::string command =
        "tar -xzf '" + std::string(MOKUSERA_ARCHIVE) + "' -C '" + unpacked.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << ": make package writes it";
    const fs::path game = unpacked / MOKUSERA_ARCHIVE_FOLDER;

    start(game / "mokusera", me);
    playAGame();
    const std::string page = openHelp();
    quit();

    EXPECT_EQ(readBytes(game / "set.txt"), testing_support::initialFile);
    EXPECT_FALSE(fs::exists(home / ".config/mokusera")) << "the portable copy used the home folder";
    EXPECT_EQ(fs::path(page), fs::canonical(game / "help/help.htm"));
}

} // namespace
