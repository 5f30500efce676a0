#pragma once

namespace platform {

// Whether there is a window system to open: a platform named with -platform or in
// QT_QPA_PLATFORM, or an X display named with -display, is left to Qt, otherwise DISPLAY or
// WAYLAND_DISPLAY (or a Wayland socket handed over in WAYLAND_SOCKET) must name one. When there is
// none, writes one line saying so to standard error and returns false. Called before the
// application object exists, so that Qt never aborts on a display it cannot reach.
[[nodiscard]] bool checkDisplay(int argc, char* argv[]);

} // namespace platform
