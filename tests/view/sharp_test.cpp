// The board and the stones at the device's resolution: the same rules as the 1× pictures at cell
// size 64, lines of whole equal widths and round symmetric stones at other sizes, and a picture
// box that keeps its device image in step with its logical one. Where the window would not fit
// its screen: the size of the smaller board, and a box that shows it with clicks and cells in the
// cells as drawn.

#include "pixelrules.h"
#include "platform/picturebox.h"
#include "support/scriptedruntime.h"
#include "view/boardview.h"
#include "view/pictures.h"
#include "view/sharp.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using namespace viewtest;
using view::DeviceCell;

// Lengths of the runs of black along row y (or column x when down), from one edge to the other.
std::vector<std::pair<int, int>> blackRuns(const QImage& image, int at, bool down)
{
    std::vector<std::pair<int, int>> runs; // start, length
    const int n = down ? image.height() : image.width();
    for (int i = 0; i < n; ++i) {
        const bool isBlack = (down ? image.pixel(at, i) : image.pixel(i, at)) == black;
        if (!isBlack)
            continue;
        if (!runs.empty() && runs.back().first + runs.back().second == i)
            ++runs.back().second;
        else
            runs.push_back({i, 1});
    }
    return runs;
}

TEST(DevicePictures, StonesOnTheBoardAtCellSize64AreTheDescription)
{
    const rules::Grid stones = parse({"B......W", "........", "..WB....", "...WB...", "...BW...",
                                      "........", "........", "W......B"});
    EXPECT_TRUE(sameImage(view::makeBoardPicture(stones, DeviceCell{64}), boardWith(stones)));
    EXPECT_TRUE(sameImage(view::makeBoardPicture(stones), boardWith(stones)));
}

TEST(DevicePictures, CellsFollowTheRatio)
{
    struct Case {
        qreal ratio;
        int cell;
    };
    for (const Case c : {Case{1, 64},
                         {1.25, 80},
                         {1.5, 96},
                         {1.75, 112},
                         {2, 128},
                         {2.5, 160},
                         {1.1, 70},
                         {0.75, 48}}) {
        SCOPED_TRACE(c.ratio);
        EXPECT_EQ(DeviceCell::at(c.ratio).size, c.cell);
    }
}

// At each size: the cell pitch is the cell, the frame and the seven grid lines each of one width
// across and down, the dots symmetric about their crossing's line.
TEST(DevicePictures, BoardHasWholeEqualLineWidths)
{
    struct Case {
        int cell, frame, line;
    };
    for (const Case c : {Case{80, 3, 1}, {96, 3, 2}, {112, 4, 2}, {144, 5, 2}, {70, 2, 1}}) {
        SCOPED_TRACE(c.cell);
        const QImage board = view::makeBoardPicture(DeviceCell{c.cell});
        ASSERT_EQ(board.size(), QSize(8 * c.cell, 8 * c.cell));
        EXPECT_DOUBLE_EQ(board.devicePixelRatio(), c.cell / 64.0);
        for (const bool down : {false, true}) {
            // Through the middle of a cell: nothing there but the frame and the lines.
            const auto runs = blackRuns(board, c.cell / 2, down);
            ASSERT_EQ(runs.size(), 9u);
            EXPECT_EQ(runs.front(), std::make_pair(0, c.frame));
            EXPECT_EQ(runs.back(), std::make_pair(8 * c.cell - c.frame, c.frame));
            for (int k = 1; k <= 7; ++k)
                EXPECT_EQ(runs[static_cast<std::size_t>(k)],
                          std::make_pair(k * c.cell - c.line, c.line))
                    << "line " << k;
        }
        // The dot at the crossing after cells 2 and 6: mirror images about the line's centre.
        for (const int k : {2, 6}) {
            const int last = k * c.cell - 1; // the line's last pixel
            const int first = k * c.cell - c.line;
            for (int d = 0; d < c.cell / 4; ++d)
                for (int e = 0; e < c.cell / 4; ++e)
                    ASSERT_EQ(board.pixel(last + d, last + e), board.pixel(first - d, first - e))
                        << "dot at " << k << " offset " << d << ", " << e;
            EXPECT_EQ(board.pixel(last + c.cell / 16, last), black) << "the dot is larger";
        }
    }
}

// The shapes of every tile are mirror- and transpose-symmetric, the stones touch each edge, the
// masks are black exactly on the shapes and the white stone's outline is of one width on all
// four sides.
TEST(DevicePictures, StonesAreRoundAndEven)
{
    struct Case {
        int cell, outline;
    };
    for (const Case c : {Case{80, 1}, {96, 2}, {112, 2}, {70, 1}}) {
        SCOPED_TRACE(c.cell);
        const int n = c.cell;
        const QImage sheet = view::makeTileSheet(DeviceCell{n});
        ASSERT_EQ(sheet.size(), QSize(3 * n, 2 * n));
        for (int column = 0; column < 3; ++column) {
            const int left = column * n;
            for (int w = 0; w < n; ++w)
                for (int u = 0; u < n; ++u)
                    for (const int row : {0, n}) {
                        const QRgb p = sheet.pixel(left + u, row + w);
                        ASSERT_EQ(p, sheet.pixel(left + n - 1 - u, row + w)) << u << ", " << w;
                        ASSERT_EQ(p, sheet.pixel(left + u, row + n - 1 - w)) << u << ", " << w;
                        ASSERT_EQ(p, sheet.pixel(left + w, row + u)) << u << ", " << w;
                        // Outside the shape both are white; inside, the mask is black.
                        const bool shape = sheet.pixel(left + u, n + w) == black;
                        if (!shape) {
                            ASSERT_EQ(sheet.pixel(left + u, w), white);
                        }
                    }
        }
        for (const int column : {0, 1}) {
            EXPECT_EQ(sheet.pixel(column * n, n / 2), black) << "touches the left edge";
            EXPECT_EQ(sheet.pixel(column * n, 0), white) << "but not in the corner";
        }
        const auto across = blackRuns(sheet.copy(n, 0, n, n), n / 2, false);
        ASSERT_EQ(across.size(), 2u);
        EXPECT_EQ(across.front(), std::make_pair(0, c.outline));
        EXPECT_EQ(across.back(), std::make_pair(n - c.outline, c.outline));
    }
}

TEST(DevicePictures, PlacesKeepCellEdgesAndCentres)
{
    const DeviceCell cell{96};
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(cell.place(64 * k), 96 * k);
    // Every frame of the growth, centred in its cell.
    for (int width = 8; width <= 64; width += 8) {
        const int left = cell.place(64 + 32 - width / 2);
        const int right = cell.place(64 + 32 + width / 2);
        EXPECT_EQ(right - left, width * 3 / 2);
        EXPECT_EQ(left - 96, 96 + 96 - right);
    }
    // A cell size that is not a whole multiple of 8 still centres alike.
    const DeviceCell odd{70};
    for (int d = 0; d <= 32; ++d)
        EXPECT_EQ(odd.place(64 * 3 + 32 - d) + odd.place(64 * 3 + 32 + d), 2 * (70 * 3 + 35));
}

// The board drawn by the view into boxes with renditions: the logical image as ever, and at 1.5
// the device image is the device board with device stones, also when first asked for after the
// drawing or asked for at another ratio in between.
TEST(DevicePictures, PictureBoxKeepsItsDeviceImageInStep)
{
    testing_support::ScriptedRuntime runtime;
    runtime.msPerReading = 10;
    rules::Grid board = parse({"B.......", "........", "........", "...WB...", "...BW...",
                               "........", "........", ".......W"});
    platform::PictureBox picMain(view::boardPicture(), std::make_shared<view::BoardRendition>());
    platform::PictureBox picTip(view::tileSheetPicture(), std::make_shared<view::TileRendition>());
    view::BoardView view(runtime, board, picMain, picTip);

    EXPECT_EQ(picMain.deviceImage(1), nullptr);
    EXPECT_EQ(picMain.deviceImage(2), nullptr) << "whole ratios scale the 1× image";
    ASSERT_NE(picMain.deviceImage(1.5), nullptr);
    view.DrawBoard(); // grows every stone
    EXPECT_TRUE(sameImage(picMain.image(), boardWith(board)));

    const QImage expected = view::makeBoardPicture(board, DeviceCell{96});
    const QImage* device = picMain.deviceImage(1.5);
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(sameImage(*device, expected)) << "kept in step";
    EXPECT_DOUBLE_EQ(device->devicePixelRatio(), 1.5);

    ASSERT_NE(picMain.deviceImage(1.25), nullptr);
    EXPECT_EQ(picMain.deviceImage(1.25)->size(), QSize(640, 640));
    EXPECT_TRUE(sameImage(*picMain.deviceImage(1.5), expected)) << "drawn anew";

    view.DrawBoard(); // nothing changed: every stone at once
    EXPECT_TRUE(sameImage(*picMain.deviceImage(1.5), expected)) << "after a redraw";
}

// The pictures a box starts from: painted from their descriptions they give the very pixels of
// their images, at every cell size and also painted at a whole multiple of it, as the box paints
// the 1× board at ratio 2; their images are the pictures at that cell, carrying their own ratio.
TEST(DevicePictures, PicturesPaintWhatTheirImagesHold)
{
    struct Case {
        int cell;
        qreal ratio;
        int scale;
    };
    for (const Case c : {Case{64, 1, 1},
                         {64, 1, 2},
                         {64, 1, 3},
                         {96, 1.5, 1},
                         {70, 1.1, 1},
                         {56, 1, 1},
                         {90, 2, 1},
                         {8, 1.5, 1}}) {
        SCOPED_TRACE(::testing::Message()
                     << "cell " << c.cell << " ratio " << c.ratio << " ×" << c.scale);
        const DeviceCell cell{c.cell};
        const auto board = view::boardPicture(cell, c.ratio);
        const auto tiles = view::tileSheetPicture(cell, c.ratio);
        EXPECT_TRUE(sameImage(board->image(), view::makeBoardPicture(cell)));
        EXPECT_TRUE(sameImage(tiles->image(), view::makeTileSheet(cell)));
        for (const auto& picture : {board, tiles}) {
            const QImage image = picture->image();
            EXPECT_EQ(image.format(), QImage::Format_RGB32);
            EXPECT_EQ(image.size(), picture->size());
            EXPECT_DOUBLE_EQ(image.devicePixelRatio(), c.ratio);
            EXPECT_DOUBLE_EQ(picture->devicePixelRatio(), c.ratio);
            QImage painted(image.size() * c.scale, QImage::Format_RGB32);
            painted.fill(red);
            {
                QPainter painter(&painted);
                painter.scale(c.scale, c.scale);
                picture->paint(painter);
            }
            EXPECT_TRUE(sameImage(painted, image.scaled(image.size() * c.scale)));
        }
    }
}

// The game's board box before anything is drawn into it, and again after a game's stones and a
// clear: the bare board at 1× and twice as large at ratio 2, from the board's description.
TEST(DevicePictures, BoardBoxShowsTheBareBoard)
{
    testing_support::ScriptedRuntime runtime;
    runtime.msPerReading = 10;
    rules::Grid board;
    platform::PictureBox picMain(view::boardPicture(), std::make_shared<view::BoardRendition>());
    platform::PictureBox picTip(view::tileSheetPicture(), std::make_shared<view::TileRendition>());
    view::BoardView view(runtime, board, picMain, picTip);
    const auto shown = [&](int ratio) {
        QImage image(512 * ratio, 512 * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(red);
        picMain.render(&image);
        image.setDevicePixelRatio(1);
        return image;
    };
    const QImage bare = view::makeBoardPicture();
    for (const int ratio : {1, 2})
        EXPECT_TRUE(sameImage(shown(ratio), bare.scaled(bare.size() * ratio))) << ratio;

    board = parse({"B.......", "........", "........", "...WB...", "...BW...", "........",
                   "........", ".......W"});
    view.DrawBoard();
    EXPECT_TRUE(sameImage(shown(1), boardWith(board)));
    picMain.clear();
    for (const int ratio : {1, 2})
        EXPECT_TRUE(sameImage(shown(ratio), bare.scaled(bare.size() * ratio)))
            << "after a clear, " << ratio;
}

// The board for a window of outside logical pixels beside the board on a screen of available ones.
TEST(SmallerBoard, IsTheLargestEvenCellThatFitsFillingWholePixels)
{
    struct Case {
        const char* what;
        qreal ratio;
        QSize available, outside;
        view::BoardFit fit;
    };
    for (const Case& c : {
             Case{"fits", 1, {1024, 768}, {0, 23}, {0, 512}},
             Case{"fits exactly", 1, {512, 535}, {0, 23}, {0, 512}},
             Case{"fits at 2", 2, {800, 600}, {0, 23}, {0, 512}},
             Case{"640x480 at 1", 1, {640, 480}, {0, 23}, {56, 448}},
             Case{"one pixel short", 1, {512, 534}, {0, 23}, {62, 496}},
             Case{"a frame counts", 1, {640, 480}, {2, 45}, {54, 432}},
             Case{"narrow", 1, {400, 1000}, {0, 23}, {50, 400}},
             // 94 and 92 would fit no whole side: 501.3 and 490.7 logical pixels.
             Case{"1366x768 at 1.5", 1.5, {910, 512}, {0, 23}, {90, 480}},
             Case{"1366x768 at 2", 2, {683, 384}, {0, 23}, {90, 360}},
             // 74 fits as 473.6 pixels, 70 as 448 whole ones.
             Case{"whole before larger", 1.25, {800, 500}, {0, 23}, {70, 448}},
             // No even cell makes 8·cell / 1.33 whole: the largest that fits, 372.9 → 373.
             Case{"never whole", 1.33, {600, 400}, {0, 23}, {62, 373}},
             Case{"nothing fits", 1, {50, 50}, {0, 23}, {view::minCell, 64}},
         }) {
        SCOPED_TRACE(c.what);
        const view::BoardFit fit = view::fitBoard(c.ratio, c.available, c.outside);
        EXPECT_EQ(fit.cell, c.fit.cell);
        EXPECT_EQ(fit.side, c.fit.side);
    }
}

// A 56-pixel board in a 448-pixel box at ratio 1 (the offscreen screen's): drawn with its stones at
// 56, each device pixel clicked and read as the picture pixel of its own cell, the cells' shown
// rectangles on the drawn cells, and nothing outside the board on a cell.
TEST(SmallerBoard, BoxShowsAndMapsTheCellsAsDrawn)
{
    testing_support::ScriptedRuntime runtime;
    runtime.msPerReading = 10;
    const rules::Grid board = parse({"B.......", "........", "........", "...WB...", "...BW...",
                                     "........", "........", ".......W"});
    auto fit = std::make_shared<view::BoardFit>(view::BoardFit{56, 448});
    platform::PictureBox picMain(view::boardPicture(), std::make_shared<view::BoardRendition>(fit));
    platform::PictureBox picTip(view::tileSheetPicture(),
                                std::make_shared<view::TileRendition>(fit));
    picMain.setShownSize(QSize(448, 448));
    view::BoardView view(runtime, board, picMain, picTip);
    view.DrawBoard();
    EXPECT_TRUE(sameImage(picMain.image(), boardWith(board))) << "the picture as ever";

    const QImage expected = view::makeBoardPicture(board, DeviceCell{56});
    const QImage* device = picMain.deviceImage(1);
    ASSERT_NE(device, nullptr) << "drawn smaller also at ratio 1";
    EXPECT_TRUE(sameImage(*device, expected));
    EXPECT_DOUBLE_EQ(device->devicePixelRatio(), 1);

    for (int d = 0; d < 448; ++d) {
        const QPoint at = picMain.pictureAt(QPointF(d, 447 - d));
        ASSERT_EQ(at.x() / 64, d / 56) << d;
        ASSERT_EQ(at.y() / 64, (447 - d) / 56) << d;
    }
    EXPECT_EQ(picMain.pictureAt(QPointF(448, 0)).x(), 512) << "past the board";
    EXPECT_EQ(picMain.shownRect(QRect(2 * 64, 4 * 64, 64, 64)), QRect(112, 224, 56, 56));

    QSignalSpy clicks(&picMain, &platform::PictureBox::mouseDown);
    for (const int d : {55, 56, 447}) {
        QTest::mouseClick(&picMain, Qt::LeftButton, {}, QPoint(d, d));
        ASSERT_FALSE(clicks.isEmpty());
        const QList<QVariant> click = clicks.takeLast();
        EXPECT_EQ(static_cast<int>(click.at(2).toFloat()) / 64, d / 56) << d;
        EXPECT_EQ(static_cast<int>(click.at(3).toFloat()) / 64, d / 56) << d;
    }

    // Back at its own size the box maps nothing.
    *fit = {};
    picMain.setShownSize(QSize(512, 512));
    EXPECT_EQ(picMain.deviceImage(1), nullptr);
    EXPECT_EQ(picMain.pictureAt(QPointF(100.4, 300.6)), QPoint(100, 301));
}

} // namespace
