// The settings file on the disk, through the platform's file services.

#include "platform/files.h"
#include "platform/settingsfolder.h"
#include "settings/settings.h"

#include <QLoggingCategory>
#include <QString>

namespace settings {

Q_LOGGING_CATEGORY(lcSettings, "mokusera.settings")

SettingsValues readSettingsFile(const std::string& path)
{
    return parseSettings(platform::readFileStart(path, kMaxFileBytes + 1));
}

std::string settingsFilePath(const std::string& programFolder)
{
    const std::string folder = platform::settingsFolder(programFolder);
    return folder.empty() ? folder : platform::pathUnder(folder, "set.txt");
}

bool writeSettingsFile(const std::string& path, const SettingsValues& values)
{
    if (path.empty()) {
        qCWarning(lcSettings,
                  "cannot keep the settings: neither XDG_CONFIG_HOME nor HOME is an absolute path");
        return false;
    }
    // The user's configuration folder may not be there yet at the first OK.
    // Cut at the last separator: std::filesystem would take the path in the ANSI code page on
    // Windows and lose a folder name that it cannot spell.
    const std::size_t cut = path.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string() : path.substr(0, cut);
    if (!folder.empty() && !platform::makeSettingsFolder(folder)) {
        qCWarning(lcSettings, "cannot make the settings folder %s",
                  qUtf8Printable(QString::fromStdString(folder)));
        return false;
    }
    if (platform::replaceFile(path, formatSettings(values)))
        return true;
    // The player is not interrupted for it: the game goes on with the settings it has.
    qCWarning(lcSettings, "cannot write the settings to %s",
              qUtf8Printable(QString::fromStdString(path)));
    return false;
}

} // namespace settings
