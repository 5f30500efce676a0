#pragma once

#include <QImage>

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

// True when tile pixel (u, w), 0 to 63, lies in the stone's disc.
bool inDisc(int u, int w);

} // namespace view
