// The real program's command line: --help, --version and a refused option answer with no display
// at all, and Qt's own options still reach Qt.

#include "support/process.h"
#include "xdriver.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program with these arguments in an environment of only PATH: no DISPLAY, no
// WAYLAND_DISPLAY, no QT_QPA_PLATFORM.
Outcome runWithoutDisplay(const std::vector<std::string>& args)
{
    testing_support::Process program(MOKUSERA_EXE, {.args = args,
                                                    .env = {"PATH=/usr/bin:/bin"},
                                                    .exactEnvironment = true,
                                                    .captureOutput = true});
    const int status = program.waitExit(60000);
    return {status, program.out(), program.err()};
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
    testing_support::Process program("/usr/bin/env",
                                     {.args = {"-u", "DISPLAY", MOKUSERA_EXE, "-display", display,
                                               "-style", "Fusion", "--qwindowgeometry", "+40+30"}});
    const e2e::Window window = x.waitForWindow("モクセラ");
    ASSERT_NE(window, 0u) << "no window: exit status " << program.waitExit(0);
    x.requestClose(window);
    EXPECT_EQ(program.waitExit(5000), 0);
}

} // namespace
