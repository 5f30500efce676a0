// What a game needs to judge itself: whose stones are whose, when the game is over, and who won.

#include "boardart.h"
#include "support/boards.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using rules::Black;
using rules::Cell;
using rules::Empty;
using rules::Verdict;
using rules::White;
using rules_testing::Art;
using rules_testing::parse;
using rules_testing::startArt;
using testing_support::QuietRuntime;

// A value that is neither Black nor White, such as 7, has no opponent and maps to Empty, so a
// stray value never comes back as a real colour.
TEST(Judge, ColoursAndTheStartingPosition)
{
    EXPECT_EQ(rules::opponentOf(Black), White);
    EXPECT_EQ(rules::opponentOf(White), Black);
    EXPECT_EQ(rules::opponentOf(Empty), Empty);
    EXPECT_EQ(rules::opponentOf(7), Empty);
    EXPECT_EQ(rules::startingPosition(), parse(startArt));
}

// The verdict is that of the side whose count comes first: 33 to 31 is a win and 31 to 33 a loss.
// Only the comparison matters, so counts that do not fill the board, such as 1 to 0, are judged
// too.
TEST(Judge, VerdictFollowsTheCounts)
{
    EXPECT_EQ(rules::verdictOf(33, 31), Verdict::Win);
    EXPECT_EQ(rules::verdictOf(1, 0), Verdict::Win);
    EXPECT_EQ(rules::verdictOf(31, 33), Verdict::Loss);
    EXPECT_EQ(rules::verdictOf(32, 32), Verdict::Draw);
    EXPECT_EQ(rules::verdictOf(0, 0), Verdict::Draw);
}

// One board with the answers expected for it. The cases below name these fields in order, and
// designated initialisers must keep the order of declaration, so a field moved here has to move
// there as well.
struct Position {
    const char* name;
    Art board;
    int black;
    int white;
    bool full;
    int blackCells; // legal cells
    int whiteCells;
};

// GoogleTest finds this through the type's own namespace and prints a failing case by name instead
// of as raw bytes.
void PrintTo(const Position& p, std::ostream* os)
{
    *os << p.name;
}

class Positions : public ::testing::TestWithParam<Position> {};

TEST_P(Positions, AreCountedAndJudged)
{
    const Position& p = GetParam();
    QuietRuntime runtime;
    rules::Game game(runtime);
    // The board is set directly, without NewGame, so positions that play could not reach can be
    // judged too.
    game.Board = parse(p.board);

    EXPECT_EQ(rules::countOf(game.Board, Black), p.black);
    EXPECT_EQ(rules::countOf(game.Board, White), p.white);
    // A cell holds Black, White or Empty and nothing else, so the three counts must add up to 64.
    // OneSideOnly has 61 and 1, which leaves 2 empty.
    EXPECT_EQ(rules::countOf(game.Board, Empty), 64 - p.black - p.white);
    EXPECT_EQ(rules::isFull(game.Board), p.full);
    EXPECT_EQ(game.legalCellCount(Black), p.blackCells);
    EXPECT_EQ(game.legalCellCount(White), p.whiteCells);
    EXPECT_EQ(game.hasLegalCell(Black), p.blackCells > 0);
    EXPECT_EQ(game.hasLegalCell(White), p.whiteCells > 0);
    // Whoever plays which colour, the game is over on a full board or when nobody can move.
    for (const Cell player : {Black, White}) {
        // Both ways of sharing out the colours are tried, because isOver must give the same answer
        // in each. In OneSideOnly a single black move keeps the game going, whether it belongs to
        // the player or to the computer.
        game.PlayerColor = player;
        game.ComputerColor = rules::opponentOf(player);
        EXPECT_EQ(game.isOver(), p.full || (p.blackCells == 0 && p.whiteCells == 0));
    }
    // The board is drawn afresh for the comparison, since game.Board itself is what the calls
    // above might have altered.
    EXPECT_EQ(game.Board, parse(p.board)) << "judging changed the board";
}

// The full board also has no legal cell, while the empty board is over without being full, so the
// two ways for a game to end are not tied to each other. The last argument turns each case's name
// into a test name, which must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, Positions,
    ::testing::Values(Position{.name = "Start",
                               .board = startArt,
                               .black = 2,
                               .white = 2,
                               .full = false,
                               .blackCells = 4,
                               .whiteCells = 4},
                      Position{.name = "Empty",
                               .board = {"........", "........", "........", "........", "........",
                                         "........", "........", "........"},
                               .black = 0,
                               .white = 0,
                               .full = false,
                               .blackCells = 0,
                               .whiteCells = 0},
                      // Only black can move: (8, 3) flanks the white stone on (8, 2).
                      Position{.name = "OneSideOnly",
                               .board = {"XXXXXXXX", "XXXXXXXO", "XXXXXXX.", "XXXXXXXX", "XXXXXXXX",
                                         "XXXXXXXX", "XXXXXXXX", "XXXXXXX."},
                               .black = 61,
                               .white = 1,
                               .full = false,
                               .blackCells = 1,
                               .whiteCells = 0},
                      // (8, 8) is empty, but neither side can play it.
                      Position{.name = "NeitherCanMove",
                               .board = {"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                                         "XXXXXXXX", "XXXXXXXX", "XXXXXXX."},
                               .black = 63,
                               .white = 0,
                               .full = false,
                               .blackCells = 0,
                               .whiteCells = 0},
                      Position{.name = "Full",
                               .board = {"OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "XXXXXXXX",
                                         "XXXXXXXX", "XXXXXXXX", "OXXXXXXX"},
                               .black = 31,
                               .white = 33,
                               .full = true,
                               .blackCells = 0,
                               .whiteCells = 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Judge, LegalCellCountTestsEveryCellAndHasLegalCellStopsAtTheFirst)
{
    QuietRuntime runtime;
    rules::Game game(runtime);
    game.Board = parse(startArt);
    // The runtime's yields measure how much searching was done. They are counted from here, so
    // yields made earlier do not matter.
    const long start = runtime.yields;
    ASSERT_EQ(game.legalCellCount(Black), 4);
    const long all = runtime.yields - start;
    ASSERT_TRUE(game.hasLegalCell(Black));
    // Taking away both the starting value and the first call's share leaves only what hasLegalCell
    // added.
    const long first = runtime.yields - start - all;
    // Zero would mean that no cell was searched at all, and the comparison below would then pass
    // for the wrong reason.
    EXPECT_GT(first, 0);
    EXPECT_LT(first, all) << "hasLegalCell went on past the first legal cell";
}

} // namespace
