#pragma once

#include <string>

namespace platform {

// Hands a local file to the desktop's default browser as a file URL, without a shell, so any
// character in the path reaches the browser unchanged. Returns at once; false when no browser
// could be started. Whether the file exists is the browser's to report.
bool openInBrowser(const std::string& path);

} // namespace platform
