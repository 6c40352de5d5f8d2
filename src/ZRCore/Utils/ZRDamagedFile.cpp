#include "ZRCore/Utils/ZRDamagedFile.h"

#include "ZRCore/Log/ZRLogMacros.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

constexpr char kZRDamagedMark[] = ".damaged-";
constexpr char kZRDamagedStamp[] = "yyyyMMdd-HHmmss";
constexpr int kZRCopiesKept = 2;

// Where a copy stands among those of its name: the time in the name, then
// the number added within one second (none is 1).
std::pair<QString, int> damagedCopyOrder(const QString &path, const QString &copy)
{
    const qsizetype prefix = QFileInfo(path).fileName().size() + qsizetype(qstrlen(kZRDamagedMark));
    const QString stamp = QFileInfo(copy).fileName().mid(prefix);
    const qsizetype stampSize = qsizetype(qstrlen(kZRDamagedStamp));
    return {stamp.left(stampSize), stamp.size() > stampSize + 1 ? stamp.mid(stampSize + 1).toInt() : 1};
}

// The copies of `path` set aside, oldest first.
QStringList damagedCopies(const QString &path, const QStringList &companions)
{
    const QFileInfo info(path);
    QStringList copies;
    for (const QString &name : info.dir().entryList({info.fileName() + QLatin1String(kZRDamagedMark) + u'*'},
                                                    QDir::AllEntries | QDir::Hidden | QDir::System)) {
        if (std::none_of(companions.begin(), companions.end(), [&](const QString &suffix) { return name.endsWith(suffix); }))
            copies.append(info.dir().filePath(name));
    }
    std::sort(copies.begin(), copies.end(),
              [&](const QString &a, const QString &b) { return damagedCopyOrder(path, a) < damagedCopyOrder(path, b); });
    return copies;
}

void removeDamagedCopy(const QString &copy, const QStringList &companions)
{
    if (QFileInfo(copy).isDir() && !QFileInfo(copy).isSymLink())
        QDir(copy).removeRecursively();
    else
        QFile::remove(copy);
    for (const QString &suffix : companions)
        QFile::remove(copy + suffix);
}

} // namespace

QString ZRDamagedFile::setAside(const QString &path, const QString &problem, const QStringList &companions)
{
    const QString stamp = QDateTime::currentDateTime().toString(QLatin1String(kZRDamagedStamp));
    const QString stem = path + QLatin1String(kZRDamagedMark) + stamp;
    // Numbered above every copy of the same second, also one whose older
    // neighbours went: the names keep the order of the copies.
    int n = 0;
    for (const QString &copy : damagedCopies(path, companions)) {
        if (const auto [copyStamp, copyNumber] = damagedCopyOrder(path, copy); copyStamp == stamp)
            n = std::max(n, copyNumber);
    }
    QString aside;
    do {
        aside = ++n == 1 ? stem : stem + u'-' + QString::number(n);
    } while (QFileInfo::exists(aside) || QFileInfo(aside).isSymLink());
    // A rename moves a folder as well as a file, and never copies.
    if (!QDir().rename(path, aside)) {
        ZRLOG_WARN(Core, "[damaged-file] {} cannot be used ({}) and could not be moved aside", path, problem);
        return {};
    }
    // A companion left behind would be taken for part of the new store.
    for (const QString &suffix : companions) {
        if (QFileInfo::exists(path + suffix) && !QDir().rename(path + suffix, aside + suffix))
            QFile::remove(path + suffix);
    }
    ZRLOG_WARN(Core, "[damaged-file] {} cannot be used ({}); kept as {}, a new one takes its place", path, problem,
               aside);
    const QStringList copies = damagedCopies(path, companions);
    for (qsizetype i = 0; i + kZRCopiesKept < copies.size(); ++i)
        removeDamagedCopy(copies.at(i), companions);
    return aside;
}

void ZRDamagedFile::removeSetAside(const QString &path, const QStringList &companions)
{
    for (const QString &copy : damagedCopies(path, companions))
        removeDamagedCopy(copy, companions);
}
