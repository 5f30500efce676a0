#pragma once

// The real main window with a scripted runtime, for tests of the commands that can run at any
// point of a game.

#include "app/frmmain.h"
#include "rules/game.h"
#include "support/boards.h"
#include "support/scriptedruntime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

class GameWindow : public ::testing::Test {
protected:
    GameWindow()
    {
        rt.pumpQtEvents = true;
        frm.Main();
    }

    // Starts a game, accepting whatever dialog the start shows with its OK button.
    void startGame()
    {
        QTimer accept;
        accept.setInterval(10);
        QObject::connect(&accept, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                for (auto* button : dialog->findChildren<QAbstractButton*>())
                    if (button->text() == QStringLiteral("OK"))
                        button->click();
        });
        accept.start();
        frm.fileStartClick();
    }

    void leftClick(int x, int y)
    {
        frm.picMainMouseDown(1, 0, static_cast<float>((x - 1) * 64 + 32),
                             static_cast<float>((y - 1) * 64 + 32));
    }

    // Runs command once, at the first yield inside a drawing of a move, while some stone of the
    // move has not finished growing.
    void duringTheAnimation(std::function<void()> command)
    {
        rt.onYield = [this, command = std::move(command)] {
            if (ranInAnimation || !frm.Busy || frm.picMain->isEnabled() ||
                frm.boardView().ShownBoard() == game.Board)
                return;
            ranInAnimation = true;
            command();
        };
    }

    int stones() const
    {
        int count = 0;
        for (auto v : game.Board.cells())
            count += v != rules::Empty;
        return count;
    }

    // After a move and the computer's answer: the drawing ran to its end and the board is open.
    void expectMoveFinished()
    {
        EXPECT_EQ(frm.boardView().ShownBoard(), game.Board) << "the animation did not finish";
        EXPECT_FALSE(frm.Busy);
        EXPECT_TRUE(frm.picMain->isEnabled());
        EXPECT_EQ(rt.ends, 0);
    }

    ScriptedRuntime rt;
    rules::Game game{rt};
    app::FrmMain frm{rt, game};
    bool ranInAnimation = false;
};

} // namespace testing_support
