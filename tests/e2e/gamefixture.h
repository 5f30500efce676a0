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
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using testing_support::Process;
using testing_support::QuietRuntime;

inline const std::string title = "モクセラ";

// How long a wait may last before what it waits for counts as never coming. Every wait returns as
// soon as it sees what it waits for, so this costs nothing when the program is quick; it is long
// because a machine whose few cores run several suites at once may keep the program from running
// for seconds.
inline constexpr int patienceMs = 60000;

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
        for (int waited = 0; waited < patienceMs;) {
            clickCell(cx, cy);
            for (const int end = waited + 3000; waited < end; waited += 50) {
                if (x.grab(board()) != before)
                    return;
                pause(50);
            }
        }
        ADD_FAILURE() << "the board never took the move on (" << cx << ", " << cy << ")";
    }

    // The pass question, asked with the right button on cell (cx, cy) the same way; 0 when no
    // box came. A click that comes while the question is already on its way is ignored, as the
    // board takes no clicks under a box.
    Window askPass(int cx = 1, int cy = 1)
    {
        for (int waited = 0; waited < patienceMs; waited += 3000) {
            clickCell(cx, cy, 3);
            if (const Window box = waitForBox(3000))
                return box;
        }
        return 0;
    }

    // Waits until the board takes a move again, as its busy state on the accessibility bus tells
    // (the end of a pause shows nowhere on the screen); needs accessible set before launch().
    // Where no bus tells it (the Windows build under Wine), it gives the pause its time, and the
    // moves are made with playCell and askPass, which click again while nothing changed.
    void waitUntilTakesMoves(int timeoutMs = patienceMs)
    {
        if (boardStateReadable())
            waitForBusy(false, timeoutMs);
        else
            pause(600);
    }

    // After a move the human made, which left the board at afterMove: waits until the board has
    // taken it (it is busy) and then until it takes a move again, and returns the computer's
    // answer that the screen shows then, or nothing when it shows none that the computer could
    // have made. Where no bus tells the board's state, until the screen shows one of them.
    std::optional<rules::Grid> waitForAnswer(const rules::Grid& afterMove, rules::Cell computer)
    {
        if (boardStateReadable()) {
            waitForBusy(true, patienceMs);
            waitUntilTakesMoves();
        }
        const std::vector<rules::Grid> answers = replies(afterMove, computer);
        std::vector<QImage> pictures;
        for (const rules::Grid& answer : answers)
            pictures.push_back(expectedBoard(answer, scale));
        for (int waited = 0;; waited += 50) {
            const auto screen = x.grab(board());
            for (std::size_t i = 0; i < answers.size(); ++i)
                if (differences(screen, pictures[i]) == 0)
                    return answers[i];
            if (boardStateReadable() || waited >= patienceMs)
                return std::nullopt;
            pause(50);
        }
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
    int waitForBoard(const QImage& expected, int timeoutMs = patienceMs)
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
    Window waitForBox(int timeoutMs = patienceMs)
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
        return x.waitUntilGone(box, patienceMs);
    }

    // The row of screen pixels that a menu covers once open: part of the board's top row.
    Rect menuRow()
    {
        const Rect b = board();
        return {b.x, b.y + cell() / 3, b.width / 2, 1};
    }

    // Opens a menu by keyboard (Alt and its letter) once the main window has the focus, and waits
    // until the menu shows over the board's top row, and still shows a moment later (a window
    // that is drawn anew may show something else there for a moment).
    bool openMenu(const std::string& letter)
    {
        if (!x.waitForFocus(window))
            return false;
        const Rect row = menuRow();
        const auto bare = x.grab(row);
        x.key(letter, {"Alt_L"});
        for (int waited = 0; waited < patienceMs; waited += 10) {
            if (x.grab(row) != bare) {
                pause(100);
                if (x.grab(row) != bare)
                    return true;
            }
            pause(10);
        }
        return false;
    }
    bool openFileMenu() { return openMenu("f"); }

    // Starts a game from the File menu by keyboard, accepting the options as they stand. Keys
    // go to whatever has the focus, so each step waits for its window to have it. Where no
    // dialog comes, the key is given again, and the menu opened again if it has closed: under
    // Wine, a key that comes the moment the menu shows is at times lost.
    void startGame()
    {
        x.moveTo(board().x + 256, board().y + 256);
        const auto closed = x.grab(menuRow());
        Window dialog = 0;
        for (int attempt = 0; attempt < 3 && dialog == 0; ++attempt) {
            if (x.grab(menuRow()) == closed) {
                ASSERT_TRUE(openFileMenu()) << "the File menu did not open";
            }
            x.key("Return");
            dialog = x.waitForWindow("オプション", patienceMs / 3);
        }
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
