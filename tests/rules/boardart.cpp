/*
 * Draws grids as text and supplies an independent version of the move rules for tests to compare
 * against. referencePlay walks the eight rays from a cell, referenceMoves tries it on a copy of
 * the grid for each cell, and randomGame picks among those moves until neither side has one.
 */
#include "boardart.h"

namespace rules_testing {

using rules::Cell;
using rules::Grid;

std::string show(const Grid& grid)
{
    std::string text;
    for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) {
            // A value other than the three known ones shows as '?', so a damaged grid stays
            // visible in a failure message.
            const Cell v = grid(x, y);
            text += v == rules::Empty   ? '.'
                    : v == rules::Black ? 'B'
                    : v == rules::White ? 'W'
                                        : '?';
        }
        text += '\n';
    }
    return text;
}

int referencePlay(Grid& grid, int x, int y, Cell mover)
{
    if (grid(x, y) != rules::Empty)
        return 0;
    const Cell other = opponentOf(mover);
    int total = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            int n = 0;
            int cx = x + dx;
            int cy = y + dy;
            while ((dx != 0 || dy != 0) && rules::onBoard(cx, cy) && grid(cx, cy) == other) {
                ++n;
                cx += dx;
                cy += dy;
            }
            // A run counts only when it ends at a stone of the mover; the edge or an empty cell
            // cancels it. With ".WWB" and Black on (1, 1), the ray to the right stops at x = 4
            // with n = 2, and cells 2 and 3 turn. The zero step has n = 0 and is skipped here.
            if (n == 0 || !rules::onBoard(cx, cy) || grid(cx, cy) != mover)
                continue;
            for (int k = 1; k <= n; ++k)
                grid(x + k * dx, y + k * dy) = mover;
            total += n;
        }
    }
    if (total > 0)
        grid(x, y) = mover;
    return total;
}

std::vector<Move> referenceMoves(const Grid& grid, Cell mover)
{
    std::vector<Move> moves;
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            Grid trial = grid;
            if (const int turned = referencePlay(trial, x, y, mover); turned > 0)
                moves.push_back({x, y, turned});
        }
    }
    return moves;
}

std::vector<Position> randomGame(std::mt19937& rng)
{
    std::vector<Position> game;
    Grid grid = parse(startArt);
    Cell toMove = rules::Black;
    for (;;) {
        game.push_back({grid, toMove});
        const std::vector<Move> moves = referenceMoves(grid, toMove);
        // A side without moves passes: the grid stays, the turn changes, and the same grid is
        // recorded again for the other side. Since each play fills an empty cell and two blocked
        // sides end the game, the loop must finish.
        if (moves.empty()) {
            if (referenceMoves(grid, opponentOf(toMove)).empty())
                return game;
        } else {
            std::uniform_int_distribution<std::size_t> pick(0, moves.size() - 1);
            const Move& move = moves[pick(rng)];
            referencePlay(grid, move.x, move.y, toMove);
        }
        toMove = opponentOf(toMove);
    }
}

} // namespace rules_testing

namespace rules {
// Placed in the namespace of Grid so that gtest finds it by argument lookup. The leading newline
// keeps the first row aligned with the others.
void PrintTo(const Grid& grid, std::ostream* os)
{
    *os << '\n' << rules_testing::show(grid);
}
} // namespace rules
