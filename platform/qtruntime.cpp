#include "platform/qtruntime.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform {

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
    // Esc and the close box answer No on a Yes/No box.
    const int answer = box.exec();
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
