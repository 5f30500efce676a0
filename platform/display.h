#pragma once

// Opening the window system without Qt's abort: where Qt can open none, the program says in one
// line which display it could not open and ends with status 1.

#include <string>

namespace platform {

// The window system that Qt is asked for on the command line: the values of its -platform and
// -display options, empty where not given. Qt looks in the environment for the rest.
struct DisplayRequest {
    std::string platform;
    std::string display;
};

// "mokusera: cannot open …", naming the displays Qt tries for request and the environment, and
// ending in a newline.
[[nodiscard]] std::string cannotOpenLine(const DisplayRequest& request);

// Watches Qt open the window system, from its construction until opened(), which is called once
// the application object exists. Qt's messages meanwhile are held back; when Qt finds no window
// system it can open and would abort, cannotOpenLine goes to standard error instead and the
// program ends with status 1. opened() lets the held messages out as Qt would have written them.
// One at a time; costs nothing but the handler of Qt's messages.
class DisplayWatch {
public:
    explicit DisplayWatch(DisplayRequest request);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    void opened();
};

} // namespace platform
