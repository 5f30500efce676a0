#pragma once

#include <string>

namespace platform {

// True when path names an ordinary file that is not hidden; folders, devices and hidden files
// count as absent.
bool fileExists(const std::string& path);

// Joins a folder without a trailing separator and a relative name with the native separator.
std::string pathUnder(const std::string& folder, const std::string& relative);

} // namespace platform
