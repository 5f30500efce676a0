// Start-up time: from exec to the first painted main window, for the game and for a bare Qt
// window with a menu bar, launched alternately so both see the same machine.
#include "support/process.h"
#include "xdriver.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Seconds from exec until the window titled title shows the board blue in its client's middle.
double timeToPaint(e2e::XSession& x, const std::string& program, const std::string& title)
{
    const auto start = Clock::now();
    testing_support::Process running(program);
    for (;;) {
        if (const e2e::Window window = x.findWindow(title)) {
            const e2e::Rect g = x.geometry(window);
            if (x.pixel(g.x + 100, g.y + g.height - 100) == 0x2654ffu)
                break;
        }
        if (Clock::now() - start > std::chrono::seconds(20))
            return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_StartupToFirstPaint(benchmark::State& state)
{
    e2e::XSession x;
    if (!x.valid()) {
        state.SkipWithError("no X server");
        return;
    }
    // A fresh program folder, so no settings of an earlier run are read.
    const auto folder = std::filesystem::temp_directory_path() / "mokusera-bench-startup";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(MOKUSERA_EXE, folder / "mokusera");
    const std::string game = (folder / "mokusera").string();

    double gameTotal = 0;
    double bareTotal = 0;
    for (auto _ : state) {
        const double g = timeToPaint(x, game, "モクセラ");
        const double b = timeToPaint(x, BARE_WINDOW_EXE, "bare");
        if (g < 0 || b < 0) {
            state.SkipWithError("a window did not paint");
            break;
        }
        state.SetIterationTime(g);
        gameTotal += g;
        bareTotal += b;
    }
    state.counters["bare_ms"] =
        benchmark::Counter(bareTotal * 1000, benchmark::Counter::kAvgIterations);
    state.counters["game/bare"] = bareTotal > 0 ? gameTotal / bareTotal : 0;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
