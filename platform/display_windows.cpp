#include "platform/display.h"

namespace platform {

// Windows always has its desktop; Qt's own platform plugin reports the rare failure itself.
bool checkDisplay(int, char*[])
{
    return true;
}

} // namespace platform
