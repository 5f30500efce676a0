// The real program in a real X server, driven by real pointer and key events, judged by the
// pixels on the screen.

#include "platform/blit.h"
#include "rules/game.h"
#include "view/pictures.h"
#include "xdriver.h"

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

    // Waits until two grabs 650 ms apart agree: longer than the pause after the human's move, so
    // the computer's answer has been drawn as well.
    std::vector<std::uint32_t> waitForStableBoard()
    {
        auto last = x.grab(board());
        for (int i = 0; i < 30; ++i) {
            pause(650);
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

    // Starts a game from the File menu by keyboard, accepting the options as they stand.
    void startGame()
    {
        x.moveTo(board().x + 256, board().y + 256);
        x.key("f", {"Alt_L"});
        pause(300);
        x.key("Return");
        if (x.waitForWindow("オプション", 1500)) {
            x.key("Return"); // OK has the focus
            ASSERT_TRUE(x.waitForNoWindow("オプション"));
        }
    }

    // The positions the computer may have answered a move with.
    std::vector<rules::Grid> replies(const rules::Grid& before, rules::Cell computer)
    {
        struct Quiet : platform::Runtime {
            void yield() override {}
            void waitForEvents(std::uint32_t) override {}
            int messageBox(const std::string&, platform::MsgButtons) override { return 1; }
            std::uint32_t timeGetTime() override { return 0; }
            std::string programFolder() override { return "."; }
            void setCurrentDirectory(const std::string&) override {}
            void end() override {}
        } quiet;
        rules::Game model(quiet);
        std::vector<rules::Grid> result;
        for (int cx = 1; cx <= 8; ++cx)
            for (int cy = 1; cy <= 8; ++cy) {
                model.Board = before;
                if (model.CanPut(cx, cy, computer)) {
                    model.TurnTip(cx, cy, computer == rules::Black ? rules::White : rules::Black);
                    result.push_back(model.Board);
                }
            }
        return result;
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

    // White at (5, 3) turns (5, 4); black answers with one of its legal moves.
    clickCell(5, 3);
    const auto screen = waitForStableBoard();
    rules::Grid afterMove = startPosition();
    afterMove(5, 3) = afterMove(5, 4) = rules::White;
    int best = 512 * 512;
    for (const rules::Grid& reply : replies(afterMove, rules::Black))
        best = std::min(best, differences(screen, expectedBoard(reply)));
    EXPECT_EQ(best, 0) << "the screen shows no position that black could have answered with";
}

TEST_F(Game, PassIsAskedAndRefusedWhileAMoveExists)
{
    startGame();
    const auto start = waitForStableBoard();

    clickCell(1, 1, 3); // right button
    Window box = waitForBox();
    ASSERT_NE(box, 0u) << "no pass question";
    x.key("Escape"); // No
    pause(500);
    EXPECT_EQ(x.findWindows(title).size(), 1u) << "No left a box open or brought another";

    clickCell(8, 8, 3);
    box = waitForBox();
    ASSERT_NE(box, 0u);
    x.key("Return"); // Yes
    pause(300);
    const Window refusal = waitForBox();
    ASSERT_NE(refusal, 0u) << "the pass was not refused";
    EXPECT_NE(refusal, box) << "the question stayed open";
    x.key("Return");
    pause(300);
    EXPECT_EQ(x.findWindows(title).size(), 1u);
    EXPECT_EQ(waitForStableBoard(), start);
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
