#pragma once

// The state of a game and the rules of one move. Every routine walks its rays on the live board
// and yields to the window system once per ray step, so the window keeps painting while the
// computer tries every legal cell; callers keep other board-changing handlers out meanwhile.

#include "platform/runtime.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>

namespace rules {

using Cell = std::int16_t; // 0 empty, 1 black, 2 white
inline constexpr Cell Empty = 0;
inline constexpr Cell Black = 1;
inline constexpr Cell White = 2;

[[nodiscard]] constexpr bool onBoard(int x, int y)
{
    return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

// The 8×8 grid, addressed by column x and row y from 1 to 8; x varies fastest in storage.
class Grid {
public:
    // 1 <= x, y <= 8.
    Cell& operator()(int x, int y) { return m_cells[index(x, y)]; }
    Cell operator()(int x, int y) const { return m_cells[index(x, y)]; }

    bool operator==(const Grid&) const = default;

    std::array<Cell, 64>& cells() { return m_cells; }
    const std::array<Cell, 64>& cells() const { return m_cells; }

private:
    static constexpr std::size_t index(int x, int y)
    {
        assert(onBoard(x, y));
        return static_cast<std::size_t>((x - 1) + 8 * (y - 1));
    }
    std::array<Cell, 64> m_cells{};
};

// The level buttons of the options dialog, read afresh at every computer move.
class LevelButtons {
public:
    virtual ~LevelButtons() = default;
    virtual bool lv1On() const = 0;
    virtual bool lv2On() const = 0;
};

class Game {
public:
    explicit Game(platform::Runtime& runtime) : m_runtime(runtime) {}

    Grid Board;
    Cell PlayerColor = White;
    Cell ComputerColor = Black;

    // Redraws the board; NewGame ends with it.
    std::function<void()> drawBoard;
    // Where ComputerMove reads its level; none means level 3.
    const LevelButtons* levels = nullptr;

    // Sets up the starting position and redraws.
    void NewGame();

    // True when color may place a stone on (x, y). Off the board, false.
    bool CanPut(int x, int y, Cell color);
    // True when the ray from (x, y) in (dx, dy) runs over opponent stones to a stone of color.
    bool CanPutSarch(int x, int y, Cell color, int dx, int dy);
    // color is the colour of the stones to turn: the opponent of the side that moves. Called only
    // where CanPut is true for the mover; returns the stones turned. Off the board, 0.
    std::int16_t TurnTip(int x, int y, Cell color);

    // Plays the computer's move for its level, or announces its pass when it has no legal cell.
    void ComputerMove(Cell computerColor, Cell playerColor);

private:
    void message(const char* text);

    platform::Runtime& m_runtime;
};

} // namespace rules
