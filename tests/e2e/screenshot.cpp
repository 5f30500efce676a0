// Makes the README's picture: starts the game in an X server, plays two moves and saves the
// window's inside as a PNG. Usage: screenshot <mokusera> <out.png>
#include "support/process.h"
#include "xdriver.h"

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshot <mokusera> <out.png>\n");
        return 2;
    }
    const std::string title = "モクセラ";
    const auto folder = std::filesystem::temp_directory_path() / "mokusera-screenshot";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(argv[1], folder / "mokusera");

    e2e::XSession x;
    if (!x.valid()) {
        std::fprintf(stderr, "screenshot: no X server\n");
        return 1;
    }
    testing_support::Process game((folder / "mokusera").string());
    const e2e::Window window = x.waitForWindow(title);
    if (!window) {
        std::fprintf(stderr, "screenshot: the game did not open its window\n");
        return 1;
    }
    e2e::pause(500);
    const e2e::Rect g = x.geometry(window);
    const int top = g.y + g.height - 512;
    x.moveTo(g.x + 256, top + 256);
    x.key("f", {"Alt_L"});
    e2e::pause(300);
    x.key("Return");
    e2e::pause(800);
    if (x.findWindow("オプション")) { // accept the options as they stand
        x.key("Return");
        e2e::pause(800);
    }
    // White's replies from the start: (5, 3), then (3, 5) if still open.
    for (const auto& [cx, cy] : {std::pair{5, 3}, std::pair{3, 5}}) {
        x.click(g.x + (cx - 1) * 64 + 32, top + (cy - 1) * 64 + 32);
        e2e::pause(2500);
    }
    const auto pixels = x.grab(g);
    QImage image(g.width, g.height, QImage::Format_RGB32);
    for (int y = 0; y < g.height; ++y)
        for (int i = 0; i < g.width; ++i)
            image.setPixel(i, y, 0xff000000u | pixels[static_cast<std::size_t>(y * g.width + i)]);
    std::filesystem::remove_all(folder);
    if (!image.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
