#include "platform/picturebox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace platform {

namespace {

int shiftState(Qt::KeyboardModifiers mods)
{
    return (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
           (mods & Qt::AltModifier ? 4 : 0);
}

} // namespace

PictureBox::PictureBox(QImage picture, QWidget* parent)
    : PictureBox(std::move(picture), nullptr, parent)
{
}

PictureBox::PictureBox(QImage picture, std::shared_ptr<const Rendition> rendition, QWidget* parent)
    : QWidget(parent), m_picture(std::move(picture).convertToFormat(QImage::Format_RGB32)),
      m_image(m_picture), m_rendition(std::move(rendition))
{
    setFixedSize(m_picture.size());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage* PictureBox::deviceImage(qreal ratio) const
{
    if (!m_rendition)
        return nullptr;
    if (ratio != m_deviceRatio) {
        m_deviceRatio = ratio;
        m_devicePicture = m_rendition->picture(ratio);
        if (!m_devicePicture.isNull())
            m_devicePicture.convertTo(QImage::Format_RGB32);
        m_device = m_devicePicture;
        if (!m_device.isNull())
            for (const Blit& blit : m_blits)
                blitDevice(blit);
    }
    return m_device.isNull() ? nullptr : &m_device;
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
    StretchBlt(m_image, x, y, w, h, src.image(), sx, sy, sw, sh, rop);
    if (!m_rendition)
        return;
    const Blit blit{x, y, w, h, &src, sx, sy, sw, sh, rop};
    m_blits.push_back(blit);
    if (!m_device.isNull())
        blitDevice(blit);
}

void PictureBox::clear()
{
    m_image = m_picture;
    m_blits.clear();
    m_device = m_devicePicture;
}

void PictureBox::refresh()
{
    repaint();
}

void PictureBox::setFrame(const QRect& rect, int width, QColor color)
{
    update(m_frame);
    m_frame = rect;
    m_frameWidth = width;
    m_frameColor = color;
    update(m_frame);
}

void PictureBox::clearFrame()
{
    update(m_frame);
    m_frame = QRect();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QRect r = m_frame;
    int w = m_frameWidth;
    if (const QImage* device = deviceImage(devicePixelRatioF())) {
        // One image pixel to each device pixel: its own ratio makes it the box's logical size.
        // The frame is laid in the same pixels, its bands of one whole width.
        painter.drawImage(QPointF(0, 0), *device);
        const qreal ratio = device->devicePixelRatio();
        painter.scale(1 / ratio, 1 / ratio);
        r = placed(r, m_deviceRatio);
        w = std::max(1, qRound(w * ratio));
    } else {
        painter.drawImage(event->rect(), m_image, event->rect());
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
    const QPointF pos = event->position();
    emit mouseDown(button, shiftState(event->modifiers()), static_cast<float>(pos.x()),
                   static_cast<float>(pos.y()));
}

void PictureBox::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key(), shiftState(event->modifiers()), event->isAutoRepeat());
}

} // namespace platform
