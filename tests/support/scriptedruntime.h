#pragma once

// A runtime for tests: message boxes are answered from a script and recorded, a box that nobody
// expected fails the test, and the clock moves only when the code under test waits, so every
// pause ends at once and the same way on every run.

#include "platform/runtime.h"

#include <QTemporaryDir>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct ShownBox {
    std::string text;
    platform::MsgButtons buttons;
};

class ScriptedRuntime : public platform::Runtime {
public:
    // Answers for the next boxes, in order.
    void answer(int reply) { m_answers.push_back(reply); }
    std::vector<ShownBox> boxes;
    // Runs when a box is shown, before it is answered.
    std::function<void(const ShownBox&)> onBox;

    // Runs Qt's pending events at every yield; off for code without a Qt application.
    bool pumpQtEvents = false;
    // Runs at every yield and every wait, after the Qt events.
    std::function<void()> onYield;
    long yields = 0;
    long waits = 0;

    std::uint32_t clock = 0;
    // Added to the clock at every reading, to model time that work takes.
    std::uint32_t msPerReading = 0;

    // A fresh empty folder of this runtime's own, removed with it, so no test reads or writes
    // the settings of another.
    std::string folder;
    std::string currentDirectory;
    int ends = 0;

    ScriptedRuntime();
    ~ScriptedRuntime() override;
    ScriptedRuntime(const ScriptedRuntime&) = delete;
    ScriptedRuntime& operator=(const ScriptedRuntime&) = delete;

    void yield() override;
    void waitForEvents(std::uint32_t timeoutMs) override;
    int messageBox(const std::string& text, platform::MsgButtons buttons) override;
    std::uint32_t timeGetTime() override;
    std::string programFolder() override { return folder; }
    void setCurrentDirectory(const std::string& path) override { currentDirectory = path; }
    void end() override { ++ends; }
    bool ending() const override { return ends > 0; }

    // Texts of every box shown so far.
    std::vector<std::string> texts() const;

private:
    std::deque<int> m_answers;
    QTemporaryDir m_folder;
};

} // namespace testing_support
