#include "ZRCore/Utils/ZRFileCommit.h"

#include <QSaveFile>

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
    // commit() puts the temporary file in place even when the bytes held back
    // in its buffer could not be written when it closes: a full disk would
    // leave an empty or cut file in the old one's place. That every byte
    // reached the file is checked here first. The commit syncs the file
    // itself, once, before it takes the old one's place.
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        return fail(file, error, file.errorString());
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return Outcome::NotWritten;
    }
    return Outcome::Written;
}
