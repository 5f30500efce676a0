#include "platform/startup.h"

namespace platform {

// Windows draws text without fontconfig: there is nothing to read ahead.
FontsAhead::FontsAhead() = default;

FontsAhead::~FontsAhead() = default;

void FontsAhead::wait() {}

// Left to the Windows heap, which decommits what it holds free beyond thresholds of its own.
void returnFreedMemory() {}

} // namespace platform
