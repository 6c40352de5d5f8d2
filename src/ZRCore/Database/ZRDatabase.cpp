/*
 * Holds one named Qt SQL connection in a function-local state and runs each statement through a
 * fresh QSqlQuery on it. open fills the state only after ZRSqliteFile has accepted the file, so a
 * held connection is what the other operations take as their sign to work. Closing empties the
 * state before the name leaves Qt's registry, after which open can be called again.
 */
#include "ZRCore/Database/ZRDatabase.h"

#include "ZRCore/Database/ZRSqliteFile.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

namespace {

constexpr QLatin1String kConnectionName("zr_main_db");

struct DatabaseState
{
    std::optional<QSqlDatabase> connection;
};

DatabaseState &state()
{
    static DatabaseState instance;
    return instance;
}

// Prepares and runs `sql` with its bound values; false on any failure.
bool run(QSqlQuery &q, const std::string &sql, const QVariantList &params)
{
    if (!q.prepare(QString::fromStdString(sql)))
        return false;
    // Binding is by position: the list {7, "a"} fills "VALUES (?, ?)" with 7, then "a".
    for (const QVariant &value : params)
        q.addBindValue(value);
    return q.exec();
}

} // namespace

void ZRDatabase::init()
{
}

bool ZRDatabase::open(const std::string &path)
{
    DatabaseState &s = state();
    if (s.connection && s.connection->isOpen())
        return true;
    // A handle that is held but no longer open goes first, because Qt expects no handle to a
    // connection to be left when its name is removed.
    s.connection.reset();
    if (QSqlDatabase::contains(kConnectionName))
        QSqlDatabase::removeDatabase(kConnectionName);

    const QString file = QString::fromStdString(path);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnectionName);
    db.setDatabaseName(file);
    QString error;
    if (!ZRSqliteFile::open(db, file, &error)) {
        ZRLOG_WARN(Core, "[database] open failed: {}: {}", file, error);
        // db refers to the connection too; assigning an invalid handle releases it before the name
        // is removed.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(kConnectionName);
        return false;
    }
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // SQLite keeps this setting per connection, not in the file, so it has to be set at each open.
    pragma.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    s.connection = db;
    return true;
}

bool ZRDatabase::execute(const std::string &sql, const QVariantList &params)
{
    DatabaseState &s = state();
    if (!s.connection)
        return false;
    QSqlQuery q(*s.connection);
    if (!run(q, sql, params)) {
        ZRLOG_WARN(Core, "[database] execute failed: {}", q.lastError().text());
        return false;
    }
    return true;
}

bool ZRDatabase::query(const std::string &sql, std::vector<Row> &rows, const QVariantList &params)
{
    DatabaseState &s = state();
    if (!s.connection)
        return false;
    rows.clear();
    QSqlQuery q(*s.connection);
    // Rows are read once, first to last, so the driver need not keep earlier ones.
    q.setForwardOnly(true);
    if (!run(q, sql, params)) {
        ZRLOG_WARN(Core, "[database] query failed: {}", q.lastError().text());
        return false;
    }
    const QSqlRecord record = q.record();
    const int columns = record.count();
    // Converted once for all rows. Columns with the same name share one map entry and the later
    // wins: "SELECT 1 AS a, 2 AS a" gives a = "2".
    std::vector<std::string> names;
    names.reserve(size_t(columns));
    for (int i = 0; i < columns; ++i)
        names.push_back(record.fieldName(i).toStdString());
    while (q.next()) {
        Row row;
        for (int i = 0; i < columns; ++i)
            row[names[size_t(i)]] = q.value(i).toString().toStdString();
        rows.push_back(std::move(row));
    }
    return true;
}

void ZRDatabase::removeSetAsideCopies()
{
    DatabaseState &s = state();
    if (s.connection)
        ZRSqliteFile::removeSetAside(s.connection->databaseName());
}

void ZRDatabase::close()
{
    unInit();
}

void ZRDatabase::unInit()
{
    DatabaseState &s = state();
    if (!s.connection)
        return;
    // Copied while the handle still exists; removeDatabase needs the name after the reset.
    const QString name = s.connection->connectionName();
    s.connection->close();
    s.connection.reset();
    QSqlDatabase::removeDatabase(name);
}
