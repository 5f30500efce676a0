// Start-up of the game beside a bare Qt window with a menu bar and a 512×512 picture, on a private
// Xvfb at scale 1 and 2 and on a private headless weston. The programs are launched one at a
// time, in turns within every round, so that all of them see the same machine; the figures are
// medians over the rounds, and each ratio is the median of the rounds' own ratios.
//
// Per launch:
// - first frame: exec until the board's blue is on the X screen, or until the compositor has the
//   first buffer committed on the window's surface (weston's protocol log, read as it comes);
// - what the program holds when idle, a second after that: resident memory, threads, whether a
//   GL driver (Mesa's DRI or gallium, LLVM) is mapped; on Wayland whether its buffer carries the
//   title bar (client-side decoration) or the compositor said it draws one;
// - processor time and wake-ups (context switches of all threads) over that idle second;
// - on X11, how long it takes to end after the window manager's close request.
//
//   bench_startup [--rounds N] [--env x11-1,x11-2,wayland,wayland-sway] [--also NAME=PATH]...
//
// Without --env, sway's figures come too where sway is installed.
//
// --also adds further programs (another build of the game, say), compared with the bare window
// in the same run.

#include "xdriver.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void sleepMs(double ms)
{
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A started process; killed at the end if it still runs. Its environment is given whole.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& env,
          int stdoutFd = -1, int extraFd = -1, int stderrFd = -1)
    {
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : env)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            const int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(stdoutFd >= 0 ? stdoutFd : null, STDOUT_FILENO);
            dup2(stderrFd >= 0 ? stderrFd : null, STDERR_FILENO);
            if (extraFd >= 0)
                fcntl(extraFd, F_SETFD, 0);
            if (argv[0].find('/') != std::string::npos)
                execve(args[0], args.data(), envp.data());
            else
                execvpe(args[0], args.data(), envp.data());
            _exit(127);
        }
    }
    ~Child()
    {
        if (running()) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return m_pid; }

    bool running()
    {
        if (m_ended || m_pid <= 0)
            return false;
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid)
            m_ended = true;
        return !m_ended;
    }

    // Milliseconds until it has ended, polled finely; a negative number when it still runs.
    double waitEnd(double timeoutMs)
    {
        const auto start = Clock::now();
        while (running()) {
            if (msSince(start) > timeoutMs)
                return -1;
            sleepMs(0.2);
        }
        return msSince(start);
    }

private:
    pid_t m_pid = -1;
    bool m_ended = false;
};

// This process's environment without anything that would lead a Qt program to a display, a
// scale or a Wayland setting of its own.
std::vector<std::string> cleanEnvironment(const fs::path& runtimeDir)
{
    static const char* const dropped[] = {"DISPLAY=",
                                          "WAYLAND_DISPLAY=",
                                          "WAYLAND_SOCKET=",
                                          "XDG_SESSION_TYPE=",
                                          "XDG_RUNTIME_DIR=",
                                          "QT_QPA_PLATFORM=",
                                          "QT_SCALE_FACTOR=",
                                          "QT_SCREEN_SCALE_FACTORS=",
                                          "QT_AUTO_SCREEN_SCALE_FACTOR=",
                                          "QT_ENABLE_HIGHDPI_SCALING=",
                                          "QT_WAYLAND_",
                                          "QT_DEBUG_PLUGINS="};
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (std::none_of(std::begin(dropped), std::end(dropped),
                         [&](const char* prefix) { return text.starts_with(prefix); }))
            env.push_back(text);
    }
    env.push_back("XDG_RUNTIME_DIR=" + runtimeDir.string());
    return env;
}

// What the kernel tells of a running process and all its threads.
struct ProcessState {
    double rssMiB = 0;
    int threads = 0;
    double cpuMs = 0;  // processor time of all threads so far
    long switches = 0; // context switches of all threads so far
    bool glDriver = false;
};

long statusField(const std::string& status, const std::string& name)
{
    const auto at = status.find(name + ":");
    return at == std::string::npos
               ? 0
               : std::strtol(status.c_str() + at + name.size() + 1, nullptr, 10);
}

ProcessState stateOf(pid_t pid)
{
    ProcessState state;
    const fs::path proc = "/proc/" + std::to_string(pid);
    const std::string status = readFile(proc / "status");
    state.rssMiB = static_cast<double>(statusField(status, "VmRSS")) / 1024.0;
    state.threads = static_cast<int>(statusField(status, "Threads"));
    std::error_code error;
    for (const auto& task : fs::directory_iterator(proc / "task", error)) {
        // schedstat: nanoseconds on the processor first.
        state.cpuMs += std::strtod(readFile(task.path() / "schedstat").c_str(), nullptr) / 1e6;
        const std::string taskStatus = readFile(task.path() / "status");
        state.switches += statusField(taskStatus, "voluntary_ctxt_switches") +
                          statusField(taskStatus, "nonvoluntary_ctxt_switches");
    }
    const std::string maps = readFile(proc / "maps");
    for (const char* driver : {"_dri.so", "libgallium", "libLLVM", "libEGL_mesa", "libGLX_mesa"})
        state.glDriver = state.glDriver || maps.find(driver) != std::string::npos;
    return state;
}

// One launch's figures; a negative time where there is none.
struct Sample {
    double firstFrameMs = -1;
    double startCpuMs = 0;
    ProcessState idle;
    double idleCpuMs = 0;
    long idleWakeups = 0;
    std::string decoration; // Wayland only
    double exitMs = -1;     // X11 only
};

// The idle figures: from half a second after the first frame, over one second.
void measureIdle(Child& program, Clock::time_point frame, Sample& sample)
{
    sleepMs(500 - msSince(frame));
    const ProcessState before = stateOf(program.pid());
    sleepMs(1000);
    sample.idle = stateOf(program.pid());
    sample.idleCpuMs = sample.idle.cpuMs - before.cpuMs;
    sample.idleWakeups = sample.idle.switches - before.switches;
}

struct Program {
    std::string name;
    std::string path;
    std::string title; // the main window's title
};

class Environment {
public:
    virtual ~Environment() = default;
    virtual std::string name() const = 0;
    virtual bool valid() const = 0;
    virtual std::optional<Sample> launch(const Program& program) = 0;
};

// A private Xvfb, large enough for the window at scale 2, and no window manager.
class X11 final : public Environment {
public:
    X11(const fs::path& runtimeDir, int scale) : m_scale(scale)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_server = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     "2048x1536x24", "-nolisten", "tcp", "-noreset"},
            cleanEnvironment(runtimeDir), -1, fds[1]);
        close(fds[1]);
        std::string display;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            display += c;
        close(fds[0]);
        if (display.empty())
            return;
        m_display = ":" + display;
        setenv("DISPLAY", m_display.c_str(), 1);
        m_x = std::make_unique<e2e::XSession>();
        unsetenv("DISPLAY");
        m_env = cleanEnvironment(runtimeDir);
        m_env.push_back("DISPLAY=" + m_display);
        if (scale != 1)
            m_env.push_back("QT_SCALE_FACTOR=" + std::to_string(scale));
    }

    std::string name() const override { return "X11, scale " + std::to_string(m_scale); }
    bool valid() const override { return m_x && m_x->valid(); }

    std::optional<Sample> launch(const Program& program) override
    {
        Sample sample;
        const auto start = Clock::now();
        Child running({program.path}, m_env);
        e2e::Window window = 0;
        for (;;) {
            if (!window)
                window = m_x->findWindow(program.title);
            if (window) {
                const e2e::Rect g = m_x->geometry(window);
                if (m_x->pixel(g.x + 100, g.y + g.height - 100) == 0x2654ffu)
                    break;
            }
            if (msSince(start) > 20000 || !running.running())
                return std::nullopt;
            sleepMs(0.5);
        }
        sample.firstFrameMs = msSince(start);
        const auto frame = Clock::now();
        sample.startCpuMs = stateOf(running.pid()).cpuMs;
        measureIdle(running, frame, sample);
        m_x->requestClose(window);
        sample.exitMs = running.waitEnd(5000);
        return sample;
    }

private:
    int m_scale;
    std::unique_ptr<Child> m_server;
    std::string m_display;
    std::unique_ptr<e2e::XSession> m_x;
    std::vector<std::string> m_env;
};

// A private headless compositor at scale 1 and its protocol log, read as it comes: weston's
// through weston-debug, or that of sway (which offers server-side decorations) from libwayland's
// own debug output. sway will not run as root, so there it runs as nobody.
class Wayland final : public Environment {
public:
    enum class Compositor { Weston, Sway };

    Wayland(const fs::path& root, const fs::path& runtimeDir, Compositor compositor)
        : m_compositor(compositor)
    {
        std::vector<std::string> env = cleanEnvironment(runtimeDir);
        int fds[2];
        if (pipe(fds) != 0)
            return;
        std::string socket;
        if (compositor == Compositor::Weston) {
            socket = "mokusera-bench-" + std::to_string(getpid());
            m_server = std::make_unique<Child>(
                std::vector<std::string>{"weston", "--backend=headless-backend.so", "--use-pixman",
                                         "--debug", "--no-config", "--idle-time=0",
                                         "--socket=" + socket, "--width=1024", "--height=768"},
                env);
        } else {
            // A runtime folder of its own, which nobody may own and reach.
            chmod(root.c_str(), 0711);
            const fs::path swayDir = root / "sway";
            fs::create_directory(swayDir);
            chmod(swayDir.c_str(), 0700);
            std::ofstream(swayDir / "config") << "output HEADLESS-1 resolution 1024x768\n";
            std::vector<std::string> argv = {"sway", "-c", (swayDir / "config").string()};
            if (geteuid() == 0) {
                if (chown(swayDir.c_str(), 65534, 65534) != 0 ||
                    chown((swayDir / "config").c_str(), 65534, 65534) != 0)
                    return;
                argv.insert(argv.begin(),
                            {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
            }
            std::vector<std::string> swayEnv = cleanEnvironment(swayDir);
            for (const char* entry : {"WLR_BACKENDS=headless", "WLR_RENDERER=pixman",
                                      "WLR_LIBINPUT_NO_DEVICES=1", "WAYLAND_DEBUG=server"})
                swayEnv.push_back(entry);
            swayEnv.push_back("HOME=" + swayDir.string());
            m_server = std::make_unique<Child>(argv, swayEnv, -1, -1, fds[1]);
            close(fds[1]);
            fds[1] = -1;
            env = cleanEnvironment(swayDir);
            m_socketDir = swayDir;
        }
        const auto start = Clock::now();
        while ((socket = findSocket(socket)).empty() ||
               !fs::exists(m_socketDir.empty() ? runtimeDir / socket : m_socketDir / socket)) {
            if (msSince(start) > 10000 || !m_server->running())
                return;
            sleepMs(10);
        }
        env.push_back("WAYLAND_DISPLAY=" + socket);
        if (compositor == Compositor::Weston) {
            m_log = std::make_unique<Child>(std::vector<std::string>{"weston-debug", "proto"}, env,
                                            fds[1]);
            close(fds[1]);
        }
        m_logFd = fds[0];
        fcntl(m_logFd, F_SETFL, O_NONBLOCK);
        env.push_back("QT_QPA_PLATFORM=wayland");
        m_env = env;
        // weston-debug subscribes right after it connects.
        sleepMs(300);
        m_valid = m_server->running() && (!m_log || m_log->running());
    }
    ~Wayland() override
    {
        if (m_logFd >= 0)
            close(m_logFd);
    }

    std::string name() const override
    {
        return m_compositor == Compositor::Weston ? "Wayland (weston)"
                                                  : "Wayland (sway, server-side decorations)";
    }
    bool valid() const override { return m_valid; }

    std::optional<Sample> launch(const Program& program) override
    {
        readLines(0);
        Sample sample;
        std::map<std::string, std::pair<int, int>> buffers;  // wl_buffer@N → size
        std::map<std::string, std::pair<int, int>> attached; // wl_surface@N → size
        bool serverSide = false;
        const auto start = Clock::now();
        Child running({program.path}, m_env);
        std::optional<std::pair<int, int>> frame;
        // Requests and events alike: none of those looked for goes the other way.
        const auto decorated = [](const std::string& line) {
            return line.find("zxdg_toplevel_decoration_v1@") != std::string::npos &&
                   line.find(".configure(2)") != std::string::npos;
        };
        while (!frame) {
            if (msSince(start) > 20000 || !running.running())
                return std::nullopt;
            for (const std::string& line : readLines(50)) {
                serverSide = serverSide || decorated(line);
                int w = 0;
                int h = 0;
                if (const auto at = line.find(".create_buffer(new id "); at != std::string::npos) {
                    const auto comma = line.find(',', at);
                    const std::string id = line.substr(at + 22, comma - at - 22);
                    if (std::sscanf(line.c_str() + comma, ", %*d, %d, %d", &w, &h) == 2)
                        buffers[id] = {w, h};
                } else if (const auto attach = line.find(".attach(wl_buffer@");
                           attach != std::string::npos) {
                    const auto end = line.find(',', attach);
                    const auto found = buffers.find(line.substr(attach + 8, end - attach - 8));
                    if (found != buffers.end())
                        attached[surfaceOf(line, attach)] = found->second;
                } else if (const auto commit = line.find(".commit()");
                           commit != std::string::npos) {
                    const auto found = attached.find(surfaceOf(line, commit));
                    if (found != attached.end()) {
                        frame = found->second;
                        break;
                    }
                }
            }
        }
        sample.firstFrameMs = msSince(start);
        const auto frameTime = Clock::now();
        sample.startCpuMs = stateOf(running.pid()).cpuMs;
        measureIdle(running, frameTime, sample);
        for (const std::string& line : readLines(0))
            serverSide = serverSide || decorated(line);
        sample.decoration = frame->first > 512 ? "client" : serverSide ? "server" : "none";
        kill(running.pid(), SIGTERM);
        running.waitEnd(5000);
        return sample;
    }

private:
    // The log's complete lines that have come, waiting up to timeoutMs for the first.
    std::vector<std::string> readLines(int timeoutMs)
    {
        std::vector<std::string> lines;
        pollfd fd{m_logFd, POLLIN, 0};
        if (poll(&fd, 1, timeoutMs) <= 0)
            return lines;
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(m_logFd, buffer, sizeof buffer);
            if (n <= 0)
                break;
            m_pending.append(buffer, static_cast<std::size_t>(n));
        }
        std::size_t from = 0;
        for (std::size_t end; (end = m_pending.find('\n', from)) != std::string::npos;
             from = end + 1)
            lines.push_back(m_pending.substr(from, end - from));
        m_pending.erase(0, from);
        return lines;
    }

    // The socket's name: weston's is given, sway picks its own.
    std::string findSocket(const std::string& given) const
    {
        if (!given.empty())
            return given;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(m_socketDir, error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("wayland-") && !name.ends_with(".lock"))
                return name;
        }
        return {};
    }

    // The object a logged request goes to: the word before the dot at at.
    static std::string surfaceOf(const std::string& line, std::size_t at)
    {
        const auto from = line.find_last_of(" ]", at);
        return line.substr(from == std::string::npos ? 0 : from + 1,
                           at - (from == std::string::npos ? 0 : from + 1));
    }

    Compositor m_compositor;
    fs::path m_socketDir;
    std::unique_ptr<Child> m_server;
    std::unique_ptr<Child> m_log;
    int m_logFd = -1;
    std::string m_pending;
    std::vector<std::string> m_env;
    bool m_valid = false;
};

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Row {
    std::string label;
    double (*value)(const Sample&);
    bool ratio; // compared as a ratio to the bare window's, else as a difference
    const char* format;
};

void report(const Environment& env, const std::vector<Program>& programs,
            const std::vector<std::vector<Sample>>& samples)
{
    const std::vector<Row> rows = {
        {"first frame, ms", [](const Sample& s) { return s.firstFrameMs; }, true, "%.1f"},
        {"cpu to first frame, ms", [](const Sample& s) { return s.startCpuMs; }, true, "%.1f"},
        {"idle RSS, MiB", [](const Sample& s) { return s.idle.rssMiB; }, false, "%.1f"},
        {"idle threads", [](const Sample& s) { return double(s.idle.threads); }, false, "%.0f"},
        {"GL driver mapped", [](const Sample& s) { return s.idle.glDriver ? 1.0 : 0.0; }, false,
         "%.0f"},
        {"idle cpu over 1 s, ms", [](const Sample& s) { return s.idleCpuMs; }, false, "%.2f"},
        {"idle wake-ups over 1 s", [](const Sample& s) { return double(s.idleWakeups); }, false,
         "%.0f"},
        {"exit after close, ms", [](const Sample& s) { return s.exitMs; }, false, "%.1f"},
    };
    const std::size_t bare = 0;
    std::printf("\n== %s: medians of %zu rounds\n%-24s", env.name().c_str(), samples[0].size(), "");
    for (const Program& p : programs)
        std::printf("%14s", p.name.c_str());
    for (std::size_t p = 1; p < programs.size(); ++p)
        std::printf("%14s", (programs[p].name + "/bare").c_str());
    std::printf("\n");
    for (const Row& row : rows) {
        if (row.value(samples[0][0]) < 0)
            continue;
        std::printf("%-24s", row.label.c_str());
        for (std::size_t p = 0; p < programs.size(); ++p) {
            std::vector<double> values;
            for (const Sample& s : samples[p])
                values.push_back(row.value(s));
            char cell[32];
            std::snprintf(cell, sizeof cell, row.format, median(values));
            std::printf("%14s", cell);
        }
        for (std::size_t p = 1; p < programs.size(); ++p) {
            std::vector<double> compared;
            for (std::size_t r = 0; r < samples[p].size(); ++r) {
                const double a = row.value(samples[p][r]);
                const double b = row.value(samples[bare][r]);
                compared.push_back(row.ratio ? (b > 0 ? a / b : 0) : a - b);
            }
            char cell[32];
            std::snprintf(cell, sizeof cell, row.ratio ? "×%.2f" : "%+.1f", median(compared));
            std::printf("%15s", cell); // "×" takes two bytes
        }
        std::printf("\n");
    }
    if (!samples[0][0].decoration.empty()) {
        std::printf("%-24s", "decoration");
        for (const auto& runs : samples) {
            std::string seen = runs.front().decoration;
            for (const Sample& s : runs)
                if (s.decoration != seen)
                    seen = "mixed";
            std::printf("%14s", seen.c_str());
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

int usage()
{
    std::cerr << "usage: bench_startup [--rounds N] [--env x11-1,x11-2,wayland,wayland-sway] "
                 "[--also NAME=PATH]...\n";
    return 2;
}

// A fresh folder of its own for each program, so that no settings of an earlier run are read.
std::string placed(const fs::path& root, const std::string& name, const std::string& path)
{
    const fs::path folder = root / name;
    fs::create_directories(folder);
    const fs::path copy = folder / fs::path(path).filename();
    fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
    return copy.string();
}

} // namespace

int main(int argc, char* argv[])
{
    int rounds = 7;
    std::string envs = "x11-1,x11-2,wayland";
    bool envsGiven = false;
    std::vector<std::pair<std::string, std::string>> also;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return usage();
        const std::string value = argv[++i];
        if (arg == "--rounds")
            rounds = std::max(1, std::atoi(value.c_str()));
        else if (arg == "--env") {
            envs = value;
            envsGiven = true;
        } else if (arg == "--also" && value.find('=') != std::string::npos)
            also.emplace_back(value.substr(0, value.find('=')), value.substr(value.find('=') + 1));
        else
            return usage();
    }
    envs = "," + envs + ",";

    char tmpl[] = "/tmp/mokusera-bench-startup-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = tmpl;
    const fs::path runtimeDir = root / "runtime";
    fs::create_directory(runtimeDir);
    chmod(runtimeDir.c_str(), 0700);

    std::vector<Program> programs = {{"bare", BARE_WINDOW_EXE, "bare"},
                                     {"game", placed(root, "game", MOKUSERA_EXE), "モクセラ"}};
    for (const auto& [name, path] : also)
        programs.push_back({name, placed(root, name, path), "モクセラ"});

    std::vector<std::unique_ptr<Environment>> environments;
    if (envs.find(",x11-1,") != std::string::npos)
        environments.push_back(std::make_unique<X11>(runtimeDir, 1));
    if (envs.find(",x11-2,") != std::string::npos)
        environments.push_back(std::make_unique<X11>(runtimeDir, 2));
    if (envs.find(",wayland,") != std::string::npos)
        environments.push_back(
            std::make_unique<Wayland>(root, runtimeDir, Wayland::Compositor::Weston));
    // Where sway is installed: a compositor that draws the title bars.
    if (envs.find(",wayland-sway,") != std::string::npos ||
        (!envsGiven && std::system("command -v sway >/dev/null 2>&1") == 0))
        environments.push_back(
            std::make_unique<Wayland>(root, runtimeDir, Wayland::Compositor::Sway));

    int status = 0;
    std::vector<std::vector<std::vector<Sample>>> samples(
        environments.size(), std::vector<std::vector<Sample>>(programs.size()));
    // Round 0 warms the caches and is not counted.
    for (int round = 0; round <= rounds && status == 0; ++round) {
        for (std::size_t e = 0; e < environments.size(); ++e) {
            Environment& env = *environments[e];
            if (!env.valid())
                continue;
            for (std::size_t k = 0; k < programs.size(); ++k) {
                const std::size_t p = (k + static_cast<std::size_t>(round)) % programs.size();
                const std::optional<Sample> sample = env.launch(programs[p]);
                if (!sample) {
                    std::cerr << env.name() << ": " << programs[p].name
                              << " showed no first frame\n";
                    status = 1;
                    break;
                }
                if (round > 0)
                    samples[e][p].push_back(*sample);
            }
        }
        std::cerr << "round " << round << " of " << rounds << " done\n";
    }
    for (std::size_t e = 0; e < environments.size(); ++e) {
        if (!environments[e]->valid()) {
            std::printf("\n== %s: could not be started, not measured\n",
                        environments[e]->name().c_str());
            status = 1;
        } else if (status == 0) {
            report(*environments[e], programs, samples[e]);
        }
    }
    environments.clear();
    fs::remove_all(root);
    return status;
}
