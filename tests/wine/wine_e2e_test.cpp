// What only the Windows build has: the program file itself, its console answers, the help page
// handed to the system's browser, and the installer with its uninstaller, all under Wine.

#include "gamefixture.h"
#include "support/tempfolder.h"
#include "wineprogram.h"

#include <QFile>
#include <QString>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace {

using e2e::expectedBoard;
// The Windows build's own tests, in a suite of their own beside the shared ones.
using WindowsGame = e2e::Game;
using e2e::pause;
using e2e::QuietRuntime;
using e2e::Window;

// What a command prints on its standard output.
std::string output(const std::string& command)
{
    std::string text;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer{};
        while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            text.append(buffer.data(), n);
        ::pclose(pipe);
    }
    return text;
}

std::string fileText(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "<missing>";
}

std::filesystem::path prefix()
{
    const char* value = std::getenv("WINEPREFIX");
    return value ? value : "";
}

// Waits up to timeoutMs for a file to be there (or, with present false, to be gone).
bool waitForFile(const std::filesystem::path& path, bool present = true, int timeoutMs = 30000)
{
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        if (std::filesystem::exists(path) == present)
            return true;
        pause(100);
    }
    return false;
}

TEST(WindowsProgram, ThePortableFolderHoldsTheStrippedProgramAndOnlyWhatItLoads)
{
    const std::string list = output("unzip -Z1 '" MOKUSERA_WINDOWS_ZIP "'");
    std::set<std::string> files;
    for (std::size_t at = 0, end; (end = list.find('\n', at)) != std::string::npos; at = end + 1)
        if (const std::string name = list.substr(at, end - at); !name.ends_with('/'))
            files.insert(name.substr(name.find('/') + 1));
    const std::set<std::string> expected{
        "mokusera.exe",       "Qt6Core.dll",     "Qt6Gui.dll",          "Qt6Widgets.dll",
        "libgcc_s_seh-1.dll", "libstdc++-6.dll", "libwinpthread-1.dll", "platforms/qwindows.dll",
        "help/help.htm",      "README.txt",      "LICENSE.txt"};
    EXPECT_EQ(files, expected);

    testing_support::TempFolder folder;
    ASSERT_EQ(e2e::shell("unzip -q '" MOKUSERA_WINDOWS_ZIP "' -d '" + folder.path().string() + "'"),
              0);
    const std::string exe =
        (folder.path() / "mokusera-" MOKUSERA_VERSION "-win64" / "mokusera.exe").string();
    const std::string headers = output("x86_64-w64-mingw32-objdump -h -p '" + exe + "'");
    EXPECT_NE(headers.find("(Windows GUI)"), std::string::npos) << "it would open a console";
    EXPECT_EQ(headers.find(".debug"), std::string::npos) << "not stripped";

    // The icon group and the version from the project, as Explorer reads them.
    const std::string resources = output("x86_64-w64-mingw32-windres -i '" + exe + "' -O rc");
    EXPECT_NE(resources.find("RT_GROUP_ICON"), std::string::npos);
    int icons = 0;
    for (std::size_t at = 0; (at = resources.find("RT_ICON */", at)) != std::string::npos; ++at)
        ++icons;
    EXPECT_EQ(icons, 6) << "an icon for each of 16, 24, 32, 48, 64 and 256 pixels";
    EXPECT_NE(resources.find("FILEVERSION " MOKUSERA_VERSION_COMMAS ", 0, 0"), std::string::npos);
    EXPECT_NE(resources.find("\"ProductVersion\", \"" MOKUSERA_VERSION "\""), std::string::npos);
}

TEST(WindowsProgram, VersionAndHelpAnswerOnItsOutputWithoutADisplay)
{
    testing_support::TempFolder folder;
    e2e::installProgram(folder.path());
    const std::string run =
        "wine cmd /c 'set DISPLAY=&& " + e2e::windowsPath(folder.path() / "mokusera.exe") + " ";
    const std::string version = output(run + "--version' 2>/dev/null");
    EXPECT_EQ(version.rfind("mokusera " MOKUSERA_VERSION "\r\n", 0), 0u) << version;
    const std::string help = output(run + "--help' 2>/dev/null");
    EXPECT_NE(help.find("--version"), std::string::npos) << help;
    EXPECT_NE(e2e::shell(run + "--no-such-option' >/dev/null 2>&1"), 0);
}

// The help command hands the page to whatever the system opens .htm files with: here a stand-in
// that writes down what it was given.
TEST_F(WindowsGame, HelpHandsThePageToTheSystemsBrowser)
{
    const std::filesystem::path opened = folder / "opened.txt";
    ASSERT_EQ(e2e::shell("wine reg add 'HKCR\\htmlfile\\shell\\open\\command' /ve /f /d "
                         "'cmd /c echo %1>" +
                         e2e::windowsPath(opened) + "' >/dev/null 2>&1"),
              0);
    x.moveTo(board().x + 256, board().y + 256);
    ASSERT_TRUE(openMenu("h")) << "the Help menu did not open";
    x.key("Return");
    ASSERT_TRUE(waitForFile(opened)) << "no browser was started";
    pause(300);
    const std::string page = fileText(opened);
    EXPECT_NE(page.find(e2e::windowsPath(folder / "help" / "help.htm")), std::string::npos) << page;
    EXPECT_TRUE(program->running()) << "the game ended with the help page";
}

// A message box's text as Windows copies it with Ctrl+C, read back from the X clipboard that
// Wine hands it to.
std::string boxText(e2e::XSession& x)
{
    e2e::shell("xclip -selection clipboard -i </dev/null");
    for (int waited = 0; waited < e2e::patienceMs; waited += 500) {
        pause(200);
        x.key("c", {"Control_L"});
        pause(300);
        if (std::string text = output("xclip -selection clipboard -o 2>/dev/null"); !text.empty())
            return text;
    }
    return {};
}

// The boxes of a whole game say what they are for: the pass question and its refusal, the
// computer's passes, and the result with both counts.
TEST_F(WindowsGame, TheBoxesOfAWholeGameSayTheirTexts)
{
    QuietRuntime quiet;
    rules::Game model(quiet, {}, [] { return rules::Level::One; });
    model.PlayerColor = rules::White;
    model.ComputerColor = rules::Black;
    startGame();
    model.Board = rules::startingPosition();
    ASSERT_EQ(waitForBoard(expectedBoard(model.Board)), 0);
    Window box = askPass();
    ASSERT_NE(box, 0u);
    EXPECT_NE(boxText(x).find("パスしますか？"), std::string::npos);
    ASSERT_TRUE(answer(box, "Return"));
    box = waitForBox();
    ASSERT_NE(box, 0u) << "the pass was not refused";
    EXPECT_NE(boxText(x).find("置ける場所があります"), std::string::npos);
    ASSERT_TRUE(answer(box, "Return"));

    for (int turn = 1; !model.isOver(); ++turn) {
        ASSERT_LT(turn, 70);
        ASSERT_EQ(waitForBoard(expectedBoard(model.Board)), 0) << "before turn " << turn;
        bool played = false;
        for (int cx = 1; cx <= 8 && !played; ++cx)
            for (int cy = 1; cy <= 8 && !played; ++cy)
                if (model.CanPut(cx, cy, model.PlayerColor)) {
                    model.PlayerMove(cx, cy);
                    playCell(cx, cy);
                    played = true;
                }
        if (!played) {
            box = askPass();
            ASSERT_NE(box, 0u) << "no pass question";
            ASSERT_TRUE(answer(box, "Return"));
        }
        if (model.isOver())
            break;
        const bool passes = !model.hasLegalCell(model.ComputerColor) && !rules::isFull(model.Board);
        model.ComputerMove();
        if (passes) {
            box = waitForBox();
            ASSERT_NE(box, 0u) << "the computer passed without a word";
            EXPECT_NE(boxText(x).find("黒は置く場所がないのでパスします"), std::string::npos);
            ASSERT_TRUE(answer(box, "Return"));
        }
    }

    box = waitForBox();
    ASSERT_NE(box, 0u) << "no result at the end of the game";
    const int human = rules::countOf(model.Board, model.PlayerColor);
    const int computer = rules::countOf(model.Board, model.ComputerColor);
    const char* verdict = human > computer   ? "あなたの勝ちです"
                          : human < computer ? "あなたの負けです"
                                             : "引き分けです";
    const std::string text = boxText(x);
    EXPECT_NE(text.find("あなた : " + std::to_string(human)), std::string::npos) << text;
    EXPECT_NE(text.find("相手 : " + std::to_string(computer)), std::string::npos) << text;
    EXPECT_NE(text.find(verdict), std::string::npos) << text;
    ASSERT_TRUE(answer(box, "Return"));
    EXPECT_TRUE(program->running());
}

TEST(Installer, InstallsSilentlyTheGameKeepsItsSettingsInAppDataAndTheUninstallerRemovesIt)
{
    const std::filesystem::path drive = prefix() / "drive_c";
    ASSERT_FALSE(prefix().empty()) << "run under tools/with-wine-desktop";
    const std::filesystem::path installed = drive / "Program Files" / "mokusera";
    const std::filesystem::path shortcut = drive / "ProgramData" / "Microsoft" / "Windows" /
                                           "Start Menu" / "Programs" / "モクセラ.lnk";

    e2e::endWindowsPrograms();
    ASSERT_EQ(e2e::shell("wine '" MOKUSERA_WINDOWS_SETUP "' /S >/dev/null 2>&1"), 0);
    for (const char* name : {"mokusera.exe", "Qt6Widgets.dll", "platforms/qwindows.dll",
                             "help/help.htm", "installed-copy", "uninstall.exe"})
        EXPECT_TRUE(std::filesystem::exists(installed / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(shortcut));

    // The installed game, started as Windows would, keeps its choices in %APPDATA%\mokusera.
    const std::string user = output("wine cmd /c 'echo %USERNAME%' 2>/dev/null");
    const std::filesystem::path appData = drive / "users" / user.substr(0, user.find('\r')) /
                                          "AppData" / "Roaming" / "mokusera" / "set.txt";
    e2e::XSession x;
    ASSERT_TRUE(x.valid());
    auto game = e2e::startWindowsProgram(installed / "mokusera.exe", {});
    const Window window = x.waitForWindow(e2e::title, 30000);
    ASSERT_NE(window, 0u) << "the installed game did not start";
    const e2e::Rect g = x.geometry(window);
    x.moveTo(g.x + 256, g.y + g.height - 256);
    // Keys go to whatever has the focus: each one waits for its window to have it.
    ASSERT_TRUE(x.waitForFocus(window));
    Window dialog = 0;
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        x.key("f", {"Alt_L"});
        pause(400);
        x.key("Return");
        dialog = x.waitForWindow("オプション", 10000);
    }
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(x.waitForFocus(dialog));
    x.key("Return");
    ASSERT_TRUE(waitForFile(appData)) << appData;
    pause(300);
    EXPECT_EQ(fileText(appData).size(), 63u);
    EXPECT_FALSE(std::filesystem::exists(installed / "set.txt")) << "written under Program Files";
    x.requestClose(window);
    EXPECT_EQ(game->waitExit(10000), 0);

    // The uninstaller copies itself away and runs from there, so its work is watched for.
    e2e::endWindowsPrograms();
    ASSERT_EQ(e2e::shell("wine '" + installed.string() + "/uninstall.exe' /S >/dev/null 2>&1"), 0);
    EXPECT_TRUE(waitForFile(installed, false)) << "the program folder is still there";
    EXPECT_FALSE(std::filesystem::exists(shortcut));
    EXPECT_TRUE(std::filesystem::exists(appData)) << "the player's settings stay";
}

} // namespace
