// The real program's command line: --help, --version and a refused option answer with no display
// at all, and Qt's own options still reach Qt.

#include "xdriver.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the program with these arguments in an environment of only PATH: no DISPLAY, no
// WAYLAND_DISPLAY, no QT_QPA_PLATFORM. Its output goes to files, which never fill up as a pipe
// would.
Outcome runWithoutDisplay(const std::vector<std::string>& args)
{
    const auto dir =
        std::filesystem::temp_directory_path() / ("mokusera-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string outPath = (dir / "out").string(), errPath = (dir / "err").string();
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> argv{const_cast<char*>(MOKUSERA_EXE)};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        char path[] = "PATH=/usr/bin:/bin";
        char* env[] = {path, nullptr};
        execve(MOKUSERA_EXE, argv.data(), env);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome outcome{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status),
                    contents(outPath), contents(errPath)};
    std::filesystem::remove_all(dir);
    return outcome;
}

TEST(CommandLine, HelpAnswersWithoutADisplay)
{
    for (const char* option : {"--help", "-h"}) {
        const Outcome o = runWithoutDisplay({option});
        EXPECT_EQ(o.status, 0) << option << ": " << o.err;
        EXPECT_EQ(o.out.rfind("Usage: mokusera ", 0), 0u) << option << ": " << o.out;
        EXPECT_EQ(o.err, "") << option;
    }
}

TEST(CommandLine, VersionAnswersWithoutADisplay)
{
    for (const char* option : {"--version", "-v"}) {
        const Outcome o = runWithoutDisplay({option});
        EXPECT_EQ(o.status, 0) << option << ": " << o.err;
        EXPECT_EQ(o.out.substr(0, o.out.find('\n')), "mokusera " MOKUSERA_VERSION) << option;
        EXPECT_NE(o.out.find("Copyright"), std::string::npos) << option;
        EXPECT_NE(o.out.find("MIT License"), std::string::npos) << option;
        EXPECT_EQ(o.err, "") << option;
    }
}

TEST(CommandLine, AnUnknownOptionFailsBeforeAnyWindowWithAHint)
{
    for (const char* option : {"--bogus", "-x", "stray"}) {
        const Outcome o = runWithoutDisplay({option});
        EXPECT_EQ(o.status, 1) << option << ": " << o.err;
        EXPECT_EQ(o.out, "") << option;
        EXPECT_NE(o.err.find(std::string("'") + option + "'"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("mokusera --help"), std::string::npos) << o.err;
    }
}

// With DISPLAY unset, the window can only reach the X server through Qt's own -display option.
TEST(CommandLine, QtsOptionsReachQt)
{
    const char* display = std::getenv("DISPLAY");
    ASSERT_NE(display, nullptr) << "run under tools/with-xvfb";
    e2e::XSession x;
    ASSERT_TRUE(x.valid());
    e2e::Program program("/usr/bin/env", {"-u", "DISPLAY", MOKUSERA_EXE, "-display", display,
                                          "-style", "Fusion", "--qwindowgeometry", "+40+30"});
    const e2e::Window window = x.waitForWindow("モクセラ");
    ASSERT_NE(window, 0u) << "no window: exit status " << program.waitExit(0);
    x.requestClose(window);
    EXPECT_EQ(program.waitExit(5000), 0);
}

} // namespace
