#pragma once

// The window-system services that game code calls, as one interface with no toolkit types in it,
// so that the rules build without Qt and tests can answer message boxes and drive the clock.

#include <cstdint>
#include <string>

namespace platform {

enum class MsgButtons {
    Ok,            // OK, no icon
    YesNo,         // Yes and No, no icon
    OkInformation, // OK with the information icon
};

// What messageBox returns.
inline constexpr int vbOK = 1;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

class Runtime {
public:
    virtual ~Runtime() = default;

    // Runs every pending window event, then returns.
    virtual void yield() = 0;

    // Runs the pending window events; when there are none, blocks until one arrives or timeoutMs
    // have passed, runs what arrived, then returns. A pause built on it costs no processor time.
    virtual void waitForEvents(std::uint32_t timeoutMs) = 0;

    // A modal box captioned "モクセラ" with one UTF-8 text; blocks until answered and returns vbOK,
    // vbYes or vbNo.
    virtual int messageBox(const std::string& text, MsgButtons buttons) = 0;

    // Milliseconds since some fixed moment, as an unsigned 32-bit count that wraps to 0.
    virtual std::uint32_t timeGetTime() = 0;

    // The folder that holds the program file, UTF-8, without a trailing separator.
    virtual std::string programFolder() = 0;

    virtual void setCurrentDirectory(const std::string& path) = 0;

    // Ends the program at once, every window with it: from here on every yield, pause and box is
    // skipped, so the handler that asked runs to its end at once, and the program then ends through
    // the normal shutdown.
    virtual void end() = 0;
    // end() has been called: loops that pace the screen leave at once.
    [[nodiscard]] virtual bool ending() const = 0;
};

} // namespace platform
