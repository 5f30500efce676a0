// The main window on screens where it would not fit with the whole board, each the screen that
// WITH_XVFB_SCREEN gives the private X server: scale 1.5 on 1366×768 and on 1024×600, scale 1 on
// 640×480, there also under a window manager (MOKUSERA_E2E_WINDOW_MANAGER), whose frame the
// window learns of only once it is shown. The board is drawn smaller there, a whole number of
// device pixels to a cell, so that the window with its frame, its menus and all 64 cells lies
// inside the screen. A click plays in the cell
// drawn under the pointer, down to the cell's first and last pixel, the cursor's frame sits in its
// cell as drawn, and the accessibility bus puts every cell where it is drawn.

#include "gamefixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <tuple>
#include <utility>

namespace {

using e2e::pause;
using view::DeviceCell;

struct Screen {
    const char* size;
    double scale;
    // The largest even cell whose board fills whole logical pixels and fits beside a menu bar of
    // up to 32 logical pixels: 512 − 32 logical pixels high at 1.5 on 768 device pixels hold
    // 480 = 8·90 / 1.5; 400 − 32 on 600 hold 352 = 8·66 / 1.5; 480 − 32 hold 448 = 8·56.
    // 0 under a window manager, whose frame takes its own share: read from the screen.
    int cell;
    bool framed = false;
};

constexpr Screen screens[] = {
    {"1366x768", 1.5, 90}, {"1024x600", 1.5, 66}, {"640x480", 1, 56}, {"640x480", 1, 0, true}};

// Level 1, the human first and white.
const std::string settings = "#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n0\r\n"
                             "#TRUE#\r\n#FALSE#\r\n";

constexpr QRgb orange = 0xffff8c00u;

class SmallScreen : public e2e::Game {
protected:
    void SetUp() override
    {
        const char* size = std::getenv("WITH_XVFB_SCREEN");
        ASSERT_NE(size, nullptr) << "run with WITH_XVFB_SCREEN=WIDTHxHEIGHT";
        given = size;
        const char* manager = std::getenv("MOKUSERA_E2E_WINDOW_MANAGER");
        const Screen* screen = nullptr;
        for (const Screen& s : screens)
            if (given == s.size && s.framed == (manager != nullptr))
                screen = &s;
        ASSERT_NE(screen, nullptr) << "no case for the screen " << given;
        scale = screen->scale;
        drawnCell = screen->cell;
        if (readable)
            environment = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1"};
        if (manager) {
            windowManager = std::make_unique<e2e::Process>(manager);
            pause(500);
        }
        launch(settings, drawnCell != 0);
        if (drawnCell == 0) {
            pause(1000); // framed, and drawn anew for the frame
            const e2e::Rect g = x.geometry(window);
            ASSERT_EQ(g.width % 16, 0) << "eight even cells across, " << g.width;
            drawnCell = g.width / 8;
            ASSERT_LT(drawnCell, 56) << "the frame takes its share";
            ASSERT_EQ(waitForBoard(bareBoard()), 0) << "the bare board did not show";
        }
    }

    void TearDown() override
    {
        e2e::Game::TearDown();
        windowManager.reset();
    }

    // The window's frame as the window manager gives it: left, right, top, bottom.
    std::vector<long> frameExtents()
    {
        Display* display = x.display();
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        std::vector<long> extents(4, 0);
        if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False),
                               0, 4, False, XA_CARDINAL, &type, &format, &count, &left,
                               &data) == Success &&
            data && count == 4 && format == 32)
            for (std::size_t i = 0; i < 4; ++i)
                extents[i] = reinterpret_cast<long*>(data)[i];
        if (data)
            XFree(data);
        return extents;
    }

    std::unique_ptr<e2e::Process> windowManager;
    // The program's accessibility on, for a client on the session bus.
    bool readable = false;

    // Device pixel (u, w) of cell (cx, cy) on the screen's board, from the cell's top-left.
    void clickAt(int cx, int cy, int u, int w)
    {
        const e2e::Rect b = board();
        x.click(b.x + (cx - 1) * cell() + u, b.y + (cy - 1) * cell() + w);
    }

    std::string given;
};

TEST_F(SmallScreen, WindowMenusAndBoardLieInsideTheScreen)
{
    const int width = DisplayWidth(x.display(), DefaultScreen(x.display()));
    const int height = DisplayHeight(x.display(), DefaultScreen(x.display()));
    ASSERT_EQ(std::to_string(width) + "x" + std::to_string(height), given);

    const e2e::Rect g = x.geometry(window);
    const std::vector<long> frame = frameExtents();
    SCOPED_TRACE(::testing::Message()
                 << "window at (" << g.x << ", " << g.y << ") size " << g.width << "x" << g.height
                 << " on " << given << ", frame " << frame[0] << " " << frame[1] << " " << frame[2]
                 << " " << frame[3]);
    if (windowManager) {
        EXPECT_GT(frame[2], 0) << "framed";
    }
    EXPECT_GE(g.x - frame[0], 0);
    EXPECT_GE(g.y - frame[2], 0);
    EXPECT_LE(g.x + g.width + frame[1], width);
    EXPECT_LE(g.y + g.height + frame[3], height);
    EXPECT_EQ(g.width, 8 * cell()) << "as wide as the smaller board";
    EXPECT_GT(g.height - 8 * cell(), 16) << "the menu bar above it";
    EXPECT_EQ(waitForBoard(view::makeBoardPicture(rules::Grid{}, DeviceCell{cell()})), 0)
        << "the bare board at " << cell() << " pixels to a cell, lines and frame even";
}

class ReadableSmallScreen : public SmallScreen {
protected:
    void SetUp() override
    {
        readable = true;
        SmallScreen::SetUp();
    }

    // What cell_extents.py prints for the program, and its exit status.
    std::pair<std::string, int> cellExtents()
    {
        e2e::Process reader(MOKUSERA_PYTHON,
                            {.args = {MOKUSERA_CELL_EXTENTS, std::to_string(program->pid())},
                             .captureOutput = true});
        const int status = reader.waitExit(120000);
        return {reader.out() + reader.err(), status};
    }
};

// The bus gives each cell's extents in the program's logical pixels, and what lies at the centre
// of them; the cell drawn on the screen is that rectangle times the scale.
TEST_F(ReadableSmallScreen, AccessibleCellsLieOnTheCellsAsDrawn)
{
    // A bus that starts slowly on a loaded machine may miss the first client's calls.
    auto [lines, status] = cellExtents();
    if (status != 0)
        std::tie(lines, status) = cellExtents();
    ASSERT_EQ(status, 0) << lines;

    const e2e::Rect b = board();
    const auto logical = [this](int device) {
        return static_cast<int>(std::lround(device / scale));
    };
    std::istringstream in(lines);
    for (int cy = 1; cy <= 8; ++cy)
        for (int cx = 1; cx <= 8; ++cx) {
            const std::string name =
                std::string(1, static_cast<char>('A' + cx - 1)) + std::to_string(cy);
            std::string read, hit;
            e2e::Rect r;
            ASSERT_TRUE(in >> read >> r.x >> r.y >> r.width >> r.height >> hit) << lines;
            SCOPED_TRACE(name);
            EXPECT_EQ(read, name);
            const int left = b.x + (cx - 1) * cell();
            const int top = b.y + (cy - 1) * cell();
            EXPECT_EQ(r.x, logical(left));
            EXPECT_EQ(r.y, logical(top));
            EXPECT_EQ(r.width, logical(left + cell()) - logical(left));
            EXPECT_EQ(r.height, logical(top + cell()) - logical(top));
            EXPECT_EQ(hit, name) << "the cell at the centre of its extents";
        }
}

// Moves by real clicks, checked against the rules on the screen after every turn: on a cell's
// centre, on its first pixel after a click on the last pixel of the cell before it, and on its
// last pixel after a click on the first pixel of the cell after it, where those cells are no
// move. Then the cursor's frame, as wide as the cell allows, inside its cell.
TEST_F(SmallScreen, ClicksAndTheCursorFollowTheBoard)
{
    e2e::QuietRuntime quiet;
    rules::Game model(quiet, {}, [] { return rules::Level::One; });
    model.PlayerColor = rules::White;
    model.ComputerColor = rules::Black;
    startGame();
    model.Board = rules::startingPosition();
    const DeviceCell c{cell()};
    ASSERT_EQ(waitForBoard(view::makeBoardPicture(model.Board, c)), 0) << "the opening";
    pause(300); // the pause that ends the set-up takes no clicks

    const int last = cell() - 1;
    for (int turn = 0; turn < 6; ++turn) {
        pause(200); // the reply's handler has ended: the board takes clicks
        int cx = 0;
        int cy = 0;
        for (int i = 1; i <= 8 && !cx; ++i)
            for (int j = 1; j <= 8 && !cx; ++j)
                if (model.CanPut(i, j, model.PlayerColor)) {
                    cx = i;
                    cy = j;
                }
        ASSERT_NE(cx, 0) << "the human has a move this early";
        SCOPED_TRACE(::testing::Message() << "turn " << turn << " at (" << cx << ", " << cy << ")");
        const auto noMove = [&](int nx, int ny) {
            return rules::onBoard(nx, ny) && !model.CanPut(nx, ny, model.PlayerColor);
        };
        if (turn % 3 == 1 && noMove(cx - 1, cy - 1)) {
            clickAt(cx - 1, cy - 1, last, last);
            pause(700);
            ASSERT_EQ(waitForBoard(view::makeBoardPicture(model.Board, c), 0), 0)
                << "no move before it";
        }
        if (turn % 3 == 2 && noMove(cx + 1, cy + 1)) {
            clickAt(cx + 1, cy + 1, 0, 0);
            pause(700);
            ASSERT_EQ(waitForBoard(view::makeBoardPicture(model.Board, c), 0), 0)
                << "no move after it";
        }
        const int at = turn % 3 == 0 ? cell() / 2 : turn % 3 == 1 ? 0 : last;
        clickAt(cx, cy, at, at);
        model.PlayerMove(cx, cy);
        ASSERT_TRUE(model.hasLegalCell(model.ComputerColor)) << "the computer has a reply";
        model.ComputerMove();
        ASSERT_EQ(waitForBoard(view::makeBoardPicture(model.Board, c)), 0);
    }

    // Home takes the cursor from (4, 4) to (1, 4): its frame 2 and 62 sixty-fourths into the
    // cell, 3 sixty-fourths wide, in whole device pixels. A key that comes while the reply is
    // still being finished is dropped: then once more, as Home again lands in the same cell.
    QImage expected = view::makeBoardPicture(model.Board, c);
    const int from = c.place(2);
    const int to = c.place(62);
    const int band = static_cast<int>(std::lround(3.0 * cell() / 64));
    for (int w = from; w < to; ++w)
        for (int u = from; u < to; ++u)
            if (u < from + band || u >= to - band || w < from + band || w >= to - band)
                expected.setPixel(u, 3 * cell() + w, orange);
    int diff = -1;
    for (int waited = 0; waited < e2e::patienceMs && diff != 0; waited += 3000) {
        x.key("Home");
        diff = waitForBoard(expected, 3000);
    }
    EXPECT_EQ(diff, 0) << "the cursor's frame in (1, 4)";
}

} // namespace
