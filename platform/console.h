#pragma once

namespace platform {

// Makes standard output and standard error reach the console the program was started from, so
// that what it answers on the command line is seen there. Where every program has them already,
// and where they already lead somewhere (a pipe, a file), this does nothing.
void useParentConsole();

} // namespace platform
