// DrawBoard and Wait seen from outside: what the screen shows at the start of every frame and
// after the drawing, read back from the window system's copy of the window, with a clock that
// moves only when the code reads it or waits.

#include "pixelrules.h"
#include "platform/picturebox.h"
#include "support/scriptedruntime.h"
#include "view/boardview.h"
#include "view/pictures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace viewtest;
using rules::Black;
using rules::Cell;
using rules::Grid;
using rules::White;

// The frames of one stone: width and left offset from the cell's left edge.
struct Frame {
    int width, left;
};
constexpr Frame frames[8] = {{8, 28},  {16, 24}, {24, 20}, {32, 16},
                             {40, 12}, {48, 8},  {56, 4},  {64, 0}};

struct Grow {
    int x, y;
    Cell v;
};

// Counts the paints of a widget; every paint of picMain inside DrawBoard comes from a refresh,
// since these tests run no event loop.
class PaintWatch : public QObject {
public:
    int paints = 0;
    std::function<void()> onPaint;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (onPaint)
                onPaint();
        }
        return false;
    }
};

constexpr Art empty = {"........", "........", "........", "........",
                       "........", "........", "........", "........"};
constexpr Art start = {"........", "........", "........", "...WB...",
                       "...BW...", "........", "........", "........"};
constexpr Art firstGameEnd = {"BBBBWWWW", "BBBBWWWW", "BBBBWWWW", "BBBWBWWW",
                              "BBBWBWWW", "BBBBWWWW", "BBBBWWWW", "BBBBWWWW"};

class BoardViewTest : public ::testing::Test {
protected:
    BoardViewTest()
    {
        // A frame that reads the clock twice has taken its 10 ms, so no pause follows it and
        // the only yields are the ones at the start of the frames.
        runtime.msPerReading = 10;
        picMain.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&picMain));
        QCoreApplication::processEvents();
        picMain.installEventFilter(&watch);
    }

    // What the window system shows of picMain.
    QImage screen()
    {
        return picMain.screen()
            ->grabWindow(picMain.winId())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    void drawAll(const std::vector<Art>& history)
    {
        for (const Art& art : history) {
            board = parse(art);
            view.DrawBoard();
        }
    }

    // Turns a pause that never ends into a failure.
    void stopRunaways()
    {
        runtime.onYield = [this] {
            if (runtime.yields + runtime.waits > 100000)
                throw std::runtime_error("the pause never ends");
        };
    }

    struct Observed {
        // After the first refresh, then after every frame.
        std::vector<QImage> screens;
        bool screenWasImageAtEveryYield = true;
        int paints = 0;
    };

    // Runs DrawBoard and takes the screen at every yield, which opens a frame and so shows the
    // refresh before it, and once more at the end.
    Observed drawObserved()
    {
        Observed seen;
        watch.paints = 0;
        runtime.onYield = [&] {
            QImage now = screen();
            seen.screenWasImageAtEveryYield &= now == picMain.image();
            seen.screens.push_back(std::move(now));
        };
        view.DrawBoard();
        runtime.onYield = nullptr;
        seen.screens.push_back(screen());
        seen.paints = watch.paints;
        return seen;
    }

    PaintWatch watch;
    testing_support::ScriptedRuntime runtime;
    Grid board;
    platform::PictureBox picMain{view::boardPicture()};
    platform::PictureBox picTip{view::tileSheetPicture()};
    view::BoardView view{runtime, board, picMain, picTip};
};

// One frame of stone g over the screen before it: nothing changes outside the frame's rectangle,
// every pixel inside is the board's or one of the stone's colours, and the stone fills the
// rectangle across its middle rows and down its centre columns.
::testing::AssertionResult isFrame(const QImage& before, const QImage& after, const Grow& g,
                                   const Frame& frame)
{
    const int cellLeft = (g.x - 1) * 64;
    const int top = (g.y - 1) * 64;
    const QRect rect(cellLeft + frame.left, top, frame.width, 64);
    const std::set<QRgb> colours = stoneColours(g.v);
    for (int y = 0; y < 512; ++y) {
        const auto* was = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* now = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        for (int x = 0; x < 512; ++x) {
            if (!rect.contains(x, y)) {
                if (now[x] != was[x])
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") outside the frame changed";
            } else if (now[x] != boardPixel(x, y) && colours.count(now[x]) == 0) {
                return ::testing::AssertionFailure()
                       << "pixel (" << x << ", " << y << ") has the colour " << std::hex << now[x];
            }
        }
    }
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (const int w : {31, 32})
            if (colours.count(after.pixel(x, top + w)) == 0)
                return ::testing::AssertionFailure()
                       << "middle row " << w << " lacks the stone at x " << x;
    for (int y = top; y < top + 64; ++y)
        for (const int u : {31, 32})
            if (colours.count(after.pixel(cellLeft + u, y)) == 0)
                return ::testing::AssertionFailure()
                       << "centre column " << u << " lacks the stone at y " << y;
    return ::testing::AssertionSuccess();
}

// screens[0] is the first refresh; then come eight frames for every stone of order in turn,
// each stone ending as its full-size picture.
void expectGrowth(const std::vector<QImage>& screens, const std::vector<Grow>& order)
{
    ASSERT_EQ(screens.size(), 1 + 8 * order.size());
    for (std::size_t c = 0; c < order.size(); ++c) {
        const Grow& g = order[c];
        SCOPED_TRACE(::testing::Message() << "stone " << c + 1 << " at (" << g.x << ", " << g.y
                                          << ") of colour " << g.v);
        for (std::size_t f = 0; f < 8; ++f)
            EXPECT_TRUE(isFrame(screens[8 * c + f], screens[8 * c + f + 1], g, frames[f]))
                << "frame " << f + 1;
        Grid alone;
        alone(g.x, g.y) = g.v;
        const QRect cell((g.x - 1) * 64, (g.y - 1) * 64, 64, 64);
        EXPECT_TRUE(sameImage(screens[8 * c + 8].copy(cell), boardWith(alone).copy(cell)))
            << "the last frame is not the full-size stone";
    }
}

struct DrawCase {
    const char* name;
    std::vector<Art> history; // drawn one after another before the case
    Art board;
    Art firstRefresh; // the stones the first refresh shows
    std::vector<Grow> order;
    Art shownBoard; // ShownBoard afterwards
};

void PrintTo(const DrawCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrawBoard : public BoardViewTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(DrawBoard, ShowsKnownStonesAtOnceAndGrowsTheRestInScanOrder)
{
    const DrawCase& c = GetParam();
    drawAll(c.history);
    board = parse(c.board);
    picMain.image().fill(red); // left over, never shown: the drawing starts from the bare board
    runtime.yields = 0;
    runtime.waits = 0;

    const Observed seen = drawObserved();

    EXPECT_TRUE(sameImage(seen.screens.front(), boardWith(parse(c.firstRefresh))))
        << "first refresh";
    expectGrowth(seen.screens, c.order);
    EXPECT_TRUE(sameImage(seen.screens.back(), boardWith(board))) << "after the drawing";
    const long frameCount = 8 * static_cast<long>(c.order.size());
    EXPECT_EQ(seen.paints, 1 + frameCount) << "refreshes";
    EXPECT_EQ(runtime.yields, frameCount);
    EXPECT_EQ(runtime.waits, 0);
    EXPECT_TRUE(seen.screenWasImageAtEveryYield);
    EXPECT_EQ(view.ShownBoard(), parse(c.shownBoard));
}

const DrawCase drawCases[] = {
    {"StartUpEmptyBoard", {}, empty, empty, {}, empty},
    {"FirstGameStart",
     {empty},
     start,
     empty,
     {{4, 4, White}, {4, 5, Black}, {5, 4, Black}, {5, 5, White}},
     start},
    {"UnchangedBoardIsDrawnAtOnce", {empty, start}, start, start, {}, start},
    // White at (6, 2) turns (5, 3), (4, 4) and (3, 5): column by column from the left, the new
    // stone last.
    {"MovePlacesOneAndTurnsThree",
     {{"........", "........", "....B...", "...BB...", "..BBW...", ".W......", "........",
       "........"}},
     {"........", ".....W..", "....W...", "...WB...", "..WBW...", ".W......", "........",
      "........"},
     {"........", "........", "........", "....B...", "...BW...", ".W......", "........",
      "........"},
     {{3, 5, White}, {4, 4, White}, {5, 3, White}, {6, 2, White}},
     {"........", ".....W..", "....W...", "...WB...", "..WBW...", ".W......", "........",
      "........"}},
    // (4, 4) turns black, then white again: it grows both times, in its new colour.
    {"StoneTurnedTwiceGrowsAgain",
     {start,
      {"........", "........", "........", "..BBB...", "...BW...", "........", "........",
       "........"}},
     {"........", "........", "..W.....", "..BWB...", "...BW...", "........", "........",
      "........"},
     {"........", "........", "........", "..B.B...", "...BW...", "........", "........",
      "........"},
     {{3, 3, White}, {4, 4, White}},
     {"........", "........", "..W.....", "..BWB...", "...BW...", "........", "........",
      "........"}},
    // The first game left (4, 4) white and (5, 4) black, as the start has them: drawn at once.
    // The other two centre cells showed the other colour and grow; every other cell is bare
    // and keeps its entry.
    {"SecondGameStart",
     {firstGameEnd},
     start,
     {"........", "........", "........", "...WB...", "........", "........", "........",
      "........"},
     {{4, 5, Black}, {5, 5, White}},
     {"BBBBWWWW", "BBBBWWWW", "BBBBWWWW", "BBBWBWWW", "BBBBWWWW", "BBBBWWWW", "BBBBWWWW",
      "BBBBWWWW"}},
    // White at (6, 4), where the first game last showed white, appears at once; the turned
    // (5, 4) grows.
    {"SecondGameMove",
     {firstGameEnd, start},
     {"........", "........", "........", "...WWW..", "...BW...", "........", "........",
      "........"},
     {"........", "........", "........", "...W.W..", "...BW...", "........", "........",
      "........"},
     {{5, 4, White}},
     {"BBBBWWWW", "BBBBWWWW", "BBBBWWWW", "BBBWWWWW", "BBBBWWWW", "BBBBWWWW", "BBBBWWWW",
      "BBBBWWWW"}},
    {"CornersTouchTheFrame",
     {},
     {"B......B", "........", "........", "........", "........", "........", "........",
      "W......W"},
     empty,
     {{1, 1, Black}, {1, 8, White}, {8, 1, Black}, {8, 8, White}},
     {"B......B", "........", "........", "........", "........", "........", "........",
      "W......W"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DrawBoard, ::testing::ValuesIn(drawCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Every frame lasts at least 10 ms by the clock, from before its yield to after its refresh; a
// frame that took that long already is followed by the next at once. Clocks that wrap inside
// the animation change nothing.
TEST_F(BoardViewTest, FramesLastTenMillisecondsAcrossClockWraps)
{
    struct Case {
        std::uint32_t msPerReading, clock;
    };
    const Case cases[] = {{0, 0},  {3, 0},           {5, 0},           {9, 0},           {10, 0},
                          {25, 0}, {0, 0xfffffff0u}, {4, 0xfffffffau}, {10, 0xfffffff8u}};
    board = parse({"........", "........", "........", "........", "........", "..B.....",
                   "........", "........"});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.msPerReading << " ms per reading from " << std::hex << c.clock);
        view::BoardView fresh(runtime, board, picMain, picTip);
        runtime.msPerReading = c.msPerReading;
        runtime.clock = c.clock;
        runtime.yields = 0;
        runtime.waits = 0;
        stopRunaways();
        std::vector<std::uint32_t> refreshedAt;
        watch.onPaint = [&] { refreshedAt.push_back(runtime.clock); };
        fresh.DrawBoard();
        watch.onPaint = nullptr;

        ASSERT_EQ(refreshedAt.size(), 9u);
        for (std::size_t f = 2; f < refreshedAt.size(); ++f) {
            const std::uint32_t frame = refreshedAt[f] - refreshedAt[f - 1];
            EXPECT_GE(frame, 10u) << "frame " << f;
            EXPECT_LT(frame, 100u) << "frame " << f;
        }
        const std::uint32_t total = runtime.clock - c.clock;
        EXPECT_GE(total, 80u);
        EXPECT_LT(total, 800u);
        if (c.msPerReading >= 10) {
            EXPECT_EQ(runtime.yields, 8);
            EXPECT_EQ(runtime.waits, 0);
        } else {
            EXPECT_GE(runtime.yields, 16) << "a pause after every frame";
        }
        EXPECT_TRUE(sameImage(screen(), boardWith(board)));
        EXPECT_EQ(fresh.ShownBoard(), board);
    }
}

// At least ms by the clock and at least one yield; with 0 or less exactly one yield and no
// blocking. Wraps neither end the pause early nor stall it.
TEST_F(BoardViewTest, WaitLastsAtLeastItsCount)
{
    constexpr std::int32_t longest = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t shortest = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t ms;
        std::uint32_t clock, msPerReading;
    };
    const Case cases[] = {
        {0, 0, 0},
        {-1, 0, 0},
        {shortest, 0, 0},
        {0, 0xffffff00u, 0},
        {-5, 0xffffffffu, 3},
        {1, 0, 0},
        {10, 0, 0},
        {10, 0, 4},
        {500, 0, 0},
        {500, 0xffffff00u, 0},
        {500, 0xffffff00u, 7},
        {longest, 0xffffff00u, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "Wait(" << c.ms << ") from " << std::hex << c.clock << std::dec << ", "
                     << c.msPerReading << " ms per reading");
        runtime.clock = c.clock;
        runtime.msPerReading = c.msPerReading;
        runtime.yields = 0;
        runtime.waits = 0;
        stopRunaways();
        view.Wait(c.ms);
        // The scripted clock moves only when Wait waits, so this is what Wait asked for: at least
        // the pause, and not far past it.
        const std::int64_t advanced = static_cast<std::uint32_t>(runtime.clock - c.clock);
        const std::int64_t wanted = std::max<std::int64_t>(c.ms, 0);
        EXPECT_GE(advanced, wanted);
        EXPECT_LT(advanced, wanted + 100);
        EXPECT_GE(runtime.yields, 1);
        if (c.ms <= 0) {
            EXPECT_EQ(runtime.yields, 1);
            EXPECT_EQ(runtime.waits, 0);
        }
    }
}

} // namespace
