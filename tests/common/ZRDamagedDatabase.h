#pragma once

// The ways a SQLite store is found damaged at a start: a real database of
// several pages cut short, one whose first page is overwritten with noise,
// and a folder in the file's place.
#include "common/ZRSetAsideCopies.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

enum class ZRDamage { Truncated, Garbled, Folder };

inline constexpr ZRDamage kZRDamages[] = {ZRDamage::Truncated, ZRDamage::Garbled, ZRDamage::Folder};

inline const char *zrDamageName(ZRDamage how)
{
    switch (how) {
    case ZRDamage::Truncated: return "truncated";
    case ZRDamage::Garbled: return "garbled";
    case ZRDamage::Folder: return "folder";
    }
    return "";
}

// A store at `path` of about 230 KiB, its journal folded in.
inline bool zrWriteSampleDatabase(const QString &path)
{
    const QString name = QStringLiteral("zr_damage_sample");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(QStringLiteral("CREATE TABLE sample(a TEXT)"))
                && q.exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) "
                                         "INSERT INTO sample SELECT printf('%0100d', x) FROM c"));
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Leaves the damaged store at `path`; true when it is in place.
inline bool zrDamageDatabase(const QString &path, ZRDamage how)
{
    // Nothing of an earlier store may stay: its journal would be read into the next.
    QDir(path).removeRecursively();
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
    if (how == ZRDamage::Folder)
        return QDir().mkpath(path + QStringLiteral("/inner"));
    if (!zrWriteSampleDatabase(path))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    if (how == ZRDamage::Truncated)
        return file.resize(file.size() / 2);
    QByteArray noise(4096, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    return file.write(noise) == noise.size();
}
