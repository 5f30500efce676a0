#include "platform/picturebox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform {

namespace {

int shiftState(Qt::KeyboardModifiers mods)
{
    return (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
           (mods & Qt::AltModifier ? 4 : 0);
}

} // namespace

PictureBox::PictureBox(QImage picture, QWidget* parent)
    : QWidget(parent), m_picture(std::move(picture).convertToFormat(QImage::Format_RGB32)),
      m_image(m_picture)
{
    setFixedSize(m_picture.size());
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::clear()
{
    m_image = m_picture;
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

void PictureBox::setInputEnabled(bool enabled)
{
    if (enabled == m_inputEnabled)
        return;
    m_inputEnabled = enabled;
    emit inputEnabledChanged(enabled);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
    if (m_frame.isNull())
        return;
    // Four filled bands rather than a stroked pen, so every pixel of the frame is exact.
    const QRect& r = m_frame;
    const int w = m_frameWidth;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), w), m_frameColor);
    painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), m_frameColor);
    painter.fillRect(QRect(r.left(), r.top() + w, w, r.height() - 2 * w), m_frameColor);
    painter.fillRect(QRect(r.right() - w + 1, r.top() + w, w, r.height() - 2 * w), m_frameColor);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    if (!m_inputEnabled) {
        event->accept();
        return;
    }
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
    if (!m_inputEnabled) {
        event->accept();
        return;
    }
    emit keyDown(event->key(), shiftState(event->modifiers()), event->isAutoRepeat());
}

} // namespace platform
