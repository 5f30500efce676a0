// The version window: its layout, its modality over the main window, and the version command at
// any point of a game.

#include "app/frmver.h"
#include "gamewindow.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

using app::FrmVer;
using rules::White;

// Once a version window is on the screen, runs act on it and then clicks its OK button
// through the window system, as a user would.
class OnVersionWindow {
public:
    explicit OnVersionWindow(std::function<void(FrmVer&)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            FrmVer* ver = nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<FrmVer*>(window); found && found->isVisible())
                    ver = found;
            if (!ver || ver == m_last)
                return;
            m_last = ver;
            ++opened;
            m_act(*ver);
            QTest::mouseClick(ver->windowHandle(), Qt::LeftButton, {},
                              ver->cmdOK->geometry().center());
        });
        m_timer.start();
    }

    int opened = 0;

private:
    std::function<void(FrmVer&)> m_act;
    QTimer m_timer;
    QPointer<FrmVer> m_last; // null again once that window is gone
};

TEST(VersionWindow, IsLaidOutAsDesigned)
{
    FrmVer ver;
    EXPECT_EQ(ver.windowTitle(), QStringLiteral("バージョン情報"));
    const Qt::WindowFlags flags = ver.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint) << "without it the window system adds buttons";
    for (Qt::WindowType button :
         {Qt::WindowCloseButtonHint, Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags & button) << "title bar button " << button;
    EXPECT_EQ(ver.windowModality(), Qt::ApplicationModal);

    EXPECT_EQ(ver.size(), QSize(212, 145));
    EXPECT_EQ(ver.minimumSize(), ver.maximumSize()) << "fixed border";

    EXPECT_EQ(ver.Image1->geometry(), QRect(31, 24, 32, 32));
    const QImage icon(QStringLiteral(":/assets/mokusera.png"));
    ASSERT_EQ(icon.size(), QSize(32, 32));
    EXPECT_EQ(ver.Image1->pixmap().toImage().convertToFormat(icon.format()), icon);

    EXPECT_EQ(ver.Label1->text(), QStringLiteral("モクセラ ver 1.0"));
    EXPECT_EQ(ver.Label1->pos(), QPoint(87, 32));
    EXPECT_FALSE(ver.Label2->text().isEmpty());
    EXPECT_FALSE(ver.Label2->text().contains(QLatin1Char('\n')));
    EXPECT_EQ(ver.Label2->pos(), QPoint(87, 56));
    for (const QLabel* label : {ver.Label1, ver.Label2}) {
        EXPECT_EQ(label->size(), label->sizeHint()) << "sized to its text";
        EXPECT_LE(label->geometry().right(), 211) << label->text().toStdString() << " is cut off";
    }
    EXPECT_LE(ver.Label1->geometry().bottom(), ver.Label2->y());
    EXPECT_LE(ver.Label2->geometry().bottom(), ver.cmdOK->y());

    EXPECT_EQ(ver.cmdOK->text(), QStringLiteral("OK"));
    EXPECT_EQ(ver.cmdOK->geometry(), QRect(66, 88, 81, 25));
}

using VersionCommand = testing_support::GameWindow;

TEST_F(VersionCommand, BlocksTheMainWindowUntilOkUnloadsIt)
{
    startGame();
    // Real input on the main window, through the window system: a click on a legal cell, then
    // one on the Help menu. Says whether the board took the move and whether a menu opened.
    QMenuBar* bar = frm.menuBar();
    const QPoint helpMenu = bar->mapTo(&frm, bar->actionGeometry(bar->actions().at(2)).center());
    const QPoint cell53 = frm.picMain->mapTo(&frm, QPoint(4 * 64 + 32, 2 * 64 + 32));
    auto mainWindowInput = [&] {
        const rules::Grid before = game.Board;
        QTest::mouseClick(frm.windowHandle(), Qt::LeftButton, {}, cell53);
        const bool played = game.Board != before;
        QTest::mouseClick(frm.windowHandle(), Qt::LeftButton, {}, helpMenu);
        QApplication::processEvents();
        QWidget* menu = QApplication::activePopupWidget();
        if (menu)
            menu->close();
        return std::pair{played, menu != nullptr};
    };

    OnVersionWindow answer([&](FrmVer& ver) {
        EXPECT_EQ(QApplication::activeModalWidget(), &ver);
        EXPECT_EQ(ver.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(ver.windowHandle()->transientParent(), frm.windowHandle());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QPoint offCentre = ver.frameGeometry().center() - area.center();
        EXPECT_LE(std::abs(offCentre.x()), 1) << "not centred across the screen";
        EXPECT_LE(std::abs(offCentre.y()), 1) << "not centred down the screen";
        EXPECT_EQ(mainWindowInput(), std::pair(false, false)) << "(move played, menu opened)";
    });
    frm.helpVer->trigger();
    EXPECT_EQ(answer.opened, 1);
    EXPECT_TRUE(frm.findChildren<FrmVer*>().isEmpty()) << "OK did not unload the window";

    EXPECT_EQ(mainWindowInput(), std::pair(true, true)) << "once the version window is gone";
    EXPECT_EQ(game.Board(5, 3), White);
}

TEST_F(VersionCommand, EveryOpeningLoadsTheWindowAfresh)
{
    QStringList seen;
    OnVersionWindow answer([&](FrmVer& ver) {
        seen << ver.Label1->text() + QStringLiteral(" @ ") +
                    QString::number(ver.cmdOK->geometry().x());
        ver.Label1->setText(QStringLiteral("changed"));
        ver.cmdOK->move(0, 0);
    });
    frm.helpVer->trigger();
    frm.helpVer->trigger();
    EXPECT_EQ(answer.opened, 2);
    EXPECT_EQ(seen, QStringList({QStringLiteral("モクセラ ver 1.0 @ 66"),
                                 QStringLiteral("モクセラ ver 1.0 @ 66")}));
}

TEST_F(VersionCommand, InTheMiddleOfAMovesAnimationTheMoveGoesOn)
{
    startGame();
    rules::Grid shownWhenOpened;
    OnVersionWindow answer([&](FrmVer&) { shownWhenOpened = frm.boardView().ShownBoard(); });
    duringTheAnimation([&] { frm.helpVer->trigger(); });
    leftClick(5, 3);
    rt.onYield = nullptr;

    ASSERT_TRUE(ranInAnimation);
    EXPECT_EQ(answer.opened, 1);
    EXPECT_NE(shownWhenOpened, game.Board) << "opened after the drawing";
    EXPECT_EQ(game.Board(5, 3), White);
    EXPECT_EQ(stones(), 6) << "the computer did not answer";
    expectMoveFinished();
}

} // namespace
