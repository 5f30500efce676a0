#pragma once

// The board on the screen. Every redraw starts from the bare board, draws at once each stone that
// its cell already showed, and then grows every new or changed stone in eight frames of at least
// 10 ms each, one cell after another, so the player can follow every turn of a move.

#include "platform/picturebox.h"
#include "platform/runtime.h"
#include "rules/game.h"

#include <cstdint>

namespace view {

class BoardView {
public:
    // picMain shows the board; picTip holds the tile sheet.
    BoardView(platform::Runtime& runtime, const rules::Grid& board, platform::PictureBox& picMain,
              const platform::PictureBox& picTip);

    // Brings the screen up to date with the board. Not re-entrant: its caller keeps the board's
    // input out while it runs.
    void DrawBoard();

    // Returns after at least ms milliseconds by the clock, running window events all the while;
    // with 0 or less, after one yield. Between events it blocks instead of spinning.
    void Wait(std::int32_t ms);

    // What each cell last showed through an animation, or 0.
    const rules::Grid& ShownBoard() const { return m_shownBoard; }

    // The keyboard's cursor: a thin orange frame inside cell (x, y), on the screen only, never in
    // the board's image. 1 <= x, y <= 8.
    void showCursor(int x, int y);
    void hideCursor();

private:
    platform::Runtime& m_runtime;
    const rules::Grid& m_board;
    platform::PictureBox& m_picMain;
    const platform::PictureBox& m_picTip;
    rules::Grid m_shownBoard;
};

} // namespace view
