/*
 * Centres windows by growing the window's size by its frame, centring that rectangle, pushing it
 * inside the screen's available area and moving the window to its corner. Both centring functions
 * share these steps and do nothing on Wayland. Separately, afterFirstPaint gives a window one
 * child watcher, which collects callbacks, runs them from the event loop after the first paint
 * event and then deletes itself.
 */
#include "platform/window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

bool compositorPlaces()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QMargins marginsBetween(const QRect& outer, const QRect& inner)
{
    // QRect's right() and bottom() are the last pixel inside, in both rectangles, so the one-off
    // cancels: outer 0 to 109 around inner 5 to 104 gives 5 on either side.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

QMargins frameOf(const QWidget& window, const QWidget* owner)
{
    // Equal rectangles mean that the window reports no frame, so the owner's stands in; without an
    // owner the margins are zero.
    if (window.frameGeometry() != window.geometry() || !owner)
        return marginsBetween(window.frameGeometry(), window.geometry());
    return marginsBetween(owner->frameGeometry(), owner->geometry());
}

void place(QWidget& window, QPoint centre, const QScreen* screen, const QMargins& frame)
{
    QRect outer(QPoint(0, 0), window.size().grownBy(frame));
    outer.moveCenter(centre);
    if (screen) {
        const QRect area = screen->availableGeometry();
        // With an area from 0 to 799 and outer 1000 wide, min gives at most -200 and max, applied
        // last, brings the left edge back to 0.
        outer.moveLeft(
            std::max(area.left(), std::min(outer.left(), area.x() + area.width() - outer.width())));
        outer.moveTop(
            std::max(area.top(), std::min(outer.top(), area.y() + area.height() - outer.height())));
    }
    // A window's position is that of its frame.
    window.move(outer.topLeft());
}

const QScreen* screenOf(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen ? screen : QGuiApplication::primaryScreen();
}

const QWidget* ownerOf(const QWidget& window)
{
    return window.parentWidget() ? window.parentWidget()->window() : nullptr;
}

} // namespace

void centreOnScreen(QWidget& window)
{
    if (compositorPlaces())
        return;
    const QScreen* screen = screenOf(window);
    if (!screen)
        return;
    place(window, screen->availableGeometry().center(), screen, frameOf(window, ownerOf(window)));
}

void centreOnOwner(QWidget& window, const QWidget& owner)
{
    if (compositorPlaces())
        return;
    const QWidget& ownerWindow = *owner.window();
    place(window, ownerWindow.frameGeometry().center(), ownerWindow.screen(),
          frameOf(window, &ownerWindow));
}

QRect availableArea(const QWidget& window)
{
    const QScreen* screen = screenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

QMargins frameMargins(const QWidget& window)
{
    return frameOf(window, ownerOf(window));
}

namespace {

// The calls waiting for a window's first paint.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(QWidget& window) : QObject(&window)
    {
        window.installEventFilter(this);
    }

    void add(std::function<void()> done) { m_calls.push_back(std::move(done)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The filter sees the event before the window handles it, so the calls wait for a zero
            // timer. As the timer's context is this child of the window, the calls are dropped if
            // the window is destroyed first.
            QTimer::singleShot(0, this, [this] {
                for (const std::function<void()>& done : m_calls)
                    done();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::vector<std::function<void()>> m_calls;
};

} // namespace

void afterFirstPaint(QWidget& window, std::function<void()> done)
{
    FirstPaintWatch* watch = nullptr;
    // The class has no Q_OBJECT, so qobject_cast cannot find it.
    for (QObject* child : window.children())
        if (auto* found = dynamic_cast<FirstPaintWatch*>(child))
            watch = found;
    if (!watch)
        watch = new FirstPaintWatch(window);
    watch->add(std::move(done));
}

} // namespace platform
