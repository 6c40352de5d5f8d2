#include "ZRCore/Utils/ZRFileCommit.h"

#include <QSaveFile>

#include <cerrno>

#include <unistd.h>

namespace {

ZRFileCommit::Outcome fail(QSaveFile &file, QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    file.cancelWriting();
    return ZRFileCommit::Outcome::NotWritten;
}

} // namespace

ZRFileCommit::Outcome ZRFileCommit::write(const QString &path, QByteArrayView bytes, Access access, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return Outcome::NotOpened;
    }
    if (access == Access::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(file, error, file.errorString());
    // commit() renames the temporary file even when the bytes held back in
    // its buffer could not be written when it closes, and ignores a failed
    // sync: a full disk would leave an empty or cut file in the old one's
    // place. Every step is checked here first.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        return fail(file, error, file.errorString());
    // Space some file systems take only when the data goes to the disk.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(file, error, qt_error_string(errno));
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return Outcome::NotWritten;
    }
    return Outcome::Written;
}
