/*
 * Exercises the shared database connection, and the opening step beneath it, on real SQLite files
 * in temporary folders. The fixture tests start with an open store and cover its settings, row
 * conversion, failed statements and the closed state. The repair tests open files themselves and
 * separate damage, where the file is set aside and replaced, from a bad path or a lock, where it
 * is left alone. The connection outlives a single test, so a test that opens one ends it with
 * unInit before the next begins.
 */
#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Database/ZRSqliteFile.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "common/ZRDamagedDatabase.h"
#include "common/ZRTestLogCapture.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Gives each test its own folder with an open store. A failed ASSERT in SetUp keeps the test body
// from running. The folder is a member, so it is deleted after TearDown has closed the connection
// to the file inside it.
class DatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(ZRDatabase::open(path("zr_data.db"))); }
    void TearDown() override { ZRDatabase::unInit(); }
    std::string path(const char *name) const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }

    QTemporaryDir dir;
};

} // namespace

TEST_F(DatabaseTest, OpenCreatesTheFileInWalMode)
{
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("zr_data.db"))));
    std::vector<ZRDatabase::Row> rows;
    ASSERT_TRUE(ZRDatabase::query("PRAGMA journal_mode", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("journal_mode"), "wal");
    // The vector still holds the journal_mode row, so finding foreign_keys in rows[0] also shows
    // that query replaces old rows instead of appending.
    ASSERT_TRUE(ZRDatabase::query("PRAGMA foreign_keys", rows));
    EXPECT_EQ(rows[0].at("foreign_keys"), "1");
}

TEST_F(DatabaseTest, SecondOpenKeepsTheFirstFile)
{
    // Opening while already open succeeds but ignores the new path, so other.db is not created and
    // the table below goes into zr_data.db.
    EXPECT_TRUE(ZRDatabase::open(path("other.db")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("other.db"))));
    ASSERT_TRUE(ZRDatabase::execute("CREATE TABLE t(x)"));
    ZRDatabase::unInit();
    // Reopening makes the table list come from the file itself, which shows where the CREATE TABLE
    // landed.
    ASSERT_TRUE(ZRDatabase::open(path("zr_data.db")));
    std::vector<ZRDatabase::Row> rows;
    ASSERT_TRUE(ZRDatabase::query("SELECT name FROM sqlite_master WHERE type = 'table'", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("name"), "t");
}

TEST_F(DatabaseTest, RowsComeBackAsText)
{
    ASSERT_TRUE(ZRDatabase::execute("CREATE TABLE login_session(uin INTEGER, name TEXT, ratio REAL, note TEXT)"));
    // Bound values are data, not SQL, so the quotes and DROP TABLE text must come back unchanged.
    // The empty QVariant is stored as NULL and read back as "".
    ASSERT_TRUE(ZRDatabase::execute("INSERT INTO login_session VALUES (?, ?, ?, ?)",
                                    {42, QStringLiteral("O'Brien\"; DROP TABLE login_session; --"), 1.5, QVariant()}));
    // Named placeholders take their values by position in the list: 7 goes to :uin, "b" to :name.
    ASSERT_TRUE(ZRDatabase::execute("INSERT INTO login_session VALUES (:uin, :name, :ratio, :note)",
                                    {7, QStringLiteral("b"), 2.0, QStringLiteral("n")}));
    std::vector<ZRDatabase::Row> rows;
    // Columns are keyed by their result name, so uin shows up again under "alias". The descending
    // order puts 42 before 7.
    ASSERT_TRUE(ZRDatabase::query("SELECT uin, name, ratio, note, uin AS alias FROM login_session ORDER BY uin DESC",
                                  rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (ZRDatabase::Row{{"uin", "42"}, {"name", "O'Brien\"; DROP TABLE login_session; --"},
                                        {"ratio", "1.5"}, {"note", ""}, {"alias", "42"}}));
    EXPECT_EQ(rows[1].at("note"), "n");

    // No match counts as success, and the two rows from the previous query are dropped.
    ASSERT_TRUE(ZRDatabase::query("SELECT * FROM login_session WHERE uin = ?", rows, {1000}));
    EXPECT_TRUE(rows.empty());
}

TEST_F(DatabaseTest, FailedStatementsLogAndClearTheRows)
{
    // Seeded so that a failed query can be seen to empty the vector instead of leaving old data to
    // be taken for a result.
    std::vector<ZRDatabase::Row> rows{{{"stale", "row"}}};
    ZRTestLogCapture log;
    EXPECT_FALSE(ZRDatabase::query("SELECT * FROM no_such_table", rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_FALSE(ZRDatabase::execute("INSERT INTO no_such_table VALUES (1)"));
    const auto records = log.records();
    ASSERT_EQ(records.size(), 2u) << log.dump();
    EXPECT_EQ(records[0].level, zr::kZRLogWarning);
    EXPECT_EQ(records[0].category, zr::EnZRLogCategory::Core);
    // rfind with position 0 can match at the start alone, so this is a prefix check.
    EXPECT_EQ(records[0].text.rfind("[ZRDatabase.cpp:", 0), 0u) << records[0].text;
    EXPECT_NE(records[0].text.find("][ZRDatabase::query] [database] query failed: "), std::string::npos) << records[0].text;
    EXPECT_NE(records[0].text.find("no such table"), std::string::npos) << records[0].text;
    EXPECT_NE(records[1].text.find("][ZRDatabase::execute] [database] execute failed: "), std::string::npos) << records[1].text;
    // The connection stays usable.
    EXPECT_TRUE(ZRDatabase::execute("CREATE TABLE ok(x)"));
}

TEST_F(DatabaseTest, NothingWorksWithoutAConnection)
{
    // With no connection, query returns false, leaves the rows as they were and logs nothing. That
    // differs from a failed statement on an open connection, which clears the rows and logs a
    // warning.
    ZRDatabase::close();
    std::vector<ZRDatabase::Row> rows{{{"kept", "1"}}};
    ZRTestLogCapture log;
    EXPECT_FALSE(ZRDatabase::query("SELECT 1", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(ZRDatabase::execute("SELECT 1"));
    EXPECT_TRUE(log.records().empty());

    // A failed open logs one record and leaves no connection behind, and the later open on a good
    // path works without unInit in between.
    EXPECT_FALSE(ZRDatabase::open(path("no/such/folder/zr_data.db")));
    ASSERT_EQ(log.records().size(), 1u);
    EXPECT_NE(log.records()[0].text.find("[database] open failed: "), std::string::npos);
    EXPECT_FALSE(ZRDatabase::execute("SELECT 1"));

    EXPECT_TRUE(ZRDatabase::open(path("zr_data.db")));
    EXPECT_TRUE(ZRDatabase::execute("SELECT 1"));
}

TEST(DatabaseRepair, ADamagedFileIsSetAsideNamedAndMadeAnewAndKeepsWhatIsWrittenNext)
{
    for (const ZRDamage how : kZRDamages) {
        SCOPED_TRACE(zrDamageName(how));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("zr_data.db"));
        ASSERT_TRUE(zrDamageDatabase(file, how));
        // The bytes must be read before the open below, which moves the damaged file away. For the
        // Folder kind the read fails and the array stays empty, but that branch doesn't use it.
        QFile damaged(file);
        const QByteArray damagedBytes = damaged.open(QIODevice::ReadOnly) ? damaged.readAll() : QByteArray();
        damaged.close();

        ZRTestLogCapture log;
        ASSERT_TRUE(ZRDatabase::open(file.toStdString())) << log.dump();
        const QStringList aside = zrSetAsideCopies(file);
        ASSERT_EQ(aside.size(), 1) << log.dump();
        // Named in the log with where it was kept, and kept as it was.
        EXPECT_TRUE(log.contains(fmt::format("[damaged-file] {} cannot be used (", file)) && log.contains(aside[0].toStdString()))
            << log.dump();
        if (how == ZRDamage::Folder) {
            EXPECT_TRUE(QFileInfo::exists(aside[0] + QStringLiteral("/inner")));
        } else {
            QFile kept(aside[0]);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), damagedBytes);
        }

        // The new store takes the session and still holds it at the next start.
        ASSERT_TRUE(ZRDatabase::execute("CREATE TABLE login_session(uin INTEGER)"));
        ASSERT_TRUE(ZRDatabase::execute("INSERT INTO login_session VALUES (?)", {20002}));
        ZRDatabase::unInit();
        ASSERT_TRUE(ZRDatabase::open(file.toStdString()));
        std::vector<ZRDatabase::Row> rows;
        ASSERT_TRUE(ZRDatabase::query("SELECT uin FROM login_session", rows));
        EXPECT_EQ(rows, (std::vector<ZRDatabase::Row>{{{"uin", "20002"}}}));
        // Still one copy after the second open: the new store was accepted and not set aside in
        // turn.
        EXPECT_EQ(zrSetAsideCopies(file).size(), 1);
        ZRDatabase::unInit();
    }
}

TEST(DatabaseRepair, AFileThatCannotBeOpenedIsNotTakenForDamage)
{
    QTemporaryDir dir;
    // A link to a place that does not exist: nothing there to set aside.
    const QString file = dir.filePath(QStringLiteral("zr_data.db"));
    // SQLite can't create the target because its parent folder is missing, so opening fails
    // although no content is damaged.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("missing/zr_data.db")), file));
    ZRTestLogCapture log;
    EXPECT_FALSE(ZRDatabase::open(file.toStdString()));
    EXPECT_TRUE(log.contains(fmt::format("[database] open failed: {}: ", file))) << log.dump();
    EXPECT_TRUE(zrSetAsideCopies(file).isEmpty());
    EXPECT_TRUE(QFileInfo(file).isSymLink());
}

TEST(DatabaseRepair, AStoreAnotherConnectionHoldsLockedIsNotTakenForDamage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("zr_data.db"));
    ASSERT_TRUE(zrWriteSampleDatabase(file));
    {
        // Another connection (another client process, a backup) holds the store locked, readers too.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(file);
        ASSERT_TRUE(holder.open());
        QSqlQuery lock(holder);
        // In WAL mode BEGIN EXCLUSIVE alone would still let readers in; the exclusive locking mode
        // shuts them out too.
        ASSERT_TRUE(lock.exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")));
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        // This delete is never committed. The ROLLBACK below undoes it, which is why the final
        // count is the full 2000 rows.
        ASSERT_TRUE(lock.exec(QStringLiteral("DELETE FROM sample WHERE rowid = 1")));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("busy"));
            db.setDatabaseName(file);
            // With no busy wait, the lock is reported at once instead of after the driver's
            // default delay.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
            ZRTestLogCapture log;
            QString error;
            // Used as it is: the lock goes, the store was never damaged.
            EXPECT_TRUE(ZRSqliteFile::open(db, file, &error)) << error.toStdString();
            EXPECT_TRUE(zrSetAsideCopies(file).isEmpty());
            EXPECT_FALSE(log.contains("[damaged-file]")) << log.dump();
            db.close();
        }
        // The handle has to be out of scope first, since Qt warns that a connection is still in
        // use if it is removed while a QSqlDatabase refers to it.
        QSqlDatabase::removeDatabase(QStringLiteral("busy"));
        lock.exec(QStringLiteral("ROLLBACK"));
        holder.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    ASSERT_TRUE(ZRDatabase::open(file.toStdString()));
    std::vector<ZRDatabase::Row> rows;
    ASSERT_TRUE(ZRDatabase::query("SELECT count(*) AS n FROM sample", rows));
    EXPECT_EQ(rows, (std::vector<ZRDatabase::Row>{{{"n", "2000"}}}));
    ZRDatabase::unInit();
}
