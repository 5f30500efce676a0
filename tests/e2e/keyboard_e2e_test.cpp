// Playing without the mouse in a real X server: a whole game by real key events, and the
// cursor's frame, which shows only once a key was used on the board and goes at a mouse press.

#include "gamefixture.h"
#include "settings/settings.h"

#include <optional>
#include <utility>

namespace {

using e2e::expectedBoard;
using e2e::Window;
using rules::Black;
using rules::Cell;
using rules::White;

constexpr QRgb orange = 0xffff8c00u;

// The board with the cursor's frame on cell (cx, cy): orange, 3 pixels wide, 2 pixels inside.
QImage withCursor(QImage image, int cx, int cy)
{
    for (int w = 2; w <= 61; ++w)
        for (int u = 2; u <= 61; ++u)
            if (u <= 4 || u >= 59 || w <= 4 || w >= 59)
                image.setPixel((cx - 1) * 64 + u, (cy - 1) * 64 + w, orange);
    return image;
}

class Keyboard : public e2e::Game {
protected:
    void SetUp() override { accessible = true; } // each test launches, one with a settings file

    // The keys that take the cursor from where it is to (tx, ty); when it is hidden, at least one
    // key, so that it shows.
    std::vector<std::string> keysTo(int tx, int ty) const
    {
        std::vector<std::string> keys;
        int cx = cursorX;
        if (tx == 1 && cx != 1) {
            keys.push_back("Home");
            cx = 1;
        } else if (tx == 8 && cx != 8) {
            keys.push_back("End");
            cx = 8;
        }
        for (; cx < tx; ++cx)
            keys.push_back("Right");
        for (; cx > tx; --cx)
            keys.push_back("Left");
        for (int cy = cursorY; cy < ty; ++cy)
            keys.push_back("Down");
        for (int cy = cursorY; cy > ty; --cy)
            keys.push_back("Up");
        if (keys.empty() && !cursorShown) {
            keys.push_back("Home");
            for (int i = 1; i < tx; ++i)
                keys.push_back("Right");
        }
        return keys;
    }

    // Moves the cursor to (tx, ty), once the board takes a move and its window has the keyboard,
    // and waits until the screen shows the frame there over the board.
    bool moveCursor(const rules::Grid& stones, int tx, int ty)
    {
        waitUntilTakesMoves();
        if (!x.waitForFocus(window))
            return false;
        for (const std::string& key : keysTo(tx, ty))
            x.key(key);
        if (waitForBoard(withCursor(expectedBoard(stones), tx, ty)) != 0)
            return false;
        cursorX = tx;
        cursorY = ty;
        cursorShown = true;
        return true;
    }

    // What the board must show: the stones, and the frame once a key showed it.
    QImage screenFor(const rules::Grid& stones) const
    {
        const QImage image = expectedBoard(stones);
        return cursorShown ? withCursor(image, cursorX, cursorY) : image;
    }

    int cursorX = 4;
    int cursorY = 4;
    bool cursorShown = false;
};

TEST_F(Keyboard, AWholeGameByKeysToTheResult)
{
    // White moves first against level 2. Playing the first legal cell of the scan, white has to
    // pass once and the computer once: the game goes through both boxes.
    launch(settings::formatSettings({true, false, false, true, false, 0, true, false}));
    e2e::QuietRuntime quiet;
    rules::Game model(quiet, {}, [] { return rules::Level::Two; });
    model.PlayerColor = White;
    model.ComputerColor = Black;

    startGame();
    model.Board = rules::startingPosition();
    ASSERT_EQ(waitForBoard(screenFor(model.Board)), 0) << "the opening differs";

    const auto over = [&] { return model.isOver(); };
    int humanPasses = 0;
    int computerPasses = 0;
    for (int turn = 1; !over(); ++turn) {
        ASSERT_LT(turn, 70);
        std::optional<std::pair<int, int>> cell;
        for (int cx = 1; cx <= 8 && !cell; ++cx)
            for (int cy = 1; cy <= 8 && !cell; ++cy)
                if (model.CanPut(cx, cy, model.PlayerColor))
                    cell = std::pair(cx, cy);
        if (cell) {
            ASSERT_TRUE(moveCursor(model.Board, cell->first, cell->second))
                << "the cursor did not reach " << cell->first << ", " << cell->second;
            model.PlayerMove(cell->first, cell->second);
            x.key(turn % 2 ? "Return" : "space");
        } else {
            // Moving the cursor first shows that the board has the keyboard again.
            ASSERT_TRUE(moveCursor(model.Board, cursorX == 1 ? 8 : 1, cursorY));
            x.key("p");
            const Window box = waitForBox();
            ASSERT_NE(box, 0u) << "P asked no pass question";
            ASSERT_TRUE(answer(box, "Return")); // Yes
            ++humanPasses;
        }
        if (!over()) {
            const bool passes = !model.hasLegalCell(model.ComputerColor);
            model.ComputerMove();
            if (passes) {
                const Window box = waitForBox();
                ASSERT_NE(box, 0u) << "the computer passed without a word";
                ASSERT_TRUE(answer(box, "Return"));
                ++computerPasses;
            }
        }
        if (over())
            break; // the result box may cover the board: look once it is answered
        ASSERT_EQ(waitForBoard(screenFor(model.Board)), 0) << "after turn " << turn;
    }
    EXPECT_GE(humanPasses, 1);
    EXPECT_GE(computerPasses, 1);

    const Window result = waitForBox();
    ASSERT_NE(result, 0u) << "no result at the end of the game";
    ASSERT_TRUE(answer(result, "Return"));
    EXPECT_EQ(waitForBoard(screenFor(model.Board)), 0) << "the final position differs";
    EXPECT_TRUE(program->running());
}

TEST_F(Keyboard, AMousePlayerNeverSeesTheFrameAndAClickTakesItAway)
{
    launch();
    startGame();
    ASSERT_EQ(waitForBoard(expectedBoard(rules::startingPosition())), 0);
    // The set-up's pause takes no clicks; its end shows only in the board's state.
    waitUntilTakesMoves();

    // White at (5, 3) turns (5, 4); black answers with one of its legal moves.
    clickCell(5, 3);
    rules::Grid afterMove = rules::startingPosition();
    afterMove(5, 3) = afterMove(5, 4) = White;
    const std::optional<rules::Grid> shown = waitForAnswer(afterMove, Black);
    ASSERT_TRUE(shown) << "the board after a click is not exactly one black could answer with";

    ASSERT_TRUE(x.waitForFocus(window));
    x.key("Home");
    ASSERT_EQ(waitForBoard(withCursor(expectedBoard(*shown), 1, 4)), 0)
        << "a key on the board showed no frame on (1, 4)";

    clickCell(4, 4); // occupied: nothing is played or drawn
    EXPECT_EQ(waitForBoard(expectedBoard(*shown)), 0) << "the frame outlived a mouse press";
}

} // namespace
