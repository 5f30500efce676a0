// The computer's move with the real event pump: a window on the screen, an idle event queue,
// and a yield at every ray step as in the game.
#include "platform/qtruntime.h"
#include "rules/game.h"
#include "support/boards.h"

#include <QApplication>
#include <QWidget>
#include <array>
#include <benchmark/benchmark.h>

namespace {

// Counts the yields and passes everything to the real runtime.
class CountingRuntime : public platform::Runtime {
public:
    long yields = 0;
    void yield() override
    {
        ++yields;
        m_qt.yield();
    }
    void waitForEvents(std::uint32_t ms) override { m_qt.waitForEvents(ms); }
    int messageBox(const std::string&, platform::MsgButtons) override { return platform::vbOK; }
    std::uint32_t timeGetTime() override { return m_qt.timeGetTime(); }
    std::string programFolder() override { return m_qt.programFolder(); }
    void setCurrentDirectory(const std::string&) override {}
    void end() override {}
    bool ending() const override { return false; }

private:
    platform::QtRuntime m_qt;
};

using testing_support::parse;

const std::array<testing_support::Art, 3> positions = {{
    {"........", "........", "........", "...OX...", "...XO...", "........", "........",
     "........"},
    {"..O.....", "..OOX...", "XXXOXO..", "..XOOX..", "..OXXO..", "...XO...", "....X...",
     "........"},
    {"XXXXXXOO", "XOOOOXO.", "XXOXOOOO", "XOXXOXOO", "XOOXXOXO", "XOOOXXXO", "X.OOOOXO",
     "..OOOOO."},
}};

void BM_ComputerMoveRealYield(benchmark::State& state)
{
    QWidget window;
    window.resize(512, 512);
    window.show();
    QCoreApplication::processEvents();

    CountingRuntime runtime;
    rules::Game game(runtime);
    const rules::Grid position = parse(positions[static_cast<std::size_t>(state.range(0))]);
    long calls = 0;
    for (auto _ : state) {
        game.Board = position;
        game.ComputerMove(); // black, the computer's colour at first
        ++calls;
    }
    state.counters["yields/call"] =
        static_cast<double>(runtime.yields) / static_cast<double>(calls);
}
BENCHMARK(BM_ComputerMoveRealYield)
    ->ArgName("opening_middle_end")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
