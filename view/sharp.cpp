// What the board looks like at a device pixel ratio that is not whole.
//
// At ratio 1 the board is the 512×512 picture, exact to the pixel, and at whole ratios the
// window system shows a pixel multiple of it, which keeps every width equal. At 1.5, scaling the
// picture would give some grid lines one device pixel and others two. So there the pictures are
// drawn again from their descriptions at the device's resolution, with every measure taken in
// device pixels:
// - a cell is 64·ratio device pixels, rounded to an even number (96 at 1.5), the board eight
//   cells (768): the cell pitch is equal everywhere and the image's own ratio, cell / 64, makes it
//   512 logical pixels, so clicks keep their 64-pixel cells;
// - the frame is round(2·ratio) device pixels on every side (3 at 1.5) and each grid line
//   round(ratio) (2), at the end of its cell as at 1×; the dots are discs of radius √10·ratio
//   about the centre of the crossing;
// - the stones are the discs of the description at the device cell's size, the white one's
//   outline round(ratio) wide by the same neighbour rule, so they come out round and symmetric;
// - the animation's blits keep their logical rectangles and are placed by DeviceCell::place:
//   cell edges map to cell edges, and offsets from a cell's centre scale alike on both sides, so
//   the frames are 12, 24, …, 96 device pixels wide at 1.5, centred, and squeeze the device tile
//   by nearest neighbour with the same mask-then-stone compositing.
// At size 64 these rules draw the 1× pictures.
//
// Where the window would not fit its screen, the board is drawn smaller by the same rules, at a
// smaller even cell, at every ratio (1 and 2 as well): the box is then 8·cell / ratio logical
// pixels wide, a whole number wherever the cell allows, and the pictures carry the ratio itself, so
// that each of their pixels is one device pixel. Blits, the cursor, clicks and the accessible cells
// all go through the same places, so they land in the cells as drawn.

#include "view/sharp.h"

#include "platform/window.h"
#include "view/pictures.h"

#include <QEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace view {

namespace {

bool whole(qreal ratio)
{
    return std::abs(ratio - std::round(ratio)) < 1e-6 && ratio > 0.5;
}

// Round half up of a non-negative n / d.
int roundDiv(std::int64_t n, std::int64_t d)
{
    return static_cast<int>((2 * n + d) / (2 * d));
}

// Round half up of a non-negative measure given in 64ths of a cell, at this cell size.
int measure(int sixtyFourths, int cell)
{
    return std::max(1, roundDiv(std::int64_t{sixtyFourths} * cell, 64));
}

// The cell the pictures are drawn at: the fitted one where the board is drawn smaller.
DeviceCell cellFor(const BoardFit* fit, qreal ratio)
{
    return fit && fit->cell ? DeviceCell{fit->cell} : DeviceCell::at(ratio);
}

QImage atRatio(QImage image, qreal ratio)
{
    image.setDevicePixelRatio(ratio);
    return image;
}

// The logical side of a board of eight cells at ratio, and whether it is exact.
int sideOf(int cell, qreal ratio, bool& exact)
{
    const double side = 8.0 * cell / ratio;
    const double rounded = std::round(side);
    exact = std::abs(side - rounded) < 1e-6;
    return exact ? static_cast<int>(rounded) : static_cast<int>(std::ceil(side));
}

} // namespace

BoardFit fitBoard(qreal ratio, QSize available, QSize outside)
{
    const auto fits = [&](int side) {
        return side + outside.width() <= available.width() &&
               side + outside.height() <= available.height();
    };
    if (fits(512))
        return {};
    BoardFit inexact;
    for (int cell = DeviceCell::at(ratio).size; cell >= minCell; cell -= 2) {
        bool exact = false;
        const int side = sideOf(cell, ratio, exact);
        if (!fits(side))
            continue;
        if (exact)
            return {cell, side};
        if (inexact.cell == 0)
            inexact = {cell, side};
    }
    if (inexact.cell != 0)
        return inexact;
    bool exact = false;
    return {minCell, sideOf(minCell, ratio, exact)};
}

DeviceCell DeviceCell::at(qreal ratio)
{
    return {std::max(2, 2 * static_cast<int>(std::lround(32 * ratio)))};
}

int DeviceCell::place(int logical) const
{
    const int cell = logical >= 0 ? logical / 64 : -((-logical + 63) / 64);
    const int offset = logical - 64 * cell - 32;
    const int scaled = roundDiv(std::int64_t{std::abs(offset)} * size, 64);
    return cell * size + size / 2 + (offset < 0 ? -scaled : scaled);
}

namespace {

// The board as rectangles of one colour, filled in order: first those that reach from top to
// bottom (the blue, the frame's sides and the lines down), then the frame's top and bottom and the
// lines across, then each dot row by row.
struct Fill {
    QRect rect;
    QRgb colour;
};

std::vector<Fill> boardFills(DeviceCell cell)
{
    const int c = cell.size;
    const int side = 8 * c;
    const int frame = measure(2, c);
    const int line = measure(1, c);
    std::vector<Fill> fills{
        {QRect(0, 0, side, side), boardBlue},
        {QRect(0, 0, frame, side), black},
        {QRect(side - frame, 0, frame, side), black},
    };
    // Each line at the end of its cell.
    for (int k = 1; k <= 8; ++k)
        fills.push_back({QRect(k * c - line, 0, line, side), black});
    fills.push_back({QRect(0, 0, side, frame), black});
    fills.push_back({QRect(0, side - frame, side, frame), black});
    for (int k = 1; k <= 8; ++k)
        fills.push_back({QRect(0, k * c - line, side, line), black});
    // In doubled coordinates the crossing's centre and the pixel centres are whole numbers.
    const std::int64_t radius2 = 40LL * c * c; // (2·√10·c/64)², times 4096
    for (const int kx : {2, 6}) {
        for (const int ky : {2, 6}) {
            const int cx2 = 2 * kx * c - line;
            const int cy2 = 2 * ky * c - line;
            for (int y = ky * c - 2 * c / 8; y < ky * c + 2 * c / 8; ++y) {
                const auto inside = [&](int x) {
                    const std::int64_t dx = 2 * x + 1 - cx2;
                    const std::int64_t dy = 2 * y + 1 - cy2;
                    return 4096 * (dx * dx + dy * dy) <= radius2;
                };
                // A disc's row is one run.
                int x = kx * c - 2 * c / 8;
                const int end = kx * c + 2 * c / 8;
                while (x < end && !inside(x))
                    ++x;
                const int from = x;
                while (x < end && inside(x))
                    ++x;
                if (x > from)
                    fills.push_back({QRect(from, y, x - from, 1), black});
            }
        }
    }
    return fills;
}

void fillImage(QImage& image, const Fill* from, const Fill* to)
{
    for (; from != to; ++from) {
        const QRect r = from->rect.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(image.scanLine(y)) + r.left(), r.width(),
                        from->colour);
    }
}

// Rows of a band: enough that each copy of it costs little beside its pixels, few enough that it
// stays in the processor's nearest cache.
constexpr int bandRows = 16;

class BoardPicture final : public platform::Picture {
public:
    BoardPicture(DeviceCell cell, qreal ratio)
        : m_side(8 * cell.size), m_ratio(ratio), m_fills(boardFills(cell))
    {
        // The fills from top to bottom make every row alike but for the later ones: one row.
        const auto down = std::find_if(m_fills.begin(), m_fills.end(), [this](const Fill& fill) {
            return fill.rect.height() != m_side;
        });
        m_down = static_cast<std::size_t>(down - m_fills.begin());
        m_row = QImage(m_side, 1, QImage::Format_RGB32);
        fillImage(m_row, m_fills.data(), m_fills.data() + m_down);
    }
    QSize size() const override { return {m_side, m_side}; }
    qreal devicePixelRatio() const override { return m_ratio; }
    QImage image() const override
    {
        QImage image(size(), QImage::Format_RGB32);
        uchar* const bits = image.bits();
        for (int y = 0; y < m_side; ++y)
            std::memcpy(bits + y * image.bytesPerLine(), m_row.constBits(),
                        static_cast<std::size_t>(m_row.bytesPerLine()));
        fillImage(image, m_fills.data() + m_down, m_fills.data() + m_fills.size());
        return atRatio(std::move(image), m_ratio);
    }
    void paint(QPainter& painter) const override
    {
        std::size_t first = 0;
        if (painter.device()->devicePixelRatio() == 1 &&
            painter.deviceTransform().type() <= QTransform::TxTranslate) {
            // Unscaled, a band of the row copied down the board is quicker than a fill per line
            // per row.
            const int rows = std::min(bandRows, m_side);
            QImage band(m_side, rows, QImage::Format_RGB32);
            for (int y = 0; y < rows; ++y)
                std::copy_n(m_row.constScanLine(0), m_row.bytesPerLine(), band.scanLine(y));
            for (int y = 0; y < m_side; y += rows)
                painter.drawImage(QPoint(0, y), band, QRect(0, 0, m_side, rows));
            first = m_down;
        }
        for (std::size_t i = first; i < m_fills.size(); ++i)
            painter.fillRect(m_fills[i].rect, QColor(m_fills[i].colour));
    }

private:
    int m_side;
    qreal m_ratio;
    std::vector<Fill> m_fills;
    // The first m_down fills reach from top to bottom; m_row is a row of them.
    std::size_t m_down = 0;
    QImage m_row;
};

class TileSheetPicture final : public platform::Picture {
public:
    TileSheetPicture(DeviceCell cell, qreal ratio) : m_cell(cell), m_ratio(ratio) {}
    QSize size() const override { return {3 * m_cell.size, 2 * m_cell.size}; }
    qreal devicePixelRatio() const override { return m_ratio; }
    QImage image() const override { return atRatio(makeTileSheet(m_cell), m_ratio); }
    void paint(QPainter& painter) const override
    {
        painter.drawImage(QPoint(0, 0), atRatio(makeTileSheet(m_cell), 1));
    }

private:
    DeviceCell m_cell;
    qreal m_ratio;
};

} // namespace

QImage makeBoardPicture(DeviceCell cell)
{
    return BoardPicture(cell, cell.ratio()).image();
}

std::shared_ptr<const platform::Picture> boardPicture(DeviceCell cell, qreal ratio)
{
    return std::make_shared<BoardPicture>(cell, ratio);
}

std::shared_ptr<const platform::Picture> tileSheetPicture(DeviceCell cell, qreal ratio)
{
    return std::make_shared<TileSheetPicture>(cell, ratio);
}

QImage makeTileSheet(DeviceCell cell)
{
    const int c = cell.size;
    // Pixel centres within 31.82/64 of a cell from the tile's centre, as at 1×.
    const auto inDisc = [c](int u, int w) {
        const std::int64_t a = 2 * u + 1 - c;
        const std::int64_t b = 2 * w + 1 - c;
        return 4096 * (a * a + b * b) <= 4050LL * c * c;
    };
    const int outlineWidth = measure(1, c);
    const auto outside = [&](int a, int b) {
        return a < 0 || a >= c || b < 0 || b >= c || !inDisc(a, b);
    };
    const auto outline = [&](int u, int w) {
        for (int k = 1; k <= outlineWidth; ++k)
            if (outside(u - k, w) || outside(u + k, w) || outside(u, w - k) || outside(u, w + k))
                return true;
        return false;
    };
    const int squareFrom = measure(8, c);
    const int squareTo = c - 1 - squareFrom;

    QImage sheet(3 * c, 2 * c, QImage::Format_RGB32);
    sheet.fill(white);
    for (int w = 0; w < c; ++w) {
        auto* image = reinterpret_cast<QRgb*>(sheet.scanLine(w));
        auto* mask = reinterpret_cast<QRgb*>(sheet.scanLine(c + w));
        for (int u = 0; u < c; ++u) {
            if (inDisc(u, w)) {
                image[u] = black;                             // black stone
                mask[u] = black;                              // its mask
                image[c + u] = outline(u, w) ? black : white; // white stone
                mask[c + u] = black;                          // its mask
            }
            if (u >= squareFrom && u <= squareTo && w >= squareFrom && w <= squareTo) {
                image[2 * c + u] = red;
                mask[2 * c + u] = black;
            }
        }
    }
    sheet.setDevicePixelRatio(cell.ratio());
    return sheet;
}

std::shared_ptr<const platform::Picture> BoardRendition::picture(qreal ratio) const
{
    if (m_fit && m_fit->cell)
        return boardPicture(DeviceCell{m_fit->cell}, ratio);
    if (whole(ratio))
        return nullptr;
    const DeviceCell cell = DeviceCell::at(ratio);
    return boardPicture(cell, cell.ratio());
}

int BoardRendition::place(int logical, qreal ratio) const
{
    return cellFor(m_fit.get(), ratio).place(logical);
}

std::shared_ptr<const platform::Picture> TileRendition::picture(qreal ratio) const
{
    if (m_fit && m_fit->cell)
        return tileSheetPicture(DeviceCell{m_fit->cell}, ratio);
    if (whole(ratio))
        return nullptr;
    const DeviceCell cell = DeviceCell::at(ratio);
    return tileSheetPicture(cell, cell.ratio());
}

int TileRendition::place(int logical, qreal ratio) const
{
    return cellFor(m_fit.get(), ratio).place(logical);
}

ScreenFit::ScreenFit(QWidget& window, platform::PictureBox& board, platform::PictureBox& tiles,
                     std::shared_ptr<BoardFit> fit)
    : QObject(&window), m_window(window), m_board(board), m_tiles(tiles), m_fit(std::move(fit))
{
    window.installEventFilter(this);
}

bool ScreenFit::fit()
{
    if (m_fitting)
        return false;
    const QScopedValueRollback fitting(m_fitting, true);
    const QRect area = platform::availableArea(m_window);
    if (area.isEmpty())
        return false;
    const QSize outside = m_window.sizeHint() - m_board.size() +
                          QSize(0, 0).grownBy(platform::frameMargins(m_window));
    const BoardFit next = fitBoard(m_window.devicePixelRatioF(), area.size(), outside);
    if (next == *m_fit)
        return false;
    *m_fit = next;
    const QSize side(next.side, next.side);
    m_board.parentWidget()->setFixedSize(side);
    m_board.setShownSize(next.cell ? side : m_board.picture().size());
    m_tiles.redrawDevice();
    m_window.adjustSize();
    return true;
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_window && m_window.isVisible() &&
        (event->type() == QEvent::Move || event->type() == QEvent::ScreenChangeInternal) && fit())
        platform::centreOnScreen(m_window);
    return false;
}

} // namespace view
