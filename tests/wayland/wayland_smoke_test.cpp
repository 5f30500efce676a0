// The game on a real Wayland compositor: a headless weston of its own, no X display anywhere. It
// must come up on Qt's Wayland plugin alone, show the board exactly in the compositor's own
// screenshot at output scale 1 and as a pixel double at scale 2, and end cleanly on SIGTERM.
// Headless weston has no input device, so nothing is clicked here. The question the game asks a
// compositor before its first window, whether it draws title bars, is put to the same weston.

#include "platform/decorations.h"
#include "support/process.h"
#include "view/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::Process;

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
        qunsetenv("DISPLAY");
        ASSERT_TRUE(m_temp.isValid());
        m_dir = m_temp.path().toStdString();
        m_runtime = m_dir / "runtime";
        fs::create_directory(m_runtime);
        fs::permissions(m_runtime, fs::perms::owner_all);
        m_socket = "mokusera-" + std::to_string(QCoreApplication::applicationPid());

        const int scale = GetParam();
        m_weston =
            start("weston", {"--backend=headless-backend.so", "--use-pixman",
                             // The debug extension is what lets a client take
                             // screenshots.
                             "--debug", "--no-config", "--idle-time=0", "--socket=" + m_socket,
                             "--width=1024", "--height=768", "--scale=" + std::to_string(scale)});
        for (int waited = 0; !fs::exists(m_runtime / m_socket); waited += 20) {
            ASSERT_LT(waited, 10000) << "weston did not start:\n" << m_weston->err();
            ASSERT_EQ(m_weston->waitExit(0), -1) << m_weston->err();
            pause(20);
        }
    }

    void TearDown() override
    {
        m_game.reset();
        m_weston.reset();
    }

    // program with args in the folder, its standard error kept.
    std::unique_ptr<Process> start(const std::string& program, std::vector<std::string> args,
                                   const fs::path& folder = {}) const
    {
        return std::make_unique<Process>(
            program, Process::Options{.args = std::move(args),
                                      .env = env(),
                                      .folder = (folder.empty() ? m_dir : folder).string(),
                                      .captureOutput = true});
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
        m_shooter = start("weston-screenshooter", {}, shots);
        if (m_shooter->waitExit(10000) != 0)
            return {};
        for (const auto& entry : fs::directory_iterator(shots))
            if (entry.path().extension() == ".png")
                return QImage(QString::fromStdString(entry.path().string()))
                    .convertToFormat(QImage::Format_RGB32);
        return {};
    }

    QTemporaryDir m_temp{QDir::tempPath() + "/mokusera-wayland-XXXXXX"};
    fs::path m_dir;
    fs::path m_runtime;
    std::string m_socket;
    std::unique_ptr<Process> m_weston;
    std::unique_ptr<Process> m_game;
    std::unique_ptr<Process> m_shooter;
};

TEST_P(WaylandSmoke, StartsOnWaylandShowsTheExactBoardAndEndsOnSigterm)
{
    const int scale = GetParam();
    m_game = start(MOKUSERA_EXE, {});

    // Qt loads the platform plugin before any window: once the board is on the screen, the
    // plugin is long in place.
    const QImage expected = scaled(view::makeBoardPicture(), scale);
    QPoint at(-1, -1);
    QImage shot;
    for (int waited = 0; at.x() < 0 && waited < 20000; waited += 250) {
        ASSERT_EQ(m_game->waitExit(0), -1) << "the game ended:\n" << m_game->err();
        pause(250);
        shot = shoot();
        ASSERT_FALSE(shot.isNull()) << "weston-screenshooter failed:\n" << m_shooter->err();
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

    m_game->terminate();
    const int status = m_game->waitExit(5000);
    ASSERT_NE(status, -1) << "still running after SIGTERM";
    // Ended by the signal itself, which leaves no core, or by an exit of its own: no crash.
    EXPECT_TRUE((m_game->signalled() && status == 128 + SIGTERM) ||
                (!m_game->signalled() && status == 0))
        << "exit status " << status;
    EXPECT_EQ(m_game->err(), "") << "the game warned on Wayland";
    EXPECT_EQ(m_weston->waitExit(0), -1) << "weston went down with the game";
}

TEST_P(WaylandSmoke, TellsTheGlobalsTheCompositorAnnounces)
{
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(m_runtime.string()));
    qputenv("WAYLAND_DISPLAY", QByteArray::fromStdString(m_socket));
    EXPECT_TRUE(platform::compositorOffers("wl_compositor"));
    EXPECT_TRUE(platform::compositorOffers("xdg_wm_base"));
    EXPECT_FALSE(platform::compositorOffers("wl_comp")) << "a prefix is not the name";
    EXPECT_FALSE(platform::compositorOffers("no_such_global_v1"));
    // An absolute socket path, and a socket that is not there.
    qputenv("WAYLAND_DISPLAY", QByteArray::fromStdString((m_runtime / m_socket).string()));
    EXPECT_TRUE(platform::compositorOffers("wl_shm"));
    qputenv("WAYLAND_DISPLAY", "no-such-socket");
    EXPECT_FALSE(platform::compositorOffers("wl_compositor"));
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("XDG_RUNTIME_DIR");
}

INSTANTIATE_TEST_SUITE_P(Scales, WaylandSmoke, ::testing::Values(1, 2),
                         [](const auto& param) { return "Scale" + std::to_string(param.param); });

} // namespace
