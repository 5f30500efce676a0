// Cost of the move rules and the computer's move on positions from the opening, the middle game
// and the end game, with an event pump that does nothing: what is left is the rules' own work,
// and the yields per call show how often the window would get to paint.

#include "rules/game.h"
#include "support/boards.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::Art;
using testing_support::QuietRuntime;

struct Position {
    const char* name;
    Art art; // black to move
};

// From one game of random moves: 12, 34 and 54 stones on the board; black has 7, 11 and 8
// legal cells.
const Position positions[] = {
    {"opening",
     {"........", "........", "..W.....", "..BWB...", "...BW...", ".WWWBW..", ".....B..",
      "........"}},
    {"middle",
     {"WW......", "BWW.B...", ".BWWWWW.", ".WBWWW..", "...BW...", "BBBBWBB.", "BBBBWB..",
      "....WB.."}},
    {"end",
     {"WWBW.B..", "BBWWWW.B", "BBWBWWB.", "BBBWWW.B", "W.BWWBBB", "WBWBBWBB", "WWWBBBW.",
      "WW.BBB.W"}},
};

using testing_support::parse;

void perCallYields(benchmark::State& state, const QuietRuntime& runtime)
{
    state.counters["yields/call"] =
        benchmark::Counter(static_cast<double>(runtime.yields), benchmark::Counter::kAvgIterations);
}

// One CanPut per iteration, going round all 64 cells.
void canPut(benchmark::State& state, const Position& position)
{
    QuietRuntime runtime;
    rules::Game game(runtime);
    game.Board = parse(position.art);
    int cell = 0;
    for (auto _ : state) {
        const bool legal = game.CanPut(cell / 8 + 1, cell % 8 + 1, rules::Black);
        benchmark::DoNotOptimize(legal);
        cell = (cell + 1) % 64;
    }
    perCallYields(state, runtime);
}

// One TurnTip per iteration, going round black's legal cells; the board is copied back after each
// move, as the computer does after every trial.
void turnTip(benchmark::State& state, const Position& position)
{
    QuietRuntime runtime;
    rules::Game game(runtime);
    const rules::Grid start = parse(position.art);
    game.Board = start;
    std::vector<std::pair<int, int>> legal;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            if (game.CanPut(x, y, rules::Black))
                legal.emplace_back(x, y);
    runtime.yields = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        const auto [x, y] = legal[next];
        const std::int16_t turned = game.TurnTip(x, y, rules::White);
        benchmark::DoNotOptimize(turned);
        game.Board = start;
        next = (next + 1) % legal.size();
    }
    perCallYields(state, runtime);
}

// One whole computer move at level 3, from the same position every time.
void computerMove(benchmark::State& state, const Position& position)
{
    QuietRuntime runtime;
    rules::Game game(runtime);
    const rules::Grid start = parse(position.art);
    for (auto _ : state) {
        game.Board = start;
        game.ComputerMove(); // black, the computer's colour at first
        benchmark::DoNotOptimize(game.Board);
    }
    perCallYields(state, runtime);
}

} // namespace

int main(int argc, char** argv)
{
    for (const Position& position : positions) {
        const std::string name = position.name;
        benchmark::RegisterBenchmark(("CanPut/" + name).c_str(), canPut, position);
        benchmark::RegisterBenchmark(("TurnTip/" + name).c_str(), turnTip, position);
        benchmark::RegisterBenchmark(("ComputerMove/" + name).c_str(), computerMove, position);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
