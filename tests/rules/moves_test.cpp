/*
 * Checks the move rules on drawn boards: which cells are legal, which stones turn, how often the
 * search yields, and what is reported for bad arguments. A board is eight strings that parse makes
 * into a grid, and the scripted runtime handed to the game counts yields and records message
 * boxes, with the answers queued before the call that needs them. CanPut takes the colour that
 * moves, but TurnTip takes the colour of the stones to be turned, so the tests pass it the
 * opponent. CanPut leaves the board alone while TurnTip changes it, which is why CanPut is asked
 * first. The last test compares both with a separate flip routine on random games.
 */
#include "boardart.h"
#include "support/scriptedruntime.h"

#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using rules::Black;
using rules::Cell;
using rules::Grid;
using rules::White;
using rules_testing::Art;
using rules_testing::opponentOf;
using rules_testing::parse;
using rules_testing::startArt;
using testing_support::ScriptedRuntime;

// From any cell here a ray ends on its first step, either off the board or on an empty cell, so
// the yield cases that use it count little more than directions.
const Art emptyArt = {"........", "........", "........", "........",
                      "........", "........", "........", "........"};

// A board drawn wrong is a mistake in the test, never a board with an empty cell in it.
TEST(BoardArt, ReadsBothLettersForEachColourAndRefusesAnythingElse)
{
    // Coordinates start at 1, with x along a string and y down the list, so the last letter of the
    // eighth string is (8, 8).
    const Grid board = parse({"BXWO....", "........", "........", "........", "........",
                              "........", "........", ".......B"});
    EXPECT_EQ(board(1, 1), Black);
    EXPECT_EQ(board(2, 1), Black);
    EXPECT_EQ(board(3, 1), White);
    EXPECT_EQ(board(4, 1), White);
    EXPECT_EQ(board(5, 1), rules::Empty);
    EXPECT_EQ(board(8, 8), Black);

    // The fifth row has a lower-case w, which is not one of the accepted letters.
    const Art typo = {"........", "........", "........", "...WB...",
                      "...Bw...", "........", "........", "........"};
    EXPECT_THROW(parse(typo), std::invalid_argument);
    // The fifth row has only seven characters.
    const Art shortRow = {"........", "........", "........", "...WB...",
                          "...BW..",  "........", "........", "........"};
    EXPECT_THROW(parse(shortRow), std::invalid_argument);
}

// GoogleTest builds a new fixture for each test, so yields start at 0 and no boxes are recorded
// yet. The game is constructed from runtime, which therefore has to be declared first.
class Rules : public ::testing::Test {
protected:
    ScriptedRuntime runtime;
    rules::Game game{runtime};
};

TEST(NewGame, SetsUpTheStartAndRedrawsOnce)
{
    ScriptedRuntime runtime;
    int draws = 0;
    Grid shownAtDraw;
    // The callback copies the board at the moment of the redraw, so the test can tell whether the
    // stones were already in place. It refers to game inside game's own initialiser, so it may
    // only run once construction is done.
    rules::Game game(runtime, [&] {
        ++draws;
        shownAtDraw = game.Board;
    });
    EXPECT_EQ(game.Board, Grid{}) << "the board is empty until the first game";
    EXPECT_EQ(game.PlayerColor, White);
    EXPECT_EQ(game.ComputerColor, Black);

    // A cluttered board and colours opposite to the defaults, so anything NewGame fails to reset,
    // or resets without being asked, shows up.
    game.Board = parse({"BWBWBWBW", "WWWWWWWW", "........", "BBBBBBBB", "........", "WBWBWBWB",
                        "........", "OOOOXXXX"});
    game.PlayerColor = Black;
    game.ComputerColor = White;

    game.NewGame();

    EXPECT_EQ(game.Board, parse(startArt));
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(shownAtDraw, parse(startArt)) << "the redraw comes after the stones are placed";
    // The sides chosen before NewGame survive it; only the board goes back to the start.
    EXPECT_EQ(game.PlayerColor, Black);
    EXPECT_EQ(game.ComputerColor, White);
    // Setting up searches nothing and asks nothing.
    EXPECT_EQ(runtime.yields, 0);
    EXPECT_TRUE(runtime.boxes.empty());
}

TEST_F(Rules, LegalCellsOnTheStart)
{
    // Cells are (x, y). Black may play (3, 4), for example, because going right it meets White on
    // (4, 4) and then Black on (5, 4).
    const std::vector<std::pair<Cell, std::set<std::pair<int, int>>>> expected = {
        {Black, {{3, 4}, {4, 3}, {5, 6}, {6, 5}}},
        {White, {{3, 5}, {4, 6}, {5, 3}, {6, 4}}},
    };
    for (const auto& [color, cells] : expected) {
        game.Board = parse(startArt);
        // Collecting the whole set and comparing it catches a cell that is wrongly legal as well
        // as one that is missing.
        std::set<std::pair<int, int>> legal;
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 8; ++y)
                if (game.CanPut(x, y, color))
                    legal.insert({x, y});
        EXPECT_EQ(legal, cells) << "colour " << color;
        EXPECT_EQ(game.Board, parse(startArt)) << "CanPut changes nothing";
    }
    EXPECT_TRUE(runtime.boxes.empty());
}

// One move with its result. In these cases legal is true exactly when turned is above 0, and after
// differs from before only then.
struct MoveCase {
    const char* name;
    Art before;
    int x;
    int y;
    Cell mover;
    bool legal;
    int turned;
    Art after;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

// Rules is a plain fixture, so the parameter comes in through the second base; a TEST_P needs
// both.
class WorkedMoves : public Rules, public ::testing::WithParamInterface<MoveCase> {};

// CanPut for the side that moves, then TurnTip with the colour of the stones it turns.
TEST_P(WorkedMoves, CanPutAndTurnTip)
{
    const MoveCase& c = GetParam();
    game.Board = parse(c.before);
    EXPECT_EQ(game.CanPut(c.x, c.y, c.mover), c.legal);
    // Checked between the two calls, because TurnTip is about to change the board and would hide a
    // change made by CanPut.
    EXPECT_EQ(game.Board, parse(c.before));
    EXPECT_EQ(game.TurnTip(c.x, c.y, opponentOf(c.mover)), c.turned);
    // The new stone is in this picture too: TurnTip puts the mover's stone on (x, y) when
    // something turns and leaves the cell empty when nothing does.
    EXPECT_EQ(game.Board, parse(c.after));
    EXPECT_TRUE(runtime.boxes.empty());
}

// A run turns only if it starts next to the cell, consists of the other colour and ends on the
// mover's own stone. RunsClosedOnTheLastCell has six such stones to the right and six below, 12 in
// all. In WhiteTurnsFiveWays, left and down-right turn two each, while up-left, up-right and down
// turn one each, which makes 7. OwnStoneFirstTurnsNothing puts Black on (6, 4), where the
// neighbour to the left is already black, so the white stone behind it stays.
INSTANTIATE_TEST_SUITE_P(
    Rules, WorkedMoves,
    ::testing::Values(MoveCase{"BlackOpensAt4_3",
                               startArt,
                               4,
                               3,
                               Black,
                               true,
                               1,
                               {"........", "........", "...B....", "...BB...", "...BW...",
                                "........", "........", "........"}},
                      MoveCase{"CornerTurnsThreeWays",
                               {".WB.....", "WW......", "B.B.....", "........", "........",
                                "........", "........", "........"},
                               1,
                               1,
                               Black,
                               true,
                               3,
                               {"BBB.....", "BB......", "B.B.....", "........", "........",
                                "........", "........", "........"}},
                      MoveCase{"RunToTheEdgeIsNotClosed",
                               {".WWWWWWW", "........", "........", "........", "........",
                                "........", "........", "........"},
                               1,
                               1,
                               Black,
                               false,
                               0,
                               {".WWWWWWW", "........", "........", "........", "........",
                                "........", "........", "........"}},
                      MoveCase{"RunsClosedOnTheLastCell",
                               {".WWWWWWB", "W.......", "W.......", "W.......", "W.......",
                                "W.......", "W.......", "B......."},
                               1,
                               1,
                               Black,
                               true,
                               12,
                               {"BBBBBBBB", "B.......", "B.......", "B.......", "B.......",
                                "B.......", "B.......", "B......."}},
                      // Right closes; left ends in an empty cell; up starts with the mover's own
                      // stone, so the closed-looking run behind it stays; down runs to the edge.
                      MoveCase{"OnlyTheClosedRunTurns",
                               {"...B....", "...W....", "...B....", "..W.WWB.", "...W....",
                                "...W....", "...W....", "...W...."},
                               4,
                               4,
                               Black,
                               true,
                               2,
                               {"...B....", "...W....", "...B....", "..WBBBB.", "...W....",
                                "...W....", "...W....", "...W...."}},
                      MoveCase{"WhiteTurnsFiveWays",
                               {"........", ".W...W..", "..B.B...", "WBB.....", "...BB...",
                                "...W.B..", "......W.", "........"},
                               4,
                               4,
                               White,
                               true,
                               7,
                               {"........", ".W...W..", "..W.W...", "WWWW....", "...WW...",
                                "...W.W..", "......W.", "........"}},
                      MoveCase{"NothingClosesNothingChanges", startArt, 3, 3, Black, false, 0,
                               startArt},
                      MoveCase{"OwnStoneFirstTurnsNothing",
                               {"........", "........", "........", "...WB...", "...BW...",
                                "........", "........", "........"},
                               6,
                               4,
                               Black,
                               false,
                               0,
                               {"........", "........", "........", "...WB...", "...BW...",
                                "........", "........", "........"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Rules, OccupiedCellIsNeverLegal)
{
    // (1, 1) is taken although the run to its right would close.
    game.Board = parse({"WWB.....", "........", "........", "...WB...", "...BW...", "........",
                        "........", "........"});
    // Both colours are tried, so a cell is refused to the side that already owns it as well as to
    // the other.
    for (const Cell color : {Black, White}) {
        // Only the first pair spells out its type; the element type of the list is deduced from it
        // and the other braces follow.
        for (const auto& [x, y] : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 4}})
            EXPECT_FALSE(game.CanPut(x, y, color)) << x << "," << y << " colour " << color;
    }
    // Ten calls without one yield show that a taken cell is refused before any ray is walked.
    EXPECT_EQ(runtime.yields, 0);
}

enum class Routine { CanPut, CanPutSarch, TurnTip };

// One call with its expected answer and cost. The steps dx and dy matter only to CanPutSarch and
// are 0 elsewhere. The result is an int so that it can hold a yes or no as 1 or 0 and also
// TurnTip's count of turned stones.
struct YieldCase {
    const char* name;
    Art board;
    Routine routine;
    int x;
    int y;
    Cell color;
    int dx;
    int dy;
    int result;
    long yields;
};

void PrintTo(const YieldCase& c, std::ostream* os)
{
    *os << c.name;
}

class Yields : public Rules, public ::testing::WithParamInterface<YieldCase> {};

// Counts are compared exactly, so a change to the search that gives the same answers but yields
// more or less often fails here. The runtime is new for each case, so its total belongs to this
// one call.
TEST_P(Yields, ExactlyAtEachStep)
{
    const YieldCase& c = GetParam();
    game.Board = parse(c.board);
    int result = 0;
    switch (c.routine) {
    case Routine::CanPut:
        result = game.CanPut(c.x, c.y, c.color);
        break;
    case Routine::CanPutSarch:
        result = game.CanPutSarch(c.x, c.y, c.color, c.dx, c.dy);
        break;
    case Routine::TurnTip:
        result = game.TurnTip(c.x, c.y, c.color);
        break;
    }
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(runtime.yields, c.yields);
}

// Seven white stones with no black one behind them: a ray to the right from (1, 1) walks the whole
// row and finds nothing.
const Art whiteRowArt = {".WWWWWWW", "........", "........", "........",
                         "........", "........", "........", "........"};
// From (1, 1) the rays right, down and down-right each pass one white stone and close on a black
// one; the other five leave the board at once.
const Art cornerArt = {".WB.....", "WW......", "B.B.....", "........",
                       "........", "........", "........", "........"};

// A ray costs one yield for each cell it looks at, and one if it leaves the board at once; leaving
// after a run adds nothing. CanPut adds up its rays until one closes: from (4, 3) four rays cost 1
// each and the fifth costs 2, giving 6. TurnTip walks all eight and costs one more. In
// TurnTipCorner, three rays of 2, five of 1 and the extra one make 12. In TurnTipRunToEdge, 7 for
// the row, 7 for the other rays and the extra one make 15.
INSTANTIATE_TEST_SUITE_P(
    Rules, Yields,
    ::testing::Values(
        YieldCase{"CanPutOccupied",
                  {"WWB.....", "........", "........", "........", "........", "........",
                   "........", "........"},
                  Routine::CanPut,
                  1,
                  1,
                  Black,
                  0,
                  0,
                  false,
                  0},
        // Seven directions leave the board or meet an empty cell at once; the last one walks
        // over (4, 4) and (5, 5) to the empty (6, 6).
        YieldCase{"CanPutNoRay", startArt, Routine::CanPut, 3, 3, Black, 0, 0, false, 10},
        YieldCase{"CanPutEmptyBoardCorner", emptyArt, Routine::CanPut, 1, 1, Black, 0, 0, false, 8},
        // Stops at the first closing direction, down, the fifth.
        YieldCase{"CanPutStopsAtFirstHit", startArt, Routine::CanPut, 4, 3, Black, 0, 0, true, 6},
        YieldCase{"SarchLeavesAtOnce", emptyArt, Routine::CanPutSarch, 1, 1, Black, -1, 0, false,
                  1},
        YieldCase{"SarchLeavesFromLastColumn", startArt, Routine::CanPutSarch, 8, 4, Black, 1, 0,
                  false, 1},
        YieldCase{"SarchFirstCellEmpty", emptyArt, Routine::CanPutSarch, 1, 1, Black, 1, 0, false,
                  1},
        YieldCase{"SarchRunToEdge", whiteRowArt, Routine::CanPutSarch, 1, 1, Black, 1, 0, false, 7},
        YieldCase{"SarchRunToTopLeftCorner",
                  {"W.......", ".W......", "..W.....", "...W....", "....W...", ".....W..",
                   "......W.", "........"},
                  Routine::CanPutSarch,
                  8,
                  8,
                  Black,
                  -1,
                  -1,
                  false,
                  7},
        YieldCase{"SarchCloses", startArt, Routine::CanPutSarch, 4, 3, Black, 0, 1, true, 2},
        YieldCase{"TurnTipEmptyBoard", emptyArt, Routine::TurnTip, 1, 1, White, 0, 0, 0, 9},
        YieldCase{"TurnTipStart", startArt, Routine::TurnTip, 4, 3, White, 0, 0, 1, 10},
        YieldCase{"TurnTipRunToEdge", whiteRowArt, Routine::TurnTip, 1, 1, White, 0, 0, 0, 15},
        YieldCase{"TurnTipCorner", cornerArt, Routine::TurnTip, 1, 1, White, 0, 0, 3, 12}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Rules, CanPutWithABadColourReportsEveryRay)
{
    // None of these is Black or White. Each gets its own runtime and game, so the boxes of one
    // colour are not counted with those of the next.
    for (const Cell color : {Cell{0}, Cell{3}, Cell{-1}}) {
        ScriptedRuntime boxes;
        rules::Game g(boxes);
        g.Board = parse(startArt);
        // One answer for each box that will appear, queued before the call: one from CanPut itself
        // and one from each of its eight rays.
        for (int i = 0; i < 9; ++i)
            boxes.answer(platform::vbOK);
        EXPECT_FALSE(g.CanPut(4, 3, color)) << "colour " << color;
        // The first text names CanPut and the other eight do not. A bad colour does not end the
        // search early, so the order and the number of boxes are both part of the expected
        // behaviour.
        std::vector<std::string> expected(9, "チップ色検索エラー");
        expected[0] = "チップ色検索エラー <CanPut関数>";
        EXPECT_EQ(boxes.texts(), expected) << "colour " << color;
        for (const auto& box : boxes.boxes)
            EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(g.Board, parse(startArt));
    }
}

// The colour is checked even when the taken cell alone would settle the answer, hence one box. No
// ray is walked after that, so the eight further boxes do not appear and nothing yields.
TEST_F(Rules, CanPutWithABadColourOnATakenCellReportsOnce)
{
    game.Board = parse(startArt);
    runtime.answer(platform::vbOK);
    EXPECT_FALSE(game.CanPut(4, 4, 0));
    EXPECT_EQ(runtime.texts(), std::vector<std::string>{"チップ色検索エラー <CanPut関数>"});
    EXPECT_EQ(runtime.yields, 0);
}

// Unlike CanPut, TurnTip gives up after its first complaint: one box, 0 stones turned and the
// board untouched.
TEST_F(Rules, TurnTipWithABadColourReportsAndChangesNothing)
{
    for (const Cell color : {Cell{0}, Cell{3}}) {
        ScriptedRuntime boxes;
        rules::Game g(boxes);
        g.Board = parse(startArt);
        boxes.answer(platform::vbOK);
        EXPECT_EQ(g.TurnTip(4, 3, color), 0) << "colour " << color;
        EXPECT_EQ(boxes.texts(), std::vector<std::string>{"チップ色エラー <TurnTip関数>"});
        // The next line indexes the list, so the test has to stop here if no box was shown.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(g.Board, parse(startArt));
    }
}

// With a step of (0, 0) a ray would stay on its own cell and never reach an edge or another stone,
// so the routine reports it and answers no.
TEST_F(Rules, CanPutSarchWithAZeroStepReportsAndFindsNothing)
{
    game.Board = parse(startArt);
    runtime.answer(platform::vbOK);
    EXPECT_FALSE(game.CanPutSarch(4, 3, Black, 0, 0));
    EXPECT_EQ(runtime.texts(),
              std::vector<std::string>{"関数エラー。方向性ゼロです。<CanPutSarch関数>"});
    EXPECT_EQ(game.Board, parse(startArt));
}

// Every ray from outside would close on this board, so a routine that reads or writes past the
// grid shows up here even where the sanitizer cannot see it.
TEST(RulesOffBoard, CoordinatesOutsideTheGridFindAndChangeNothing)
{
    // A black rim around white stones. For White at (0, 4) going right, (1, 4) is Black and (2, 4)
    // is White, so the ray would count as closed if the starting cell were not checked.
    const Art ringArt = {"BBBBBBBB", "BWWWWWWB", "BWWWWWWB", "BWWWWWWB",
                         "BWWWWWWB", "BWWWWWWB", "BWWWWWWB", "BBBBBBBB"};
    ScriptedRuntime runtime;
    // On the heap, so that the sanitizer's red zones sit right around the game.
    auto game = std::make_unique<rules::Game>(runtime);
    game->Board = parse(ringArt);
    const int limit = std::numeric_limits<int>::max();
    // The values lie just outside the grid, a little further off, at the bounds of 16 bits and
    // near those of int. At the largest int even adding a step of 1 would overflow, so a range
    // check made after the addition would come too late.
    const std::vector<int> outside = {-limit, -32768, -9, -1, 0, 9, 10, 17, 32767, limit};
    std::vector<std::pair<int, int>> cells;
    for (const int bad : outside) {
        // Each bad value is tried as x and as y, beside a middle line and beside an edge, and then
        // as both at once: 50 cells from 10 values.
        cells.push_back({bad, 4});
        cells.push_back({4, bad});
        cells.push_back({bad, 1});
        cells.push_back({8, bad});
        cells.push_back({bad, bad});
    }
    for (const auto& [x, y] : cells) {
        for (const Cell color : {Black, White}) {
            EXPECT_FALSE(game->CanPut(x, y, color)) << x << "," << y;
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    // A zero step is left out because it shows a message box, and this test ends
                    // by requiring that there were none.
                    if (dx != 0 || dy != 0) {
                        EXPECT_FALSE(game->CanPutSarch(x, y, color, dx, dy)) << x << "," << y;
                    }
                }
            }
            EXPECT_EQ(game->TurnTip(x, y, color), 0) << x << "," << y;
        }
    }
    EXPECT_EQ(game->Board, parse(ringArt));
    // These are the colours a new game starts with, so a stray write that missed the board but hit
    // one of these fields is noticed as well.
    EXPECT_EQ(game->PlayerColor, White);
    EXPECT_EQ(game->ComputerColor, Black);
    EXPECT_TRUE(runtime.boxes.empty());
}

// On positions from random games, CanPut and TurnTip agree on every cell with a flip routine
// written separately in the test.
TEST(RulesRandom, CanPutAndTurnTipAgreeWithTheReference)
{
    ScriptedRuntime runtime;
    rules::Game game(runtime);
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // The seed is fixed for each game, so a failure can be repeated from the seed in its
        // message.
        std::mt19937 rng(seed);
        for (const auto& position : rules_testing::randomGame(rng)) {
            for (int x = 1; x <= 8; ++x) {
                for (int y = 1; y <= 8; ++y) {
                    for (const Cell mover : {Black, White}) {
                        // Set again for every cell and colour, because the TurnTip call of the
                        // round before may have changed it.
                        game.Board = position.grid;
                        Grid expected = position.grid;
                        // The reference plays on its own copy and returns how many stones it
                        // turned. 0 means the move is illegal, so the one number checks both
                        // CanPut's answer and TurnTip's count.
                        const int turned = rules_testing::referencePlay(expected, x, y, mover);
                        // An assertion that ends the test, here and below: one wrong rule would
                        // otherwise fail on a great many cells and bury the first useful message.
                        ASSERT_EQ(game.CanPut(x, y, mover), turned > 0)
                            << "seed " << seed << " at " << x << "," << y << " colour " << mover
                            << testing::PrintToString(position.grid);
                        // CanPut has already been compared for this cell, so taken cells are
                        // skipped only for TurnTip.
                        if (position.grid(x, y) != rules::Empty)
                            continue; // TurnTip is not asked about taken cells
                        ASSERT_EQ(game.TurnTip(x, y, opponentOf(mover)), turned)
                            << "seed " << seed << " at " << x << "," << y;
                        ASSERT_EQ(game.Board, expected)
                            << "seed " << seed << " at " << x << "," << y;
                    }
                }
            }
        }
    }
    EXPECT_TRUE(runtime.boxes.empty());
}

} // namespace
