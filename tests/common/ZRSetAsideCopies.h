#pragma once

// What the client set aside beside a store it could not read.
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// The copies set aside beside `path` (not their journal files), oldest name first.
inline QStringList zrSetAsideCopies(const QString &path)
{
    const QFileInfo info(path);
    QStringList found;
    for (const QString &name : info.dir().entryList({info.fileName() + QStringLiteral(".damaged-*")},
                                                    QDir::AllEntries | QDir::Hidden, QDir::Name)) {
        if (!name.endsWith(QLatin1String("-wal")) && !name.endsWith(QLatin1String("-shm"))
            && !name.endsWith(QLatin1String("-journal")))
            found.append(info.dir().filePath(name));
    }
    return found;
}
