#pragma once

// Boards drawn as eight strings for the rules tests, and a short flip routine of their own that
// the rules are checked against.

#include "rules/game.h"
#include "support/boards.h"

#include <array>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace rules_testing {

using testing_support::Art;
using testing_support::parse;
// The grid as eight lines of art.
[[nodiscard]] std::string show(const rules::Grid& grid);

inline const Art startArt = {"........", "........", "........", "...WB...",
                             "...BW...", "........", "........", "........"};

using rules::opponentOf;

// Plays mover's stone on (x, y) and turns every flanked run, walking each ray on its own; returns
// the stones turned. When nothing is turned (or the cell is taken) the grid stays as it was.
int referencePlay(rules::Grid& grid, int x, int y, rules::Cell mover);

struct Move {
    int x;
    int y;
    int turned;
};
// Every legal move of mover, in scan order (column outer, row inner).
[[nodiscard]] std::vector<Move> referenceMoves(const rules::Grid& grid, rules::Cell mover);

struct Position {
    rules::Grid grid;
    rules::Cell toMove;
};
// Every position of one game of random legal moves from the start, the last one included,
// with the side to move (which may have to pass).
[[nodiscard]] std::vector<Position> randomGame(std::mt19937& rng);

} // namespace rules_testing

namespace rules {
// Lets gtest print a grid as art.
void PrintTo(const Grid& grid, std::ostream* os);
} // namespace rules
