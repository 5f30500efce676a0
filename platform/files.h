#pragma once

#include <cstddef>
#include <string>

namespace platform {

// True when path names an ordinary file that is not hidden; folders, devices and hidden files
// count as absent.
bool fileExists(const std::string& path);

// Joins a folder without a trailing separator and a relative name with the native separator.
std::string pathUnder(const std::string& folder, const std::string& relative);

// The first maxBytes bytes of the file, or fewer when it is shorter; nothing when it cannot be
// opened or read. The system is asked for no more than maxBytes.
[[nodiscard]] std::string readFileStart(const std::string& path, std::size_t maxBytes);

// Replaces the file with these bytes whole or not at all: they go to a new file beside it, which
// takes the old one's place only once every byte is written. A file marked read-only is left
// exactly as it is, also where the system would let us write it. False when nothing was replaced.
bool replaceFile(const std::string& path, const std::string& bytes);

} // namespace platform
