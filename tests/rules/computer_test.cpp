/*
 * Checks which cell ComputerMove plays at each level, what it returns, and when it shows a message
 * instead. Fixed boards name the expected cell outright, while random games are judged by
 * referenceMoves and referencePlay. A ScriptedRuntime stands in for the user: it records the
 * message boxes, and the tests queue an answer for each box they expect. Level One wants the
 * fewest stones turned, Three the most, and Two the lower middle of the sorted counts.
 */
#include "boardart.h"
#include "support/scriptedruntime.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using rules::Black;
using rules::Cell;
using rules::Grid;
using rules::White;
using rules_testing::Art;
using rules_testing::opponentOf;
using rules_testing::parse;
using rules_testing::referenceMoves;
using rules_testing::referencePlay;
using rules_testing::startArt;
using testing_support::ScriptedRuntime;

using rules::Level;

// The level the computer is asked for, or none, which it takes as level 3.
using Asked = std::optional<Level>;

// The computer's move as color.
rules::Move computerMove(rules::Game& game, Cell color)
{
    // Both colours are set at every call, so a test can reuse one game and change the computer's
    // side between moves.
    game.ComputerColor = color;
    game.PlayerColor = rules::opponentOf(color);
    return game.ComputerMove();
}

// Without a level the result is an empty std::function, so the game receives nothing to call,
// which differs from a function returning Level::Three. The lambda keeps its own copy of the level
// and may outlive the argument.
std::function<Level()> asking(Asked level)
{
    if (!level)
        return {};
    return [level] { return *level; };
}

// Black to move has exactly three legal cells; in scan order A (1, 1) turns 2, B (1, 8) turns 2
// and C (8, 8) turns 1.
const Art twoTwoOneArt = {".WWB....", "........", "........", "........",
                          "B.......", "W......B", "W......W", "........"};
// Black's only legal cell is (1, 1).
const Art oneCellArt = {".WB.....", "........", "........", "........",
                        "........", "........", "........", "........"};
// Black may play (1, 1), turning 2, or (8, 8), turning 1.
const Art twoCellsArt = {".WWB....", "........", "........", "........",
                         "........", ".......B", ".......W", "........"};
// Black may play (1, 1) or (8, 8), each turning 1.
const Art twoEqualCellsArt = {".WB.....", "........", "........", "........",
                              "........", ".......B", ".......W", "........"};

// The board, the computer's colour and the level go in; x and y are the cell it has to choose.
struct ComputerCase {
    const char* name;
    Art board;
    Cell computer;
    Asked level;
    int x;
    int y;
};

// Makes gtest show a failing case by its name instead of dumping the bytes of the struct.
void PrintTo(const ComputerCase& c, std::ostream* os)
{
    *os << c.name;
}

class ComputerMoves : public ::testing::TestWithParam<ComputerCase> {
protected:
    ScriptedRuntime runtime;
};

TEST_P(ComputerMoves, PlaysTheCellOfItsLevelAndSaysWhichItWas)
{
    const ComputerCase& c = GetParam();
    rules::Game game(runtime, {}, asking(c.level));
    game.Board = parse(c.board);
    // The expected board comes from the reference routine, not from the game. An illegal cell in
    // the table would leave it unchanged, so the assertion on turned catches that mistake before
    // the game is asked to move.
    Grid expected = parse(c.board);
    const int turned = referencePlay(expected, c.x, c.y, c.computer);
    ASSERT_GT(turned, 0) << "the expected cell is legal";

    const rules::Move move = computerMove(game, c.computer);

    EXPECT_EQ(game.Board, expected);
    EXPECT_EQ(move, (rules::Move{c.x, c.y, turned}));
    // An ordinary move must not show a message.
    EXPECT_TRUE(runtime.boxes.empty());
}

// On the start board all four legal moves turn one stone, so these rows test ties. Black's cells
// in scan order are (3, 4), (4, 3), (5, 6) and (6, 5): levels One and Three expect the first, and
// level Two expects index (4 - 1) / 2 = 1, which is (4, 3). With two cells the index is (2 - 1) /
// 2 = 0, so level Two plays the one that turns fewer, as in TwoCellsLv2.
INSTANTIATE_TEST_SUITE_P(
    Rules, ComputerMoves,
    ::testing::Values(
        ComputerCase{"StartBlackLv1", startArt, Black, Level::One, 3, 4},
        ComputerCase{"StartBlackLv2", startArt, Black, Level::Two, 4, 3},
        ComputerCase{"StartBlackLv3", startArt, Black, Level::Three, 3, 4},
        ComputerCase{"StartWhiteLv1", startArt, White, Level::One, 3, 5},
        ComputerCase{"StartWhiteLv2", startArt, White, Level::Two, 4, 6},
        ComputerCase{"StartWhiteLv3", startArt, White, Level::Three, 3, 5},
        ComputerCase{"TwoTwoOneLv1", twoTwoOneArt, Black, Level::One, 8, 8},
        // The exchange sort leaves C, B, A; a stable sort would give A here.
        ComputerCase{"TwoTwoOneLv2", twoTwoOneArt, Black, Level::Two, 1, 8},
        ComputerCase{"TwoTwoOneLv3", twoTwoOneArt, Black, Level::Three, 1, 1},
        ComputerCase{"TwoTwoOneNoLevelIsLv3", twoTwoOneArt, Black, std::nullopt, 1, 1},
        ComputerCase{"OneCellLv1", oneCellArt, Black, Level::One, 1, 1},
        ComputerCase{"OneCellLv2", oneCellArt, Black, Level::Two, 1, 1},
        ComputerCase{"OneCellLv3", oneCellArt, Black, Level::Three, 1, 1},
        ComputerCase{"TwoCellsLv1", twoCellsArt, Black, Level::One, 8, 8},
        ComputerCase{"TwoCellsLv2", twoCellsArt, Black, Level::Two, 8, 8},
        ComputerCase{"TwoCellsLv3", twoCellsArt, Black, Level::Three, 1, 1},
        ComputerCase{"TwoEqualCellsLv1", twoEqualCellsArt, Black, Level::One, 1, 1},
        ComputerCase{"TwoEqualCellsLv2", twoEqualCellsArt, Black, Level::Two, 1, 1},
        ComputerCase{"TwoEqualCellsLv3", twoEqualCellsArt, Black, Level::Three, 1, 1}),
    [](const auto& test) { return std::string(test.param.name); });

// The level cases rest on these three cells, their counts and their order. If the drawing or the
// scan order changed, this test would show it directly instead of leaving a puzzling wrong move
// elsewhere.
TEST(ComputerFixtures, TwoTwoOneHasExactlyThoseCells)
{
    const std::vector<rules_testing::Move> moves = referenceMoves(parse(twoTwoOneArt), Black);
    // Stops the test on a wrong size, because the lines below index three elements.
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ((std::vector<int>{moves[0].x, moves[0].y, moves[0].turned}),
              (std::vector<int>{1, 1, 2}));
    EXPECT_EQ((std::vector<int>{moves[1].x, moves[1].y, moves[1].turned}),
              (std::vector<int>{1, 8, 2}));
    EXPECT_EQ((std::vector<int>{moves[2].x, moves[2].y, moves[2].turned}),
              (std::vector<int>{8, 8, 1}));
}

TEST(Computer, ReadsTheLevelAtEveryCall)
{
    ScriptedRuntime runtime;
    Level current = Level::One;
    int asked = 0;
    // The lambda captures by reference, so changing current between moves reaches the same game
    // object, and asked counts the reads.
    rules::Game game(runtime, {}, [&] {
        ++asked;
        return current;
    });
    // On this board each level picks a different cell, so the cell played reveals the level used.
    // The list returns to One and Two after Three, which a level remembered from an earlier call
    // would fail.
    const struct {
        Level level;
        int x;
        int y;
    } calls[] = {{Level::One, 8, 8},
                 {Level::Two, 1, 8},
                 {Level::Three, 1, 1},
                 {Level::One, 8, 8},
                 {Level::Two, 1, 8}};
    for (const auto& call : calls) {
        current = call.level;
        // The previous move changed the board, so each round starts from the drawing again.
        game.Board = parse(twoTwoOneArt);
        Grid expected = parse(twoTwoOneArt);
        referencePlay(expected, call.x, call.y, Black);
        computerMove(game, Black);
        EXPECT_EQ(game.Board, expected) << "level " << static_cast<int>(call.level);
    }
    // Five moves allow five reads. A read in the constructor or a second one within a move would
    // push the count higher.
    EXPECT_EQ(asked, 5);
}

// Three ways to have no move: no stones at all, a white stone with no black one to flank it from,
// and white enclosed with its two empty cells out of reach. In the last case each line from (8, 1)
// or (1, 8) runs over black stones to the edge or to the other empty cell, never to the white
// stone.
TEST(Computer, PassesWithAMessageWhileCellsAreEmpty)
{
    const struct {
        Art board;
        Cell computer;
        const char* text;
    } cases[] = {
        {{"........", "........", "........", "........", "........", "........", "........",
          "........"},
         Black,
         "黒は置く場所がないのでパスします"},
        {{"........", "........", "........", "...W....", "........", "........", "........",
          "........"},
         Black,
         "黒は置く場所がないのでパスします"},
        // White is boxed in: every empty cell is out of reach.
        {{"BBBBBBB.", "BBBBBBBB", "BBWBBBBB", "BBBBBBBB", "BBBBBBBB", "BBBBBBBB", "BBBBBBBB",
          ".BBBBBBB"},
         White,
         "白は置く場所がないのでパスします"},
    };
    for (const auto& c : cases) {
        ScriptedRuntime runtime;
        rules::Game game(runtime);
        game.Board = parse(c.board);
        // One answer for each of the two calls below. The second call must show its message again,
        // so a pass is not remembered.
        runtime.answer(platform::vbOK);
        runtime.answer(platform::vbOK);
        EXPECT_TRUE(computerMove(game, c.computer).passed());
        EXPECT_TRUE(computerMove(game, c.computer).passed());
        EXPECT_EQ(runtime.texts(), (std::vector<std::string>{c.text, c.text}));
        for (const auto& box : runtime.boxes)
            EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(game.Board, parse(c.board));
    }
}

// Contrast with the test above: once no cell is empty, neither colour may announce a pass. No
// answer is queued because no box is expected.
TEST(Computer, FullBoardReturnsSilently)
{
    const Art full = {"BBBBWWWW", "BWBWBWBW", "WWWWWWWW", "BBBBBBBB",
                      "WBWBWBWB", "OOOOXXXX", "XOXOXOXO", "BBWWBBWW"};
    ScriptedRuntime runtime;
    rules::Game game(runtime);
    for (const Cell computer : {Black, White}) {
        game.Board = parse(full);
        EXPECT_TRUE(computerMove(game, computer).passed());
        EXPECT_EQ(game.Board, parse(full));
    }
    EXPECT_TRUE(runtime.boxes.empty());
}

// Over many positions from random games, one call plays exactly one legal move of the computer
// (and one that turns as many stones as its level asks for), or passes and changes nothing.
TEST(ComputerRandom, PlaysOneLegalMoveOrNothing)
{
    // Shared by all games, so its list of boxes keeps growing. The checks below therefore compare
    // with the size taken just before each move.
    ScriptedRuntime runtime;
    long calls = 0;
    long passes = 0;
    // Fixed seeds make a run repeatable with the same standard library, and the failure messages
    // name the seed to replay.
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> levelOf(0, 3);
        // The whole game is generated before the first level is drawn, so the draws from the same
        // generator do not affect how it goes.
        for (const auto& position : rules_testing::randomGame(rng)) {
            const Cell computer = position.toMove;
            // 0 asks for no level at all.
            const int drawn = levelOf(rng);
            const Asked level = drawn == 0 ? Asked{} : Asked{static_cast<Level>(drawn)};
            // The level function is handed over at construction, so each position gets a game of
            // its own.
            rules::Game game(runtime, {}, asking(level));
            const auto moves = referenceMoves(position.grid, computer);
            // Separates the two kinds of pass: a full board is silent, while one with empty cells
            // shows a box.
            const bool full =
                std::none_of(position.grid.cells().begin(), position.grid.cells().end(),
                             [](Cell v) { return v == rules::Empty; });
            const std::size_t boxesBefore = runtime.boxes.size();
            // An answer is queued only when a box is due, since an unused one would stay in the
            // shared runtime for later positions.
            if (moves.empty() && !full)
                runtime.answer(platform::vbOK);

            game.Board = position.grid;
            const rules::Move move = computerMove(game, computer);
            ++calls;

            if (moves.empty()) {
                ++passes;
                ASSERT_TRUE(move.passed()) << "seed " << seed;
                ASSERT_EQ(game.Board, position.grid) << "seed " << seed;
                ASSERT_EQ(runtime.boxes.size(), boxesBefore + (full ? 0 : 1)) << "seed " << seed;
                continue;
            }
            ASSERT_EQ(runtime.boxes.size(), boxesBefore) << "seed " << seed;
            // Finds the legal move that explains the new board. At most one can match, because
            // each move puts a stone on a different cell that was empty before.
            const auto played = std::find_if(moves.begin(), moves.end(), [&](const auto& m) {
                Grid after = position.grid;
                referencePlay(after, m.x, m.y, computer);
                return after == game.Board;
            });
            ASSERT_NE(played, moves.end())
                << "seed " << seed << ": not one legal move of colour " << computer << " from"
                << testing::PrintToString(position.grid) << "to"
                << testing::PrintToString(game.Board);
            // The returned move must agree with what happened on the board, including the number
            // of stones turned.
            ASSERT_EQ(move, (rules::Move{played->x, played->y, played->turned})) << "seed " << seed;

            std::vector<int> counts;
            for (const auto& m : moves)
                counts.push_back(m.turned);
            std::sort(counts.begin(), counts.end());
            // With sorted counts 1, 2, 2, 3, level One wants 1, level Two wants index (4 - 1) / 2
            // = 1, which holds 2, and level Three wants 3. No level ends in the last branch too.
            // Only the count is compared, so any cell of a tie is accepted here; the fixed boards
            // settle which one.
            const int wanted = level == Level::One   ? counts.front()
                               : level == Level::Two ? counts[(counts.size() - 1) / 2]
                                                     : counts.back();
            ASSERT_EQ(played->turned, wanted) << "seed " << seed << " level " << drawn;
        }
    }
    // Guards against the loop passing because it tested too little. Over 150 games, 5000 calls
    // mean about 33 positions a game. Each game ends in a position without moves, which alone
    // gives 150 passes.
    EXPECT_GT(calls, 5000);
    EXPECT_GT(passes, 100) << "the games reach full or blocked boards";
}

} // namespace
