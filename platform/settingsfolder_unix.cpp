/*
 * Feeds the XDG rule from the marker check and the environment; an unset variable arrives as an
 * empty string, which the rule skips.
 */
#include "platform/files.h"
#include "platform/settingsfolder.h"

#include <QString>

namespace platform {

std::string settingsFolder(const std::string& programFolder)
{
    return settingsFolderFor(programFolder, fileExists(pathUnder(programFolder, installedMarker)),
                             qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(),
                             qEnvironmentVariable("HOME").toStdString());
}

} // namespace platform
