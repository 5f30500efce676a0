#include "platform/display.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Qt takes its own options with one dash or two, the value after them or after '='.
bool namesPlatform(const char* arg)
{
    if (arg[0] != '-')
        return false;
    const char* name = arg[1] == '-' ? arg + 2 : arg + 1;
    return std::strcmp(name, "platform") == 0 || std::strncmp(name, "platform=", 9) == 0;
}

// Qt's X11 platform takes the display from its -display option as well.
bool namesDisplay(const char* arg)
{
    return std::strcmp(arg, "-display") == 0 || std::strcmp(arg, "--display") == 0;
}

} // namespace

bool checkDisplay(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i)
        if (namesPlatform(argv[i]) || (namesDisplay(argv[i]) && i + 1 < argc))
            return true;
    if (isSet("QT_QPA_PLATFORM") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") ||
        isSet("WAYLAND_SOCKET"))
        return true;
    std::fputs("mokusera: cannot open a display (DISPLAY or WAYLAND_DISPLAY)\n", stderr);
    return false;
}

} // namespace platform
