#pragma once

// Boards written as eight strings, and a runtime with no window system, for tests and
// benchmarks alike: header-only, without any test framework or toolkit.

#include "platform/runtime.h"
#include "rules/game.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testing_support {

// Eight rows from the top (y = 1 to 8), each with eight cells from the left (x = 1 to 8):
// '.' empty, 'B' or 'X' black, 'W' or 'O' white.
using Art = std::array<std::string_view, 8>;

// The board drawn by art. Anything else than the cells above is a mistake in the test, and
// throws.
inline rules::Grid parse(const Art& rows)
{
    rules::Grid grid;
    for (int y = 1; y <= 8; ++y) {
        const std::string_view row = rows[static_cast<std::size_t>(y - 1)];
        if (row.size() != 8)
            throw std::invalid_argument("board art row is not 8 cells: " + std::string(row));
        for (int x = 1; x <= 8; ++x) {
            switch (row[static_cast<std::size_t>(x - 1)]) {
            case '.':
                break;
            case 'B':
            case 'X':
                grid(x, y) = rules::Black;
                break;
            case 'W':
            case 'O':
                grid(x, y) = rules::White;
                break;
            default:
                throw std::invalid_argument("bad cell in board art: " + std::string(row));
            }
        }
    }
    return grid;
}

// The rules without a window system: yields only count, boxes answer OK, the clock stands still.
class QuietRuntime : public platform::Runtime {
public:
    long yields = 0;

    void yield() override { ++yields; }
    void waitForEvents(std::uint32_t) override {}
    int messageBox(const std::string&, platform::MsgButtons) override { return platform::vbOK; }
    std::uint32_t timeGetTime() override { return 0; }
    std::string programFolder() override { return "."; }
    void setCurrentDirectory(const std::string&) override {}
    void end() override {}
    bool ending() const override { return false; }
};

} // namespace testing_support
