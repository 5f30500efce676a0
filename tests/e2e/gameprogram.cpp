/*
 * Runs a copy of the built Linux executable from the test's own folder.
 */
#include "gameprogram.h"

namespace e2e {

void installProgram(const std::filesystem::path& folder)
{
    // Throws if the target already exists, so launch() empties the folder first.
    std::filesystem::copy_file(MOKUSERA_EXE, folder / "mokusera");
}

std::unique_ptr<testing_support::Process> startProgram(const std::filesystem::path& folder,
                                                       const std::vector<std::string>& env)
{
    return std::make_unique<testing_support::Process>(
        (folder / "mokusera").string(), testing_support::Process::Options{.env = env});
}

bool boardStateReadable()
{
    // Makes waitUntilTakesMoves poll the bus, not pause 600 ms.
    return true;
}

} // namespace e2e
