#pragma once

// The real main window with a scripted runtime, driven as a person drives it: the menu commands
// found by their names, mouse presses and keys on the board picture, the options dialog answered
// through its buttons; and judged by what the person sees.

#include "app/frmmain.h"
#include "app/frmoption.h"
#include "platform/picturebox.h"
#include "rules/game.h"
#include "support/boardpicture.h"
#include "support/boards.h"
#include "support/modal.h"
#include "support/scriptedruntime.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace testing_support {

class GameWindow : public ::testing::Test {
protected:
    GameWindow()
    {
        rt.pumpQtEvents = true;
        frm.Main();
    }

    QAction* action(const char* name) { return childNamed<QAction>(frm, name); }

    // Starts a game through the File menu, first setting the options dialog up with choose.
    void startGame(const std::function<void(QWidget&)>& choose = {})
    {
        OnModal ok([&](QWidget& dialog) {
            if (choose)
                choose(dialog);
            clickNamed(dialog, "cmdOK");
        });
        action("fileStart")->trigger();
    }

    static QPointF centreOf(int x, int y) { return {(x - 1) * 64 + 32.0, (y - 1) * 64 + 32.0}; }

    // A press of the mouse button at pos on the board picture, through the window system's event,
    // which the game drops while the board takes no input.
    void press(Qt::MouseButton button, QPointF pos)
    {
        QMouseEvent down(QEvent::MouseButtonPress, pos, picMain->mapToGlobal(pos), button, button,
                         Qt::NoModifier);
        QApplication::sendEvent(picMain, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, pos, picMain->mapToGlobal(pos), button,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(picMain, &up);
    }
    void leftClick(int x, int y) { press(Qt::LeftButton, centreOf(x, y)); }
    void rightClick(int x = 1, int y = 1) { press(Qt::RightButton, centreOf(x, y)); }

    // A key pressed on the board, as the person presses it.
    void key(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(picMain, key, mods); }

    // The board on the screen shows the game's stones and nothing more.
    bool showsTheGame() const { return picMain->image() == expectedBoard(game.Board); }

    // The cell the keyboard's cursor frames on the screen, if it shows.
    std::optional<std::pair<int, int>> cursor() const
    {
        const QRect frame = picMain->frame();
        if (frame.isNull())
            return std::nullopt;
        return std::pair(frame.left() / 64 + 1, frame.top() / 64 + 1);
    }

    // Runs command once, at the first yield while the game is in phase (and when holds, if
    // given), and sets ranAtYield. The first yield while Drawing comes before the first frame, with
    // every new stone still to grow.
    void atFirstYieldWhile(app::Phase phase, std::function<void()> command,
                           std::function<bool()> when = {})
    {
        rt.onYield = [this, phase, command = std::move(command), when = std::move(when)] {
            if (ranAtYield || frm.phase() != phase || (when && !when()))
                return;
            ranAtYield = true;
            command();
        };
    }

    int stones() const { return 64 - rules::countOf(game.Board, rules::Empty); }

    // The board takes the next click at once: a right press asks whether to pass.
    void expectBoardTakesClicks()
    {
        const std::size_t before = rt.boxes.size();
        rt.answer(platform::vbNo);
        rightClick();
        ASSERT_EQ(rt.boxes.size(), before + 1) << "the board ignored a click: still busy?";
        EXPECT_EQ(rt.boxes.back().text, "パスしますか？");
        rt.boxes.pop_back();
    }

    // After a move and the computer's answer: the drawing ran to its end and the board is open.
    void expectMoveFinished()
    {
        EXPECT_TRUE(showsTheGame()) << "the animation did not finish";
        EXPECT_EQ(frm.phase(), app::Phase::HumanToMove);
        EXPECT_EQ(rt.ends, 0);
        expectBoardTakesClicks();
    }

    ScriptedRuntime rt;
    app::FrmMain frm{rt};
    rules::Game& game = frm.game();
    platform::PictureBox* picMain = childNamed<platform::PictureBox>(frm, "picMain");
    app::FrmOption& dlg = frm.options();
    bool ranAtYield = false;
};

} // namespace testing_support
