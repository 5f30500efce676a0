/*
 * Turns a native path into a file URL and returns what the desktop services answer.
 */
#include "platform/browser.h"

#include <QDesktopServices>
#include <QDir>
#include <QString>
#include <QUrl>

namespace platform {

bool openInBrowser(const std::string& path)
{
    return QDesktopServices::openUrl(
        QUrl::fromLocalFile(QDir::fromNativeSeparators(QString::fromStdString(path))));
}

} // namespace platform
