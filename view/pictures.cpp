#include "view/pictures.h"

namespace view {

namespace {

bool isGridLine(int i)
{
    return i <= 1 || i >= 510 || i % 64 == 63;
}

} // namespace

bool inDisc(int u, int w)
{
    const int a = 2 * u - 63;
    const int b = 2 * w - 63;
    return a * a + b * b <= 4050;
}

QImage makeBoardPicture()
{
    QImage image(512, 512, QImage::Format_RGB32);
    image.fill(boardBlue);
    for (int y = 0; y < 512; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < 512; ++x)
            if (isGridLine(x) || isGridLine(y))
                row[x] = black;
    }
    for (const int cx : {127, 383}) {
        for (const int cy : {127, 383}) {
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (dx * dx + dy * dy <= 10)
                        image.setPixel(cx + dx, cy + dy, black);
        }
    }
    return image;
}

QImage makeTileSheet()
{
    QImage sheet(192, 128, QImage::Format_RGB32);
    sheet.fill(white);
    const auto outline = [](int u, int w) {
        const auto outside = [](int a, int b) {
            return a < 0 || a > 63 || b < 0 || b > 63 || !inDisc(a, b);
        };
        return outside(u - 1, w) || outside(u + 1, w) || outside(u, w - 1) || outside(u, w + 1);
    };
    for (int w = 0; w < 64; ++w) {
        for (int u = 0; u < 64; ++u) {
            if (inDisc(u, w)) {
                sheet.setPixel(u, w, black);                              // black stone
                sheet.setPixel(u, 64 + w, black);                         // its mask
                sheet.setPixel(64 + u, w, outline(u, w) ? black : white); // white stone
                sheet.setPixel(64 + u, 64 + w, black);                    // its mask
            }
            if (u >= 8 && u <= 55 && w >= 8 && w <= 55) {
                sheet.setPixel(128 + u, w, red);
                sheet.setPixel(128 + u, 64 + w, black);
            }
        }
    }
    return sheet;
}

} // namespace view
