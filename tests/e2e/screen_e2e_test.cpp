// The main window at scale 1.5 on the screen that WITH_XVFB_SCREEN gives the private X server: it
// lies inside the screen wherever it fits, and where it is taller or wider than the screen it
// starts at the screen's edge, so that the menu bar is never cut off.

#include "gamefixture.h"

#include <X11/Xlib.h>
#include <cstdlib>

namespace {

class SmallScreen : public e2e::Game {
protected:
    void SetUp() override
    {
        scale = 1.5;
        launch({}, false);
        e2e::pause(500); // placed once shown
    }
};

TEST_F(SmallScreen, WindowLiesInsideTheScreen)
{
    const char* given = std::getenv("WITH_XVFB_SCREEN");
    ASSERT_NE(given, nullptr) << "run with WITH_XVFB_SCREEN=WIDTHxHEIGHT";
    const int width = DisplayWidth(x.display(), DefaultScreen(x.display()));
    const int height = DisplayHeight(x.display(), DefaultScreen(x.display()));
    ASSERT_EQ(std::to_string(width) + "x" + std::to_string(height), given);

    const e2e::Rect g = x.geometry(window);
    SCOPED_TRACE(::testing::Message() << "window at (" << g.x << ", " << g.y << ") size " << g.width
                                      << "x" << g.height << " on " << given);
    EXPECT_EQ(g.width, 768) << "512 pixels at 1.5";
    const auto inside = [](int start, int size, int screen) {
        return size <= screen ? start >= 0 && start + size <= screen : start == 0;
    };
    EXPECT_TRUE(inside(g.x, g.width, width)) << "across";
    EXPECT_TRUE(inside(g.y, g.height, height)) << "down";
}

} // namespace
