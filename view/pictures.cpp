/*
 * Supplies the 64-pixel pictures by forwarding to the overloads that take a DeviceCell, and builds
 * a whole position by compositing stones onto a bare board.
 */
#include "view/pictures.h"

namespace view {

// The pictures at 1× are those drawn for a device cell of 64 pixels.
QImage makeBoardPicture()
{
    return makeBoardPicture(DeviceCell{64});
}

QImage makeTileSheet()
{
    return makeTileSheet(DeviceCell{64});
}

std::shared_ptr<const platform::Picture> boardPicture()
{
    return boardPicture(DeviceCell{64}, 1);
}

std::shared_ptr<const platform::Picture> tileSheetPicture()
{
    return tileSheetPicture(DeviceCell{64}, 1);
}

QImage makeBoardPicture(const rules::Grid& stones, DeviceCell cell)
{
    QImage image = makeBoardPicture(cell);
    // Board and sheet need the same cell size, because compositeStones steps through both with it:
    // at 64, cell (3, 2) lands at (128, 64).
    const QImage tiles = makeTileSheet(cell);
    compositeStones(stones, cell.size,
                    [&](int x, int y, int size, int sx, int sy, platform::Rop rop) {
                        platform::BitBlt(image, x, y, size, size, tiles, sx, sy, rop);
                    });
    return image;
}

} // namespace view
