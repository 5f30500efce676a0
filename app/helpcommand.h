#pragma once

#include "platform/runtime.h"

namespace app {

// The help command: hands help/help.htm under the program folder to the desktop's browser, which
// opens it afresh at every use and reports a missing file itself. When no browser can be started
// the user is told in a message box; the program and any game in progress go on.
void helpHelpClick(platform::Runtime& runtime);

} // namespace app
