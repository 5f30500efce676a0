#pragma once

// What the board must look like with these stones: the board picture with each stone composited
// from the tile sheet. Header-only, for the window tests and the end-to-end tests alike.

#include "platform/blit.h"
#include "rules/game.h"
#include "view/pictures.h"

#include <QImage>

namespace testing_support {

inline QImage expectedBoard(const rules::Grid& board)
{
    QImage image = view::makeBoardPicture();
    const QImage tiles = view::makeTileSheet();
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const int v = board(x, y);
            if (v == rules::Empty)
                continue;
            platform::BitBlt(image, (x - 1) * 64, (y - 1) * 64, 64, 64, tiles, (v - 1) * 64, 64,
                             platform::Rop::SrcErase);
            platform::BitBlt(image, (x - 1) * 64, (y - 1) * 64, 64, 64, tiles, (v - 1) * 64, 0,
                             platform::Rop::SrcInvert);
        }
    }
    return image;
}

} // namespace testing_support
