// Starting without a window system: one line and status 1 instead of Qt's abort, while a platform
// that is named explicitly is still left to Qt.

#include "platform/display.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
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
            unsetenv(name);
        }
        for (const auto& [name, value] : values)
            setenv(name, value, 1);
    }
    ~Environment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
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
    int status = 0;
    bool exited = false; // false: still running after the wait, then ended by SIGTERM
    std::string err;
};

Outcome runProgram(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   int waitMs)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv{const_cast<char*>(MOKUSERA_EXE)};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : env)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        execve(MOKUSERA_EXE, argv.data(), envp.data());
        _exit(127);
    }
    close(pipeFds[1]);
    Outcome run;
    int status = 0;
    for (int waited = 0; waited < waitMs; waited += 10) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            run.exited = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!run.exited) {
        kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    run.status = status;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.err.append(buffer, static_cast<std::size_t>(n));
    close(pipeFds[0]);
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
    EXPECT_TRUE(WIFEXITED(run.status)) << "ended by signal " << WTERMSIG(run.status)
                                       << (WCOREDUMP(run.status) ? " with a core" : "");
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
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
