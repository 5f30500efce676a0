// Playing by keyboard in the real main window on the offscreen platform: the cursor's keys, the
// keys that click through the mouse's own handler, and the frame that only the screen shows.

#include "gamewindow.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <optional>
#include <utility>
#include <vector>

namespace {

using platform::vbNo;
using platform::vbOK;
using rules::White;

constexpr QRgb orange = 0xffff8c00u;

// True on the 3-pixel band that starts 2 pixels inside cell (cx, cy).
bool onFrame(int px, int py, int cx, int cy)
{
    const int u = px - (cx - 1) * 64;
    const int w = py - (cy - 1) * 64;
    const bool inside = u >= 2 && u <= 61 && w >= 2 && w <= 61;
    const bool core = u >= 5 && u <= 58 && w >= 5 && w <= 58;
    return inside && !core;
}

bool hasColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

using Cell = std::optional<std::pair<int, int>>;

class Keys : public testing_support::GameWindow {
protected:
    void press(Qt::Key k, Qt::KeyboardModifiers mods = {}) { key(k, mods); }

    void pressHeld(Qt::Key key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(picMain, &event);
    }

    // Pixels where the board on the screen is not the image with the cursor's frame, if any,
    // laid over it.
    int screenDifferences()
    {
        const QImage screen = picMain->grab().toImage();
        const QImage& image = picMain->image();
        const Cell framed = cursor();
        int count = 0;
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                const bool frame = framed && onFrame(x, y, framed->first, framed->second);
                const QRgb want = frame ? orange : image.pixel(x, y);
                count += (screen.pixel(x, y) | 0xff000000u) != want;
            }
        return count;
    }

    QSignalSpy cursorSpy{&frm, &app::FrmMain::cursorChanged};
};

TEST_F(Keys, CursorKeysMoveTheCursorAndStopAtTheEdges)
{
    startGame();
    cursorSpy.clear();
    press(Qt::Key_A);
    press(Qt::Key_Right, Qt::ControlModifier);
    press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_FALSE(cursor()) << "a key that does nothing showed the cursor";
    EXPECT_EQ(cursorSpy.count(), 0);

    struct Step {
        Qt::Key key;
        int x;
        int y;
    };
    // From the centre cell (4, 4): each step the cell it leaves the cursor on.
    const std::vector<Step> walk = {
        {Qt::Key_Right, 5, 4}, {Qt::Key_Up, 5, 3},    {Qt::Key_Up, 5, 2},   {Qt::Key_Up, 5, 1},
        {Qt::Key_Up, 5, 1},    {Qt::Key_Home, 1, 1},  {Qt::Key_Left, 1, 1}, {Qt::Key_Down, 1, 2},
        {Qt::Key_End, 8, 2},   {Qt::Key_Right, 8, 2}, {Qt::Key_Home, 1, 2}, {Qt::Key_Home, 1, 2},
    };
    int moves = 0;
    for (const Step& step : walk) {
        const Cell before = cursor();
        press(step.key);
        EXPECT_EQ(cursor(), Cell(std::pair(step.x, step.y)))
            << "after key " << step.key << " from " << (before ? before->first : 0) << ", "
            << (before ? before->second : 0);
        const bool moved = before != cursor();
        moves += moved;
        if (moved) {
            // The signal carries where the cursor went.
            EXPECT_EQ(cursorSpy.last(), (QList<QVariant>{step.x, step.y, true}));
        }
    }
    EXPECT_EQ(cursorSpy.count(), moves) << "cursorChanged once for each move, and only then";
    for (int i = 0; i < 8; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(cursor(), Cell(std::pair(1, 8)));
    pressHeld(Qt::Key_Up);
    EXPECT_EQ(cursor(), Cell(std::pair(1, 7))) << "a held arrow goes on moving";
    EXPECT_TRUE(rt.boxes.empty());
    EXPECT_EQ(game.Board, [] {
        rules::Grid start;
        start(4, 4) = start(5, 5) = White;
        start(5, 4) = start(4, 5) = rules::Black;
        return start;
    }()) << "moving the cursor played something";
}

TEST_F(Keys, BoardTakesNoKeysBeforeTheFirstGame)
{
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Return, Qt::Key_P})
        press(key);
    EXPECT_FALSE(cursor());
    EXPECT_EQ(game.Board, rules::Grid{});
    EXPECT_TRUE(rt.boxes.empty());
}

class ClickKeys : public Keys, public ::testing::WithParamInterface<Qt::Key> {};

TEST_P(ClickKeys, PlayTheCursorCellLikeALeftClickAndKeepTheFocus)
{
    startGame();
    EXPECT_EQ(frm.focusWidget(), picMain) << "the game start left the board without focus";
    const rules::Grid start = game.Board;
    press(Qt::Key_Right);
    press(Qt::Key_Up);
    pressHeld(GetParam());
    EXPECT_EQ(game.Board, start) << "a held key clicked; it clicks once, as a held button does";
    const long waitsBefore = rt.waits;
    press(GetParam());

    // What a left click on (5, 3) does: white's move, the pause, black's answer for its level.
    testing_support::ScriptedRuntime quiet;
    // Level 1, as the dialog stands at first.
    rules::Game model{quiet, {}, [] { return rules::Level::One; }};
    model.Board = start;
    model.PlayerColor = game.PlayerColor;
    model.ComputerColor = game.ComputerColor;
    model.PlayerMove(5, 3);
    model.ComputerMove();
    EXPECT_EQ(game.Board, model.Board);
    EXPECT_GT(rt.waits, waitsBefore);
    EXPECT_TRUE(rt.boxes.empty());
    expectMoveFinished();
    EXPECT_EQ(frm.focusWidget(), picMain) << "the move's drawing took the focus away";
}

INSTANTIATE_TEST_SUITE_P(Keys, ClickKeys,
                         ::testing::Values(Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter));

TEST_F(Keys, PAsksWhetherToPass)
{
    startGame();
    const rules::Grid start = game.Board;
    pressHeld(Qt::Key_P);
    EXPECT_TRUE(rt.boxes.empty()) << "a held P asked";
    rt.answer(vbNo);
    press(Qt::Key_P, Qt::ShiftModifier);
    EXPECT_EQ(rt.texts(), std::vector<std::string>{"パスしますか？"});
    EXPECT_EQ(game.Board, start);
    EXPECT_TRUE(cursor());
    EXPECT_EQ(frm.focusWidget(), picMain);
    expectBoardTakesClicks();
}

TEST_F(Keys, ClickKeysWhileAMoveIsHandledAreIgnored)
{
    startGame();
    press(Qt::Key_Right);
    press(Qt::Key_Up);
    // While white's move at (5, 3) pauses, (4, 6) is white's to play as well.
    atFirstYieldWhile(app::Phase::Pausing, [&] {
        for (const Qt::Key key :
             {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Return, Qt::Key_P})
            press(key);
    });
    press(Qt::Key_Return);
    rt.onYield = nullptr;
    ASSERT_TRUE(ranAtYield);
    EXPECT_EQ(cursor(), Cell(std::pair(4, 6)));
    EXPECT_EQ(stones(), 6) << "a key during the move played";
    EXPECT_TRUE(rt.boxes.empty()) << "P during the move asked";
    expectMoveFinished();
}

TEST_F(Keys, EveryGameStartPutsTheCursorBackInTheCentre)
{
    // Ends the game from the keyboard: on a full board the pass question, answered No, is
    // followed by the result, and the start command is back.
    const auto endTheGame = [this] {
        game.Board = testing_support::parse({"OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO",
                                             "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "OXXXXXXX"});
        rt.answer(vbNo);
        rt.answer(vbOK);
        press(Qt::Key_P);
        ASSERT_TRUE(action("fileStart")->isEnabled());
    };
    startGame();
    press(Qt::Key_Home);
    press(Qt::Key_Up);
    endTheGame();
    ASSERT_EQ(cursor(), Cell(std::pair(1, 3)));
    cursorSpy.clear();
    startGame();
    EXPECT_EQ(cursor(), Cell(std::pair(4, 4)))
        << "a keyboard player keeps the cursor from game to game";
    EXPECT_EQ(cursorSpy.count(), 1);
    EXPECT_EQ(screenDifferences(), 0);

    // A cancelled start begins no game and leaves the cursor where it is.
    press(Qt::Key_End);
    endTheGame();
    const rules::Grid before = game.Board;
    testing_support::OnModal cancel(
        [](QWidget& dialog) { testing_support::clickNamed(dialog, "cmdCancel"); });
    action("fileStart")->trigger();
    ASSERT_EQ(cancel.displays(), 1);
    ASSERT_EQ(game.Board, before) << "the cancelled start began a game";
    EXPECT_EQ(cursor(), Cell(std::pair(8, 4)));
}

TEST_F(Keys, FrameIsOnTheScreenOnlyAndAMousePressTakesItAway)
{
    startGame();
    EXPECT_EQ(screenDifferences(), 0);
    const QImage before = picMain->image();
    press(Qt::Key_Right);
    ASSERT_TRUE(cursor());
    EXPECT_EQ(picMain->image(), before) << "the frame went into the board's image";
    EXPECT_EQ(screenDifferences(), 0) << "the screen is not the board with the frame on (5, 4)";
    press(Qt::Key_Up);
    EXPECT_EQ(screenDifferences(), 0) << "the frame did not follow the cursor to (5, 3)";

    // Through a whole move and answer, drawn with the frame on the screen.
    bool frameInImage = false;
    long checks = 0;
    rt.onYield = [&] {
        ++checks;
        frameInImage = frameInImage || hasColour(picMain->image(), orange);
    };
    press(Qt::Key_Return);
    rt.onYield = nullptr;
    ASSERT_GT(checks, 0);
    EXPECT_FALSE(frameInImage);
    EXPECT_EQ(game.Board(5, 3), White);
    EXPECT_EQ(screenDifferences(), 0);

    // A press on an occupied cell plays nothing but hides the cursor, before any drawing.
    cursorSpy.clear();
    const long waitsBefore = rt.waits;
    QTest::mouseClick(picMain, Qt::LeftButton, {}, QPoint(4 * 64 + 32, 2 * 64 + 32));
    EXPECT_EQ(rt.waits, waitsBefore);
    EXPECT_FALSE(cursor());
    EXPECT_EQ(cursorSpy.count(), 1);
    EXPECT_EQ(picMain->grab().toImage().convertToFormat(QImage::Format_RGB32), picMain->image())
        << "the frame stayed on the screen after a mouse press";
}

} // namespace
