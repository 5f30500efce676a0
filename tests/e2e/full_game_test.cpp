// Whole games against the computer, from the options dialog to the result box, checked against
// the rules move by move on the screen; two of them at a scale of 2 and of 1.5, where the board's
// lines must still be of equal widths and its stones symmetric.

#include "gamefixture.h"
#include "settings/settings.h"

namespace {

using e2e::expectedBoard;
using e2e::Window;
using rules::Black;
using rules::Cell;
using rules::White;

struct Opening {
    const char* name;
    int level; // 1 to 3
    bool humanSecond;
    Cell human;
    double scale = 1;
};

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << opening.name;
}

// Along one row (or column) of the screen's board: black runs of one width at the seven lines, each
// ending on its cell's last pixel, and the frame of one width at both ends.
::testing::AssertionResult evenLines(const std::vector<std::uint32_t>& screen, int cell, int at,
                                     bool down)
{
    const int side = 8 * cell;
    const auto black = [&](int i) {
        const int x = down ? at : i;
        const int y = down ? i : at;
        return screen[static_cast<std::size_t>(y * side + x)] == 0;
    };
    const auto runBack = [&](int last) {
        int n = 0;
        while (n <= last && black(last - n))
            ++n;
        return n;
    };
    int frame = 0;
    while (frame < side && black(frame))
        ++frame;
    if (frame == 0 || runBack(side - 1) != frame)
        return ::testing::AssertionFailure()
               << "frame " << frame << " at the start, " << runBack(side - 1) << " at the end";
    const int line = runBack(cell - 1);
    for (int k = 1; k <= 7; ++k)
        if (runBack(k * cell - 1) != line || black(k * cell) || line == 0)
            return ::testing::AssertionFailure() << "line " << k << " is " << runBack(k * cell - 1)
                                                 << " pixels wide, line 1 " << line;
    return ::testing::AssertionSuccess();
}

// Inside the disc of each stone, the screen is the same mirrored across, mirrored down and
// transposed.
::testing::AssertionResult symmetricStones(const std::vector<std::uint32_t>& screen, int cell,
                                           bool whole, const rules::Grid& board)
{
    const int side = 8 * cell;
    for (int cx = 1; cx <= 8; ++cx)
        for (int cy = 1; cy <= 8; ++cy) {
            if (board(cx, cy) == rules::Empty)
                continue;
            const auto at = [&](int u, int w) {
                return screen[static_cast<std::size_t>(((cy - 1) * cell + w) * side +
                                                       (cx - 1) * cell + u)];
            };
            for (int w = 0; w < cell; ++w)
                for (int u = 0; u < cell; ++u) {
                    // The disc of the description at the stone's own size: the 64-pixel one
                    // where the screen shows a pixel multiple of it.
                    const int size = whole ? 64 : cell;
                    const long a = 2 * (u * size / cell) + 1 - size;
                    const long b = 2 * (w * size / cell) + 1 - size;
                    if (4096 * (a * a + b * b) > 4050L * size * size)
                        continue;
                    const std::uint32_t p = at(u, w);
                    if (p != at(cell - 1 - u, w) || p != at(u, cell - 1 - w) || p != at(w, u))
                        return ::testing::AssertionFailure() << "stone (" << cx << ", " << cy
                                                             << ") at (" << u << ", " << w << ")";
                }
        }
    return ::testing::AssertionSuccess();
}

std::string settingsFor(const Opening& s)
{
    return settings::formatSettings({.first = !s.humanSecond,
                                     .second = s.humanSecond,
                                     .lv1 = s.level == 1,
                                     .lv2 = s.level == 2,
                                     .lv3 = s.level == 3,
                                     .learn = 0,
                                     .white = s.human == White,
                                     .black = s.human == Black});
}

class FullGame : public e2e::Game, public ::testing::WithParamInterface<Opening> {
protected:
    void SetUp() override { accessible = true; } // each test launches with its own settings

    // The computer's turn in the model; when it passes on a board with room, the program says
    // so in a box, which is answered here.
    void computerTurn(rules::Game& model)
    {
        const bool passes = !model.hasLegalCell(model.ComputerColor) && !rules::isFull(model.Board);
        model.ComputerMove();
        if (passes) {
            const Window box = waitForBox();
            ASSERT_NE(box, 0u) << "the computer passed without a word";
            ASSERT_TRUE(answer(box, "Return"));
        }
    }
};

TEST_P(FullGame, PlaysToTheResult)
{
    const Opening s = GetParam();
    scale = s.scale;
    launch(settingsFor(s));
    e2e::QuietRuntime quiet;
    rules::Game model(quiet, {}, [level = static_cast<rules::Level>(s.level)] { return level; });
    model.PlayerColor = s.human;
    model.ComputerColor = rules::opponentOf(s.human);

    startGame();
    model.Board = rules::startingPosition();
    if (s.humanSecond)
        computerTurn(model);
    ASSERT_EQ(waitForBoard(expectedBoard(model.Board, scale)), 0) << "the opening differs";

    const auto over = [&] { return model.isOver(); };
    for (int turn = 1; !over(); ++turn) {
        ASSERT_LT(turn, 70);
        // The pauses that end the set-up and each answer take no clicks; their end shows only in
        // the board's state.
        waitUntilTakesMoves();
        bool played = false;
        for (int cx = 1; cx <= 8 && !played; ++cx)
            for (int cy = 1; cy <= 8 && !played; ++cy)
                if (model.CanPut(cx, cy, model.PlayerColor)) {
                    model.PlayerMove(cx, cy);
                    playCell(cx, cy);
                    played = true;
                }
        if (!played) { // pass: right click, Yes
            const Window box = askPass();
            ASSERT_NE(box, 0u) << "no pass question";
            ASSERT_TRUE(answer(box, "Return"));
        }
        if (!over())
            computerTurn(model);
        if (HasFatalFailure() || over())
            break; // the result box may cover the board: look once it is answered
        ASSERT_EQ(waitForBoard(expectedBoard(model.Board, scale)), 0) << "after turn " << turn;
    }
    ASSERT_FALSE(HasFatalFailure());

    const Window result = waitForBox();
    ASSERT_NE(result, 0u) << "no result at the end of the game";
    ASSERT_TRUE(answer(result, "Return"));
    EXPECT_EQ(waitForBoard(expectedBoard(model.Board, scale)), 0) << "the final position differs";
    EXPECT_TRUE(program->running());
    if (scale != 1) {
        const auto screen = x.grab(board());
        for (int k = 0; k < 8; ++k) {
            // A sixteenth into each cell row and column, stones cross only the cells' middles.
            const int at = k * cell() + cell() / 16;
            EXPECT_TRUE(evenLines(screen, cell(), at, false)) << "row " << at;
            EXPECT_TRUE(evenLines(screen, cell(), at, true)) << "column " << at;
        }
        EXPECT_TRUE(symmetricStones(screen, cell(), scale == std::round(scale), model.Board));
    }

    // Closed after a whole game, the program ends cleanly; built for leak checks, it runs its
    // whole shutdown first, and a leak would end it with a report and a failing status.
    x.requestClose(window);
    EXPECT_EQ(program->waitExit(10000), 0);
}

std::string setupName(const ::testing::TestParamInfo<Opening>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Games, FullGame,
                         ::testing::Values(Opening{"Level1", 1, false, White},
                                           Opening{"Level2", 2, false, White},
                                           Opening{"Level3", 3, false, White},
                                           Opening{"Level2SecondAsBlack", 2, true, Black},
                                           Opening{"Level3AtScale2", 3, false, White, 2},
                                           Opening{"Level1AtScale1_5", 1, true, Black, 1.5}),
                         setupName);

} // namespace
