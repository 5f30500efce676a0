#pragma once

// The board picture and the tile sheet at the screen's own resolution, for device pixel ratios
// that are not whole, and the board drawn smaller where its window would not fit the screen.

#include "platform/picturebox.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <memory>

namespace view {

// The size of one 64-pixel cell in device pixels at a ratio, and where a logical coordinate of
// the board or the tile sheet falls then.
struct DeviceCell {
    int size = 64; // always even

    [[nodiscard]] static DeviceCell at(qreal ratio);
    // Cell edges go to cell edges; inside a cell, offsets from its centre are scaled and rounded
    // alike on both sides, so whatever is centred in a cell stays centred to the pixel.
    [[nodiscard]] int place(int logical) const;
    [[nodiscard]] qreal ratio() const { return size / 64.0; }
};

// The 512×512 board and the 192×128 tile sheet drawn from their descriptions at cell size
// cell.size, their devicePixelRatio set so that they still measure 512 and 192 logical pixels.
// At size 64 they are exactly makeBoardPicture() and makeTileSheet().
[[nodiscard]] QImage makeBoardPicture(DeviceCell cell);
[[nodiscard]] QImage makeTileSheet(DeviceCell cell);

// The same two as pictures for a picture box, their devicePixelRatio ratio instead: the board kept
// as its description, a few dozen rectangles painted as fills, and the tile sheet as its cell size;
// each made into its image only when asked.
[[nodiscard]] std::shared_ptr<const platform::Picture> boardPicture(DeviceCell cell, qreal ratio);
[[nodiscard]] std::shared_ptr<const platform::Picture> tileSheetPicture(DeviceCell cell,
                                                                        qreal ratio);

// The board drawn smaller than its 512 logical pixels: cell device pixels to a cell at every
// ratio, side logical pixels on the screen. A cell of 0 is the board at its full size.
struct BoardFit {
    int cell = 0;
    int side = 512;

    friend bool operator==(const BoardFit&, const BoardFit&) = default;
};

// The board for a window that holds it beside outside logical pixels of its own (menu bar and
// frame) on a screen whose available area is available logical pixels, at ratio. Where the full
// board fits, the full board. Otherwise the largest even cell, no larger than the ratio's own,
// whose board fits and fills whole logical pixels (8·cell / ratio whole), so that the box shows
// the board to its edges; only where no cell down to minCell does, the largest that fits, short
// of the box's right and bottom edge by less than one logical pixel. Where not even minCell fits,
// minCell.
[[nodiscard]] BoardFit fitBoard(qreal ratio, QSize available, QSize outside);
inline constexpr int minCell = 8;

// The renditions for the board's and the tile sheet's picture boxes: nothing at whole ratios,
// where a pixel multiple of the 1× picture is already sharp, the pictures above otherwise. Where
// the board is drawn smaller (fit), the pictures at its cell at every ratio, their
// devicePixelRatio the ratio's, so that one picture pixel is one device pixel.
class BoardRendition final : public platform::Rendition {
public:
    explicit BoardRendition(std::shared_ptr<const BoardFit> fit = nullptr) : m_fit(std::move(fit))
    {
    }
    std::shared_ptr<const platform::Picture> picture(qreal ratio) const override;
    int place(int logical, qreal ratio) const override;

private:
    std::shared_ptr<const BoardFit> m_fit;
};

class TileRendition final : public platform::Rendition {
public:
    explicit TileRendition(std::shared_ptr<const BoardFit> fit = nullptr) : m_fit(std::move(fit)) {}
    std::shared_ptr<const platform::Picture> picture(qreal ratio) const override;
    int place(int logical, qreal ratio) const override;

private:
    std::shared_ptr<const BoardFit> m_fit;
};

// Keeps the board small enough that its window, frame and menus included, fits the screen's
// available area: looks before the window is first shown (fit()), and again whenever the window
// moves, which it does when its frame becomes known or it goes to another screen. Where the window
// fits, it changes nothing at all. board shows the board, alone in its parent, and tiles holds the
// tile sheet, both drawn through renditions made with fit, which this object sets.
class ScreenFit final : public QObject {
public:
    ScreenFit(QWidget& window, platform::PictureBox& board, platform::PictureBox& tiles,
              std::shared_ptr<BoardFit> fit);

    // Sizes the board for the window's screen as the window stands; true when its size changed,
    // and with it the window's.
    bool fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    platform::PictureBox& m_board;
    platform::PictureBox& m_tiles;
    std::shared_ptr<BoardFit> m_fit;
    bool m_fitting = false;
};

} // namespace view
