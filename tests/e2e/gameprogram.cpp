#include "gameprogram.h"

namespace e2e {

void installProgram(const std::filesystem::path& folder)
{
    std::filesystem::copy_file(MOKUSERA_EXE, folder / "mokusera");
}

std::unique_ptr<Program> startProgram(const std::filesystem::path& folder,
                                      const std::vector<std::string>& env)
{
    return std::make_unique<Program>((folder / "mokusera").string(), std::vector<std::string>{},
                                     env);
}

} // namespace e2e
