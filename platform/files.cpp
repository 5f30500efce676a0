#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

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

std::string readFileStart(const std::string& path, std::size_t maxBytes)
{
    std::string bytes(maxBytes, '\0');
    qint64 size = 0;
    // Through Qt, which names the file to the system in its own encoding (UTF-16 on Windows, where
    // the C library would take the path in the ANSI code page). Unbuffered, so the system is asked
    // for these bytes and no more.
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        size = std::max<qint64>(file.read(bytes.data(), static_cast<qint64>(maxBytes)), 0);
    bytes.resize(static_cast<std::size_t>(size));
    return bytes;
}

bool replaceFile(const std::string& path, const std::string& bytes)
{
    const QString name = QString::fromStdString(path);
    // Renaming over a read-only file succeeds on some systems, and for an administrator so does
    // writing into it, so its write marks decide, not whether the system would let us.
    const QFileInfo existing(name);
    constexpr auto writeMarks = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (existing.exists() && (!existing.isWritable() || !(existing.permissions() & writeMarks)))
        return false;

    QSaveFile file(name);
    // Unbuffered, so a write that stops part way shows in write()'s count: flushing a buffer
    // can drop the rest of a short write without any error, and commit() would then put the
    // truncated file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
        static_cast<qint64>(bytes.size())) {
        file.cancelWriting();
        return false;
    }
    // The new file takes the old one's place only when every byte reached the disk.
    return file.commit();
}

} // namespace platform
