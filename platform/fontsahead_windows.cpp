#include "platform/fontsahead.h"

namespace platform {

// Windows draws text without fontconfig: there is nothing to read ahead.
FontsAhead::FontsAhead() = default;

FontsAhead::~FontsAhead() = default;

void FontsAhead::wait() {}

} // namespace platform
