// Feeds arbitrary bytes to the settings reader, as a string and as a real file, and checks what
// every caller relies on: whatever the file holds, the controls end in a state a person could see
// (at most one button on in each frame, the check box 0, 1 or 2), nothing past the reading limit
// matters, and what is saved reads back the same.

#include "settings/settings.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

void require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "settings_fuzz: %s\n", what);
        std::abort();
    }
}

bool valid(const settings::SettingsValues& v)
{
    return !(v.first && v.second) && (v.lv1 + v.lv2 + v.lv3) <= 1 && v.learn >= 0 && v.learn <= 2 &&
           !(v.white && v.black);
}

// Control states the file may land on: the first display's, empty frames, and two others.
constexpr settings::SettingsValues starts[] = {
    settings::initialSettings,
    {},
    {false, true, false, true, false, 1, false, true},
    {false, false, false, false, true, 2, true, false},
};

// A file in memory with a path, so that every input is read through the real file reader.
const std::string& memoryFile()
{
    static const std::string path = [] {
        const int fd = memfd_create("set.txt", 0);
        require(fd >= 0, "no memfd");
        return "/proc/self/fd/" + std::to_string(fd);
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const settings::SettingsValues file = settings::parseSettings(bytes);

    require(settings::parseSettings(bytes.substr(0, settings::kMaxFileBytes + 1)) == file,
            "bytes past the reading limit changed the values");

    const std::string& path = memoryFile();
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
        require(settings::readSettingsFile(path) == file,
                "the file reader disagrees with the parser");
    }

    for (const settings::SettingsValues& before : starts) {
        const settings::SettingsValues after = settings::applyToControls(before, file);
        require(valid(after), "a file left the controls in an impossible state");
        if (file.learn < 0 || file.learn > 2)
            require(after.learn == before.learn && after.white == before.white &&
                        after.black == before.black,
                    "a refused check-box value changed the check box or a colour");
        else
            require(after.learn == file.learn, "the check box did not take the file's value");
        // OK saves the controls; the next display must bring back just those.
        const settings::SettingsValues saved =
            settings::parseSettings(settings::formatSettings(after));
        require(saved == after, "a saved file reads back differently");
        for (const settings::SettingsValues& other : starts)
            require(settings::applyToControls(other, saved) == after,
                    "a saved file does not bring back the saved controls");
    }
    return 0;
}
