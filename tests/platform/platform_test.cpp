// The Qt side of the platform layer: what game code relies on from message boxes, the event
// pump, files and the picture box.

#include "platform/files.h"
#include "platform/picturebox.h"
#include "platform/qtruntime.h"
#include "platform/window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

using platform::MsgButtons;

// One message box to try: the set asked for, how it is answered, and what the caller and the user
// should get from it.
struct BoxCase {
    MsgButtons buttons;
    QMessageBox::StandardButton press; // NoButton: press Escape
    // The number the caller receives. The Yes row spells it as 6 while the others use the named
    // constants, so that row pins the value itself.
    int expected;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BoxCase's namespace. It
// makes a failing case name its buttons and its answer.
void PrintTo(const BoxCase& c, std::ostream* out)
{
    *out << "buttons " << static_cast<int>(c.buttons) << ", press " << c.press;
}

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {};

// messageBox blocks until it is answered, so the answer is queued first: the zero timer can fire
// only once the box's own event loop runs. The lambda copies what it sees into locals, and these
// are compared after the call has returned.
TEST_P(MessageBoxes, AreModalCaptionedAndAnswerAsTheGameExpects)
{
    const BoxCase c = GetParam();
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons shown;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        modal = box->isModal();
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        shown = box->standardButtons();
        // A case without a button stands for a user who dismisses the box. For YesNo that must
        // come back as vbNo.
        if (c.press == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(c.press)->click();
    });
    platform::QtRuntime runtime;
    EXPECT_EQ(runtime.messageBox("パスしますか？", c.buttons), c.expected);
    EXPECT_TRUE(modal);
    // The call passes no caption, so the box has to supply this one itself.
    EXPECT_EQ(title, QStringLiteral("モクセラ"));
    EXPECT_EQ(text, QStringLiteral("パスしますか？"));
    EXPECT_EQ(icon, c.icon);
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, MessageBoxes,
    ::testing::Values(BoxCase{MsgButtons::Ok, QMessageBox::Ok, platform::vbOK, QMessageBox::NoIcon,
                              QMessageBox::Ok},
                      BoxCase{MsgButtons::OkInformation, QMessageBox::Ok, platform::vbOK,
                              QMessageBox::Information, QMessageBox::Ok},
                      BoxCase{MsgButtons::YesNo, QMessageBox::Yes, 6, QMessageBox::NoIcon,
                              QMessageBox::Yes | QMessageBox::No},
                      BoxCase{MsgButtons::YesNo, QMessageBox::No, platform::vbNo,
                              QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No},
                      BoxCase{MsgButtons::YesNo, QMessageBox::NoButton, platform::vbNo,
                              QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No}));

// Return answers when it comes up: a screen reader still has the box while it handles the key,
// so a box that opens right after is new to it and read.
TEST(MessageBoxes, TakeTheirAnswerFromAKeyWhenItComesUp)
{
    bool openAfterPress = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // QTest hands a key straight to the widget it is given, so the test looks up the one
        // holding the focus, as a real key would reach it. The box itself serves when no child has
        // the focus.
        QWidget* focused = box->focusWidget() ? box->focusWidget() : box;
        QTest::keyPress(focused, Qt::Key_Return);
        QTest::keyPress(focused, Qt::Key_Return, {},
                        -1); // no autorepeat flag in QTest: a 2nd press
        // Read between the presses and the release, the only moment that tells a box answering on
        // the press from one answering on the release.
        openAfterPress = box->isVisible();
        // This ends the box with Yes. With the presses alone, messageBox would go on waiting.
        QTest::keyRelease(focused, Qt::Key_Return);
    });
    platform::QtRuntime runtime;
    EXPECT_EQ(runtime.messageBox("パスしますか？", MsgButtons::YesNo), platform::vbYes);
    EXPECT_TRUE(openAfterPress) << "the box closed on the press";
}

TEST(MessageBoxes, BelongToTheModalWindowThatAsksOrElseToTheMainWindow)
{
    platform::QtRuntime runtime;
    QWidget mainWindow;
    // Declared after its parent, so it is destroyed first and leaves the parent's list of
    // children. In the other order the parent would delete an object that lives on the stack.
    QDialog dialog(&mainWindow);
    runtime.setMainWindow(&mainWindow);
    std::vector<QWidget*> owners;
    // Has to be called before each messageBox, which does not return until the queued click has
    // come. The parent is noted before the click, while the box is still open.
    const auto answerNextBox = [&] {
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            owners.push_back(box->parentWidget());
            box->button(QMessageBox::Ok)->click();
        });
    };
    answerNextBox();
    runtime.messageBox("置ける場所があります", MsgButtons::Ok);
    // Runs inside dialog.exec(), when the dialog is the active modal window. The loops nest: exec
    // runs this timer, which opens a box, whose loop runs the queued answer. Only then does
    // accept() end exec.
    QTimer::singleShot(0, [&] {
        answerNextBox();
        runtime.messageBox("What color do you like ?", MsgButtons::Ok);
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(owners, (std::vector<QWidget*>{&mainWindow, &dialog}));
}

TEST(Placement, CentresOnTheScreenAndKeepsTheWindowInsideIt)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget small;
    small.resize(300, 200);
    platform::centreOnScreen(small);
    EXPECT_EQ(small.frameGeometry().center(), area.center());

    // Larger than the screen: the top-left corner wins.
    QWidget large;
    // Plain centring would push the corner off the screen: on an area 800 wide the window is 850
    // wide, and its left edge would land at -25.
    large.resize(area.width() + 50, area.height() + 30);
    platform::centreOnScreen(large);
    EXPECT_EQ(large.frameGeometry().topLeft(), area.topLeft());

    // Over an owner near the screen's corner, the dialog stays on the screen.
    QWidget owner;
    // The owner's centre lies about on the area's bottom-right corner, so a 300 by 200 dialog
    // centred there would stick out by some 150 and 100 pixels. It has to be moved back inside.
    owner.setGeometry(area.right() - 100, area.bottom() - 80, 200, 160);
    QWidget dialog;
    dialog.resize(300, 200);
    platform::centreOnOwner(dialog, owner);
    EXPECT_TRUE(area.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().x() << ", " << dialog.frameGeometry().y();
    // Half of the owner's 200 by 160 is taken off, which puts the owner in the middle of the
    // screen. With room all round, the dialog must be centred on it exactly.
    owner.move(area.center() - QPoint(100, 80));
    platform::centreOnOwner(dialog, owner);
    EXPECT_EQ(dialog.frameGeometry().center(), owner.frameGeometry().center());
}

TEST(FirstPaint, CallsComeOnceAfterThePaintInTheirOrder)
{
    QWidget window;
    window.resize(200, 100);
    std::vector<std::string> calls;
    bool painted = false;
    class Painted : public QObject {
    public:
        explicit Painted(bool& painted) : m_painted(painted) {}
        // An event filter sees the paint before the window handles it. Returning false passes the
        // event on, so the window still paints.
        bool eventFilter(QObject*, QEvent* event) override
        {
            m_painted = m_painted || event->type() == QEvent::Paint;
            return false;
        }

    private:
        bool& m_painted;
    } seen(painted);
    window.installEventFilter(&seen);
    // Each call records its name only if a paint has been seen, so the one list checks both the
    // order and the moment.
    const auto call = [&](const char* name) {
        return [&calls, &painted, name] { calls.push_back(painted ? name : "before the paint"); };
    };
    platform::afterFirstPaint(window, call("first"));
    platform::afterFirstPaint(window, call("second"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(calls.empty()) << "called before the window was shown";

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.size() >= 2; }, 5000));
    // A second paint, with time for a wrongly repeated call to turn up. The list must still hold
    // just the two names.
    window.update();
    QTest::qWait(100);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST(EventPump, WaitForEventsReturnsAtTheTimeoutOrAtAnEvent)
{
    platform::QtRuntime runtime;
    // Events left over from earlier would end the timed wait below too soon.
    runtime.yield(); // nothing pending from here on
    QElapsedTimer timer;
    timer.start();
    runtime.waitForEvents(50);
    // The 5 ms below the timeout allow for a timer that fires slightly early. There is no upper
    // bound, since a busy machine may return late.
    EXPECT_GE(timer.elapsed(), 45);

    bool ran = false;
    QTimer::singleShot(5, [&] { ran = true; });
    timer.restart();
    // Some other event may end a wait before the timer has fired, so the wait is repeated until it
    // has. The elapsed time is checked only between waits, so a failing run can last close to 10
    // seconds.
    while (!ran && timer.elapsed() < 5000)
        runtime.waitForEvents(5000);
    EXPECT_TRUE(ran) << "an event that arrives ends the wait";
}

TEST(EventPump, YieldRunsPendingEvents)
{
    platform::QtRuntime runtime;
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    runtime.yield();
    EXPECT_TRUE(ran);
}

TEST(Clock, CountsMilliseconds)
{
    // Against Qt's own monotonic timer over the same stretch: milliseconds, not another unit.
    platform::QtRuntime runtime;
    QElapsedTimer reference;
    reference.start();
    const std::uint32_t start = runtime.timeGetTime();
    QTest::qSleep(30);
    // Unsigned subtraction stays right when the counter wraps: from 4294967290 to 24 is still 30.
    const std::uint32_t counted = runtime.timeGetTime() - start;
    // A clock that counted microseconds would give about 30000 here against about 30.
    EXPECT_NEAR(static_cast<double>(counted), static_cast<double>(reference.elapsed()), 2.0);
    EXPECT_GE(counted, 29u);
}

TEST(Files, ProgramFolderAndFileExistence)
{
    platform::QtRuntime runtime;
    const QString folder = QString::fromStdString(runtime.programFolder());
    EXPECT_FALSE(folder.endsWith(QDir::separator()));
    EXPECT_EQ(QDir(folder), QDir(QCoreApplication::applicationDirPath()));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string base = QDir::toNativeSeparators(dir.path()).toStdString();
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(dir.filePath(QStringLiteral("set.txt"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral(".hidden"))).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    // Only the ordinary visible file counts as existing. A hidden file and a folder are there on
    // disk, yet both must answer false.
    EXPECT_TRUE(platform::fileExists(platform::pathUnder(base, "set.txt")));
    EXPECT_FALSE(platform::fileExists(platform::pathUnder(base, ".hidden")));
    EXPECT_FALSE(platform::fileExists(platform::pathUnder(base, "folder")));
    EXPECT_FALSE(platform::fileExists(platform::pathUnder(base, "missing.txt")));
    // The relative name is written with a slash and comes back with the platform's separators.
    // Nothing has created this file, so joining must not depend on its existence.
    EXPECT_EQ(
        platform::pathUnder(base, "help/help.htm"),
        QDir::toNativeSeparators(dir.filePath(QStringLiteral("help/help.htm"))).toStdString());

    // The current directory belongs to the whole process, so it is put back. Later tests would
    // otherwise start in a temporary folder that is deleted when this one ends.
    const QString before = QDir::currentPath();
    runtime.setCurrentDirectory(base);
    EXPECT_EQ(QDir(QDir::currentPath()), QDir(dir.path()));
    QDir::setCurrent(before);
}

TEST(PictureBox, ClearsToItsPictureAndReportsPressesAndKeys)
{
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    platform::PictureBox box(picture);
    box.show();
    EXPECT_EQ(box.size(), QSize(64, 64));
    // Writes into the box's live image. The picture kept by the test stays blue, because QImage
    // copies its shared data before a write.
    box.image().setPixel(3, 3, 0xffff0000u);
    box.clear();
    EXPECT_EQ(box.image().pixel(3, 3), picture.pixel(3, 3));

    QSignalSpy spy(&box, &platform::PictureBox::mouseDown);
    QTest::mouseClick(&box, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 20));
    QTest::mouseClick(&box, Qt::RightButton, Qt::ControlModifier, QPoint(63, 0));
    ASSERT_EQ(spy.count(), 2);
    // Button, modifier, then position: left is 1 and right is 2, Shift is 1 and Control is 2. Each
    // mouseClick also sends a release, so the count of two shows that only presses are reported.
    EXPECT_EQ(spy[0], (QVariantList{1, 1, 10.f, 20.f}));
    EXPECT_EQ(spy[1], (QVariantList{2, 2, 63.f, 0.f}));

    QSignalSpy keys(&box, &platform::PictureBox::keyDown);
    box.setFocusPolicy(Qt::StrongFocus);
    box.activateWindow();
    // The window system grants activation in its own time, and a widget has the keyboard focus
    // only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Right);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys[0], (QVariantList{int(Qt::Key_Right), 0, false}));
    EXPECT_TRUE(box.hasFocus());
}

// A picture that counts the images made of it: a blue square with a red pixel.
class CountedPicture final : public platform::Picture {
public:
    QSize size() const override { return {16, 16}; }
    qreal devicePixelRatio() const override { return 1; }
    QImage image() const override
    {
        ++made;
        QImage image(size(), QImage::Format_RGB32);
        image.fill(Qt::blue);
        image.setPixel(5, 6, 0xffff0000u);
        return image;
    }
    // Draws the same pixels as image() without calling it, so a box painted this way matches the
    // bare picture and leaves the count alone.
    void paint(QPainter& painter) const override
    {
        painter.fillRect(QRect(QPoint(0, 0), size()), Qt::blue);
        painter.fillRect(QRect(5, 6, 1, 1), QColor(0xffff0000u));
    }
    // Mutable because image() is const and still has to count.
    mutable int made = 0;
};

// A box shows a described picture without an image of it until something is drawn into it; the
// first blit makes the image from the picture, and a clear lets it go for the bare picture again.
TEST(PictureBox, MakesItsImageOnlyWhenDrawnInto)
{
    // Shared with the box, so the test can go on reading the count.
    auto picture = std::make_shared<CountedPicture>();
    platform::PictureBox box(picture);
    QImage stone(4, 4, QImage::Format_RGB32);
    stone.fill(Qt::green);
    const platform::PictureBox source(stone);
    // Renders the box through its own painting instead of asking for image(), which could itself
    // make one. The fixed format matters because images of different formats compare unequal.
    const auto shown = [&] { return box.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // Comes from a separate object, so making it does not add to picture's count.
    const QImage bare = CountedPicture().image();

    EXPECT_EQ(box.size(), QSize(16, 16));
    EXPECT_EQ(shown(), bare);
    box.refresh();
    EXPECT_EQ(picture->made, 0) << "painted from the description";

    box.bitBlt(2, 2, 4, 4, source, 0, 0, platform::Rop::SrcCopy);
    EXPECT_EQ(picture->made, 1);
    QImage drawn = bare;
    // The block covers 2 to 5 both ways. The red pixel at 5, 6 lies just below it and must
    // survive, which shows that the image was started from the picture.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            drawn.setPixel(x, y, stone.pixel(0, 0));
    EXPECT_EQ(shown(), drawn);
    EXPECT_EQ(box.image(), drawn);
    box.bitBlt(8, 8, 4, 4, source, 0, 0, platform::Rop::SrcCopy);
    EXPECT_EQ(picture->made, 1) << "drawn on in the same image";

    box.clear();
    EXPECT_EQ(shown(), bare);
    EXPECT_EQ(picture->made, 1);
    // Asking for the image after the clear makes a new one, hence the count of 2 below. Had the
    // clear kept the old image, the count would stay at 1.
    EXPECT_EQ(box.image(), bare) << "asked for";
    EXPECT_EQ(picture->made, 2);
}

} // namespace
