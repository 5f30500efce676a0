// The game's window, its moves and its exits, seen from outside.

#include "gamefixture.h"

namespace {

using e2e::expectedBoard;
using e2e::Game;
using e2e::pause;
using e2e::title;
using e2e::Window;
using rules::startingPosition;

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
    EXPECT_EQ(differences(waitForStableBoard(), expectedBoard(startingPosition())), 0);

    // White at (5, 3) turns (5, 4); black answers with one of its legal moves.
    clickCell(5, 3);
    const auto screen = waitForStableBoard();
    rules::Grid afterMove = startingPosition();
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
    ASSERT_TRUE(answer(box, "Escape")); // No
    pause(500);
    EXPECT_EQ(x.findWindows(title).size(), 1u) << "No brought another box";

    clickCell(8, 8, 3);
    box = waitForBox();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(answer(box, "Return")); // Yes
    const Window refusal = waitForBox();
    ASSERT_NE(refusal, 0u) << "the pass was not refused";
    ASSERT_TRUE(answer(refusal, "Return"));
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
