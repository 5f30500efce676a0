// The game's window, its moves and its exits, seen from outside.

#include "gamefixture.h"

namespace {

using e2e::expectedBoard;
using e2e::pause;
using e2e::title;
using e2e::Window;
using rules::startingPosition;

// The moves below need the board's state: the pause after the game start takes no clicks.
class Game : public e2e::Game {
protected:
    void SetUp() override
    {
        accessible = true;
        launch();
    }
};

TEST_F(Game, StartsOnTheBareBoardAndIgnoresClicksBeforeAGame)
{
    const e2e::Rect g = x.geometry(window);
    EXPECT_EQ(g.width, 512);
    EXPECT_GT(g.height, 512) << "the menu bar sits above the 512×512 board";
    EXPECT_EQ(differences(x.grab(board()), view::makeBoardPicture()), 0);

    clickCell(3, 5);
    // Time for a stone to appear, were the click taken: that nothing happens cannot be waited for.
    pause(300);
    EXPECT_EQ(differences(x.grab(board()), view::makeBoardPicture()), 0);
}

TEST_F(Game, StartGrowsTheFourStonesAndAClickPlaysAMove)
{
    startGame();
    ASSERT_EQ(waitForBoard(expectedBoard(startingPosition())), 0);
    waitUntilTakesMoves();

    // White at (5, 3) turns (5, 4); black answers with one of its legal moves.
    playCell(5, 3);
    rules::Grid afterMove = startingPosition();
    afterMove(5, 3) = afterMove(5, 4) = rules::White;
    EXPECT_TRUE(waitForAnswer(afterMove, rules::Black))
        << "the screen shows no position that black could have answered with";
}

TEST_F(Game, PassIsAskedAndRefusedWhileAMoveExists)
{
    startGame();
    ASSERT_EQ(waitForBoard(expectedBoard(startingPosition())), 0);
    waitUntilTakesMoves();
    const auto start = x.grab(board());

    Window box = askPass(); // right button
    ASSERT_NE(box, 0u) << "no pass question";
    ASSERT_TRUE(answer(box, "Escape")); // No
    // Time for a box to appear, were one to follow No.
    pause(500);
    EXPECT_EQ(x.findWindows(title).size(), 1u) << "No brought another box";

    box = askPass(8, 8);
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(answer(box, "Return")); // Yes
    const Window refusal = waitForBox();
    ASSERT_NE(refusal, 0u) << "the pass was not refused";
    ASSERT_TRUE(answer(refusal, "Return"));
    // Time for another box to appear, were the computer to answer a refused pass.
    pause(300);
    EXPECT_EQ(x.findWindows(title).size(), 1u);
    EXPECT_EQ(x.grab(board()), start);
}

// Whether the four centre cells of the board on the screen show what picture shows there.
bool centreShows(const std::vector<std::uint32_t>& screen, const QImage& picture)
{
    if (screen.size() != 512u * 512u)
        return false;
    for (int y = 192; y < 320; ++y)
        for (int x0 = 192; x0 < 320; ++x0)
            if (screen[static_cast<std::size_t>(y * 512 + x0)] !=
                (picture.pixel(x0, y) & 0xffffffu))
                return false;
    return true;
}

// Some of the four starting stones are still to grow.
bool startIncomplete(const std::vector<std::uint32_t>& screen)
{
    return !centreShows(screen, expectedBoard(startingPosition()));
}

// Waits until the first of the four starting stones shows and returns the board then: the
// animation is under way.
std::vector<std::uint32_t> waitForGrowth(e2e::XSession& x, const e2e::Rect& board)
{
    const QImage bare = view::makeBoardPicture();
    for (int waited = 0; waited < 10000; waited += 5) {
        auto screen = x.grab(board);
        if (!centreShows(screen, bare) && startIncomplete(screen))
            return screen;
        pause(5);
    }
    ADD_FAILURE() << "the starting stones never grew";
    return {};
}

// The close comes while a starting stone grows, and the board seen last before it is incomplete.
TEST_F(Game, ClosingTheWindowDuringTheAnimationEndsAtOnce)
{
    startGame();
    const auto seen = waitForGrowth(x, board());
    x.requestClose(window);
    EXPECT_TRUE(startIncomplete(seen)) << "the board was complete before the close";
    EXPECT_EQ(program->waitExit(5000), 0);
}

TEST_F(Game, ExitCommandDuringTheAnimationEndsAtOnce)
{
    startGame();
    waitForGrowth(x, board());
    ASSERT_TRUE(openFileMenu()) << "the File menu did not open";
    x.key("Down");
    const auto seen = x.grab(board());
    x.key("Return");
    EXPECT_TRUE(startIncomplete(seen)) << "the board was complete before the exit command";
    EXPECT_EQ(program->waitExit(5000), 0);
}

} // namespace
