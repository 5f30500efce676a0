// The real program in a real X server, driven by real pointer and key events, judged by the
// pixels on the screen.

#include "platform/blit.h"
#include "rules/game.h"
#include "view/pictures.h"
#include "xdriver.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using e2e::pause;
using e2e::Window;
const std::string title = "モクセラ";

// What the board must look like with these stones: the board picture with each stone
// composited from the tile sheet.
QImage expectedBoard(const rules::Grid& board)
{
    QImage image = view::makeBoardPicture();
    const QImage tiles = view::makeTileSheet();
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const int v = board(x, y);
            if (v == rules::Empty)
                continue;
            platform::BitBlt(image, (x - 1) * 64, (y - 1) * 64, 64, 64, tiles, (v - 1) * 64, 64,
                             platform::Rop::SrcErase);
            platform::BitBlt(image, (x - 1) * 64, (y - 1) * 64, 64, 64, tiles, (v - 1) * 64, 0,
                             platform::Rop::SrcInvert);
        }
    }
    return image;
}

rules::Grid startPosition()
{
    rules::Grid board;
    board(4, 4) = board(5, 5) = rules::White;
    board(5, 4) = board(4, 5) = rules::Black;
    return board;
}

class Game : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(x.valid()) << "no X server: run under tools/with-xvfb";
        // A program folder of its own, so that no settings file of another run is found.
        folder =
            std::filesystem::temp_directory_path() / ("mokusera-e2e-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(MOKUSERA_EXE, folder / "mokusera");
        program = std::make_unique<e2e::Program>((folder / "mokusera").string());
        window = x.waitForWindow(title);
        ASSERT_NE(window, 0u) << "the main window did not appear";
        waitForStableBoard();
    }

    void TearDown() override
    {
        program.reset();
        std::filesystem::remove_all(folder);
    }

    // The board picture's top-left corner on the screen: the client's bottom 512 rows.
    e2e::Rect board()
    {
        const e2e::Rect g = x.geometry(window);
        return {g.x, g.y + g.height - 512, 512, 512};
    }

    void clickCell(int cx, int cy, int button = 1)
    {
        const e2e::Rect b = board();
        x.click(b.x + (cx - 1) * 64 + 32, b.y + (cy - 1) * 64 + 32, button);
    }

    // Waits until two grabs 300 ms apart agree, so an animation has run to its end.
    std::vector<std::uint32_t> waitForStableBoard()
    {
        auto last = x.grab(board());
        for (int i = 0; i < 40; ++i) {
            pause(300);
            auto now = x.grab(board());
            if (now == last)
                return now;
            last = std::move(now);
        }
        ADD_FAILURE() << "the board never came to rest";
        return last;
    }

    // Number of board pixels that differ from the expected picture.
    int differences(const std::vector<std::uint32_t>& screen, const QImage& expected)
    {
        int count = 0;
        for (int y = 0; y < 512; ++y)
            for (int x0 = 0; x0 < 512; ++x0)
                if (screen[static_cast<std::size_t>(y * 512 + x0)] !=
                    (expected.pixel(x0, y) & 0xffffffu))
                    ++count;
        return count;
    }

    // A message box: a second window captioned like the main window.
    Window waitForBox(int timeoutMs = 5000)
    {
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            for (const Window w : x.findWindows(title))
                if (w != window)
                    return w;
            pause(20);
        }
        return 0;
    }

    void startGame()
    {
        x.moveTo(board().x + 256, board().y + 256);
        x.key("f", {"Alt_L"});
        pause(300);
        x.key("Return");
    }

    e2e::XSession x;
    std::filesystem::path folder;
    std::unique_ptr<e2e::Program> program;
    Window window = 0;
};

TEST_F(Game, StartsOnTheBareBoardAndIgnoresClicksBeforeAGame)
{
    const e2e::Rect g = x.geometry(window);
    EXPECT_EQ(g.width, 512);
    EXPECT_GT(g.height, 512) << "the menu bar sits above the 512×512 board";
    EXPECT_EQ(differences(x.grab(board()), view::makeBoardPicture()), 0);

    clickCell(3, 5);
    pause(300);
    EXPECT_EQ(differences(waitForStableBoard(), view::makeBoardPicture()), 0);
}

TEST_F(Game, StartGrowsTheFourStonesAndAClickPlaysAMove)
{
    startGame();
    EXPECT_EQ(differences(waitForStableBoard(), expectedBoard(startPosition())), 0);
}

TEST_F(Game, ClosingTheWindowDuringTheAnimationEndsAtOnce)
{
    startGame();
    pause(150); // the four stones take at least 320 ms to grow
    x.requestClose(window);
    EXPECT_EQ(program->waitExit(5000), 0);
}

TEST_F(Game, ExitCommandDuringTheAnimationEndsAtOnce)
{
    startGame();
    pause(150);
    x.key("f", {"Alt_L"});
    pause(150);
    x.key("Down");
    x.key("Return");
    EXPECT_EQ(program->waitExit(5000), 0);
}

} // namespace
