#pragma once

// Title bars on Wayland without a graphics driver in memory.
//
// Before 6.8, Qt's Wayland client sets up EGL, and with it Mesa and often LLVM, only to learn
// whether it may draw a window's title bar itself, even for a window it draws into shared memory.
// Where the compositor offers to draw title bars (the xdg-decoration protocol), Qt leaves them to
// it anyway, so there the check is not needed: while a CompositorDecorations lives, such a Qt
// draws no title bar of its own and skips it. Anywhere else it changes nothing.

namespace platform {

class CompositorDecorations {
public:
    // After the application object, before the first window is shown.
    CompositorDecorations();
    // Once the windows that need it are shown: programs started later see the environment
    // as it was.
    ~CompositorDecorations();
    CompositorDecorations(const CompositorDecorations&) = delete;
    CompositorDecorations& operator=(const CompositorDecorations&) = delete;

    // Whether it took effect.
    [[nodiscard]] bool active() const { return m_active; }

private:
    bool m_active = false;
};

// Whether the Wayland compositor that WAYLAND_DISPLAY names announces a global of interface
// name, asked on a connection of its own; false when there is none to ask.
[[nodiscard]] bool compositorOffers(const char* name);

} // namespace platform
