/*
 * Plays the platform's part with public counters, hooks and a manual clock that the test sets and
 * reads. yield and waitForEvents run Qt's events and then the hook, but only the wait moves the
 * clock by its timeout.
 */
#include "support/scriptedruntime.h"

#include <QCoreApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace testing_support {

ScriptedRuntime::ScriptedRuntime()
{
    if (m_folder.isValid())
        folder = QDir::toNativeSeparators(m_folder.path()).toStdString();
    else
        ADD_FAILURE() << "cannot make a program folder for the test";
}

ScriptedRuntime::~ScriptedRuntime() = default;

void ScriptedRuntime::yield()
{
    ++yields;
    if (pumpQtEvents)
        QCoreApplication::processEvents();
    if (onYield)
        onYield();
}

void ScriptedRuntime::waitForEvents(std::uint32_t timeoutMs)
{
    ++waits;
    if (pumpQtEvents)
        QCoreApplication::processEvents();
    if (onYield)
        onYield();
    // Moved after the hook, which therefore still sees the time before the wait.
    clock += timeoutMs;
}

int ScriptedRuntime::messageBox(const std::string& text, platform::MsgButtons buttons)
{
    boxes.push_back({text, buttons});
    // Runs before the answers are looked at, so the hook can still queue the reply to this very
    // box.
    if (onBox)
        onBox(boxes.back());
    if (m_answers.empty()) {
        ADD_FAILURE() << "unexpected message box: " << text;
        return buttons == platform::MsgButtons::YesNo ? platform::vbNo : platform::vbOK;
    }
    const int reply = m_answers.front();
    m_answers.pop_front();
    return reply;
}

std::uint32_t ScriptedRuntime::timeGetTime()
{
    // Returns the time before the step: from 0 with 10 ms per reading, successive calls give 0,
    // 10, 20.
    const std::uint32_t now = clock;
    clock += msPerReading;
    return now;
}

std::vector<std::string> ScriptedRuntime::texts() const
{
    std::vector<std::string> result;
    for (const auto& box : boxes)
        result.push_back(box.text);
    return result;
}

} // namespace testing_support
