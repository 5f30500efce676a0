#pragma once

// The board picture and the tile sheet at the screen's own resolution, for device pixel ratios
// that are not whole.

#include "platform/picturebox.h"

#include <QImage>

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

// The renditions for the board's and the tile sheet's picture boxes: nothing at whole ratios,
// where a pixel multiple of the 1× picture is already sharp, the pictures above otherwise.
class BoardRendition final : public platform::Rendition {
public:
    QImage picture(qreal ratio) const override;
    int place(int logical, qreal ratio) const override;
};

class TileRendition final : public platform::Rendition {
public:
    QImage picture(qreal ratio) const override;
    int place(int logical, qreal ratio) const override;
};

} // namespace view
