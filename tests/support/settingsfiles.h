#pragma once

// The bytes of settings files, as the tests write and expect them.

#include <string>
#include <vector>

namespace testing_support {

// What OK writes for the dialog's states at its first display: 63 bytes.
inline const std::string initialFile = "#TRUE#\r\n#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n0\r\n"
                                       "#TRUE#\r\n#FALSE#\r\n";

// The lines, each followed by end.
inline std::string lines(const std::vector<std::string>& texts, const std::string& end = "\r\n")
{
    std::string s;
    for (const auto& text : texts)
        s += text + end;
    return s;
}

} // namespace testing_support
