// The board view with the real runtime in a shown window on an X server: the cost of a redraw
// without animation and of one frame, how closely the animation keeps its 80 ms per stone, and
// how little processor time the pauses take.
#include "platform/blit.h"
#include "platform/picturebox.h"
#include "platform/qtruntime.h"
#include "view/boardview.h"
#include "view/pictures.h"
#include "xcbapplication.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

namespace {

// Processor time of the whole process, every thread, in seconds.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double wallSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The main window's board as the game builds it: picMain shown at (0, 0), picTip hidden.
struct Stage {
    Stage()
    {
        window.setFixedSize(512, 512);
        picMain = new platform::PictureBox(view::boardPicture(), nullptr, &window);
        picMain->move(0, 0);
        picTip = new platform::PictureBox(view::tileSheetPicture(), nullptr, &window);
        picTip->move(312, 376);
        picTip->hide();
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            std::fprintf(stderr, "bench_view: the window was never exposed\n");
        view = std::make_unique<view::BoardView>(runtime, board, *picMain, *picTip);
    }

    platform::QtRuntime runtime;
    rules::Grid board;
    QWidget window;
    platform::PictureBox* picMain = nullptr;
    platform::PictureBox* picTip = nullptr;
    std::unique_ptr<view::BoardView> view;
};

// Made in main, after the application and gone before it.
Stage* theStage = nullptr;

Stage& stage()
{
    return *theStage;
}

// Stones on the first n cells in scan order, of the other colour than last time, so that every
// one of them grows.
void turnFirstCells(rules::Grid& board, int n)
{
    const rules::Cell next = board(1, 1) == rules::Black ? rules::White : rules::Black;
    board = rules::Grid{};
    for (int i = 0; i < n; ++i)
        board(i / 8 + 1, i % 8 + 1) = next;
}

void BM_StaticPass(benchmark::State& state)
{
    Stage& s = stage();
    rules::Grid full;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            full(x, y) = (x + y) % 2 == 0 ? rules::Black : rules::White;
    if (s.view->ShownBoard() != full || s.board != full) {
        s.board = full;
        s.view->DrawBoard(); // once: every stone grows and is on show from then on
    }
    for (auto _ : state)
        s.view->DrawBoard();
}
BENCHMARK(BM_StaticPass)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Frame(benchmark::State& state)
{
    Stage& s = stage();
    const QImage& tiles = s.picTip->image();
    int width = 8;
    for (auto _ : state) {
        const int left = 3 * 64 + 32 - width / 2;
        platform::StretchBlt(s.picMain->image(), left, 4 * 64, width, 64, tiles, 64, 64, 64, 64,
                             platform::Rop::SrcErase);
        platform::StretchBlt(s.picMain->image(), left, 4 * 64, width, 64, tiles, 64, 0, 64, 64,
                             platform::Rop::SrcInvert);
        s.picMain->refresh();
        width = width == 64 ? 8 : width + 8;
    }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The bare board painted at ratio 1 or 2, as the screen gets it before a game: from the board's
// description, as the game paints it, or from a stored image of it.
void BM_BarePaint(benchmark::State& state)
{
    const bool stored = state.range(0) != 0;
    const int ratio = static_cast<int>(state.range(1));
    platform::PictureBox box = stored ? platform::PictureBox(view::makeBoardPicture())
                                      : platform::PictureBox(view::boardPicture());
    QImage screen(512 * ratio, 512 * ratio, QImage::Format_RGB32);
    screen.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        box.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_BarePaint)
    ->ArgNames({"stored", "ratio"})
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// pace: wall time of the drawing over n × 80 ms; cpu: processor time over wall time.
void BM_Animate(benchmark::State& state)
{
    Stage& s = stage();
    const int n = static_cast<int>(state.range(0));
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        turnFirstCells(s.board, n);
        const double w0 = wallSeconds();
        const double c0 = processorSeconds();
        s.view->DrawBoard();
        cpu += processorSeconds() - c0;
        wall += wallSeconds() - w0;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["pace"] = wall / (iterations * static_cast<double>(n) * 0.080);
    state.counters["cpu"] = cpu / wall;
}
BENCHMARK(BM_Animate)
    ->ArgName("cells")
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Animate)
    ->ArgName("cells")
    ->Arg(4)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Animate)
    ->ArgName("cells")
    ->Arg(20)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Wait500(benchmark::State& state)
{
    Stage& s = stage();
    double wall = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double w0 = wallSeconds();
        const double c0 = processorSeconds();
        s.view->Wait(500);
        cpu += processorSeconds() - c0;
        wall += wallSeconds() - w0;
    }
    state.counters["cpu"] = cpu / wall;
}
BENCHMARK(BM_Wait500)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const auto application = xcbApplication(argc, argv, "bench_view");
    if (!application)
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        Stage made;
        theStage = &made;
        benchmark::RunSpecifiedBenchmarks();
        theStage = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
