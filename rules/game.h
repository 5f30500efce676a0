#pragma once

// The state of a game and the rules of one move. Every routine walks its rays on the live board
// and yields to the window system once per ray step, so the window keeps painting while the
// computer tries every legal cell; callers keep other board-changing handlers out meanwhile.

#include "platform/runtime.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <functional>
#include <utility>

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

// The other side's colour; Empty for anything that is not a stone.
[[nodiscard]] constexpr Cell opponentOf(Cell color)
{
    return color == Black ? White : color == White ? Black : Empty;
}

// White on D4 and E5, black on E4 and D5, whoever plays which colour and moves first.
[[nodiscard]] Grid startingPosition();

[[nodiscard]] bool isFull(const Grid& board);

// The cells that hold color.
[[nodiscard]] int countOf(const Grid& board, Cell color);

enum class Verdict { Win, Loss, Draw };

// The human's result from the two counts.
[[nodiscard]] constexpr Verdict verdictOf(int playerCount, int computerCount)
{
    return playerCount > computerCount   ? Verdict::Win
           : playerCount < computerCount ? Verdict::Loss
                                         : Verdict::Draw;
}

// How the computer plays: 1 turns the fewest stones, 2 the middle of its moves ordered by stones
// turned, 3 the most.
enum class Level { One = 1, Two = 2, Three = 3 };

// A move as it was played: the cell and the stones it turned. A pass has no cell.
struct Move {
    int x = 0;
    int y = 0;
    int turned = 0;

    [[nodiscard]] bool passed() const { return x == 0; }
    bool operator==(const Move&) const = default;
};

class Game {
public:
    // drawBoard redraws the board; NewGame ends with it. level is asked at every computer move,
    // so a change shows at the next one; none means level 3.
    explicit Game(platform::Runtime& runtime, std::function<void()> drawBoard = {},
                  std::function<Level()> level = {})
        : m_runtime(runtime), m_drawBoard(std::move(drawBoard)), m_level(std::move(level))
    {
    }

    Grid Board;
    Cell PlayerColor = White;
    Cell ComputerColor = Black;

    // Sets up the starting position and redraws.
    void NewGame();

    // True when color may place a stone on (x, y). Off the board, false.
    [[nodiscard]] bool CanPut(int x, int y, Cell color);
    // True when the ray from (x, y) in (dx, dy) runs over opponent stones to a stone of color.
    bool CanPutSarch(int x, int y, Cell color, int dx, int dy);
    // color is the colour of the stones to turn: the opponent of the side that moves. Called only
    // where CanPut is true for the mover; returns the stones turned. Off the board, 0.
    std::int16_t TurnTip(int x, int y, Cell color);
    // The human's stone on (x, y), turning the computer's stones it flanks: TurnTip for the
    // human. Called only where CanPut is true for PlayerColor.
    std::int16_t PlayerMove(int x, int y) { return TurnTip(x, y, ComputerColor); }

    // True when color has a legal cell. Stops at the first one found.
    [[nodiscard]] bool hasLegalCell(Cell color);
    // The legal cells of color, testing every one of the 64.
    [[nodiscard]] int legalCellCount(Cell color);
    // The board is full, or neither side has a legal cell.
    [[nodiscard]] bool isOver();

    // Plays ComputerColor's move for its level, or announces its pass when it has no legal cell
    // and the board is not full. Returns the move, or a pass when nothing was played.
    Move ComputerMove();

private:
    void message(const char* text);

    platform::Runtime& m_runtime;
    std::function<void()> m_drawBoard;
    std::function<Level()> m_level;
};

} // namespace rules
