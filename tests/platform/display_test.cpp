// Starting without a window system: one line and status 1 instead of Qt's abort, while a platform
// that is named explicitly is still left to Qt.

#include "platform/display.h"
#include "support/process.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const std::string noDisplay = "mokusera: cannot open a display (DISPLAY or WAYLAND_DISPLAY)\n";

// The variables checkDisplay looks at, set for one case and put back afterwards.
class Environment {
public:
    explicit Environment(const std::vector<std::pair<const char*, const char*>>& values)
    {
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM"}) {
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
    std::vector<std::string> args;
    bool display;
};

TEST(CheckDisplay, NeedsADisplayOrAPlatformNamedForQt)
{
    const Case cases[] = {
        {"nothing", {}, {}, false},
        {"empty values",
         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
         {},
         false},
        {"X display", {{"DISPLAY", ":0"}}, {}, true},
        {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-0"}}, {}, true},
        {"Wayland socket handed over", {{"WAYLAND_SOCKET", "3"}}, {}, true},
        {"QT_QPA_PLATFORM", {{"QT_QPA_PLATFORM", "offscreen"}}, {}, true},
        {"-platform", {}, {"-platform", "offscreen"}, true},
        {"--platform", {}, {"--platform", "offscreen"}, true},
        {"-platform=", {}, {"-platform=offscreen"}, true},
        {"-display", {}, {"-display", ":1"}, true},
        {"--display without its value", {}, {"--display"}, false},
        {"other options", {}, {"-platformtheme", "gtk3", "-style", "fusion"}, false},
        {"a value that looks like the option", {}, {"platform"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Environment env(c.env);
        std::vector<std::string> args{"mokusera"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        testing::internal::CaptureStderr();
        const bool found = platform::checkDisplay(static_cast<int>(args.size()), argv.data());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(found, c.display);
        EXPECT_EQ(said, c.display ? "" : noDisplay);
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

TEST(NoDisplay, ProgramSaysSoInOneLineAndExitsWithOne)
{
    const Outcome run = runProgram({}, baseEnvironment(), 10000);
    ASSERT_TRUE(run.exited) << "still running with no display";
    EXPECT_FALSE(run.signalled) << "ended by signal " << run.status - 128;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, noDisplay);
}

TEST(NoDisplay, AnOffscreenPlatformStillStarts)
{
    std::vector<std::string> env = baseEnvironment();
    env.push_back("QT_QPA_PLATFORM=offscreen");
    const Outcome byEnvironment = runProgram({}, env, 1500);
    EXPECT_FALSE(byEnvironment.exited) << byEnvironment.err;
    EXPECT_EQ(byEnvironment.err.find("cannot open a display"), std::string::npos);

    const Outcome byOption = runProgram({"-platform", "offscreen"}, baseEnvironment(), 1500);
    EXPECT_FALSE(byOption.exited) << byOption.err;
    EXPECT_EQ(byOption.err.find("cannot open a display"), std::string::npos);
}

} // namespace
