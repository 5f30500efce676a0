#include "platform/picturebox.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

#ifdef MOKUSERA_XCB
#include <dlfcn.h>
#include <xcb/xcb.h>
#endif

namespace platform {

namespace {

int shiftState(Qt::KeyboardModifiers mods)
{
    return (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
           (mods & Qt::AltModifier ? 4 : 0);
}

#ifdef MOKUSERA_XCB
// The two calls of the X connection Qt already holds, taken from its loaded libxcb rather than
// linked, so the program depends on no more libraries than Qt does.
struct XcbCalls {
    decltype(&xcb_query_pointer) query = nullptr;
    decltype(&xcb_query_pointer_reply) reply = nullptr;
};

const XcbCalls& xcbCalls()
{
    static const XcbCalls calls = [] {
        XcbCalls found;
        if (void* library = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD)) {
            found.query =
                reinterpret_cast<decltype(&xcb_query_pointer)>(dlsym(library, "xcb_query_pointer"));
            found.reply = reinterpret_cast<decltype(&xcb_query_pointer_reply)>(
                dlsym(library, "xcb_query_pointer_reply"));
        }
        return found;
    }();
    return calls;
}
#endif

// The device pixel of the pointer in the native window of widget, where the window system tells
// it: on X11. Qt's mouse positions there are whole logical pixels, too coarse at ratios above 1 to
// tell which of the device pixels under one logical pixel the pointer is on.
std::optional<QPoint> pointerInWindow(const QWidget& widget)
{
#ifdef MOKUSERA_XCB
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QWidget* window = widget.window();
    const XcbCalls& xcb = xcbCalls();
    if (!x11 || !window->windowHandle() || !xcb.query || !xcb.reply)
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    xcb_query_pointer_reply_t* reply = xcb.reply(
        connection, xcb.query(connection, static_cast<xcb_window_t>(window->winId())), nullptr);
    if (!reply)
        return std::nullopt;
    std::optional<QPoint> at;
    if (reply->same_screen)
        at = QPoint(reply->win_x, reply->win_y);
    std::free(reply);
    return at;
#else
    (void)widget;
    return std::nullopt;
#endif
}

class StoredPicture final : public Picture {
public:
    explicit StoredPicture(QImage image) : m_image(std::move(image))
    {
        m_image.convertTo(QImage::Format_RGB32);
    }
    QSize size() const override { return m_image.size(); }
    qreal devicePixelRatio() const override { return m_image.devicePixelRatio(); }
    // Shared, not copied, until drawn into.
    QImage image() const override { return m_image; }
    void paint(QPainter& painter) const override
    {
        QImage unscaled = m_image;
        unscaled.setDevicePixelRatio(1);
        painter.drawImage(QPoint(0, 0), unscaled);
    }

private:
    QImage m_image;
};

// Each pixel of a picture drawn at ratio covers whole device pixels, where a picture painted as
// fills gives what its image scaled by the window system gives.
bool wholePixels(qreal ratio)
{
    return ratio >= 1 && qFuzzyCompare(ratio, std::round(ratio));
}

} // namespace

std::shared_ptr<const Picture> storedPicture(QImage image)
{
    return std::make_shared<StoredPicture>(std::move(image));
}

PictureBox::PictureBox(QImage picture, QWidget* parent)
    : PictureBox(storedPicture(std::move(picture)), nullptr, parent)
{
}

PictureBox::PictureBox(std::shared_ptr<const Picture> picture,
                       std::shared_ptr<const Rendition> rendition, QWidget* parent)
    : QWidget(parent), m_picture(std::move(picture)), m_rendition(std::move(rendition))
{
    setFixedSize(m_picture->size());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage& PictureBox::image() const
{
    if (m_image.isNull())
        m_image = m_picture->image();
    return m_image;
}

QImage& PictureBox::image()
{
    std::as_const(*this).image();
    return m_image;
}

void PictureBox::deviceAt(qreal ratio) const
{
    if (ratio == m_deviceRatio)
        return;
    m_deviceRatio = ratio;
    m_devicePicture = m_rendition->picture(ratio);
    m_device = QImage();
}

const QImage* PictureBox::deviceImage(qreal ratio) const
{
    if (!m_rendition)
        return nullptr;
    deviceAt(ratio);
    if (!m_devicePicture)
        return nullptr;
    if (m_device.isNull()) {
        m_device = m_devicePicture->image();
        for (const Blit& blit : m_blits)
            blitDevice(blit);
    }
    return &m_device;
}

QRect PictureBox::placed(const QRect& logical, qreal ratio) const
{
    const int left = m_rendition->place(logical.x(), ratio);
    const int top = m_rendition->place(logical.y(), ratio);
    return {left, top, m_rendition->place(logical.x() + logical.width(), ratio) - left,
            m_rendition->place(logical.y() + logical.height(), ratio) - top};
}

void PictureBox::blitDevice(const Blit& blit) const
{
    const QRect to = placed(QRect(blit.x, blit.y, blit.w, blit.h), m_deviceRatio);
    // A source without a device image of its own lends its logical one: right, if not as sharp.
    QRect from(blit.sx, blit.sy, blit.sw, blit.sh);
    const QImage* source = blit.src->deviceImage(m_deviceRatio);
    if (source)
        from = blit.src->placed(from, m_deviceRatio);
    else
        source = &blit.src->image();
    StretchBlt(m_device, to.x(), to.y(), to.width(), to.height(), *source, from.x(), from.y(),
               from.width(), from.height(), blit.rop);
}

void PictureBox::bitBlt(int x, int y, int w, int h, const PictureBox& src, int sx, int sy, Rop rop)
{
    stretchBlt(x, y, w, h, src, sx, sy, w, h, rop);
}

void PictureBox::stretchBlt(int x, int y, int w, int h, const PictureBox& src, int sx, int sy,
                            int sw, int sh, Rop rop)
{
    StretchBlt(image(), x, y, w, h, src.image(), sx, sy, sw, sh, rop);
    if (!m_rendition)
        return;
    const Blit blit{x, y, w, h, &src, sx, sy, sw, sh, rop};
    m_blits.push_back(blit);
    if (!m_device.isNull())
        blitDevice(blit);
}

void PictureBox::clear()
{
    m_image = QImage();
    m_blits.clear();
    m_device = QImage();
}

void PictureBox::setShownSize(const QSize& size)
{
    setFixedSize(size);
    redrawDevice();
}

void PictureBox::redrawDevice()
{
    m_deviceRatio = 0;
    m_devicePicture = nullptr;
    m_device = QImage();
    update();
}

int PictureBox::devicePixel(qreal position, qreal origin, qreal ratio) const
{
    // The window system draws the box from the device pixel its origin rounds to, and reports a
    // pointer on a device pixel at that pixel's logical position.
    return qRound((position + origin) * ratio) - qRound(origin * ratio);
}

int PictureBox::pictureCoordinate(int device, int size, qreal ratio) const
{
    if (device < m_rendition->place(0, ratio))
        return -1;
    // The last coordinate placed at or before device.
    int low = 0;
    int high = size;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (m_rendition->place(mid, ratio) <= device)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

QRect PictureBox::shownRect(const QRect& pictureRect) const
{
    if (shownAtOwnSize())
        return pictureRect;
    const qreal ratio = devicePixelRatioF();
    const QRect device = placed(pictureRect, ratio);
    const auto logical = [ratio](int d) { return qRound(d / ratio); };
    const int left = logical(device.left());
    const int top = logical(device.top());
    return {left, top, logical(device.left() + device.width()) - left,
            logical(device.top() + device.height()) - top};
}

QPoint PictureBox::pictureAtDevice(QPoint device, qreal ratio) const
{
    return {pictureCoordinate(device.x(), m_picture->size().width(), ratio),
            pictureCoordinate(device.y(), m_picture->size().height(), ratio)};
}

QPoint PictureBox::pictureAt(QPointF position) const
{
    if (shownAtOwnSize())
        return position.toPoint();
    const qreal ratio = devicePixelRatioF();
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    return pictureAtDevice({devicePixel(position.x(), origin.x(), ratio),
                            devicePixel(position.y(), origin.y(), ratio)},
                           ratio);
}

QPoint PictureBox::pictureAtPointer(QPointF position) const
{
    const qreal ratio = devicePixelRatioF();
    const QPoint origin = mapTo(window(), QPoint(0, 0));
    if (const std::optional<QPoint> native = pointerInWindow(*this)) {
        // The same pointer as the event's, unless it has moved on since.
        const QPointF logical = position + QPointF(origin);
        if (std::abs(native->x() / ratio - logical.x()) < 1 &&
            std::abs(native->y() / ratio - logical.y()) < 1)
            return pictureAtDevice(
                *native - QPoint(qRound(origin.x() * ratio), qRound(origin.y() * ratio)), ratio);
    }
    return pictureAt(position);
}

void PictureBox::refresh()
{
    repaint();
}

void PictureBox::setFrame(const QRect& rect, int width, QColor color)
{
    updateFrame();
    m_frame = rect;
    m_frameWidth = width;
    m_frameColor = color;
    updateFrame();
}

void PictureBox::updateFrame()
{
    // Shown at another size, the frame lies where its picture rectangle is shown, give or take
    // the rounding to logical pixels.
    update(shownAtOwnSize() ? m_frame : shownRect(m_frame).adjusted(-1, -1, 1, 1));
}

void PictureBox::clearFrame()
{
    updateFrame();
    m_frame = QRect();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QRect r = m_frame;
    int w = m_frameWidth;
    const qreal shownRatio = devicePixelRatioF();
    if (m_rendition)
        deviceAt(shownRatio);
    if (m_devicePicture) {
        // One picture pixel to each device pixel: its own ratio makes it the box's logical size.
        // The frame is laid in the same pixels, its bands of one whole width, as wide beside the
        // cells as drawn as beside the picture's.
        const qreal ratio = m_devicePicture->devicePixelRatio();
        if (!shownAtOwnSize() && QSizeF(m_devicePicture->size()) / ratio != QSizeF(size()))
            painter.fillRect(rect(), Qt::black); // what the picture leaves of the box
        if (m_device.isNull() && m_blits.empty() && qFuzzyCompare(ratio, shownRatio)) {
            painter.save();
            painter.scale(1 / ratio, 1 / ratio);
            m_devicePicture->paint(painter);
            painter.restore();
        } else {
            painter.drawImage(QPointF(0, 0), *deviceImage(shownRatio));
        }
        painter.scale(1 / ratio, 1 / ratio);
        const int across = m_picture->size().width();
        const qreal scale =
            (m_rendition->place(across, m_deviceRatio) - m_rendition->place(0, m_deviceRatio)) /
            qreal(across);
        r = placed(r, m_deviceRatio);
        w = std::max(1, qRound(w * scale));
    } else if (m_image.isNull() && wholePixels(shownRatio)) {
        m_picture->paint(painter);
    } else {
        painter.drawImage(event->rect(), image(), event->rect());
    }
    if (m_frame.isNull())
        return;
    // Four filled bands rather than a stroked pen, so every pixel of the frame is exact.
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), m_frameColor);
    painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), m_frameColor);
    painter.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), m_frameColor);
    painter.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), m_frameColor);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    int button = 0;
    switch (event->button()) {
    case Qt::LeftButton:
        button = 1;
        break;
    case Qt::RightButton:
        button = 2;
        break;
    case Qt::MiddleButton:
        button = 4;
        break;
    default:
        QWidget::mousePressEvent(event);
        return;
    }
    // Where the picture is shown at another size, the pixel of the picture drawn under the pointer.
    const QPointF pos =
        shownAtOwnSize() ? event->position() : QPointF(pictureAtPointer(event->position()));
    emit mouseDown(button, shiftState(event->modifiers()), static_cast<float>(pos.x()),
                   static_cast<float>(pos.y()));
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key(), shiftState(event->modifiers()), event->isAutoRepeat());
}

} // namespace platform
