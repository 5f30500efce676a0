// The generated pictures pixel by pixel, and the raster operations that put a stone on the board.

#include "pixelrules.h"
#include "platform/blit.h"
#include "view/pictures.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace viewtest;
using platform::BitBlt;
using platform::Rop;
using platform::StretchBlt;

// The expected picture is built from boardPixel alone, so the generator never checks itself.
// Converting to RGB32 makes pixel() report full alpha, which the 0xff colour constants need to
// compare equal.
TEST(Pictures, BoardPictureIsBlueWithFrameGridAndFourDots)
{
    const QImage board = view::makeBoardPicture();
    ASSERT_EQ(board.size(), QSize(512, 512));
    QImage expected(512, 512, QImage::Format_RGB32);
    // Frame and grid lines take precedence over dots, and a dot reaches a squared distance of 10:
    // (130, 128) gives 9 + 1 and is black, (130, 129) gives 9 + 4 and stays blue.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x)
            expected.setPixel(x, y, boardPixel(x, y));
    EXPECT_TRUE(sameImage(board.convertToFormat(QImage::Format_RGB32), expected));
}

TEST(Pictures, TileSheetHoldsStonesAboveTheirMasks)
{
    const QImage sheet = view::makeTileSheet().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(sheet.size(), QSize(192, 128));
    QImage expected(192, 128, QImage::Format_RGB32);
    for (int column = 1; column <= 3; ++column)
        for (int w = 0; w < 64; ++w)
            for (int u = 0; u < 64; ++u) {
                // Columns count from 1, so column 2 starts at x 64. The mask sits exactly one tile
                // lower, which lets both blits share one source x.
                const int x = (column - 1) * 64 + u;
                expected.setPixel(x, w, stonePixel(column, u, w));
                expected.setPixel(x, 64 + w, maskPixel(column, u, w));
            }
    EXPECT_TRUE(sameImage(sheet, expected));

    // The disc spans the whole tile and touches each edge along its middle ten pixels.
    for (int i = 0; i < 64; ++i) {
        // At the top row the vertical distance from the tile's centre is 31.5. Pixel 27 gives 4.5²
        // + 31.5² = 1012.5, just within the limit; pixel 26 gives 1022.5 and falls outside.
        const bool middle = i >= 27 && i <= 36;
        EXPECT_EQ(sheet.pixel(i, 64) == black, middle) << "top edge, u " << i;
        EXPECT_EQ(sheet.pixel(i, 127) == black, middle) << "bottom edge, u " << i;
        EXPECT_EQ(sheet.pixel(0, 64 + i) == black, middle) << "left edge, w " << i;
        EXPECT_EQ(sheet.pixel(63, 64 + i) == black, middle) << "right edge, w " << i;
    }
}

QImage pixel(QRgb colour)
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, colour);
    return image;
}

TEST(Blit, RasterOperationsWorkBitwise)
{
    // SrcErase is source AND NOT destination, SrcInvert is source XOR destination. For the third
    // case, 0x12 over 0x0f erases to 0x10 and inverts to 0x1d. Expected values keep alpha 0xff
    // because an RGB32 pixel reads as opaque whatever the operation.
    struct Case {
        QRgb source, destination, erase, invert;
    };
    const Case cases[] = {
        {white, blue, 0xffd9ab00u, 0xffd9ab00u},
        {black, blue, black, blue},
        {0xff123456u, 0xff0f0f0fu, 0xff103050u, 0xff1d3b59u},
        {red, white, black, 0xff00ffffu},
        {0xffa5a5a5u, 0xff5a5a5au, 0xffa5a5a5u, white},
    };
    for (const Case& c : cases) {
        QImage erased = pixel(c.destination);
        BitBlt(erased, 0, 0, 1, 1, pixel(c.source), 0, 0, Rop::SrcErase);
        EXPECT_EQ(erased.pixel(0, 0), c.erase) << std::hex << c.source << " on " << c.destination;
        // BitBlt writes into its destination, so the second operation needs a fresh one.
        QImage inverted = pixel(c.destination);
        BitBlt(inverted, 0, 0, 1, 1, pixel(c.source), 0, 0, Rop::SrcInvert);
        EXPECT_EQ(inverted.pixel(0, 0), c.invert)
            << std::hex << c.source << " on " << c.destination;
    }
}

// Mask with SRCERASE, then the stone with SRCINVERT: the shape shows the stone, everything else
// the board as it was, whatever the board has there.
TEST(Blit, StoneCompositesOverTheBoard)
{
    struct Case {
        int column, x, y;
        const char* over;
    };
    // Positions put the shape across the named features: a tile at 95 has its centre near 127, and
    // one at 480 keeps only its first 32 columns on the board.
    const Case cases[] = {
        {1, 95, 95, "the dot at (127, 127)"},
        {2, 95, 95, "the dot at (127, 127)"},
        {1, 224, 0, "the top frame and the line at 255"},
        {2, 320, 383 - 32, "the dot at (383, 383) and the line at 383"},
        {2, 480, 470, "the corner, partly off the picture"},
        {1, -20, -30, "the opposite corner, partly off the picture"},
        {3, 100, 300, "the lines at 127 and 319"},
    };
    const QImage sheet = view::makeTileSheet();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        QImage board = view::makeBoardPicture();
        const int tx = (c.column - 1) * 64;
        // The order matters. The black mask clears the shape to 0 and its white surround inverts
        // the board; XOR with the stone then writes the stone's colour into the shape, and its
        // white surround inverts the board back. Swapped, the shape would end up black for every
        // stone.
        BitBlt(board, c.x, c.y, 64, 64, sheet, tx, 64, Rop::SrcErase);
        BitBlt(board, c.x, c.y, 64, 64, sheet, tx, 0, Rop::SrcInvert);
        QImage expected(512, 512, QImage::Format_RGB32);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x) {
                // Clipping must not shift the tile: with the left edge at -20, board column 0
                // shows tile column 20.
                const int u = x - c.x;
                const int w = y - c.y;
                const bool inTile = u >= 0 && u < 64 && w >= 0 && w < 64;
                expected.setPixel(x, y,
                                  inTile && inShape(c.column, u, w) ? stonePixel(c.column, u, w)
                                                                    : boardPixel(x, y));
            }
        EXPECT_TRUE(sameImage(board, expected));
    }
}

// Each destination pixel takes the source pixel under its centre.
TEST(Blit, StretchSamplesAtPixelCentres)
{
    struct Case {
        int sourceWidth, width;
        std::vector<int> columns;
    };
    // Column i reads source column floor((i + 0.5) · sourceWidth / width). From 5 to 2 that is
    // 1.25 and 3.75, hence 1 and 3; from 3 to 6 each source column appears twice.
    const Case cases[] = {
        {64, 8, {4, 12, 20, 28, 36, 44, 52, 60}},
        {64, 24, {1,  4,  6,  9,  12, 14, 17, 20, 22, 25, 28, 30,
                  33, 36, 38, 41, 44, 46, 49, 52, 54, 57, 60, 62}},
        {5, 2, {1, 3}},
        {3, 6, {0, 0, 1, 1, 2, 2}},
    };
    // Red holds the column and green the row, so a wrong pixel tells where it was taken from.
    QImage source(64, 2, QImage::Format_RGB32);
    for (int i = 0; i < 64; ++i) {
        source.setPixel(i, 0, qRgb(i, 0, 0));
        source.setPixel(i, 1, qRgb(i, 1, 0));
    }
    for (const Case& c : cases) {
        QImage dst(c.width, 2, QImage::Format_RGB32);
        // No source pixel is white, so a destination pixel left unwritten fails the comparison.
        dst.fill(white);
        StretchBlt(dst, 0, 0, c.width, 2, source, 0, 0, c.sourceWidth, 2, Rop::SrcCopy);
        for (int i = 0; i < c.width; ++i)
            for (int j = 0; j < 2; ++j)
                EXPECT_EQ(dst.pixel(i, j), qRgb(c.columns[static_cast<std::size_t>(i)], j, 0))
                    << c.sourceWidth << " to " << c.width << ", pixel " << i << ", row " << j;
    }
}

} // namespace
