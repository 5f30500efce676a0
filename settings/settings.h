#pragma once

// The settings file set.txt: eight lines, one value each, in the order of SettingsValues. The
// reader, the writer's bytes and the rule that turns file values into control states are plain
// functions over bytes, so they can be tested and fuzzed on their own; the file itself is read
// and written through the platform.
//
// What the reader accepts. Whatever the writer never produces is read by these rules, and a line
// that fits none of them holds no value, which counts as false (0 for the check box); reading
// then goes on with the next line:
// - Only the first kMaxFileBytes bytes are looked at; the file counts as ending there. A line that
//   this cut leaves without its line end holds no value.
// - A UTF-8 byte-order mark at the very start is skipped.
// - Lines end at CR LF, at LF or at a lone CR. An empty line holds no value.
// - A line longer than kMaxLineBytes (its line end not counted) holds no value.
// - Spaces and tabs around a value are ignored.
// - A boolean is "#TRUE#" or "#FALSE#", in capitals; "True", "#true#", "1" or "-1" are not.
// - The check-box line is a decimal integer with an optional '+' or '-' and leading zeros,
//   from -32768 to 32767; a number out of that range holds no value.
// - A line holds one value: "#TRUE#,#FALSE#" or "1 2" hold none.
// - NUL and any other byte are ordinary bytes: a line with one in it is simply no value.
// - Lines after the eighth are never read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace settings {

// One value per line of the file, and equally the states of the dialog's controls: the option
// buttons on or off, and the check box 0 unchecked, 1 checked, 2 grayed.
struct SettingsValues {
    bool first = false;
    bool second = false;
    bool lv1 = false;
    bool lv2 = false;
    bool lv3 = false;
    std::int16_t learn = 0;
    bool white = false;
    bool black = false;

    bool operator==(const SettingsValues&) const = default;
};

// The dialog's states at its first display.
inline constexpr SettingsValues initialSettings{true, false, true, false, false, 0, true, false};

// Generous for one value, small enough that a file of any size costs nothing to read.
inline constexpr std::size_t kMaxLineBytes = 64;
// Eight full-length lines with CR LF, and a byte-order mark.
inline constexpr std::size_t kMaxFileBytes = 8 * (kMaxLineBytes + 2) + 3;

// The values of a file's bytes. Looks at no more than the first kMaxFileBytes + 1 of them (the
// extra byte tells a cut line from a last line).
[[nodiscard]] SettingsValues parseSettings(std::string_view bytes);

// Reads the file at path: opens it, reads at most kMaxFileBytes + 1 bytes, closes it, then parses
// them. A file that cannot be opened or read gives all false and 0; there is no error.
[[nodiscard]] SettingsValues readSettingsFile(const std::string& path);

// The exact bytes of the file for these values: "#TRUE#" or "#FALSE#" for each button, the check
// box in decimal, each line ending in CR LF.
[[nodiscard]] std::string formatSettings(const SettingsValues& values);

// The controls after file values are set on them in file order, each button by the frame's rule
// (on turns the others of its frame off, off turns nothing on). A check-box value outside 0 to 2
// is refused and stops there: the check box and both colour buttons keep their states.
[[nodiscard]] SettingsValues applyToControls(SettingsValues controls, const SettingsValues& file);

// Where set.txt lives for the program in programFolder: beside it, or for the installed copy in the
// user's configuration folder (see platform/settingsfolder.h). Empty when the installed copy finds
// no such folder in its environment.
[[nodiscard]] std::string settingsFilePath(const std::string& programFolder);

// Writes the file for these values whole or not at all: the bytes go to a new file beside it,
// which replaces the old one only once every byte is written. A file marked read-only is left
// exactly as it is, also where the system would let us write it. The folder that holds the file
// is made first when it is missing, with its parents, for the user alone. False when nothing was
// replaced (also for an empty path); that is logged as one warning in the category
// "mokusera.settings" and never shown on the screen.
bool writeSettingsFile(const std::string& path, const SettingsValues& values);

} // namespace settings
