/*
 * Both functions end in one pixel loop: StretchBlt picks the raster operation as a lambda, and
 * transfer maps, clips and writes with it. Source positions come from the whole block, before
 * clipping, so a partly hidden block shows the same pixels there as an unclipped one. BitBlt is
 * the case of equal sizes, where pixel i maps to i.
 */
#include "platform/blit.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Destination pixel i of n takes source pixel (2i + 1)·sn / 2n, the one under its centre.
inline int sourceIndex(int i, int n, int sn)
{
    // With n = 8 and sn = 64, i = 0 takes 4 and i = 7 takes 60.
    return static_cast<int>((2LL * i + 1) * sn / (2LL * n));
}

template <typename Combine>
void transfer(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw,
              int sh, Combine combine)
{
    // The clipped destination columns and their source columns, worked out once for all rows.
    const int first = std::max(0, -x);
    const int last = std::min(w, dst.width() - x);
    // This also keeps the vector's size below from going negative.
    if (first >= last)
        return;
    // A column outside the source is marked -1 and left out.
    const int sourceWidth = src.width();
    std::vector<int> columns(static_cast<std::size_t>(last - first));
    for (int i = first; i < last; ++i) {
        const int column = sx + sourceIndex(i, w, sw);
        columns[static_cast<std::size_t>(i - first)] =
            column >= 0 && column < sourceWidth ? column : -1;
    }

    const int height = dst.height();
    const int sourceHeight = src.height();
    for (int j = 0; j < h; ++j) {
        const int dy = y + j;
        const int syj = sy + sourceIndex(j, h, sh);
        if (dy < 0 || dy >= height || syj < 0 || syj >= sourceHeight)
            continue;
        const auto* srow = reinterpret_cast<const QRgb*>(src.constScanLine(syj));
        // For x = -3, first is 3, so writing starts at column 0.
        auto* drow = reinterpret_cast<QRgb*>(dst.scanLine(dy)) + x + first;
        for (const int sxi : columns) {
            // Erasing or inverting two opaque pixels gives alpha 0, so it is set again.
            if (sxi >= 0)
                *drow = 0xff000000u | combine(srow[sxi], *drow);
            ++drow;
        }
    }
}

} // namespace

void StretchBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw,
                int sh, Rop rop)
{
    // A negative size draws nothing; it does not mirror the block.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    switch (rop) {
    case Rop::SrcCopy:
        transfer(dst, x, y, w, h, src, sx, sy, sw, sh, [](QRgb s, QRgb) { return s; });
        break;
    case Rop::SrcErase:
        transfer(dst, x, y, w, h, src, sx, sy, sw, sh, [](QRgb s, QRgb d) { return s & ~d; });
        break;
    case Rop::SrcInvert:
        transfer(dst, x, y, w, h, src, sx, sy, sw, sh, [](QRgb s, QRgb d) { return s ^ d; });
        break;
    }
}

void BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, Rop rop)
{
    StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

} // namespace platform
