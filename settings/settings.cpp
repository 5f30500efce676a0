// Reading and formatting set.txt: plain functions over bytes, with no toolkit and no files.

#include "settings/settings.h"

#include <array>
#include <initializer_list>

namespace settings {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Leaves value as it is when the line holds no boolean.
void readBoolean(std::string_view line, bool& value)
{
    line = trimmed(line);
    if (line == "#TRUE#")
        value = true;
    else if (line == "#FALSE#")
        value = false;
}

// Leaves value as it is when the line holds no 16-bit integer.
void readInteger(std::string_view line, std::int16_t& value)
{
    line = trimmed(line);
    bool negative = false;
    if (!line.empty() && (line.front() == '+' || line.front() == '-')) {
        negative = line.front() == '-';
        line.remove_prefix(1);
    }
    if (line.empty())
        return;
    // Magnitude up to 32768, so that -32768 fits; the bound keeps the sum far from overflow.
    long magnitude = 0;
    for (const char c : line) {
        if (c < '0' || c > '9')
            return;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > 32768)
            return;
    }
    if (!negative && magnitude > 32767)
        return;
    value = static_cast<std::int16_t>(negative ? -magnitude : magnitude);
}

} // namespace

SettingsValues parseSettings(std::string_view bytes)
{
    const bool cut = bytes.size() > kMaxFileBytes;
    if (cut)
        bytes = bytes.substr(0, kMaxFileBytes);
    if (bytes.substr(0, byteOrderMark.size()) == byteOrderMark)
        bytes.remove_prefix(byteOrderMark.size());

    SettingsValues values;
    // Each value takes one line, read or not; the file's end leaves the rest at false and 0.
    const auto nextLine = [&](std::string_view& line) {
        if (bytes.empty())
            return false;
        const std::size_t end = bytes.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            line = bytes;
            bytes = {};
            return !cut && line.size() <= kMaxLineBytes;
        }
        line = bytes.substr(0, end);
        const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
        bytes.remove_prefix(end + (crlf ? 2 : 1));
        return line.size() <= kMaxLineBytes;
    };

    const std::array<bool*, 5> buttons{&values.first, &values.second, &values.lv1, &values.lv2,
                                       &values.lv3};
    std::string_view line;
    for (bool* button : buttons)
        if (nextLine(line))
            readBoolean(line, *button);
    if (nextLine(line))
        readInteger(line, values.learn);
    if (nextLine(line))
        readBoolean(line, values.white);
    if (nextLine(line))
        readBoolean(line, values.black);
    return values;
}

std::string formatSettings(const SettingsValues& values)
{
    const auto word = [](bool on) { return on ? "#TRUE#\r\n" : "#FALSE#\r\n"; };
    std::string text;
    text += word(values.first);
    text += word(values.second);
    text += word(values.lv1);
    text += word(values.lv2);
    text += word(values.lv3);
    text += std::to_string(values.learn) + "\r\n";
    text += word(values.white);
    text += word(values.black);
    return text;
}

SettingsValues applyToControls(SettingsValues controls, const SettingsValues& file)
{
    // Sets one button of a frame: on turns its fellows off, off leaves them alone.
    const auto set = [](bool& button, bool on, std::initializer_list<bool*> fellows) {
        button = on;
        if (on)
            for (bool* other : fellows)
                *other = false;
    };
    set(controls.first, file.first, {&controls.second});
    set(controls.second, file.second, {&controls.first});
    set(controls.lv1, file.lv1, {&controls.lv2, &controls.lv3});
    set(controls.lv2, file.lv2, {&controls.lv1, &controls.lv3});
    set(controls.lv3, file.lv3, {&controls.lv1, &controls.lv2});
    if (file.learn < 0 || file.learn > 2)
        return controls;
    controls.learn = file.learn;
    set(controls.white, file.white, {&controls.black});
    set(controls.black, file.black, {&controls.white});
    return controls;
}

} // namespace settings
