#include "boardart.h"
#include "support/scriptedruntime.h"

#include <algorithm>
#include <gtest/gtest.h>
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

class Buttons : public rules::LevelButtons {
public:
    bool lv1 = false;
    bool lv2 = false;
    bool lv1On() const override { return lv1; }
    bool lv2On() const override { return lv2; }
};

enum class Level { Lv1, Lv2, Lv3, Lv1AndLv2, NoButtons };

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

struct ComputerCase {
    const char* name;
    Art board;
    Cell computer;
    Level level;
    int x;
    int y;
};

void PrintTo(const ComputerCase& c, std::ostream* os)
{
    *os << c.name;
}

class ComputerMoves : public ::testing::TestWithParam<ComputerCase> {
protected:
    ScriptedRuntime runtime;
    rules::Game game{runtime};
    Buttons buttons;
};

TEST_P(ComputerMoves, PlaysTheCellOfItsLevel)
{
    const ComputerCase& c = GetParam();
    buttons.lv1 = c.level == Level::Lv1 || c.level == Level::Lv1AndLv2;
    buttons.lv2 = c.level == Level::Lv2 || c.level == Level::Lv1AndLv2;
    game.levels = c.level == Level::NoButtons ? nullptr : &buttons;
    game.Board = parse(c.board);
    Grid expected = parse(c.board);
    ASSERT_GT(referencePlay(expected, c.x, c.y, c.computer), 0) << "the expected cell is legal";

    game.ComputerMove(c.computer, opponentOf(c.computer));

    EXPECT_EQ(game.Board, expected);
    EXPECT_TRUE(runtime.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ComputerMoves,
    ::testing::Values(
        ComputerCase{"StartBlackLv1", startArt, Black, Level::Lv1, 3, 4},
        ComputerCase{"StartBlackLv2", startArt, Black, Level::Lv2, 4, 3},
        ComputerCase{"StartBlackLv3", startArt, Black, Level::Lv3, 3, 4},
        ComputerCase{"StartWhiteLv1", startArt, White, Level::Lv1, 3, 5},
        ComputerCase{"StartWhiteLv2", startArt, White, Level::Lv2, 4, 6},
        ComputerCase{"StartWhiteLv3", startArt, White, Level::Lv3, 3, 5},
        ComputerCase{"TwoTwoOneLv1", twoTwoOneArt, Black, Level::Lv1, 8, 8},
        // The exchange sort leaves C, B, A; a stable sort would give A here.
        ComputerCase{"TwoTwoOneLv2", twoTwoOneArt, Black, Level::Lv2, 1, 8},
        ComputerCase{"TwoTwoOneLv3", twoTwoOneArt, Black, Level::Lv3, 1, 1},
        ComputerCase{"TwoTwoOneNoButtons", twoTwoOneArt, Black, Level::NoButtons, 1, 1},
        ComputerCase{"TwoTwoOneBothOnIsLv1", twoTwoOneArt, Black, Level::Lv1AndLv2, 8, 8},
        ComputerCase{"OneCellLv1", oneCellArt, Black, Level::Lv1, 1, 1},
        ComputerCase{"OneCellLv2", oneCellArt, Black, Level::Lv2, 1, 1},
        ComputerCase{"OneCellLv3", oneCellArt, Black, Level::Lv3, 1, 1},
        ComputerCase{"TwoCellsLv1", twoCellsArt, Black, Level::Lv1, 8, 8},
        ComputerCase{"TwoCellsLv2", twoCellsArt, Black, Level::Lv2, 8, 8},
        ComputerCase{"TwoCellsLv3", twoCellsArt, Black, Level::Lv3, 1, 1},
        ComputerCase{"TwoEqualCellsLv1", twoEqualCellsArt, Black, Level::Lv1, 1, 1},
        ComputerCase{"TwoEqualCellsLv2", twoEqualCellsArt, Black, Level::Lv2, 1, 1},
        ComputerCase{"TwoEqualCellsLv3", twoEqualCellsArt, Black, Level::Lv3, 1, 1}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ComputerFixtures, TwoTwoOneHasExactlyThoseCells)
{
    const std::vector<rules_testing::Move> moves = referenceMoves(parse(twoTwoOneArt), Black);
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
    rules::Game game(runtime);
    Buttons buttons;
    game.levels = &buttons;
    const struct {
        bool lv1;
        bool lv2;
        int x;
        int y;
    } calls[] = {{true, false, 8, 8},
                 {false, true, 1, 8},
                 {false, false, 1, 1},
                 {true, false, 8, 8},
                 {false, true, 1, 8}};
    for (const auto& call : calls) {
        buttons.lv1 = call.lv1;
        buttons.lv2 = call.lv2;
        game.Board = parse(twoTwoOneArt);
        Grid expected = parse(twoTwoOneArt);
        referencePlay(expected, call.x, call.y, Black);
        game.ComputerMove(Black, White);
        EXPECT_EQ(game.Board, expected) << "lv1 " << call.lv1 << " lv2 " << call.lv2;
    }
}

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
        runtime.answer(platform::vbOK);
        runtime.answer(platform::vbOK);
        game.ComputerMove(c.computer, opponentOf(c.computer));
        game.ComputerMove(c.computer, opponentOf(c.computer));
        EXPECT_EQ(runtime.texts(), (std::vector<std::string>{c.text, c.text}));
        for (const auto& box : runtime.boxes)
            EXPECT_EQ(box.buttons, platform::MsgButtons::Ok);
        EXPECT_EQ(game.Board, parse(c.board));
    }
}

TEST(Computer, FullBoardReturnsSilently)
{
    const Art full = {"BBBBWWWW", "BWBWBWBW", "WWWWWWWW", "BBBBBBBB",
                      "WBWBWBWB", "OOOOXXXX", "XOXOXOXO", "BBWWBBWW"};
    ScriptedRuntime runtime;
    rules::Game game(runtime);
    for (const Cell computer : {Black, White}) {
        game.Board = parse(full);
        game.ComputerMove(computer, opponentOf(computer));
        EXPECT_EQ(game.Board, parse(full));
    }
    EXPECT_TRUE(runtime.boxes.empty());
}

// Over many positions from random games, one call plays exactly one legal move of the computer
// (and one that turns as many stones as its level asks for), or passes and changes nothing.
TEST(ComputerRandom, PlaysOneLegalMoveOrNothing)
{
    ScriptedRuntime runtime;
    rules::Game game(runtime);
    Buttons buttons;
    long calls = 0;
    long passes = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> levelOf(0, 4);
        for (const auto& position : rules_testing::randomGame(rng)) {
            const Cell computer = position.toMove;
            const auto level = static_cast<Level>(levelOf(rng));
            buttons.lv1 = level == Level::Lv1 || level == Level::Lv1AndLv2;
            buttons.lv2 = level == Level::Lv2 || level == Level::Lv1AndLv2;
            game.levels = level == Level::NoButtons ? nullptr : &buttons;
            const auto moves = referenceMoves(position.grid, computer);
            const bool full =
                std::none_of(position.grid.cells().begin(), position.grid.cells().end(),
                             [](Cell v) { return v == rules::Empty; });
            const std::size_t boxesBefore = runtime.boxes.size();
            if (moves.empty() && !full)
                runtime.answer(platform::vbOK);

            game.Board = position.grid;
            game.ComputerMove(computer, opponentOf(computer));
            ++calls;

            if (moves.empty()) {
                ++passes;
                ASSERT_EQ(game.Board, position.grid) << "seed " << seed;
                ASSERT_EQ(runtime.boxes.size(), boxesBefore + (full ? 0 : 1)) << "seed " << seed;
                continue;
            }
            ASSERT_EQ(runtime.boxes.size(), boxesBefore) << "seed " << seed;
            const auto played = std::find_if(moves.begin(), moves.end(), [&](const auto& m) {
                Grid after = position.grid;
                referencePlay(after, m.x, m.y, computer);
                return after == game.Board;
            });
            ASSERT_NE(played, moves.end())
                << "seed " << seed << ": not one legal move of colour " << computer << " from"
                << testing::PrintToString(position.grid) << "to"
                << testing::PrintToString(game.Board);

            std::vector<int> counts;
            for (const auto& m : moves)
                counts.push_back(m.turned);
            std::sort(counts.begin(), counts.end());
            const int wanted = buttons.lv1 && game.levels   ? counts.front()
                               : buttons.lv2 && game.levels ? counts[(counts.size() - 1) / 2]
                                                            : counts.back();
            ASSERT_EQ(played->turned, wanted)
                << "seed " << seed << " level " << static_cast<int>(level);
        }
    }
    EXPECT_GT(calls, 5000);
    EXPECT_GT(passes, 100) << "the games reach full or blocked boards";
}

} // namespace
