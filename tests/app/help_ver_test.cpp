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

using testing_support::childNamed;
using testing_support::OnModal;

QLabel* label(const QWidget& ver, const char* name)
{
    return childNamed<QLabel>(ver, name);
}
QPushButton* okButton(const QWidget& ver)
{
    return childNamed<QPushButton>(ver, "cmdOK");
}

// Once a version window is the modal window, runs act on it and then clicks its OK button
// through the window system, as a user would.
OnModal onVersionWindow(std::function<void(FrmVer&)> act)
{
    return OnModal([act = std::move(act)](QWidget& window) {
        auto* ver = qobject_cast<FrmVer*>(&window);
        // ASSERT_NE returns from this lambda, so with another kind of window neither act nor the
        // click below runs.
        ASSERT_NE(ver, nullptr) << "another modal window";
        act(*ver);
        // The button's place is read after act has run, so the click still hits it when act has
        // moved it, as the reopening test does with move(0, 0).
        QTest::mouseClick(ver->windowHandle(), Qt::LeftButton, {},
                          okButton(*ver)->geometry().center());
    });
}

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

    QLabel* image1 = label(ver, "Image1");
    QLabel* label1 = label(ver, "Label1");
    QLabel* label2 = label(ver, "Label2");
    // Stops the test here if a part is missing, since the lines below dereference all four.
    ASSERT_TRUE(image1 && label1 && label2 && okButton(ver));
    EXPECT_EQ(image1->geometry(), QRect(31, 24, 32, 32));
    const QImage icon(QStringLiteral(":/assets/mokusera.png"));
    ASSERT_EQ(icon.size(), QSize(32, 32));
    // QImage equality also compares the pixel format, so the label's image is first converted to
    // the icon's format and only the picture counts.
    EXPECT_EQ(image1->pixmap().toImage().convertToFormat(icon.format()), icon);

    EXPECT_EQ(label1->text(), QStringLiteral("モクセラ ver 1.0"));
    EXPECT_EQ(label1->pos(), QPoint(87, 32));
    EXPECT_FALSE(label2->text().isEmpty());
    EXPECT_FALSE(label2->text().contains(QLatin1Char('\n')));
    EXPECT_EQ(label2->pos(), QPoint(87, 56));
    for (const QLabel* l : {label1, label2}) {
        EXPECT_EQ(l->size(), l->sizeHint()) << "sized to its text";
        // right() is left + width - 1, so 211 is the last column of the 212-pixel window: a label
        // at x 87 may be at most 125 pixels wide.
        EXPECT_LE(l->geometry().right(), 211) << l->text().toStdString() << " is cut off";
    }
    EXPECT_LE(label1->geometry().bottom(), label2->y());
    EXPECT_LE(label2->geometry().bottom(), okButton(ver)->y());

    EXPECT_EQ(okButton(ver)->text(), QStringLiteral("OK"));
    EXPECT_EQ(okButton(ver)->pos(), QPoint(66, 88));
    // expandedTo takes the larger value on each axis, so 81 x 25 is a minimum: a size hint of 90 x
    // 22 would give 90 x 25.
    EXPECT_EQ(okButton(ver)->size(), QSize(81, 25).expandedTo(okButton(ver)->sizeHint()));
}

// Runs at every font size: make test runs it once more with 192-dpi fonts.
TEST(VersionWindow, ClipsNothing)
{
    FrmVer ver;
    QRect all;
    for (const QWidget* part : ver.findChildren<QWidget*>()) {
        SCOPED_TRACE(part->objectName().toStdString());
        EXPECT_GE(part->width(), part->sizeHint().width());
        EXPECT_GE(part->height(), part->sizeHint().height());
        // geometry() is relative to a widget's parent, so comparing rectangles needs the parts to
        // be direct children of the window.
        for (const QWidget* other : ver.findChildren<QWidget*>()) {
            if (other != part) {
                EXPECT_FALSE(part->geometry().intersects(other->geometry()))
                    << "overlaps " << other->objectName().toStdString();
            }
        }
        // Starts as a null rectangle, which a union leaves out, and ends as the box around all
        // parts.
        all |= part->geometry();
    }
    EXPECT_TRUE(ver.rect().contains(all)) << "the window cuts off a part";
}

using VersionCommand = testing_support::GameWindow;

TEST_F(VersionCommand, BlocksTheMainWindowUntilOkUnloadsIt)
{
    startGame();
    // Real input on the main window, through the window system: a click on a legal cell, then
    // one on the Help menu. Says whether the board took the move and whether a menu opened.
    QMenuBar* bar = frm.menuBar();
    // The clicks go to the main window's own handle, so both targets are converted to its
    // coordinates. The Help menu is the third entry of the bar.
    const QPoint helpMenu = bar->mapTo(&frm, bar->actionGeometry(bar->actions().at(2)).center());
    // Cells are 64 pixels wide and counted from 1, so (5, 3) starts at (256, 128) and its centre
    // is at (288, 160) on the board.
    const QPoint cell53 = picMain->mapTo(&frm, QPoint(4 * 64 + 32, 2 * 64 + 32));
    auto mainWindowInput = [&] {
        const rules::Grid before = game.Board;
        QTest::mouseClick(frm.windowHandle(), Qt::LeftButton, {}, cell53);
        const bool played = game.Board != before;
        QTest::mouseClick(frm.windowHandle(), Qt::LeftButton, {}, helpMenu);
        QApplication::processEvents();
        QWidget* menu = QApplication::activePopupWidget();
        // An open popup would take the next clicks, so it is closed before the board or the menu
        // is tried again.
        if (menu)
            menu->close();
        return std::pair{played, menu != nullptr};
    };

    const OnModal answer = onVersionWindow([&](FrmVer& ver) {
        EXPECT_EQ(QApplication::activeModalWidget(), &ver);
        EXPECT_EQ(ver.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(ver.windowHandle()->transientParent(), frm.windowHandle());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // QRect::center() rounds to whole pixels, so an offset of one pixel on an axis still
        // counts as centred.
        const QPoint offCentre = ver.frameGeometry().center() - area.center();
        EXPECT_LE(std::abs(offCentre.x()), 1) << "not centred across the screen";
        EXPECT_LE(std::abs(offCentre.y()), 1) << "not centred down the screen";
        // The same clicks are repeated once the window is gone, where both must work; that shows
        // they are blocked here and do not merely miss their targets.
        EXPECT_EQ(mainWindowInput(), std::pair(false, false)) << "(move played, menu opened)";
    });
    action("helpVer")->trigger();
    EXPECT_EQ(answer.displays(), 1);
    // A window that was only hidden would still be found among the main window's children.
    EXPECT_TRUE(frm.findChildren<FrmVer*>().isEmpty()) << "OK did not unload the window";

    EXPECT_EQ(mainWindowInput(), std::pair(true, true)) << "once the version window is gone";
    EXPECT_EQ(game.Board(5, 3), White);
}

TEST_F(VersionCommand, EveryOpeningLoadsTheWindowAfresh)
{
    QStringList seen;
    const OnModal answer = onVersionWindow([&](FrmVer& ver) {
        // Text and button position are recorded before they are altered below. If the second
        // opening reused the first window, its entry would read "changed @ 0".
        seen << label(ver, "Label1")->text() + QStringLiteral(" @ ") +
                    QString::number(okButton(ver)->geometry().x());
        label(ver, "Label1")->setText(QStringLiteral("changed"));
        okButton(ver)->move(0, 0);
    });
    action("helpVer")->trigger();
    action("helpVer")->trigger();
    EXPECT_EQ(answer.displays(), 2);
    EXPECT_EQ(seen, QStringList({QStringLiteral("モクセラ ver 1.0 @ 66"),
                                 QStringLiteral("モクセラ ver 1.0 @ 66")}));
}

TEST_F(VersionCommand, InTheMiddleOfAMovesAnimationTheMoveGoesOn)
{
    startGame();
    // Starts true so that the check below also fails if the callback never runs.
    bool drawnWhenOpened = true;
    const OnModal answer = onVersionWindow([&](FrmVer&) { drawnWhenOpened = showsTheGame(); });
    // The hook has to be in place before the click, because the version window is opened from
    // inside the handling of that click, while the move is being drawn.
    atFirstYieldWhile(app::Phase::Drawing, [&] { action("helpVer")->trigger(); });
    leftClick(5, 3);
    rt.onYield = nullptr;

    ASSERT_TRUE(ranAtYield);
    EXPECT_EQ(answer.displays(), 1);
    EXPECT_FALSE(drawnWhenOpened) << "opened after the drawing";
    EXPECT_EQ(game.Board(5, 3), White);
    // Four stones at the start, white's at (5, 3) and black's answer make six; turning stones over
    // does not change the count.
    EXPECT_EQ(stones(), 6) << "the computer did not answer";
    expectMoveFinished();
}

} // namespace
