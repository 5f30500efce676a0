#include "platform/picturebox.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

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

void PictureBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), m_image, event->rect());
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
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int shift = (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) |
                      (mods & Qt::AltModifier ? 4 : 0);
    const QPointF pos = event->position();
    emit mouseDown(button, shift, static_cast<float>(pos.x()), static_cast<float>(pos.y()));
}

} // namespace platform
