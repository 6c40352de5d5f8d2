#include "ZRCore/Utils/ZRDamagedFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ZRDamagedFile::setAside(const QString &path, const QStringList &companions)
{
    const QString stem = path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = stem + u'-' + QString::number(n);
    // A rename moves a folder as well as a file, and never copies.
    if (!QDir().rename(path, aside))
        return {};
    // A companion left behind would be taken for part of the new store.
    for (const QString &suffix : companions) {
        if (QFileInfo::exists(path + suffix) && !QDir().rename(path + suffix, aside + suffix))
            QFile::remove(path + suffix);
    }
    return aside;
}
