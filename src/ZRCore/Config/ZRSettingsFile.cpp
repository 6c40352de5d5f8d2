#include "ZRCore/Config/ZRSettingsFile.h"

#include "ZRCore/Config/ZRSettingsText.h"
#include "ZRCore/Utils/ZRFileCommit.h"

#include <QFile>
#include <QLockFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// As long as Qt waits for its own lock on the file before it gives up.
constexpr int kSettingsLockWaitMs = 5000;

// The inode at `path`, 0 when there is nothing there.
ino_t inodeAt(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The whole of the file; null when it cannot be read to its end.
QByteArray wholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() < file.size())
        return {};
    return bytes.isNull() ? QByteArray("") : bytes;
}

} // namespace

ZRSettingsFile::ZRSettingsFile(const QString &path)
    : m_path(path)
{
}

QString ZRSettingsFile::workPathOf(const QString &path)
{
    return path + QLatin1String(".work");
}

bool ZRSettingsFile::holdsWhole(QByteArrayView text, qsizetype keys)
{
    if (text.isEmpty())
        return keys == 0;
    if (!text.endsWith('\n') || !ZRSettingsText::damage(text).isEmpty())
        return false;
    // Qt writes each key on a line of its own (a line break in a value is
    // escaped), sections as "[name]" lines, and empty lines between them.
    qsizetype lines = 0;
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = text.indexOf('\n', start);
        if (end > start && text.at(start) != '[')
            ++lines;
        start = end + 1;
    }
    return lines == keys;
}

bool ZRSettingsFile::prepareWork(QString *error)
{
    const QString work = workPathOf(m_path);
    const ino_t file = inodeAt(m_path);
    if (file != 0 && file == inodeAt(work)) {
        m_preparedInode = file;
        return true;
    }
    // A link costs no space, so a full disk still lets Qt read the file; a
    // temporary name keeps the work file whole at every moment.
    const QString linked = work + QLatin1String(".new");
    QFile::remove(linked);
    if (file != 0 && ::link(QFile::encodeName(m_path).constData(), QFile::encodeName(linked).constData()) == 0
        && ::rename(QFile::encodeName(linked).constData(), QFile::encodeName(work).constData()) == 0) {
        m_preparedInode = file;
        return true;
    }
    QFile::remove(linked);
    QByteArray bytes("");
    if (file != 0) {
        bytes = wholeFile(m_path);
        if (bytes.isNull()) {
            *error = QStringLiteral("the settings file cannot be read");
            return false;
        }
    }
    if (ZRFileCommit::write(work, bytes, ZRFileCommit::Access::OwnerOnly, error) != ZRFileCommit::Outcome::Written)
        return false;
    m_preparedInode = inodeAt(work);
    return true;
}

bool ZRSettingsFile::run(const std::function<qsizetype()> &step, QString *error)
{
    QLockFile lock(m_path + QLatin1String(".lock"));
    if (!lock.tryLock(kSettingsLockWaitMs)) {
        *error = lock.error() == QLockFile::LockFailedError ? QStringLiteral("another process holds its lock")
                                                            : QStringLiteral("its lock file cannot be made");
        return false;
    }
    if (!prepareWork(error))
        return false;
    const qsizetype keys = step();
    const QString work = workPathOf(m_path);
    if (inodeAt(work) == m_preparedInode)
        return true; // Qt had nothing to write, or could not: it keeps the changes
    const QByteArray written = wholeFile(work);
    if (written.isNull() || !holdsWhole(written, keys)) {
        *error = QStringLiteral("what was written is not whole (%1 keys to save)").arg(keys);
        return false;
    }
    return ZRFileCommit::write(m_path, written, ZRFileCommit::Access::OwnerOnly, error)
        == ZRFileCommit::Outcome::Written;
}

void ZRSettingsFile::removeWork()
{
    QLockFile lock(m_path + QLatin1String(".lock"));
    if (lock.tryLock(kSettingsLockWaitMs))
        QFile::remove(workPathOf(m_path));
}
