#include "platform/qtruntime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// Follows the keys while a message box is up, so that it can return only once the key that
// answered it is up again.
//
// With a screen reader, Qt's bridge hands every key to the reader before the program sees it, and
// posts it again once the reader has looked at it; a box then closes on the posted press. If the
// next box opened before the reader has seen the release of that key, Orca, finding no window of
// its own after the first box went, takes the new box as its window while it looks at the release,
// and then drops the new box's activation as one it already has: the box's text is never read,
// only its button. So the release counts only in the form the box's press came in: posted again
// by the bridge, or straight from the window system.
class KeyUpWatch : public QObject {
public:
    KeyUpWatch() { qApp->installEventFilter(this); }
    ~KeyUpWatch() override { qApp->removeEventFilter(this); }

    // Returns once every key pressed since the watch began is up again, or after a second at most,
    // for a release that never comes (the keyboard taken by another program). Presses of keys and
    // buttons meanwhile are dropped, as the program is not yet done with the box.
    void waitForKeysUp()
    {
        if (m_down.isEmpty())
            return;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        limit.start(std::chrono::seconds(1));
        m_loop.exec();
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (m_loop.isRunning() &&
            (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick))
            return true;
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->isAutoRepeat())
            return false;
        if (type == QEvent::KeyPress) {
            if (m_loop.isRunning())
                return true;
            m_down.insert(key->key());
            if (!event->spontaneous())
                m_posted.insert(key->key());
        } else if (event->spontaneous() != m_posted.contains(key->key())) {
            m_down.remove(key->key());
            if (m_down.isEmpty() && m_loop.isRunning())
                m_loop.quit();
        }
        return false;
    }

private:
    QSet<int> m_down;
    // Keys whose press came posted again by the accessibility bridge.
    QSet<int> m_posted;
    QEventLoop m_loop;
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
    KeyUpWatch keys;
    const int answer = box.exec();
    keys.waitForKeysUp();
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
#ifdef MOKUSERA_CLEAN_EXIT
    // Built to be checked for leaks: the handler that asked runs to its end at once, with no
    // pause, event or box, and the event loop then ends and everything is destroyed in order.
    m_ending = true;
    QCoreApplication::exit(0);
#else
    // End may come from deep inside a yield of an animation or a pause: leave from right here,
    // without unwinding into loops that would go on drawing. Nothing is left to save.
    std::fflush(nullptr);
    std::_Exit(0);
#endif
}

} // namespace platform
