#include "platform/blit.h"

namespace platform {

namespace {

inline QRgb combine(QRgb s, QRgb d, Rop rop)
{
    switch (rop) {
    case Rop::SrcCopy:
        return s;
    case Rop::SrcErase:
        return 0xff000000u | (s & ~d);
    case Rop::SrcInvert:
        return 0xff000000u | (s ^ d);
    }
    return d;
}

} // namespace

void StretchBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, int sw,
                int sh, Rop rop)
{
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    for (int j = 0; j < h; ++j) {
        const int dy = y + j;
        const int syj = sy + static_cast<int>((2LL * j + 1) * sh / (2LL * h));
        if (dy < 0 || dy >= dst.height() || syj < 0 || syj >= src.height())
            continue;
        const auto* srow = reinterpret_cast<const QRgb*>(src.constScanLine(syj));
        auto* drow = reinterpret_cast<QRgb*>(dst.scanLine(dy));
        for (int i = 0; i < w; ++i) {
            const int dx = x + i;
            const int sxi = sx + static_cast<int>((2LL * i + 1) * sw / (2LL * w));
            if (dx < 0 || dx >= dst.width() || sxi < 0 || sxi >= src.width())
                continue;
            drow[dx] = combine(srow[sxi], drow[dx], rop);
        }
    }
}

void BitBlt(QImage& dst, int x, int y, int w, int h, const QImage& src, int sx, int sy, Rop rop)
{
    StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

} // namespace platform
