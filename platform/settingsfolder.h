#pragma once

// Where set.txt lives. A copy that runs from its own folder (the build folder, an unpacked
// archive) keeps it beside the program. The installed copy, whose program folder belongs to the
// system, keeps it in the user's configuration folder instead (the application-data folder on
// Windows); only the install step puts the
// marker file beside that program, so the marker alone tells the two apart.

#include <string>

namespace platform {

// The marker's name in the program folder.
inline constexpr const char* installedMarker = "installed-copy";

// The rule itself. xdgConfigHome and home are the variables' values, empty when unset. For an
// installed copy: $XDG_CONFIG_HOME/mokusera when that is an absolute path, else
// $HOME/.config/mokusera when HOME is one; empty when neither is, which leaves no folder to use.
[[nodiscard]] std::string settingsFolderFor(const std::string& programFolder, bool installed,
                                            const std::string& xdgConfigHome,
                                            const std::string& home);

// The same rule on Windows, where the user's application-data folder holds the settings of
// installed programs: %APPDATA%\mokusera when appData is an absolute path (a drive or a network
// share), empty when it is not.
[[nodiscard]] std::string appDataFolderFor(const std::string& programFolder, bool installed,
                                           const std::string& appData);

// The rule of this system applied to this process's environment and to the marker beside the
// program in programFolder.
[[nodiscard]] std::string settingsFolder(const std::string& programFolder);

// Makes folder and whichever of its parents are missing, each for its owner alone, as the XDG
// rules ask of a configuration folder. True when the folder is there afterwards.
bool makeSettingsFolder(const std::string& folder);

} // namespace platform
