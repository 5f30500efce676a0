#pragma once

#include "platform/blit.h"
#include "rules/game.h"
#include "view/sharp.h"

#include <QImage>
#include <memory>

namespace view {

inline constexpr QRgb boardBlue = 0xff2654ffu; // RGB(38, 84, 255)
inline constexpr QRgb black = 0xff000000u;
inline constexpr QRgb white = 0xffffffffu;
inline constexpr QRgb red = 0xffff0000u;

// The 512×512 board: blue, a black frame 2 pixels wide, grid lines after every 64 pixels and four
// dots on the crossings around the centre.
QImage makeBoardPicture();

// The 192×128 tile sheet: stone v in column v (left edge (v - 1)·64), images in the top row and
// their masks in the bottom row. Outside a shape image and mask are white; inside the mask is
// black, which is what compositing relies on.
QImage makeTileSheet();

// The two as pictures for a picture box, neither made into an image until it is drawn into or from.
[[nodiscard]] std::shared_ptr<const platform::Picture> boardPicture();
[[nodiscard]] std::shared_ptr<const platform::Picture> tileSheetPicture();

// Puts each black or white stone of stones into its cell, on a board and from a tile sheet whose
// cells are size pixels wide: the mask first clears the stone's shape to black, then the stone is
// XORed into it. blit(x, y, size, sx, sy, rop) combines the size×size block of the sheet at
// (sx, sy) into the board at (x, y).
template <typename Blit> void compositeStones(const rules::Grid& stones, int size, Blit&& blit)
{
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const rules::Cell v = stones(x, y);
            if (v != rules::Black && v != rules::White)
                continue;
            const int tx = (v - 1) * size;
            blit((x - 1) * size, (y - 1) * size, size, tx, size, platform::Rop::SrcErase);
            blit((x - 1) * size, (y - 1) * size, size, tx, 0, platform::Rop::SrcInvert);
        }
    }
}

// The board picture at cell size cell with every stone of stones composited from the tile sheet of
// the same size: what the board shows once they have all grown.
[[nodiscard]] QImage makeBoardPicture(const rules::Grid& stones, DeviceCell cell = DeviceCell{});

} // namespace view
