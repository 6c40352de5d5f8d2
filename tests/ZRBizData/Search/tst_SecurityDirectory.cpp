/*
 * Drives the local securities directory through its whole life: the official JSON list is parsed,
 * imported into a SQLite file, queried by keyword and completed with aliases and hot degrees from
 * a reference database. Each test works in a temporary folder of its own, which most of them fill
 * through the sample import and read back through the query helper. Import and query have to name
 * the same path and endpoint, or the file counts as missing. The failure tests look at the
 * returned flag, at the error or log text, and at whether the earlier data survived.
 */
#include "SearchTestSupport.h"

#include "ZRBizData/Search/ZRDirectoryConnection.h"
#include "ZRBizData/Search/ZRSecurityDirectory.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "common/ZRDamagedDatabase.h"
#include "common/ZRFileSizeLimit.h"
#include "common/ZRTestLogCapture.h"
#include "platform/SecurityDirectory/ZRTestSecurityDirectory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

namespace {

// An import stores this text in directory_meta and each read compares it, so both sides have to
// pass the same string.
const QString kEndpoint = QStringLiteral("http://127.0.0.1:1/info/v1/all_stock_code?market=all&stockType=all");

// Carries the identity keys and all six name keys, because a null or absent name makes the parser
// refuse the whole list. The unused traditional names are therefore empty strings, which it
// accepts. Tests that need a broken entry start from this one and spoil a single key.
QJsonObject entry(const QString &market, const QString &symbol, const QString &type, const QString &cn = "腾讯控股",
                  const QString &en = "TENCENT")
{
    return {{"market", market},          {"rawSymbol", symbol},        {"secu_type", type},
            {"chinese_name", cn},        {"chinese_short_name", cn},   {"traditional_name", ""},
            {"traditional_short_name", ""}, {"english_name", en},      {"english_short_name", en}};
}

QByteArray listBody(const QJsonArray &list)
{
    return QJsonDocument(QJsonObject{{"result", QJsonObject{{"list", list}}}}).toJson();
}

// The folder is deleted together with the fixture, so databases, response logs and copies set
// aside by one test cannot be met by the next.
class SecurityDirectory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sample records carry no pinyin text of their own; an import derives it, which needs
        // the tables in place first.
        loadShippedPinyin();
        ASSERT_TRUE(dir.isValid());
        // Only a name at this point: the file appears with the first import, and the missing-file
        // test relies on that.
        path = dir.filePath("securities-sit.db");
    }
    // A wrong outcome is reported with the error text but does not end the test; the caller then
    // compares whatever rows were delivered.
    std::vector<ZRSecurityRecord> query(const QString &keyword, bool expectOk = true)
    {
        std::vector<ZRSecurityRecord> out;
        QString error;
        EXPECT_EQ(zrQueryDirectory(path, kEndpoint, keyword, out, error), expectOk) << error.toStdString();
        return out;
    }
    static QStringList symbols(const std::vector<ZRSecurityRecord> &records)
    {
        QStringList out;
        for (const auto &r : records)
            out.append(r.symbol);
        // Sorted, so the keyword tests compare which rows match and not the order in which they
        // come.
        out.sort();
        return out;
    }
    // "%", "_" and "!" each occur in one name only, while PLAIN has the same words without them. A
    // keyword taken as a pattern would show at once: "r_s" would also match "under score" and
    // bring PLAIN in beside UNDR.
    void importSample()
    {
        std::vector<ZRSecurityRecord> records = {
            makeRecord("hk", "00700", "腾讯控股", "TENCENT", 90),
            makeRecord("us", "HUND", "", "100% Fund"),
            makeRecord("us", "UNDR", "", "Under_Score"),
            makeRecord("us", "BANG", "", "Bang! Corp"),
            makeRecord("us", "PLAIN", "", "Under Score 100 Bang"),
            makeRecord("us", "AAPL", "", "Apple"),
        };
        // Stored in aliases_json only. The search text of the row does not contain it, as the
        // schema test shows.
        records[0].aliases = {"TCEHY"};
        QString error;
        ASSERT_TRUE(zrImportDirectory(path, kEndpoint, records, error)) << error.toStdString();
    }
    // A response log saved `order` seconds after a day ago: each one is dated
    // apart from the others, older than any saved later.
    void saveDatedResponse(const QByteArray &body, int order)
    {
        const QDir logs(dir.filePath("logs"));
        // saveResponse chooses the file name itself, so the new file is recognised as the one
        // absent from this list.
        const QStringList before = logs.entryList({"stock-directory-*.log"}, QDir::Files);
        saveResponse(dir.path(), body);
        for (const QString &name : logs.entryList({"stock-directory-*.log"}, QDir::Files)) {
            if (before.contains(name))
                continue;
            // Qt sets a file time only through an open file.
            QFile file(logs.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Saves made in quick succession could share one modification time, which would leave
            // it undecided which log is the oldest.
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1).addSecs(order),
                                         QFileDevice::FileModificationTime));
        }
    }
    QTemporaryDir dir;
    QString path;
};

} // namespace

// One bad entry refuses the whole list, whereas an entry of another market or type is merely
// passed over. Passing over becomes an error only when nothing is left, as in the last case.
TEST_F(SecurityDirectory, OfficialDirectoryIsReadAllOrNothing)
{
    struct Case
    {
        const char *name;
        QByteArray body;
        const char *error; // null: accepted
    };
    // A null name and an absent one are both errors, unlike the empty string that entry() puts in
    // the traditional fields.
    QJsonObject nullName = entry("hk", "00001", "stock");
    nullName.insert("english_short_name", QJsonValue::Null);
    QJsonObject missingName = entry("hk", "00001", "stock");
    missingName.remove("traditional_name");
    // The duplicate pair differs in case, padding and type, yet both come down to hk/00001:
    // identity is compared after normalising and leaves the type out. The type itself is not
    // folded, so "Stock" is unsupported where "stock" is accepted.
    const Case cases[] = {
        {"not JSON", "{", "Invalid or empty official directory"},
        {"error key", R"({"error":1,"result":{"list":[{}]}})", "Invalid or empty official directory"},
        {"empty list", listBody({}), "Invalid or empty official directory"},
        {"list not array", R"({"result":{"list":{}}})", "Invalid or empty official directory"},
        {"no type", listBody({entry("hk", "00001", "")}), "Missing official identity or type"},
        {"blank symbol", listBody({entry("hk", "  ", "stock")}), "Missing official identity or type"},
        {"null name", listBody({nullName}), "Invalid official name field"},
        {"missing name", listBody({missingName}), "Invalid official name field"},
        {"duplicate", listBody({entry("hk", "00001", "stock"), entry(" HK", "00001 ", "fund")}),
         "Duplicate official identity"},
        {"unsupported only", listBody({entry("sh", "600000", "stock"), entry("hk", "00001", "Stock")}),
         "Official directory has no supported securities"},
    };
    for (const Case &c : cases) {
        // A record already in the output shows up a parser that clears or half fills it before it
        // finds the error.
        std::vector<ZRSecurityRecord> records = {makeRecord("hk", "KEEP", "", "")};
        QString error;
        EXPECT_FALSE(zrParseOfficialDirectory(c.body, records, error)) << c.name;
        EXPECT_EQ(error.toStdString(), c.error) << c.name;
        ASSERT_EQ(records.size(), 1u) << c.name; // the output is left alone
    }
}

// Seven entries go in and four come out: the sz market, the type "Stock" and the temporary-code
// name are dropped, and the rest keep their order.
TEST_F(SecurityDirectory, OfficialEntriesAreNormalisedAndFiltered)
{
    // Shares hk/00002 with a later fund. It has to be skipped before identities are compared, or
    // the fund would be refused as a duplicate and the whole list with it.
    QJsonObject temporary = entry("hk", "00002", "stock", "某某临时代码");
    const QByteArray body = listBody({entry(" Hk ", " 00700 ", "stock"), entry("us", "aapl", "stock", "", "Apple"),
                                      entry("sz", "000001", "stock"), entry("us", "X", "Stock"), temporary,
                                      entry("hk", "00002", "fund", "恒生指数", ""), entry("hk", "00800", "index")});
    std::vector<ZRSecurityRecord> records;
    QString error;
    ASSERT_TRUE(zrParseOfficialDirectory(body, records, error)) << error.toStdString();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].market, "hk");
    EXPECT_EQ(records[0].symbol, "00700");
    EXPECT_EQ(records[1].symbol, "AAPL");
    EXPECT_EQ(records[2].symbol, "00002"); // kept after its temporary-code namesake was skipped
    EXPECT_EQ(records[2].secuType, "fund");
    EXPECT_EQ(records[3].secuType, "index");
    // The official list brings neither aliases nor hot degrees; zrApplyStockReference adds them in
    // a separate step.
    EXPECT_TRUE(records[0].aliases.isEmpty());
    EXPECT_EQ(records[0].hotDegree, 0);
}

TEST_F(SecurityDirectory, ImportWritesTheSchemaAndOneMetaRow)
{
    importSample();
    auto conn = zrOpenDirectoryConnection(path, true, false);
    ASSERT_TRUE(conn->isOpen());
    QSqlQuery q(conn->database());
    ASSERT_TRUE(q.exec("SELECT sql FROM sqlite_master WHERE type='table' ORDER BY name"));
    QStringList schema;
    while (q.next())
        schema.append(q.value(0).toString());
    // sqlite_master keeps the text of each CREATE statement, so even a changed space fails here.
    // Sorting by name puts directory_meta first.
    EXPECT_EQ(schema, (QStringList{
                          "CREATE TABLE directory_meta(schema_version INTEGER,endpoint TEXT,fetched_at INTEGER)",
                          "CREATE TABLE securities(market TEXT NOT NULL,symbol TEXT NOT NULL,secu_type TEXT NOT "
                          "NULL,names_json TEXT NOT NULL,aliases_json TEXT NOT NULL,search_text TEXT NOT "
                          "NULL,pinyin_text TEXT NOT NULL,hot_degree INTEGER NOT NULL DEFAULT 0,PRIMARY "
                          "KEY(market,symbol))"}));
    ASSERT_TRUE(q.exec("SELECT schema_version,endpoint,fetched_at FROM directory_meta"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_EQ(q.value(1).toString(), kEndpoint);
    // Leaves five seconds between the import and this check.
    EXPECT_LE(qAbs(q.value(2).toLongLong() - QDateTime::currentSecsSinceEpoch()), 5);
    EXPECT_FALSE(q.next());
    ASSERT_TRUE(q.exec("SELECT names_json,aliases_json,search_text,pinyin_text,typeof(pinyin_text),hot_degree "
                       "FROM securities WHERE symbol='00700'"));
    ASSERT_TRUE(q.next());
    // The position in the array tells which name it is, so empty names keep their places: the
    // Chinese short name is second, the English short name last.
    EXPECT_EQ(q.value(0).toString(), R"(["","腾讯控股","","","","TENCENT"])");
    EXPECT_EQ(q.value(1).toString(), R"(["TCEHY"])");
    // Four case-folded lines: the symbol, then one name each for Chinese, traditional Chinese and
    // English. The empty traditional name keeps its line.
    EXPECT_EQ(q.value(2).toString(), "00700\n腾讯控股\n\ntencent");
    EXPECT_TRUE(q.value(3).toString().split('\n').contains("txkg"));
    EXPECT_EQ(q.value(5).toInt(), 90);
    ASSERT_TRUE(q.exec("SELECT pinyin_text,typeof(pinyin_text) FROM securities WHERE symbol='AAPL'"));
    ASSERT_TRUE(q.next());
    // A name without Chinese characters has no spelling. A null QString would be bound as NULL and
    // break the NOT NULL column, hence the check of the type below.
    EXPECT_EQ(q.value(0).toString(), "");
    EXPECT_EQ(q.value(1).toString(), "text"); // an empty string, not NULL

    qint64 at = 0;
    // The fetch time is given only for the endpoint it was stored with; one more parameter in the
    // address is enough to be refused.
    EXPECT_TRUE(zrReadDirectoryFetchedAt(path, kEndpoint, at));
    EXPECT_FALSE(zrReadDirectoryFetchedAt(path, kEndpoint + "&other", at));
}

TEST_F(SecurityDirectory, KeywordsMatchLiterallyAndPinyinFromTwoCharacters)
{
    importSample();
    // "u" finds HUND, PLAIN and UNDR but not 00700, although "tengxun" contains a u, because one
    // character is not looked up in the pinyin text. "!!" finds nothing while "!" finds BANG, so
    // no character works as an escape. Padding is trimmed and case folded, and a blank keyword
    // succeeds with no rows.
    const struct
    {
        QString keyword;
        QStringList symbols;
    } cases[] = {
        {"%", {"HUND"}},
        {"_", {"UNDR"}},
        {"!", {"BANG"}},
        {"0%", {"HUND"}},
        {"r_s", {"UNDR"}},
        {"!!", {}},
        {"  TenCent ", {"00700"}},
        {"u", {"HUND", "PLAIN", "UNDR"}},
        {"x", {}},          // one character: symbol and names only
        {"xu", {"00700"}},  // two: the pinyin text too
        {"tx", {"00700"}},
        {"   ", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(symbols(query(c.keyword)), c.symbols) << c.keyword.toStdString();
    const auto rows = query("00700");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].names[ZRSecurityRecord::kChineseShortName], "腾讯控股");
    EXPECT_EQ(rows[0].aliases, QStringList{"TCEHY"});
    EXPECT_EQ(rows[0].hotDegree, 90);
    // Search keys have no column in the table; they are filled from remote replies.
    EXPECT_TRUE(rows[0].searchKeys.isEmpty());
}

// A file that is absent, one made for another endpoint and one of another schema version are all
// refused, the first two with the same message.
TEST_F(SecurityDirectory, UnusableFilesCountAsMissing)
{
    ZRTestLogCapture log;
    std::vector<ZRSecurityRecord> out;
    QString error;
    EXPECT_FALSE(zrQueryDirectory(path, kEndpoint, "tx", out, error));
    EXPECT_TRUE(error.startsWith("Missing or incompatible directory: "));
    EXPECT_FALSE(QFile::exists(path)); // a query never creates the file
    importSample();
    // Without this the message of the first query could satisfy the next check.
    error.clear();
    EXPECT_FALSE(zrQueryDirectory(path, "http://elsewhere/info", "tx", out, error));
    EXPECT_TRUE(error.startsWith("Missing or incompatible directory: "));
    {
        auto conn = zrOpenDirectoryConnection(path, false, false);
        QSqlQuery q(conn->database());
        // An import writes version 4. A file marked 3 is refused as it stands and not converted by
        // the query.
        ASSERT_TRUE(q.exec("UPDATE directory_meta SET schema_version=3"));
    }
    EXPECT_FALSE(zrQueryDirectory(path, kEndpoint, "tx", out, error));
}

// The new rows replace the old ones in one transaction, so a refused row has to bring back the old
// contents and take away the new rows already inserted.
TEST_F(SecurityDirectory, AFailingImportKeepsThePreviousContents)
{
    importSample();
    {
        // A trigger makes the fourth insert fail half-way through the transaction.
        auto conn = zrOpenDirectoryConnection(path, false, false);
        QSqlQuery q(conn->database());
        // The trigger is stored in the file and so fires on the connection the import opens later.
        // ABORT undoes only the statement that raised it; the rows inserted before it go away only
        // if the import rolls back.
        ASSERT_TRUE(q.exec("CREATE TRIGGER no_x BEFORE INSERT ON securities WHEN NEW.symbol='X' "
                           "BEGIN SELECT RAISE(ABORT,'refused'); END"));
    }
    // X comes last, so two rows have been accepted by the time the third is refused.
    const std::vector<ZRSecurityRecord> next = {makeRecord("hk", "00001", "", "A"), makeRecord("hk", "00002", "", "B"),
                                                makeRecord("us", "X", "", "X")};
    QString error;
    EXPECT_FALSE(zrImportDirectory(path, kEndpoint, next, error));
    EXPECT_TRUE(error.contains("refused")) << error.toStdString();
    // Both halves count: the old row is back, and 00001, accepted before the failure, is gone.
    EXPECT_EQ(symbols(query("00700")), QStringList{"00700"});
    EXPECT_TRUE(query("00001").empty());
}

TEST_F(SecurityDirectory, AnImportSetsADamagedStoreAsideAndMakesItAnew)
{
    for (const ZRDamage how : kZRDamages) {
        SCOPED_TRACE(zrDamageName(how));
        ASSERT_TRUE(zrDamageDatabase(path, how));
        std::vector<ZRSecurityRecord> out;
        QString error;
        // A query only reports the damage. Setting the file aside is left to the import that
        // follows.
        EXPECT_FALSE(zrQueryDirectory(path, kEndpoint, "00700", out, error));
        ZRTestLogCapture log;
        importSample();
        const QStringList aside = zrSetAsideCopies(path);
        ASSERT_EQ(aside.size(), 1);
        // The log has to name both the damaged file and the copy, so that the copy can be found
        // again.
        EXPECT_TRUE(log.contains(fmt::format("[damaged-file] {} cannot be used (", path)) && log.contains(aside[0].toStdString()))
            << log.dump();
        EXPECT_EQ(symbols(query("00700")), QStringList{"00700"});
        // The copy may be a folder or a plain file, and one of these two calls removes it. The
        // next round again expects exactly one copy.
        QDir(aside[0]).removeRecursively();
        QFile::remove(aside[0]);
    }
}

TEST_F(SecurityDirectory, ReferenceSuppliesAliasesAndHotDegrees)
{
    ZRTestSecurityDirectory platform(0);
    const QString withHot = dir.filePath("stock.db");
    const QString withoutHot = dir.filePath("old stock%.db"); // a path that needs encoding as a URL
    ASSERT_TRUE(platform.writeReferenceDatabase(withHot, true));
    ASSERT_TRUE(platform.writeReferenceDatabase(withoutHot, false));
    std::vector<ZRSecurityRecord> records = {makeRecord("hk", "00700", "", ""), makeRecord("us", "NONE", "", "")};
    // NONE is not in the reference. Its old alias and hot degree have to be cleared, not kept from
    // an earlier run.
    records[1].aliases = {"stale"};
    records[1].hotDegree = 5;
    QString error;
    ASSERT_TRUE(zrApplyStockReference(withHot, records, error)) << error.toStdString();
    EXPECT_EQ(records[0].aliases, (QStringList{"TCEHY", "鹅厂"}));
    EXPECT_EQ(records[0].hotDegree, 9800);
    EXPECT_TRUE(records[1].aliases.isEmpty());
    EXPECT_EQ(records[1].hotDegree, 0);
    // The same records are used again: without hot degrees in the reference, 9800 falls back to 0
    // while the aliases are read as before.
    ASSERT_TRUE(zrApplyStockReference(withoutHot, records, error)) << error.toStdString();
    EXPECT_EQ(records[0].aliases, (QStringList{"TCEHY", "鹅厂"}));
    EXPECT_EQ(records[0].hotDegree, 0);
    EXPECT_FALSE(zrApplyStockReference(dir.filePath("missing.db"), records, error));
    // SQLite creates a missing file when it opens one for writing, so this shows that the
    // reference is not opened that way.
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.db")));
}

// Platforms started side by side for one program folder write its reference
// database while a client of another may be reading it: the reader keeps
// what it opened and the writer does not wait on it.
TEST_F(SecurityDirectory, AReferenceWrittenWhileAClientReadsItReplacesItWhole)
{
    ZRTestSecurityDirectory platform(0);
    // Hides the fixture's path on purpose of this test: the file here is the reference, not the
    // directory.
    const QString path = dir.filePath("stock.db");
    ASSERT_TRUE(platform.writeReferenceDatabase(path, false));
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        reader.setDatabaseName(path);
        // In SQLite a plain BEGIN takes no lock. The read starts with the SELECT below, which has
        // to run before the file is written again.
        ASSERT_TRUE(reader.open() && reader.transaction());
        QSqlQuery read(reader);
        ASSERT_TRUE(read.exec(QStringLiteral("SELECT count(*) FROM reference")) && read.next());
        const int rows = read.value(0).toInt();
        EXPECT_GT(rows, 0);

        EXPECT_TRUE(platform.writeReferenceDatabase(path, true));
        ASSERT_TRUE(read.exec(QStringLiteral("SELECT count(*) FROM reference")) && read.next());
        EXPECT_EQ(read.value(0).toInt(), rows);
        // The statement has to end before its transaction and connection do.
        read.finish();
        reader.rollback();
        reader.close();
    }
    // Comes after the block because Qt wants the connection's QSqlDatabase and QSqlQuery objects
    // gone before its name is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    std::vector<ZRSecurityRecord> records = {makeRecord("hk", "00700", "", "")};
    QString error;
    ASSERT_TRUE(zrApplyStockReference(path, records, error)) << error.toStdString();
    // The first write had no hot degrees, so this value can only come from the second one.
    EXPECT_EQ(records[0].hotDegree, 9800);
    // The wildcard would also list a journal or a temporary file left beside the database.
    EXPECT_EQ(QDir(dir.path()).entryList({"stock.db*"}, QDir::Files), QStringList{"stock.db"});
}

TEST_F(SecurityDirectory, ResponseLogsKeepTheNewestThree)
{
    for (int i = 0; i < 5; ++i)
        saveDatedResponse(QByteArray("reply ") + QByteArray::number(i), i);
    // QDir::Time lists the newest first, so the first name should hold the fifth reply, and
    // replies 0 and 1 are gone.
    const QStringList logs = QDir(dir.filePath("logs")).entryList({"stock-directory-*.log"}, QDir::Files, QDir::Time);
    ASSERT_EQ(logs.size(), 3);
    QFile newest(dir.filePath("logs/" + logs.first()));
    ASSERT_TRUE(newest.open(QIODevice::ReadOnly));
    EXPECT_EQ(newest.readAll(), "reply 4");
    EXPECT_EQ(logs.first().size(), QString("stock-directory-").size() + 36 + 4);
}

TEST_F(SecurityDirectory, AResponseLogThatCannotBeWrittenWholeLeavesTheOldOnes)
{
    for (int i = 0; i < 3; ++i)
        saveDatedResponse(QByteArray("reply ") + QByteArray::number(i), i);
    // Three is the number kept, so a save that pruned before its own file was complete would lose
    // one of these.
    const QStringList before = QDir(dir.filePath("logs")).entryList({"stock-directory-*.log"}, QDir::Files, QDir::Time);
    ASSERT_EQ(before.size(), 3);
    ZRTestLogCapture log;
    {
        // A body the disk has no room for.
        ZRFileSizeLimit full(4096);
        ASSERT_TRUE(full.active());
        saveResponse(dir.path(), QByteArray(8192, 'x'));
    }
    // Listed without the .log ending and with hidden files, so that a partial file under another
    // ending would show too.
    EXPECT_EQ(QDir(dir.filePath("logs")).entryList({"stock-directory-*"}, QDir::Files | QDir::Hidden, QDir::Time),
              before);
    EXPECT_TRUE(log.contains("Stock directory response log failed")) << log.dump();
}
