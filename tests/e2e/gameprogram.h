#pragma once

// The program the end-to-end tests play: the Linux build itself, or the Windows build under Wine
// (tests/wine), each linked in with its own definition of these three.

#include "support/process.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// Puts the program into folder, an empty folder of the test's own, as its program folder.
void installProgram(const std::filesystem::path& folder);

// Starts the program installed in folder, with extra environment entries ("NAME=value").
std::unique_ptr<testing_support::Process> startProgram(const std::filesystem::path& folder,
                                                       const std::vector<std::string>& env);

// Whether the board's busy state can be read on an accessibility bus: the Linux build has an
// AT-SPI bridge, the Windows build under Wine none.
bool boardStateReadable();

} // namespace e2e
