#pragma once

// The fixture of the end-to-end tests: the real program started from a program folder of its own
// in a real X server, driven by real pointer and key events, judged by the pixels on the screen.

#include "accessbus.h"
#include "gameprogram.h"
#include "rules/game.h"
#include "support/boardpicture.h"
#include "support/boards.h"
#include "support/process.h"
#include "view/pictures.h"
#include "view/sharp.h"
#include "xdriver.h"

#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

using testing_support::Process;
using testing_support::QuietRuntime;

inline const std::string title = "モクセラ";

using testing_support::expectedBoard;

// The board at a device pixel ratio as the screen must show it: a pixel multiple of the 1× board
// at whole ratios, the board drawn at the device's resolution with its stones otherwise.
inline QImage expectedBoard(const rules::Grid& board, double scale)
{
    if (scale == std::round(scale)) {
        const QImage image = expectedBoard(board);
        return image.scaled(image.size() * static_cast<int>(scale), Qt::IgnoreAspectRatio,
                            Qt::FastTransformation);
    }
    return view::makeBoardPicture(board, view::DeviceCell::at(scale));
}

class Game : public ::testing::Test {
protected:
    void SetUp() override { launch(); }

    // Starts the program; settings, when given, are written to set.txt in its folder first.
    // Waits until the bare board shows unless told not to (a board not wholly on the screen
    // cannot be read).
    void launch(const std::string& settings = {}, bool settle = true)
    {
        ASSERT_TRUE(x.valid()) << "no X server: run under tools/with-xvfb";
        // A program folder of its own, so that no settings file of another run is found.
        folder = std::filesystem::temp_directory_path() /
                 ("mokusera-e2e-" + std::to_string(QCoreApplication::applicationPid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        installProgram(folder);
        if (!settings.empty())
            std::ofstream(folder / "set.txt", std::ios::binary) << settings;
        std::vector<std::string> env;
        if (scale != 1)
            env.push_back("QT_SCALE_FACTOR=" + std::to_string(scale));
        env.insert(env.end(), environment.begin(), environment.end());
        if (accessible && boardStateReadable()) {
            if (!bus)
                bus = std::make_unique<AccessBus>();
            ASSERT_TRUE(bus->valid()) << "no session bus with an AT-SPI bus on it";
            const auto more = bus->environment();
            env.insert(env.end(), more.begin(), more.end());
        }
        program = startProgram(folder, env);
        window = x.waitForWindow(title);
        ASSERT_NE(window, 0u) << "the main window did not appear";
        if (settle) {
            ASSERT_EQ(waitForBoard(bareBoard()), 0) << "the bare board did not show";
        }
    }

    void TearDown() override
    {
        program.reset();
        bus.reset();
        std::filesystem::remove_all(folder);
    }

    // The board before the first game, as the screen must show it.
    QImage bareBoard() const
    {
        return drawnCell ? view::makeBoardPicture(rules::Grid{}, view::DeviceCell{drawnCell})
                         : expectedBoard(rules::Grid{}, scale);
    }

    // A cell of the board on the screen, in device pixels.
    int cell() const { return drawnCell ? drawnCell : view::DeviceCell::at(scale).size; }

    // The board picture on the screen: the client's bottom rows.
    Rect board()
    {
        const Rect g = x.geometry(window);
        const int side = 8 * cell();
        return {g.x, g.y + g.height - side, side, side};
    }

    // A click on the centre of cell (cx, cy).
    void clickCell(int cx, int cy, int button = 1)
    {
        const Rect b = board();
        x.click(b.x + (cx - 1) * cell() + cell() / 2, b.y + (cy - 1) * cell() + cell() / 2, button);
    }

    // A move on cell (cx, cy), clicked again while the board stays as it was: a window system
    // may show the last picture of the computer's move a moment before the board takes clicks
    // again (Wine does), and a click in that moment is rightly ignored. A second click on a cell
    // that was taken meanwhile is ignored as well.
    void playCell(int cx, int cy)
    {
        const auto before = x.grab(board());
        for (int attempt = 0; attempt < 3; ++attempt) {
            clickCell(cx, cy);
            for (int waited = 0; waited < 2000; waited += 50) {
                if (x.grab(board()) != before)
                    return;
                pause(50);
            }
        }
    }

    // The pass question, asked with the right button the same way; 0 when no box came.
    Window askPass()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            clickCell(1, 1, 3);
            if (const Window box = waitForBox(2000))
                return box;
        }
        return 0;
    }

    // Waits until the board takes a move again, as its busy state on the accessibility bus tells
    // (the end of a pause shows nowhere on the screen); needs accessible set before launch().
    // Where no bus tells it (the Windows build under Wine), it gives the pause its time, and the
    // moves are made with playCell and askPass, which click again while nothing changed.
    void waitUntilTakesMoves(int timeoutMs = 20000)
    {
        if (boardStateReadable())
            waitForBusy(false, timeoutMs);
        else
            pause(600);
    }

    // After a move the human made: waits until the board has taken it (it is busy) and then
    // until it takes a move again, the computer's answer drawn; returns the board then. Where no
    // bus tells it, until two grabs 650 ms apart agree, longer than the pause after the move.
    std::vector<std::uint32_t> waitForAnswer()
    {
        if (!boardStateReadable())
            return waitForStableBoard();
        waitForBusy(true, 5000);
        waitUntilTakesMoves();
        return x.grab(board());
    }

    std::vector<std::uint32_t> waitForStableBoard()
    {
        auto last = x.grab(board());
        for (int i = 0; i < 30; ++i) {
            pause(650);
            auto now = x.grab(board());
            if (now == last)
                return now;
            last = std::move(now);
        }
        ADD_FAILURE() << "the board never came to rest";
        return last;
    }

    void waitForBusy(bool busy, int timeoutMs)
    {
        ASSERT_TRUE(bus) << "the board's state is read on the accessibility bus: set accessible";
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (bus->boardBusy(program->pid()) != busy) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline)
                << (busy ? "the board did not take the move" : "the board never took a move");
            pause(5);
        }
    }

    // Number of board pixels that differ from the expected picture.
    int differences(const std::vector<std::uint32_t>& screen, const QImage& expected)
    {
        const int side = expected.width();
        if (screen.size() != static_cast<std::size_t>(side * side))
            return side * side;
        int count = 0;
        for (int y = 0; y < side; ++y)
            for (int x0 = 0; x0 < side; ++x0)
                if (screen[static_cast<std::size_t>(y * side + x0)] !=
                    (expected.pixel(x0, y) & 0xffffffu))
                    ++count;
        return count;
    }

    // Waits up to timeoutMs until the board shows exactly the expected picture; returns the
    // number of pixels that still differ.
    int waitForBoard(const QImage& expected, int timeoutMs = 15000)
    {
        int diff = 0;
        for (int waited = 0;; waited += 50) {
            diff = differences(x.grab(board()), expected);
            if (diff == 0 || waited >= timeoutMs)
                return diff;
            pause(50);
        }
    }

    // A message box: a second window captioned like the main window.
    Window waitForBox(int timeoutMs = 5000)
    {
        for (int waited = 0; waited < timeoutMs; waited += 20) {
            for (const Window w : x.findWindows(title))
                if (w != window)
                    return w;
            pause(20);
        }
        return 0;
    }

    // Answers a box with a key, once it has the focus.
    bool answer(Window box, const std::string& key)
    {
        if (!x.waitForFocus(box))
            return false;
        x.key(key);
        return x.waitUntilGone(box, 3000);
    }

    // Opens a menu by keyboard (Alt and its letter) once the main window has the focus, and waits
    // until the menu shows over the board's top row.
    bool openMenu(const std::string& letter)
    {
        if (!x.waitForFocus(window))
            return false;
        const Rect b = board();
        const Rect topRow{b.x, b.y + cell() / 3, b.width / 2, 1};
        const auto bare = x.grab(topRow);
        x.key(letter, {"Alt_L"});
        for (int waited = 0; waited < 5000; waited += 10) {
            if (x.grab(topRow) != bare)
                return true;
            pause(10);
        }
        return false;
    }
    bool openFileMenu() { return openMenu("f"); }

    // Starts a game from the File menu by keyboard, accepting the options as they stand. Keys
    // go to whatever has the focus, so each step waits for its window to have it.
    void startGame()
    {
        x.moveTo(board().x + 256, board().y + 256);
        ASSERT_TRUE(openFileMenu()) << "the File menu did not open";
        x.key("Return");
        const Window dialog = x.waitForWindow("オプション", 4000);
        ASSERT_NE(dialog, 0u) << "the game start showed no options dialog";
        ASSERT_TRUE(answer(dialog, "Return")) << "the options dialog did not close with OK";
    }

    // The positions the computer may have answered a move with.
    std::vector<rules::Grid> replies(const rules::Grid& before, rules::Cell computer)
    {
        QuietRuntime quiet;
        rules::Game model(quiet);
        std::vector<rules::Grid> result;
        for (int cx = 1; cx <= 8; ++cx)
            for (int cy = 1; cy <= 8; ++cy) {
                model.Board = before;
                if (model.CanPut(cx, cy, computer)) {
                    model.TurnTip(cx, cy, rules::opponentOf(computer));
                    result.push_back(model.Board);
                }
            }
        return result;
    }

    // The device pixel ratio the program runs at (QT_SCALE_FACTOR); set before launch().
    double scale = 1;
    // The cell in device pixels where the board is drawn smaller than the scale makes it, or 0.
    int drawnCell = 0;
    // More of the program's environment ("NAME=value"); set before launch().
    std::vector<std::string> environment;
    // Puts the program on a private accessibility bus, where its board's state is read; set
    // before launch().
    bool accessible = false;
    std::unique_ptr<AccessBus> bus;
    XSession x;
    std::filesystem::path folder;
    std::unique_ptr<Process> program;
    Window window = 0;
};

} // namespace e2e
