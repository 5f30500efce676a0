#pragma once

#include "platform/runtime.h"

#include <QPointer>
#include <QWidget>

namespace platform {

// The runtime of the running program, on Qt's event loop and the system's monotonic clock.
class QtRuntime final : public Runtime {
public:
    void yield() override;
    void waitForEvents(std::uint32_t timeoutMs) override;
    int messageBox(const std::string& text, MsgButtons buttons) override;
    std::uint32_t timeGetTime() override;
    std::string programFolder() override;
    void setCurrentDirectory(const std::string& path) override;
    void end() override;
    bool ending() const override { return m_ending; }

    // The window that owns the message boxes when no modal window is open.
    void setMainWindow(QWidget* window) { m_mainWindow = window; }

private:
    QPointer<QWidget> m_mainWindow;
    bool m_ending = false;
};

// The caption of every message box and of the main window.
inline constexpr const char* programTitle = "モクセラ";

} // namespace platform
