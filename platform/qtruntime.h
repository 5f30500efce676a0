#pragma once

#include "platform/runtime.h"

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
    [[noreturn]] void end() override;
};

// The caption of every message box and of the main window.
inline constexpr const char* programTitle = "モクセラ";

} // namespace platform
