#pragma once

// Block transfers between images with a raster operation, done by hand on 32-bit RGB pixels so
// that every pixel comes out exactly as the operation says on every platform.

#include <QImage>

namespace platform {

enum class Rop {
    SrcCopy,   // source
    SrcErase,  // source AND (NOT destination)
    SrcInvert, // source XOR destination
};

// Combines the w×h block of src at (sx, sy) into dst at (x, y). Parts of either block that fall
// outside its image are left out. Both images are Format_RGB32.
void BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, Rop rop);

// As BitBlt, with the sw×sh source block scaled to w×h by nearest neighbour: every destination
// pixel takes the source pixel under its centre, so no in-between colour appears.
void StretchBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw,
                int sh, Rop rop);

} // namespace platform
