#include "platform/files.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

bool fileExists(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    return info.isFile() && !info.isHidden();
}

std::string pathUnder(const std::string& folder, const std::string& relative)
{
    return QDir::toNativeSeparators(QString::fromStdString(folder) + QLatin1Char('/') +
                                    QString::fromStdString(relative))
        .toStdString();
}

} // namespace platform
