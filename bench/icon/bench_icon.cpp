// The program icon on an X server: drawing every rendition of the window's full icon as the
// window system asks for them, and opening a message box over the main window, whose native
// window gets that icon.
#include "platform/icon.h"
#include "xcbapplication.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

QImage art()
{
    return QImage(QStringLiteral(":/assets/mokusera.png"));
}

// The icon data a window system takes: each rendition, unpremultiplied.
void BM_FullWindowIcon(benchmark::State& state)
{
    const QIcon icon = platform::pixelArtIcon(art());
    for (auto _ : state) {
        qsizetype bytes = 0;
        for (const QSize size : icon.availableSizes())
            bytes += icon.pixmap(size, 1.0)
                         .toImage()
                         .convertToFormat(QImage::Format_ARGB32)
                         .sizeInBytes();
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_FullWindowIcon)->Unit(benchmark::kMillisecond);

// A message box made, shown until the server has exposed it, and closed, over a window that
// carries the full icon.
void BM_MessageBoxOverTheWindow(benchmark::State& state)
{
    QWidget window;
    window.resize(512, 512);
    platform::setPixelArtWindowIcon(window, art());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "bench_icon: the window was never exposed\n");
    while (window.windowIcon().availableSizes().size() < 31)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    for (auto _ : state) {
        QMessageBox box(&window);
        box.setText(QStringLiteral("パスしますか？"));
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.show();
        if (!QTest::qWaitForWindowExposed(&box))
            std::fprintf(stderr, "bench_icon: the box was never exposed\n");
        box.hide();
    }
}
BENCHMARK(BM_MessageBoxOverTheWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const auto application = xcbApplication(argc, argv, "bench_icon");
    if (!application)
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
