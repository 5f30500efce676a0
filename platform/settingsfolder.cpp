/*
 * Works out the settings folder by string rules alone, and creates it on disk in a separate step.
 * The two rules receive the marker's answer and the environment values as arguments, so they read
 * neither disk nor environment. Callers must check for an empty result before using it as a path.
 */
#include "platform/settingsfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace platform {

namespace {

// Without its trailing slashes, so that the joined path has none doubled; "/" stays "/".
std::string withoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? folder + name : folder + "/" + name;
}

} // namespace

std::string settingsFolderFor(const std::string& programFolder, bool installed,
                              const std::string& xdgConfigHome, const std::string& home)
{
    if (!installed)
        return programFolder;
    // Relative values are to be ignored: they would depend on the current folder.
    if (xdgConfigHome.starts_with('/'))
        return joined(withoutTrailingSlashes(xdgConfigHome), "mokusera");
    if (home.starts_with('/'))
        return joined(joined(withoutTrailingSlashes(home), ".config"), "mokusera");
    return {};
}

std::string appDataFolderFor(const std::string& programFolder, bool installed,
                             const std::string& appData)
{
    if (!installed)
        return programFolder;
    std::string folder = appData;
    // Stops at three characters so that a drive root keeps its separator: "C:\Users\" becomes
    // "C:\Users", but "C:\" stays.
    while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/'))
        folder.pop_back();
    // "C:settings" fails here, since without the separator it depends on the drive's current
    // folder.
    const bool drive =
        folder.size() >= 3 && folder[1] == ':' && (folder[2] == '\\' || folder[2] == '/') &&
        ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
    const bool share = folder.size() > 2 && folder.starts_with("\\\\");
    if (!drive && !share)
        return {};
    return folder.back() == '\\' || folder.back() == '/' ? folder + "mokusera"
                                                         : folder + "\\mokusera";
}

bool makeSettingsFolder(const std::string& folder)
{
    const QFileInfo info(QString::fromStdString(folder));
    if (info.isDir())
        return true;
    const QString parent = info.absolutePath();
    // Parents come first because mkdir makes one level only; a root is its own parent, which ends
    // the recursion.
    if (parent != info.absoluteFilePath() && !makeSettingsFolder(parent.toStdString()))
        return false;
    // Also false when a plain file already has this name.
    return QDir().mkdir(info.absoluteFilePath(),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace platform
