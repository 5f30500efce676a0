/*
 * Feeds the application-data rule from the marker check and APPDATA, which arrives as an empty
 * string when unset.
 */
#include "platform/files.h"
#include "platform/settingsfolder.h"

#include <QString>

namespace platform {

std::string settingsFolder(const std::string& programFolder)
{
    return appDataFolderFor(programFolder, fileExists(pathUnder(programFolder, installedMarker)),
                            qEnvironmentVariable("APPDATA").toStdString());
}

} // namespace platform
