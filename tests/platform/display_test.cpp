// Starting where no window system can be opened: one line naming the display and status 1
// instead of Qt's abort, while a platform that can start still does.

#include "platform/display.h"
#include "support/process.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The variables that decide which window system Qt opens, set for one case and put back
// afterwards.
class Environment {
public:
    explicit Environment(const std::vector<std::pair<const char*, const char*>>& values)
    {
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE"}) {
            const char* old = std::getenv(name);
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            qunsetenv(name);
        }
        for (const auto& [name, value] : values)
            qputenv(name, QByteArray(value));
    }
    ~Environment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                qputenv(name, QByteArray::fromStdString(*value));
            else
                qunsetenv(name);
        }
    }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> env;
    platform::DisplayRequest request;
    const char* line;
};

TEST(CannotOpenLine, NamesTheDisplaysQtTries)
{
    const Case cases[] = {
        {"nothing", {}, {}, "an X display (DISPLAY is not set)"},
        {"X display", {{"DISPLAY", ":99"}}, {}, "the X display \":99\""},
        {"-display before DISPLAY", {{"DISPLAY", ":99"}}, {"", ":3"}, "the X display \":3\""},
        {"Wayland first where it is named",
         {{"WAYLAND_DISPLAY", "wayland-7"}, {"DISPLAY", ":1"}},
         {},
         "the Wayland display \"wayland-7\" or the X display \":1\""},
        {"a Wayland session",
         {{"XDG_SESSION_TYPE", "wayland"}},
         {},
         "the Wayland display \"wayland-0\" or an X display (DISPLAY is not set)"},
        {"QT_QPA_PLATFORM",
         {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":1"}},
         {},
         "the Wayland display \"wayland-0\""},
        {"-platform before QT_QPA_PLATFORM",
         {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":1"}},
         {"xcb", ""},
         "the X display \":1\""},
        {"a list with options",
         {{"QT_QPA_PLATFORM", "wayland-egl;xcb:nograb"}},
         {},
         "the Wayland display \"wayland-0\" or an X display (DISPLAY is not set)"},
        {"another platform", {}, {"eglfs", ""}, "the window system \"eglfs\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Environment env(c.env);
        EXPECT_EQ(platform::cannotOpenLine(c.request),
                  std::string("mokusera: cannot open ") + c.line + "\n");
    }
}

// The real program, started with exactly env as its environment.
struct Outcome {
    int status = -1;     // as Process::waitExit gives it
    bool exited = false; // false: still running after the wait, then ended by SIGTERM
    bool signalled = false;
    std::string err;
};

Outcome runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   int waitMs)
{
    testing_support::Process program(
        MOKUSERA_EXE, {.args = args, .env = env, .exactEnvironment = true, .captureOutput = true});
    Outcome run;
    run.status = program.waitExit(waitMs);
    run.exited = run.status != -1;
    if (!run.exited) {
        program.terminate();
        run.status = program.waitExit(5000);
    }
    run.signalled = program.signalled();
    run.err = program.err();
    return run;
}

// Sanitizer options, and the place of a runtime folder, come along; no display does.
std::vector<std::string> baseEnvironment()
{
    std::vector<std::string> env{"PATH=/usr/bin:/bin", "HOME=/nonexistent"};
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "XDG_RUNTIME_DIR"})
        if (const char* value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    return env;
}

// A display number with no X server behind it on this machine.
std::string absentXDisplay()
{
    for (int n = 900;; ++n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
            return ":" + std::to_string(n);
}

// No display, a display with no server behind it, a Wayland display with no compositor: one line
// naming it, status 1, and no core.
TEST(NoDisplay, ProgramSaysWhichInOneLineAndExitsWithOne)
{
    const std::string x = absentXDisplay();
    // A runtime folder of the test's own, where no compositor listens: without one, the Wayland
    // library says so itself before Qt hears of it, as it never would in a session.
    const QTemporaryDir runtime(QDir::tempPath() + "/mokusera-runtime-XXXXXX");
    ASSERT_TRUE(runtime.isValid());
    const std::string runtimeDir = runtime.path().toStdString();
    struct Start {
        const char* name;
        std::vector<std::string> env;
        std::vector<std::string> args;
        std::string line;
    };
    const Start starts[] = {
        {"nothing", {}, {}, "an X display (DISPLAY is not set)"},
        {"no X server", {"DISPLAY=" + x}, {}, "the X display \"" + x + "\""},
        {"no X server by -display", {}, {"-display", x}, "the X display \"" + x + "\""},
        {"no compositor",
         {"WAYLAND_DISPLAY=mokusera-none", "QT_QPA_PLATFORM=wayland"},
         {},
         "the Wayland display \"mokusera-none\""},
        {"neither",
         {"WAYLAND_DISPLAY=mokusera-none", "DISPLAY=" + x},
         {},
         "the Wayland display \"mokusera-none\" or the X display \"" + x + "\""},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        std::vector<std::string> env = baseEnvironment();
        std::erase_if(env, [](const std::string& e) { return e.starts_with("XDG_RUNTIME_DIR="); });
        env.push_back("XDG_RUNTIME_DIR=" + runtimeDir);
        env.insert(env.end(), start.env.begin(), start.env.end());
        const Outcome run = runProgram(start.args, env, 10000);
        ASSERT_TRUE(run.exited) << "still running with no display";
        EXPECT_FALSE(run.signalled) << "ended by signal " << run.status - 128;
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "mokusera: cannot open " + start.line + "\n");
    }
}

TEST(NoDisplay, AnOffscreenPlatformStillStarts)
{
    std::vector<std::string> env = baseEnvironment();
    env.push_back("QT_QPA_PLATFORM=offscreen");
    const Outcome byEnvironment = runProgram({}, env, 1500);
    EXPECT_FALSE(byEnvironment.exited) << byEnvironment.err;
    EXPECT_EQ(byEnvironment.err.find("cannot open"), std::string::npos);

    const Outcome byOption = runProgram({"-platform", "offscreen"}, baseEnvironment(), 1500);
    EXPECT_FALSE(byOption.exited) << byOption.err;
    EXPECT_EQ(byOption.err.find("cannot open"), std::string::npos);
}

} // namespace
