// The settings file on the disk, through the platform's file services.

#include "platform/files.h"
#include "settings/settings.h"

#include <QLoggingCategory>
#include <QString>

namespace settings {

Q_LOGGING_CATEGORY(lcSettings, "mokusera.settings")

SettingsValues readSettingsFile(const std::string& path)
{
    return parseSettings(platform::readFileStart(path, kMaxFileBytes + 1));
}

bool writeSettingsFile(const std::string& path, const SettingsValues& values)
{
    if (platform::replaceFile(path, formatSettings(values)))
        return true;
    // The player is not interrupted for it: the game goes on with the settings it has.
    qCWarning(lcSettings, "cannot write the settings to %s",
              qUtf8Printable(QString::fromStdString(path)));
    return false;
}

} // namespace settings
