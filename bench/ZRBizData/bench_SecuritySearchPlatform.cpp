// The security directory at 20 000 securities (hk and us of the platform's
// generated directory):
//  - BM_DirectoryImport: the full import, search and pinyin texts included,
//    against its anchor: a bare prepared SQLite insert of the same, already
//    computed rows in one transaction. Reports records per second and the ratio.
//  - BM_LocalSearchBurst: a user types five characters in a burst; each
//    keystroke supersedes the last search, and the time runs from the first
//    (one-character) keystroke to the one delivered result. Also the latency
//    of a lone one-character search. Anchor: the bare LIKE query of that
//    character over the same file on the calling thread. Reports the ratios.
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Search/CZRSecuritySearchService.h"
#include "ZRBizData/Search/ZRSecurityDirectory.h"
#include "ZRBizData/Search/ZRSecurityPinyin.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Post/ZRPost.h"
#include "platform/SecurityDirectory/ZRTestSecurityDirectory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

// Measures the security directory with SQLite files in temporary folders: first writing it, then
// searching it. Both benchmarks draw on one cached list of records, generated and parsed on first
// use. The import is compared with inserting ready-made rows, the search with a plain LIKE query
// on the service's directory file. Both keep their own timers and report through counters, and
// search results arrive while waitFor keeps the event loop turning.
constexpr int kSecurities = 20000;

const std::vector<ZRSecurityRecord> &directoryRecords()
{
    static const std::vector<ZRSecurityRecord> records = [] {
        // The pinyin tables load before the records are handed out, so they are in place when rows
        // and imports need pinyin texts. The path is relative to the running binary's folder.
        zrPinyinTables().load(QCoreApplication::applicationDirPath() + "/../bin/data");
        // About half the generated securities are of hk or us.
        ZRTestSecurityDirectory platform(2 * kSecurities);
        std::vector<ZRSecurityRecord> all;
        QString error;
        zrParseOfficialDirectory(platform.directoryJson(), all, error);
        // The min stops resize from padding a short list with empty records: 20130 parsed records
        // become 20000, while 19870 stay 19870.
        all.resize(std::min(all.size(), size_t(kSecurities)));
        return all;
    }();
    return records;
}

// The eight column values the import writes, computed ahead.
struct Row
{
    // The order is that of the table's columns, because the insert names no columns and binds by
    // position 0 to 7.
    QVariantList values;
};

std::vector<Row> precomputedRows(const std::vector<ZRSecurityRecord> &records)
{
    std::vector<Row> rows;
    rows.reserve(records.size());
    for (const ZRSecurityRecord &r : records) {
        QJsonArray names;
        for (const QString &n : r.names)
            names.append(n);
        rows.push_back({{r.market, r.symbol, r.secuType,
                         QString::fromUtf8(QJsonDocument(names).toJson(QJsonDocument::Compact)),
                         QStringLiteral("[]"), zrSecuritySearchText(r), zrSecurityPinyinText(r), r.hotDegree}});
    }
    return rows;
}

double bareInsertSeconds(const QString &path, const std::vector<Row> &rows)
{
    // Qt keeps connections in a registry by name, so a fresh UUID avoids replacing one that is
    // already open.
    const QString name = QUuid::createUuid().toString();
    QElapsedTimer t;
    t.start();
    {
        // The handle and the query live in this scope so that both are gone before removeDatabase,
        // which otherwise warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        db.open();
        // Without the transaction SQLite would commit each insert by itself, and the disk syncs
        // would swamp the anchor.
        db.transaction();
        QSqlQuery q(db);
        q.exec("CREATE TABLE IF NOT EXISTS securities(market TEXT NOT NULL,symbol TEXT NOT NULL,secu_type TEXT NOT "
               "NULL,names_json TEXT NOT NULL,aliases_json TEXT NOT NULL,search_text TEXT NOT NULL,pinyin_text TEXT "
               "NOT NULL,hot_degree INTEGER NOT NULL DEFAULT 0,PRIMARY KEY(market,symbol))");
        // Clears rows left in an existing file, whose market and symbol keys would otherwise
        // collide with the inserts.
        q.exec("DELETE FROM securities");
        q.prepare("INSERT INTO securities VALUES(?,?,?,?,?,?,?,?)");
        for (const Row &row : rows) {
            for (int i = 0; i < 8; ++i)
                q.bindValue(i, row.values.at(i));
            q.exec();
        }
        db.commit();
    }
    QSqlDatabase::removeDatabase(name);
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_DirectoryImport(benchmark::State &state)
{
    const auto &records = directoryRecords();
    QTemporaryDir dir;
    const std::vector<Row> rows = precomputedRows(records);
    // Runs once, before the loop. The search and pinyin texts in rows were computed outside its
    // clock, while the import below has to make them itself.
    const double anchorS = bareInsertSeconds(dir.filePath("anchor.db"), rows);
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QString error;
        if (!zrImportDirectory(dir.filePath("securities.db"), "bench", records, error))
            state.SkipWithError(error.toStdString().c_str());
        total += double(t.nsecsElapsed()) / 1e9;
    }
    // With 20000 records, a mean import of 0.4 s and an anchor of 0.2 s, the counters show 50000
    // and 100000 records per second and a ratio of 2.
    const double perImport = total / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * int64_t(records.size()));
    state.counters["records"] = double(records.size());
    state.counters["records_per_s"] = double(records.size()) / perImport;
    state.counters["anchor_records_per_s"] = double(records.size()) / anchorS;
    state.counters["ratio"] = perImport / anchorS;
}
BENCHMARK(BM_DirectoryImport)->Unit(benchmark::kMillisecond)->Iterations(3);

bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so work already finished returns true without an
    // event turn. Queued results can only arrive while events are processed, so a plain sleep here
    // would hold them back.
    while (!done()) {
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

double bareLikeSeconds(const QString &path, const QString &ch)
{
    const QString name = QUuid::createUuid().toString();
    QElapsedTimer t;
    t.start();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare("SELECT market,symbol,secu_type,names_json,aliases_json,pinyin_text,hot_degree FROM securities "
                  "WHERE search_text LIKE ?");
        // The leading % rules out an index lookup, so SQLite has to scan the search_text of every
        // row.
        q.addBindValue(QString(u'%' + ch + u'%'));
        q.exec();
        int n = 0;
        while (q.next())
            n += q.value(1).toString().size();
        benchmark::DoNotOptimize(n);
    }
    QSqlDatabase::removeDatabase(name);
    return double(t.nsecsElapsed()) / 1e9;
}

void BM_LocalSearchBurst(benchmark::State &state)
{
    IZRConfig::init("");
    ZRClientIdentity::instance().initFromBuild();
    ZRPost::postInit();
    ZRNetwork::init();
    // Nothing here should reach a server; a fallback would fail at once.
    ZRServerConfig::instance().setCustomBaseUrls("http://127.0.0.1:1", "http://127.0.0.1:1", "ws://127.0.0.1:1",
                                                 "http://127.0.0.1:1", "http://127.0.0.1:1");
    QTemporaryDir dir;
    {
        CZRSecuritySearchService service(dir.path(), dir.filePath("none.db"), false, dir.filePath("data"));
        QString error;
        zrImportDirectory(service.directoryPath(), service.directoryUrl(), directoryRecords(), error);

        const QStringList burst = {"h", "hu", "hua", "huar", "huaru"};
        QObject owner;
        int delivered = 0;
        size_t lastCount = 0;
        const auto keystrokes = [&] {
            for (const QString &k : burst)
                service.search(k, &owner, [&](ZRSecuritySearchResult r) {
                    ++delivered;
                    lastCount = r.records.size();
                });
        };
        double burstS = 0;
        for (auto _ : state) {
            delivered = 0;
            QElapsedTimer t;
            t.start();
            keystrokes();
            // The clock stops at the first delivery. That is the result for huaru only because the
            // four earlier searches are superseded and deliver nothing.
            if (!waitFor([&] { return delivered > 0; }))
                state.SkipWithError("no result");
            burstS += double(t.nsecsElapsed()) / 1e9;
        }
        // A lone one-character search and its anchor, averaged.
        constexpr int kRounds = 10;
        double oneS = 0, anchorS = 0;
        size_t oneCount = 0;
        for (int i = 0; i < kRounds; ++i) {
            delivered = 0;
            QElapsedTimer t;
            t.start();
            service.search("h", &owner, [&](ZRSecuritySearchResult r) {
                ++delivered;
                oneCount = r.records.size();
            });
            waitFor([&] { return delivered > 0; });
            oneS += double(t.nsecsElapsed()) / 1e9;
            // The bare query takes turns with the searches, so both averages cover the same
            // stretch of time.
            anchorS += bareLikeSeconds(service.directoryPath(), "h");
        }
        oneS /= kRounds;
        anchorS /= kRounds;
        const double perBurst = burstS / double(state.iterations());
        state.counters["burst_ms"] = perBurst * 1e3;
        state.counters["burst_matches"] = double(lastCount);
        state.counters["one_char_ms"] = oneS * 1e3;
        state.counters["one_char_matches"] = double(oneCount);
        state.counters["anchor_like_ms"] = anchorS * 1e3;
        // Both ratios divide by the one-character query: a 9 ms single search and a 12 ms burst
        // over a 6 ms anchor give 1.5 and 2.
        state.counters["ratio_one_char"] = oneS / anchorS;
        state.counters["ratio_burst"] = perBurst / anchorS;
    }
    // The service's scope has ended, so it is destroyed before the network and configuration it
    // was created under.
    ZRNetwork::unInit();
    IZRConfig::unInit();
}
BENCHMARK(BM_LocalSearchBurst)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
