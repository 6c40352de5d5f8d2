#include "ZRCore/Database/ZRSqliteFile.h"

#include "ZRCore/Utils/ZRDamagedFile.h"
#include "ZRCore/Utils/ZRPaths.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QStringList kCompanions{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};

// SQLite's primary result codes for a file that is not a sound store.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

struct Health
{
    bool opened = false;
    bool damaged = false;
    QString problem;
};

// A busy or locked store (another process writing) is no damage: only
// what SQLite itself calls corrupt, or a quick check that finds faults.
bool reportsDamage(const QSqlError &error)
{
    const int code = error.nativeErrorCode().toInt() & 0xff;
    return code == kSqliteCorrupt || code == kSqliteNotADatabase;
}

Health check(QSqlDatabase &db, const QString &path)
{
    Health health;
    if (!db.open()) {
        health.problem = db.lastError().text();
        health.damaged = reportsDamage(db.lastError()) || QFileInfo(path).isDir();
        return health;
    }
    health.opened = true;
    QSqlQuery quick(db);
    if (!quick.exec(QStringLiteral("PRAGMA quick_check"))) {
        health.problem = quick.lastError().text();
        health.damaged = reportsDamage(quick.lastError());
        return health;
    }
    QStringList faults;
    while (quick.next()) {
        const QString line = quick.value(0).toString();
        if (line != QLatin1String("ok"))
            faults.append(line);
    }
    if (!faults.isEmpty()) {
        health.problem = faults.join(QStringLiteral("; "));
        health.damaged = true;
    }
    return health;
}

} // namespace

bool ZRSqliteFile::open(QSqlDatabase &db, const QString &path, QString *error)
{
    const bool onDisk = !path.isEmpty() && path != QLatin1String(":memory:");
    // Owner-only before SQLite creates it with the default mode; the journal
    // files copy the mode. A failure here shows as the open's failure.
    if (onDisk)
        ZRPaths::createPrivateFile(path.toStdString());
    Health health = check(db, path);
    if (onDisk && health.damaged) {
        db.close();
        if (!ZRDamagedFile::setAside(path, health.problem, kCompanions).isEmpty()) {
            ZRPaths::createPrivateFile(path.toStdString());
            health = check(db, path);
        }
    }
    // Open but not checked (another process holds it busy): used as it is.
    if (health.opened && !health.damaged)
        return true;
    db.close();
    if (error)
        *error = health.problem;
    return false;
}

void ZRSqliteFile::removeSetAside(const QString &path)
{
    ZRDamagedFile::removeSetAside(path, kCompanions);
}
