#pragma once

// Drives a real X server the way a person would: finds windows by title, moves the pointer,
// clicks and types through the XTEST extension, closes windows the way a window manager asks,
// and reads the screen's pixels. Used by the end-to-end tests, the screenshot and the benchmarks.

#include <cstdint>
#include <string>
#include <vector>

// Kept free of Xlib's headers, whose macros clash with other libraries.
struct _XDisplay;

namespace e2e {

using Window = unsigned long;

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class XSession {
public:
    XSession(); // opens $DISPLAY; valid() tells whether that worked
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool valid() const { return m_display != nullptr; }
    _XDisplay* display() const { return m_display; }

    // A mapped top-level window whose title is exactly title, or 0.
    Window findWindow(const std::string& title);
    // Every mapped top-level window with that title.
    std::vector<Window> findWindows(const std::string& title);
    // The waits return as soon as what they wait for is there; the default limits leave room for
    // a machine whose cores are all busy.
    // Waits up to timeoutMs for such a window; 0 when none came.
    Window waitForWindow(const std::string& title, int timeoutMs = 30000);
    // Waits up to timeoutMs until no such window is mapped.
    bool waitForNoWindow(const std::string& title, int timeoutMs = 30000);
    // True while the window exists and is mapped.
    bool isMapped(Window window);
    // Waits up to timeoutMs until the window is unmapped or destroyed.
    bool waitUntilGone(Window window, int timeoutMs = 30000);
    // Waits until window has the keyboard focus, so that the next key goes to it.
    bool waitForFocus(Window window, int timeoutMs = 30000);

    // The window's inside, in root coordinates.
    Rect geometry(Window window);

    void moveTo(int x, int y);
    void click(int x, int y, int button = 1);
    // A key by its keysym name ("Return", "Escape", "Down", "f"); modifiers held around it by
    // name too ("Alt_L", "Shift_L", "Control_L").
    void key(const std::string& keysym, const std::vector<std::string>& modifiers = {});
    // The window manager's close request (WM_DELETE_WINDOW).
    void requestClose(Window window);

    // 0xRRGGBB of one pixel, or of a block, rows top to bottom, in root coordinates.
    std::uint32_t pixel(int x, int y);
    std::vector<std::uint32_t> grab(const Rect& rect);

private:
    std::string titleOf(Window window);
    // True while the keyboard focus is on a program's mapped window (or inside one), not on none,
    // the root or a window manager's frame.
    bool focusOnClient();
    bool hasProperty(Window window, const char* name);
    _XDisplay* m_display = nullptr;
};

// Sleeps for ms milliseconds.
void pause(int ms);

} // namespace e2e
