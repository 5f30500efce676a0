#include "platform/qtruntime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <utility>

namespace platform {

namespace {

// Makes a message box take its answer from Return, Enter and Esc when the key comes up again,
// not when it goes down, as its buttons already do for Space and the mouse.
//
// With a screen reader, Qt's bridge hands every key to the reader before the program sees it. A
// box that closed on the press is gone before the reader has seen the release; Orca, finding no
// window of its own then, looks for the active one while it handles the release, and when the
// next box has opened meanwhile (a pass refused), it takes that box as the window it already has
// and drops the box's own activation: the box's text is never read, only its button. Answered on
// the release, the box is still there while the reader handles both keys, and the next box is new
// to it. The watch sits on the box and its buttons, so it sees the keys only after the bridge.
class AnswerOnRelease : public QObject {
public:
    explicit AnswerOnRelease(QMessageBox& box)
    {
        box.installEventFilter(this);
        for (QWidget* child : box.findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (m_resending || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!answers(*key))
            return false;
        if (type == QEvent::KeyPress) {
            // Held down, the key answers once, when it comes up.
            if (!key->isAutoRepeat())
                m_pressed = key->key();
            return true;
        }
        if (key->isAutoRepeat() || key->key() != m_pressed)
            return true;
        m_pressed = 0;
        QKeyEvent press(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        m_resending = true;
        QCoreApplication::sendEvent(watched, &press);
        m_resending = false;
        return true;
    }

private:
    static bool answers(const QKeyEvent& key)
    {
        return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter ||
               key.key() == Qt::Key_Escape;
    }

    int m_pressed = 0;
    bool m_resending = false;
};

} // namespace

void QtRuntime::yield()
{
    if (!m_ending)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtRuntime::waitForEvents(std::uint32_t timeoutMs)
{
    if (m_ending)
        return;
    // The timer only wakes the blocking call below; its own event needs no handler.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(std::chrono::milliseconds(timeoutMs));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

int QtRuntime::messageBox(const std::string& text, MsgButtons buttons)
{
    if (m_ending)
        return buttons == MsgButtons::YesNo ? vbNo : vbOK;
    // The dialog that asks, or else the main window: never a box without a parent, which may
    // open anywhere and fall behind the game.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner)
        owner = m_mainWindow;
    QMessageBox box(owner);
    box.setWindowTitle(QString::fromUtf8(programTitle));
    box.setText(QString::fromStdString(text));
    box.setTextFormat(Qt::PlainText);
    // A screen reader names the box by its caption and its text. It speaks a name every time the
    // box comes, where it may leave out a description, and Orca 48 skips the box's label of fewer
    // than three words, as a short Japanese sentence is ("パスしますか？"). A label whose text is
    // in the name is not read a second time.
    box.setAccessibleName(box.windowTitle() + QStringLiteral(" ") + box.text());
    switch (buttons) {
    case MsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::OkInformation:
        box.setIcon(QMessageBox::Information);
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    // The game's own words on the buttons, whatever the locale and whether Qt's translations are
    // installed or not.
    for (const auto& [button, caption] :
         {std::pair{QMessageBox::Yes, "はい"}, std::pair{QMessageBox::No, "いいえ"},
          std::pair{QMessageBox::Ok, "OK"}})
        if (QAbstractButton* shown = box.button(button))
            shown->setText(QString::fromUtf8(caption));
    // Esc and the close box answer No on a Yes/No box.
    const AnswerOnRelease onRelease(box);
    const int answer = box.exec();
    // The keyboard goes back to the owner, also where no window manager hands it over.
    if (owner)
        owner->activateWindow();
    if (buttons != MsgButtons::YesNo)
        return vbOK;
    return answer == QMessageBox::Yes ? vbYes : vbNo;
}

std::uint32_t QtRuntime::timeGetTime()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return static_cast<std::uint32_t>(ms);
}

std::string QtRuntime::programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdString();
}

void QtRuntime::setCurrentDirectory(const std::string& path)
{
    QDir::setCurrent(QString::fromStdString(path));
}

void QtRuntime::end()
{
    // End may come from deep inside a yield of an animation, a pause, the computer's search or a
    // box: those loops find m_ending and leave, every event loop under way ends, and the handler
    // that asked then returns to the main loop, which ends too. Nothing is left to save.
    m_ending = true;
    QCoreApplication::exit(0);
}

} // namespace platform
