#include "platform/icon.h"

#include "platform/window.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Every pixel of art as a multiple × multiple block, as Qt's fast scaling gives it, but copied
// by hand: Qt would draw it through the raster engine, which starts a pool of threads for it.
QImage blocksOf(const QImage& art, int multiple)
{
    const QImage source = art.convertToFormat(QImage::Format_ARGB32);
    QImage blocks(source.size() * multiple, QImage::Format_ARGB32);
    const auto rowBytes = static_cast<std::size_t>(blocks.width()) * sizeof(QRgb);
    for (int y = 0; y < source.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(blocks.scanLine(y * multiple));
        for (int x = 0; x < source.width(); ++x)
            std::fill_n(to + x * multiple, multiple, from[x]);
        for (int k = 1; k < multiple; ++k)
            std::memcpy(blocks.scanLine(y * multiple + k), to, rowBytes);
    }
    return blocks;
}

// The art row that row y of a rendition shows alone, or -1 where the filter blends two art rows
// there. The source shows each art row as block rows of pixels; for row y the filter reads source
// rows y1 and y1 + 1 around (y + 0.5) · height / size - 0.5, the same row twice at the edges. The
// margin takes in Qt's rounding of that position to 1/65536 of a row: a row near a boundary counts
// as blended.
int artRowAlone(int y, int size, int height, int block)
{
    constexpr double margin = 1.0 / 1024;
    const double at = (y + 0.5) * height / size - 0.5;
    int row = -1;
    for (const double position : {at - margin, at + margin}) {
        const int y1 = std::clamp(int(std::floor(position)), 0, height - 1);
        const int y2 = position < 0 ? y1 : std::min(y1 + 1, height - 1);
        if (y1 / block != y2 / block || (row >= 0 && row != y1 / block))
            return -1;
        row = y1 / block;
    }
    return row;
}

// A picture brought down to size × size, at most by half, as Qt's smooth scaling does it: drawn
// with a bilinear filter onto transparency. Where the picture is art in blocks of block × block
// pixels, the rows that show one art row alone are all alike, since the filter's blend of two
// equal rows is that row and every row is filtered across in the same way: Qt draws the first of
// them and the blended rows, and the others are copied. The bands keep each drawing below the
// number of rows at which the raster engine shares the work out among threads.
QImage smoothlyScaled(const QImage& picture, int size, int block = 1)
{
    if (picture.width() == size && picture.height() == size)
        return picture;
    constexpr int band = 64;
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
    QImage scaled(size, size, QImage::Format_ARGB32);
    scaled.fill(Qt::transparent);

    QList<int> drawnRow(source.height() / block, -1);
    QList<int> copyOf(size, -1);
    QRegion drawn;
    for (int y = 0; y < size; ++y) {
        const int row = artRowAlone(y, size, source.height(), block);
        if (row >= 0 && drawnRow[row] >= 0) {
            copyOf[y] = drawnRow[row];
            continue;
        }
        if (row >= 0)
            drawnRow[row] = y;
        drawn += QRect(0, y, size, 1);
    }

    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Over transparency, drawing over and drawing in place of it come to the same; in place needs
    // no reading of the pixels underneath.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QTransform scale =
        QTransform::fromScale(double(size) / source.width(), double(size) / source.height());
    for (int top = 0; top < size; top += band) {
        const QRegion rows = drawn & QRect(0, top, size, std::min(band, size - top));
        if (rows.isEmpty())
            continue;
        painter.resetTransform();
        painter.setClipRegion(rows);
        painter.setTransform(scale);
        painter.drawImage(QPoint(0, 0), source);
    }
    painter.end();

    const auto rowBytes = static_cast<std::size_t>(scaled.bytesPerLine());
    for (int y = 0; y < size; ++y)
        if (copyOf[y] >= 0)
            std::memcpy(scaled.scanLine(y), scaled.constScanLine(copyOf[y]), rowBytes);
    return scaled;
}

QImage rendition(const QImage& art, int size)
{
    const int side = art.width();
    if (size <= side)
        return smoothlyScaled(art, size);
    const int multiple = (size + side - 1) / side;
    return smoothlyScaled(blocksOf(art, multiple), size, multiple);
}

// The side of each rendition, smallest first: every quarter of the art's size from half to
// eight times, the usual ratios 1, 1.25, 1.5, 1.75, 2 and beyond.
QList<int> renditionSides(int side)
{
    QList<int> sides;
    for (int quarters = 2; quarters <= 32; ++quarters)
        sides.push_back(side * quarters / 4);
    return sides;
}

// Draws each rendition when it is asked for and keeps none, so an icon held by a window costs
// no memory and nothing is drawn before a window system wants it. It answers as an icon of all
// renditions would, which it builds for the rare request that needs more than one rendition.
class PixelArtEngine final : public QIconEngine {
public:
    // Only the renditions up to largest pixels wide, where it is given.
    explicit PixelArtEngine(QImage art, int largest = 0)
        : m_art(std::move(art)), m_sides(renditionSides(m_art.width())), m_largest(largest)
    {
        if (largest > 0)
            m_sides.removeIf([largest](int side) { return side > largest; });
    }

    QIconEngine* clone() const override { return new PixelArtEngine(m_art, m_largest); }
    bool isNull() override { return m_art.isNull(); }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (const int side : m_sides)
                sizes.push_back(QSize(side, side));
        return sizes;
    }

    // The rendition that best serves size: the smallest as large in area, else the largest,
    // brought down to fit where it is larger.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        QSize actual = bestFor(size);
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (mode != QIcon::Normal || state != QIcon::Off)
            return all().pixmap(size, 1.0, mode, state);
        const QSize best = bestFor(size);
        QPixmap pixmap = QPixmap::fromImage(rendition(m_art, best.width()));
        const QSize actual = actualSize(size, mode, state);
        if (actual != best)
            pixmap = pixmap.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return pixmap;
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        // From Qt 6.8 the size comes in logical pixels, with the ratio beside it.
        return pixmap(size * scale, mode, state);
#else
        // Before, it comes in device pixels already.
        Q_UNUSED(scale);
        return pixmap(size, mode, state);
#endif
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal ratio = device ? device->devicePixelRatioF() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    QSize bestFor(const QSize& size) const
    {
        const qint64 area = qint64(size.width()) * size.height();
        for (const int side : m_sides)
            if (qint64(side) * side >= area)
                return {side, side};
        return {m_sides.back(), m_sides.back()};
    }

    const QIcon& all()
    {
        if (m_all.isNull())
            for (const int side : m_sides)
                m_all.addPixmap(QPixmap::fromImage(rendition(m_art, side)));
        return m_all;
    }

    QImage m_art;
    QList<int> m_sides;
    int m_largest;
    QIcon m_all;
};

} // namespace

QIcon pixelArtIcon(const QImage& art)
{
    return QIcon(new PixelArtEngine(art));
}

void setPixelArtWindowIcon(QWidget& window, const QImage& art)
{
    window.setWindowIcon(QIcon(new PixelArtEngine(art, 2 * art.width())));
    afterFirstPaint(window, [&window, art] { window.setWindowIcon(pixelArtIcon(art)); });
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
