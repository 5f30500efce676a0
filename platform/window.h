#pragma once

// Where a window first appears. On X11 the program places its windows itself, so that they are
// centred also where no window manager does it: centred on the screen's available area, or over
// their owner, then moved wholly inside that area with their frame, the top-left corner winning
// where the window is larger than the area. A frame not yet known is taken to be like the
// owner's. On Wayland the compositor alone places windows: nothing is moved there, and dialogs
// find their place through their parent.

#include <QMargins>
#include <QRect>
#include <functional>

class QWidget;

namespace platform {

void centreOnScreen(QWidget& window);
void centreOnOwner(QWidget& window, const QWidget& owner);

// The available area of the window's screen (the primary screen before it has one), in logical
// pixels; empty without a screen.
QRect availableArea(const QWidget& window);
// The window's frame, as far as it is known, by the rule above.
QMargins frameMargins(const QWidget& window);

// Calls done once window has painted for the first time, the next time round the event loop, so
// that the first frame goes out before. Calls given before the window is first shown; several are
// made in the order given.
void afterFirstPaint(QWidget& window, std::function<void()> done);

} // namespace platform
