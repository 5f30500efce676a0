// Writing set.txt, apart from the reader so that the reader needs no toolkit.

#include "app/settings.h"

#include <QFileInfo>
#include <QSaveFile>

namespace app {

bool writeSettingsFile(const std::string& path, const SettingsValues& values)
{
    const QString name = QString::fromStdString(path);
    // Renaming over a read-only file succeeds on some systems, and for an administrator so does
    // writing into it, so its write marks decide, not whether the system would let us.
    const QFileInfo existing(name);
    constexpr auto writeMarks = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (existing.exists() && (!existing.isWritable() || !(existing.permissions() & writeMarks)))
        return false;

    const std::string bytes = formatSettings(values);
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

} // namespace app
