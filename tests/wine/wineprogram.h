#pragma once

#include "support/process.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace e2e {

// Z:\ and backslashes: how Windows programs under Wine name a file of the Linux side.
std::string windowsPath(const std::filesystem::path& path);

// Runs a shell command; its exit status, -1 when it did not end normally.
int shell(const std::string& command);

// Ends every Windows program of the Wine prefix.
void endWindowsPrograms();

// Starts a Windows program through a command prompt without DISPLAY, as Windows would; args
// are put on its command line as they are.
std::unique_ptr<testing_support::Process>
startWindowsProgram(const std::filesystem::path& exe, const std::vector<std::string>& args,
                    const std::vector<std::string>& env = {});

} // namespace e2e
