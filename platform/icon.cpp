#include "platform/icon.h"

#include <QPixmap>

namespace platform {

namespace {

QImage rendition(const QImage& art, int size)
{
    const int side = art.width();
    if (size <= side)
        return art.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int multiple = (size + side - 1) / side;
    const QImage blocks =
        art.scaled(side * multiple, side * multiple, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return size == side * multiple
               ? blocks
               : blocks.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

QIcon pixelArtIcon(const QImage& art)
{
    QIcon icon;
    const int side = art.width();
    // Every quarter of the art's size: the usual ratios 1, 1.25, 1.5, 1.75, 2 and beyond.
    for (int quarters = 2; quarters <= 32; ++quarters)
        icon.addPixmap(QPixmap::fromImage(rendition(art, side * quarters / 4)));
    return icon;
}

IconLabel::IconLabel(QIcon icon, QSize size, QWidget* parent)
    : QLabel(parent), m_icon(std::move(icon))
{
    resize(size);
    draw();
}

void IconLabel::draw()
{
    m_ratio = devicePixelRatioF();
    m_size = size();
    setPixmap(m_icon.pixmap(m_size, m_ratio));
}

void IconLabel::paintEvent(QPaintEvent* event)
{
    // The ratio changes without a resize when the window moves to another screen.
    if (devicePixelRatioF() != m_ratio || size() != m_size)
        draw();
    QLabel::paintEvent(event);
}

} // namespace platform
