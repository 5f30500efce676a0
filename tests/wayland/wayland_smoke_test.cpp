// The game on a real Wayland compositor: a headless weston of its own, no X display anywhere. It
// must come up on Qt's Wayland plugin alone, show the board exactly in the compositor's own
// screenshot at output scale 1 and as a pixel double at scale 2, and end cleanly on SIGTERM.
// Headless weston has no input device, so nothing is clicked here. The question the game asks a
// compositor before its first window, whether it draws title bars, is put to the same weston.

#include "platform/decorations.h"
#include "view/pictures.h"

#include <QDir>
#include <QImage>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A started process, its standard error in a file, its working folder and extra environment
// given; killed at the end if it still runs.
class Process {
public:
    Process(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const fs::path& folder, const fs::path& errFile)
    {
        m_pid = fork();
        if (m_pid == 0) {
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, STDERR_FILENO);
            if (chdir(folder.c_str()) != 0)
                _exit(126);
            for (const std::string& entry : env)
                putenv(const_cast<char*>(entry.c_str()));
            std::vector<char*> args;
            for (const std::string& arg : argv)
                args.push_back(const_cast<char*>(arg.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~Process()
    {
        if (waitExit(0) == -1) {
            kill(m_pid, SIGKILL);
            waitExit(5000);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return m_pid; }

    // The wait status once it has ended within timeoutMs, or -1.
    int waitExit(int timeoutMs)
    {
        if (m_status != -1 || m_pid <= 0)
            return m_status;
        for (int waited = 0;; waited += 10) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid)
                return m_status = status;
            if (waited >= timeoutMs)
                return -1;
            pause(10);
        }
    }

private:
    pid_t m_pid = -1;
    int m_status = -1;
};

// The 1× board picture at a whole scale: every pixel an s×s block.
QImage scaled(const QImage& picture, int s)
{
    return picture.scaled(picture.size() * s, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Where expected lies, pixel for pixel, inside shot; (-1, -1) when nowhere. Candidates are the
// black corners of a frame with the board's blue just inside it.
QPoint find(const QImage& shot, const QImage& expected, int frame)
{
    const QRgb black = expected.pixel(0, 0);
    const QRgb blue = expected.pixel(frame, frame);
    for (int y = 0; y + expected.height() <= shot.height(); ++y)
        for (int x = 0; x + expected.width() <= shot.width(); ++x) {
            if (shot.pixel(x, y) != black || shot.pixel(x + frame, y + frame) != blue ||
                shot.pixel(x + frame - 1, y + frame - 1) != black)
                continue;
            bool same = true;
            for (int v = 0; v < expected.height() && same; ++v) {
                const auto* a = reinterpret_cast<const QRgb*>(shot.constScanLine(y + v)) + x;
                const auto* b = reinterpret_cast<const QRgb*>(expected.constScanLine(v));
                for (int u = 0; u < expected.width() && same; ++u)
                    same = (a[u] | 0xff000000u) == (b[u] | 0xff000000u);
            }
            if (same)
                return {x, y};
        }
    return {-1, -1};
}

class WaylandSmoke : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // No X display within reach: whatever comes up is Wayland or nothing.
        unsetenv("DISPLAY");
        char tmpl[] = "/tmp/mokusera-wayland-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_runtime = m_dir / "runtime";
        fs::create_directory(m_runtime);
        ASSERT_EQ(chmod(m_runtime.c_str(), 0700), 0);
        m_socket = "mokusera-" + std::to_string(getpid());

        const int scale = GetParam();
        m_weston = std::make_unique<Process>(
            std::vector<std::string>{"weston", "--backend=headless-backend.so", "--use-pixman",
                                     // The debug extension is what lets a client take
                                     // screenshots.
                                     "--debug", "--no-config", "--idle-time=0",
                                     "--socket=" + m_socket, "--width=1024", "--height=768",
                                     "--scale=" + std::to_string(scale)},
            env(), m_dir, m_dir / "weston.log");
        for (int waited = 0; !fs::exists(m_runtime / m_socket); waited += 20) {
            ASSERT_LT(waited, 10000) << "weston did not start:\n" << readFile(m_dir / "weston.log");
            ASSERT_EQ(m_weston->waitExit(0), -1) << readFile(m_dir / "weston.log");
            pause(20);
        }
    }

    void TearDown() override
    {
        m_game.reset();
        m_weston.reset();
        fs::remove_all(m_dir);
    }

    std::vector<std::string> env() const
    {
        return {"XDG_RUNTIME_DIR=" + m_runtime.string(), "WAYLAND_DISPLAY=" + m_socket,
                "QT_QPA_PLATFORM=wayland"};
    }

    // The compositor's picture of its whole output, or a null image.
    QImage shoot()
    {
        const fs::path shots = m_dir / "shots";
        fs::remove_all(shots);
        fs::create_directory(shots);
        Process shooter({"weston-screenshooter"}, env(), shots, m_dir / "shooter.log");
        const int status = shooter.waitExit(10000);
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return {};
        for (const auto& entry : fs::directory_iterator(shots))
            if (entry.path().extension() == ".png")
                return QImage(QString::fromStdString(entry.path().string()))
                    .convertToFormat(QImage::Format_RGB32);
        return {};
    }

    fs::path m_dir;
    fs::path m_runtime;
    std::string m_socket;
    std::unique_ptr<Process> m_weston;
    std::unique_ptr<Process> m_game;
};

TEST_P(WaylandSmoke, StartsOnWaylandShowsTheExactBoardAndEndsOnSigterm)
{
    const int scale = GetParam();
    m_game = std::make_unique<Process>(std::vector<std::string>{MOKUSERA_EXE}, env(), m_dir,
                                       m_dir / "game.log");

    // Qt loads the platform plugin before any window: once the board is on the screen, the
    // plugin is long in place.
    const QImage expected = scaled(view::makeBoardPicture(), scale);
    QPoint at(-1, -1);
    QImage shot;
    for (int waited = 0; at.x() < 0 && waited < 20000; waited += 250) {
        ASSERT_EQ(m_game->waitExit(0), -1) << "the game ended:\n" << readFile(m_dir / "game.log");
        pause(250);
        shot = shoot();
        ASSERT_FALSE(shot.isNull()) << "weston-screenshooter failed:\n"
                                    << readFile(m_dir / "shooter.log");
        at = find(shot, expected, 2 * scale);
    }
    if (at.x() < 0)
        shot.save(QString::fromStdString(
            (fs::temp_directory_path() / ("mokusera-wayland-" + std::to_string(scale) + ".png"))
                .string()));
    ASSERT_GE(at.x(), 0) << "no exact board in the screenshot (saved in the temp folder)";
    EXPECT_EQ(shot.width(), 1024 * scale) << "the screenshot is in device pixels";

    const std::string maps = readFile("/proc/" + std::to_string(m_game->pid()) + "/maps");
    EXPECT_NE(maps.find("platforms/libqwayland"), std::string::npos);
    EXPECT_EQ(maps.find("libqxcb"), std::string::npos) << "the X plugin was loaded";
    EXPECT_EQ(maps.find("libQt6XcbQpa"), std::string::npos) << "the X plugin was loaded";

    ASSERT_EQ(kill(m_game->pid(), SIGTERM), 0);
    const int status = m_game->waitExit(5000);
    ASSERT_NE(status, -1) << "still running after SIGTERM";
    // Ended by the signal itself, or by an exit of its own: no crash, no core.
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM && !WCOREDUMP(status)) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << "wait status " << status;
    EXPECT_EQ(readFile(m_dir / "game.log"), "") << "the game warned on Wayland";
    EXPECT_EQ(m_weston->waitExit(0), -1) << "weston went down with the game";
}

TEST_P(WaylandSmoke, TellsTheGlobalsTheCompositorAnnounces)
{
    setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
    setenv("WAYLAND_DISPLAY", m_socket.c_str(), 1);
    EXPECT_TRUE(platform::compositorOffers("wl_compositor"));
    EXPECT_TRUE(platform::compositorOffers("xdg_wm_base"));
    EXPECT_FALSE(platform::compositorOffers("wl_comp")) << "a prefix is not the name";
    EXPECT_FALSE(platform::compositorOffers("no_such_global_v1"));
    // An absolute socket path, and a socket that is not there.
    setenv("WAYLAND_DISPLAY", (m_runtime / m_socket).c_str(), 1);
    EXPECT_TRUE(platform::compositorOffers("wl_shm"));
    setenv("WAYLAND_DISPLAY", "no-such-socket", 1);
    EXPECT_FALSE(platform::compositorOffers("wl_compositor"));
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_RUNTIME_DIR");
}

INSTANTIATE_TEST_SUITE_P(Scales, WaylandSmoke, ::testing::Values(1, 2),
                         [](const auto& param) { return "Scale" + std::to_string(param.param); });

} // namespace
