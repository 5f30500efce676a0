#pragma once

// The board picture and the tile sheet as the tests expect them, written from their description
// and not from the generator: pixel-centre distances instead of the generator's integer form, the
// grid lines as a list, the dots measured from each crossing.

#include "rules/game.h"
#include "support/boards.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <set>

namespace viewtest {

inline constexpr QRgb black = 0xff000000u;
inline constexpr QRgb white = 0xffffffffu;
inline constexpr QRgb blue = 0xff2654ffu; // RGB(38, 84, 255)
inline constexpr QRgb red = 0xffff0000u;

inline QRgb boardPixel(int x, int y)
{
    constexpr std::array<int, 7> lines{63, 127, 191, 255, 319, 383, 447};
    const auto onLine = [&](int i) {
        return i < 2 || i > 509 || std::find(lines.begin(), lines.end(), i) != lines.end();
    };
    if (onLine(x) || onLine(y))
        return black;
    for (const int cx : {127, 383})
        for (const int cy : {127, 383})
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= 10)
                return black;
    return blue;
}

// Tile pixel (u, w), 0 to 63: its centre lies within 31.82 pixels of the tile's centre.
// Half-integers square exactly, so the comparison is exact.
inline bool inStone(int u, int w)
{
    const double a = u + 0.5 - 32.0;
    const double b = w + 0.5 - 32.0;
    return a * a + b * b <= 1012.5;
}

inline bool inRedSquare(int u, int w)
{
    return u >= 8 && u <= 55 && w >= 8 && w <= 55;
}

// The shape of tile column 1, 2 or 3.
inline bool inShape(int column, int u, int w)
{
    return column == 3 ? inRedSquare(u, w) : inStone(u, w);
}

inline bool onOutline(int u, int w)
{
    const auto outside = [](int a, int b) {
        return a < 0 || a > 63 || b < 0 || b > 63 || !inStone(a, b);
    };
    return inStone(u, w) &&
           (outside(u - 1, w) || outside(u + 1, w) || outside(u, w - 1) || outside(u, w + 1));
}

inline QRgb stonePixel(int column, int u, int w)
{
    if (!inShape(column, u, w))
        return white;
    switch (column) {
    case 1:
        return black;
    case 2:
        return onOutline(u, w) ? black : white;
    default:
        return red;
    }
}

inline QRgb maskPixel(int column, int u, int w)
{
    return inShape(column, u, w) ? black : white;
}

// The colours a stone shows inside its shape.
inline std::set<QRgb> stoneColours(int column)
{
    std::set<QRgb> colours;
    for (int w = 0; w < 64; ++w)
        for (int u = 0; u < 64; ++u)
            if (inShape(column, u, w))
                colours.insert(stonePixel(column, u, w));
    return colours;
}

using testing_support::Art;
using testing_support::parse;

// The board picture with every stone of stones drawn at full size in its cell.
inline QImage boardWith(const rules::Grid& stones)
{
    QImage image(512, 512, QImage::Format_RGB32);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            const int v = stones(x / 64 + 1, y / 64 + 1);
            const int u = x % 64;
            const int w = y % 64;
            image.setPixel(x, y, v != 0 && inStone(u, w) ? stonePixel(v, u, w) : boardPixel(x, y));
        }
    return image;
}

// Equal size and pixels; otherwise names the first pixel that differs.
inline ::testing::AssertionResult sameImage(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure()
               << "size " << actual.width() << "x" << actual.height() << ", expected "
               << expected.width() << "x" << expected.height();
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") is " << std::hex << actual.pixel(x, y)
                       << ", expected " << expected.pixel(x, y);
    return ::testing::AssertionSuccess();
}

} // namespace viewtest
