/*
 * Runs the search service as a whole against a local HTTP server that plays the platform. The
 * service downloads the official list into a SQLite directory, answers searches from it on another
 * thread, and asks the server when the directory is absent or has no match. The fixture sets up
 * configuration, identity, posting and network and points the addresses at its server before a
 * service is made. Since the work is asynchronous, tests wait for log lines, callbacks or call
 * counts, and often run one last search to be sure the earlier ones have been served.
 */
#include "SearchTestSupport.h"

#include "../../ZRCore/Network/HttpTestFixture.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Search/CZRSecuritySearchService.h"
#include "ZRBizData/Search/ZRDirectoryConnection.h"
#include "ZRBizData/Search/ZRSecurityDirectory.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Post/ZRPost.h"
#include "common/ZRTestLogCapture.h"
#include "platform/SecurityDirectory/ZRTestSecurityDirectory.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <memory>

namespace {

// A service whose local queries are watched: how many run at once and where.
class WatchedService : public CZRSecuritySearchService
{
public:
    // Atomic because queries count from the worker thread while the test reads from the main one.
    struct Watch
    {
        std::atomic<int> running{0};
        std::atomic<int> mostAtOnce{0};
        std::atomic<int> onMainThread{0};
        std::atomic<int> calls{0};
    };
    WatchedService(const QString &folder, const QString &reference, bool autoRefresh, const QString &data)
        : CZRSecuritySearchService(folder, reference, autoRefresh, data)
    {
        // The query holds its own reference to the counters and does not touch the service, so it
        // may still be running while the service is destroyed.
        const auto w = watch;
        QThread *main = QCoreApplication::instance()->thread();
        setLocalQuery([w, main](const QString &path, const QString &endpoint, const QString &keyword,
                                std::vector<ZRSecurityRecord> &records, QString &error) {
            // Counted on entry, so a test that waits for a number of calls knows that the last one
            // has begun, not that it has ended.
            ++w->calls;
            if (QThread::currentThread() == main)
                ++w->onMainThread;
            const int now = ++w->running;
            int most = w->mostAtOnce.load();
            // Raises the maximum without a lock. When the exchange fails, `most` is reloaded with
            // the value now stored, and the loop ends once that is no smaller than `now`.
            while (now > most && !w->mostAtOnce.compare_exchange_weak(most, now)) {
            }
            QThread::msleep(15); // widen the window in which an overlap would show
            const bool ok = zrQueryDirectory(path, endpoint, keyword, records, error);
            --w->running;
            return ok;
        });
    }
    // Created after the base constructor and before the body of this one, so it is ready when the
    // body hands it to the query.
    std::shared_ptr<Watch> watch = std::make_shared<Watch>();
};

// Every result one owner received, and on which thread.
struct Results
{
    std::vector<ZRSecuritySearchResult> got;
    int offMain = 0;
    // The callback keeps the address of this object, which therefore has to stay in place and live
    // until no more answers can come.
    IZRSecuritySearchService::Callback callback()
    {
        return [this](ZRSecuritySearchResult r) {
            if (QThread::currentThread() != QCoreApplication::instance()->thread())
                ++offMain;
            got.push_back(std::move(r));
        };
    }
};

QStringList ids(const std::vector<ZRSecurityRecord> &records)
{
    QStringList out;
    for (const auto &r : records)
        out.append(r.market + "/" + r.symbol);
    return out;
}

// Services are local to the tests and so are destroyed before TearDown closes the network and the
// configuration they use.
class SecuritySearchService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadShippedPinyin();
        IZRConfig::init("");
        ZRClientIdentity::instance().initFromBuild();
        ZRPost::postInit();
        ZRNetwork::init();
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(server.listen());
        platform.attach(server);
        // A service built later finds the test server's address from its first download on.
        pointAt(server);
        folder = dir.filePath("writable");
        reference = dir.filePath("data/stock.db");
        QDir().mkpath(dir.filePath("data"));
        ASSERT_TRUE(platform.writeReferenceDatabase(reference));
    }
    void TearDown() override
    {
        ZRNetwork::unInit();
        IZRConfig::unInit();
    }
    // Static and given the server, so that a test can move the service to a second one and back.
    static void pointAt(const ZRTestHttpServer &s)
    {
        const std::string base = s.url("").toStdString();
        ASSERT_TRUE(ZRServerConfig::instance().setCustomBaseUrls(base, base, "ws://127.0.0.1:1", base, base));
    }
    // Without autoRefresh no download starts by itself. The data folder holds the reference and is
    // also where a ready-made directory is looked for.
    std::unique_ptr<WatchedService> makeService(bool autoRefresh = true)
    {
        return std::make_unique<WatchedService>(folder, reference, autoRefresh, dir.filePath("data"));
    }
    // A service with an imported directory and the platform's record cleared.
    std::unique_ptr<WatchedService> importedService()
    {
        auto service = makeService();
        // The line appears after the import has been written, so the directory can be queried from
        // here on.
        EXPECT_TRUE(waitUntil([&] { return log.contains("Official stock directory imported"); }, 60000)) << log.dump();
        platform.requests();
        server.clearRequests();
        return service;
    }
    // Counts from the start of the test. After importedService() this is already 1, so a test that
    // refreshes once more expects 2.
    int directoryGets() const { return int(platform.requests(ZRTestSecurityDirectory::kDirectoryPath).size()); }
    int searchGets() const { return int(platform.requests(ZRTestSecurityDirectory::kSearchPath).size()); }
    // Runs a search of a fresh owner to its end: everything queued before it has been served.
    ZRSecuritySearchResult searchToEnd(CZRSecuritySearchService &service, const QString &keyword)
    {
        // A new owner each time, because a second search of the same owner would replace the
        // first.
        QObject owner;
        Results r;
        service.search(keyword, &owner, r.callback());
        EXPECT_TRUE(waitUntil([&] { return !r.got.empty(); }, 30000)) << keyword.toStdString();
        // On a timeout -1 is returned, a status no test expects, so the caller's comparison fails
        // and front() is not called on an empty list.
        return r.got.empty() ? ZRSecuritySearchResult{{}, -1} : r.got.front();
    }

    // Declared first and so destroyed last: it still captures what the server and the platform log
    // on their way out.
    ZRTestLogCapture log;
    QTemporaryDir dir;
    QString folder;
    QString reference;
    ZRTestHttpServer server;
    ZRTestSecurityDirectory platform{3000};
};

} // namespace

TEST_F(SecuritySearchService, FirstStartImportsTheOfficialDirectory)
{
    auto service = makeService();
    // The service registers itself on construction and withdraws on destruction, as the null after
    // reset() shows.
    EXPECT_EQ(IZRSecuritySearchService::instance(), service.get());
    ASSERT_TRUE(waitUntil([&] { return log.contains("Official stock directory imported"); }, 60000)) << log.dump();
    EXPECT_EQ(directoryGets(), 1);
    const ZRTestHttpRequest get = platform.requests().front();
    EXPECT_EQ(get.target, "/info/v1/all_stock_code?market=all&stockType=all");
    EXPECT_FALSE(service->isRefreshing());

    const QString path = dir.filePath("writable/securities-sit.db");
    EXPECT_EQ(service->directoryPath(), path);
    qint64 at = 0;
    ASSERT_TRUE(zrReadDirectoryFetchedAt(path, service->directoryUrl(), at));
    {
        // The block closes this connection before a second service opens the same file.
        ZRDirectoryConnection conn(path, true, false);
        QSqlQuery q(conn.database());
        ASSERT_TRUE(q.exec("SELECT count(*) FROM directory_meta"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        // The sum counts the rows of hk and us; being equal to the total, it shows that no other
        // market was stored.
        ASSERT_TRUE(q.exec("SELECT count(*), sum(market IN ('hk','us')) FROM securities"));
        ASSERT_TRUE(q.next());
        EXPECT_GT(q.value(0).toInt(), 1400); // hk and us of ~3000
        EXPECT_EQ(q.value(0).toInt(), q.value(1).toInt());
        ASSERT_TRUE(q.exec("SELECT aliases_json,hot_degree,pinyin_text FROM securities WHERE symbol='00700'"));
        ASSERT_TRUE(q.next());
        // Aliases and hot degree come from the reference database, so the import has joined both
        // sources.
        EXPECT_EQ(q.value(0).toString(), R"(["TCEHY","鹅厂"])");
        EXPECT_EQ(q.value(1).toInt(), 9800);
        EXPECT_TRUE(q.value(2).toString().split('\n').contains("txkg"));
    }
    EXPECT_EQ(QDir(dir.filePath("writable/logs")).entryList({"stock-directory-*.log"}).size(), 1);

    // A second start within the day downloads nothing.
    service.reset();
    EXPECT_EQ(IZRSecuritySearchService::instance(), nullptr);
    auto again = makeService();
    // The search shows that the stored file serves, and while waiting for it the event loop runs,
    // so a second download would have had its chance to appear.
    EXPECT_EQ(searchToEnd(*again, "00700").status, 1);
    EXPECT_EQ(directoryGets(), 1);
}

TEST_F(SecuritySearchService, AnInvalidOfficialListLeavesThePreviousFile)
{
    auto service = importedService();
    const QString path = service->directoryPath();
    {
        // Age the import so that the daily test wants a new one.
        ZRDirectoryConnection conn(path, false, false);
        QSqlQuery q(conn.database());
        // One day is 86400 seconds. A failed refresh leaves this time untouched, so the directory
        // stays stale for each case below without being aged again.
        ASSERT_TRUE(q.exec("UPDATE directory_meta SET fetched_at=fetched_at-86400"));
    }
    QByteArray endless = R"({"result":{"list":[)";
    // 999999 entries with a comma and one without make 1000000. The entries are empty objects, yet
    // the error speaks of the length, so the limit is checked before the fields.
    endless += QByteArray("{},").repeated(999999) + "{}]}}";
    const struct
    {
        QByteArray body;
        const char *error;
    } cases[] = {
        {R"({"result":{"list":[{"market":"hk","rawSymbol":"1","secu_type":"stock","chinese_name":"a","chinese_short_name":"a","traditional_name":"a","traditional_short_name":"a","english_name":"a","english_short_name":"a"},{"market":"HK","rawSymbol":"1","secu_type":"stock","chinese_name":"b","chinese_short_name":"b","traditional_name":"b","traditional_short_name":"b","english_name":"b","english_short_name":"b"}]}})",
         "Duplicate official identity"},
        {R"({"result":{"list":[{"market":"hk","rawSymbol":"1","secu_type":"stock","chinese_name":null,"chinese_short_name":"a","traditional_name":"a","traditional_short_name":"a","english_name":"a","english_short_name":"a"}]}})",
         "Invalid official name field"},
        {platform.directoryJson().chopped(platform.directoryJson().size() / 2), "Invalid or empty official directory"},
        {"<html>busy</html>", "Invalid or empty official directory"},
        {endless, "Official directory too long: 1000000 entries"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.error);
        platform.setDirectoryBody(c.body);
        service->refreshIfStale();
        // refreshIfStale() marks the refresh as running before it returns, so this cannot pass
        // before the download has begun.
        ASSERT_TRUE(waitUntil([&] { return !service->isRefreshing(); }, 30000));
        EXPECT_TRUE(log.contains(std::string("Official stock directory refresh failed: ") + c.error)) << log.dump();
    }
    platform.failNext(ZRTestSecurityDirectory::kDirectoryPath, 503);
    service->refreshIfStale();
    ASSERT_TRUE(waitUntil([&] { return !service->isRefreshing(); }, 30000));
    EXPECT_TRUE(log.contains(" HTTP 503"));
    // Five bodies and one HTTP error make six refreshes, each asking once: a failure is not
    // retried by itself.
    EXPECT_EQ(directoryGets(), 7); // the first import and six failed refreshes
    EXPECT_EQ(ids(searchToEnd(*service, "00700").records).value(0), "hk/00700");
    EXPECT_EQ(searchGets(), 0); // still served by the previous file
    // Seven downloads in all so far; the logs keep three.
    EXPECT_EQ(QDir(dir.filePath("writable/logs")).entryList({"stock-directory-*.log"}).size(), 3);
}

TEST_F(SecuritySearchService, LocalMatchesArriveRankedOnTheMainThreadWithoutHttp)
{
    auto service = importedService();
    const ZRSecuritySearchResult tx = searchToEnd(*service, "tx");
    EXPECT_EQ(tx.status, 1);
    // At least two rows are needed before the first two are compared.
    ASSERT_GE(tx.records.size(), 2u);
    // Pinyin initials ("tx" of 腾讯), then by hot degree, market and symbol.
    EXPECT_EQ(ids(tx.records).mid(0, 2), (QStringList{"hk/00700", "us/TME"}));
    EXPECT_EQ(searchToEnd(*service, "%").records.size(), 1u); // "100% Dividend"
    EXPECT_EQ(ids(searchToEnd(*service, "_").records), QStringList{"us/UNDERSCORE"});
    EXPECT_EQ(ids(searchToEnd(*service, "!").records), QStringList{"us/BANG"});
    EXPECT_EQ(ids(searchToEnd(*service, " 00700 ").records).value(0), "hk/00700");
    EXPECT_EQ(searchGets(), 0);
    // The server's own count was cleared after the import, so zero covers requests of every kind,
    // not just searches.
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(service->watch->onMainThread.load(), 0);

    QObject owner;
    Results r;
    // A blank keyword needs neither a query nor a wait, which is why the result is checked without
    // running the event loop.
    service->search("   ", &owner, r.callback()); // answered inside the call
    ASSERT_EQ(r.got.size(), 1u);
    EXPECT_EQ(r.got[0].status, 1);
    EXPECT_TRUE(r.got[0].records.empty());
}

TEST_F(SecuritySearchService, RemoteFallbackAsksOnceWithFourHeaders)
{
    auto service = importedService();
    // Known to the server only; matched by its key list.
    const ZRSecuritySearchResult nova = searchToEnd(*service, "NovaStar");
    EXPECT_EQ(nova.status, 1);
    EXPECT_EQ(ids(nova.records), QStringList{"hk/02999"});
    EXPECT_EQ(nova.records[0].names[ZRSecurityRecord::kChineseName], "新星科创");
    const auto gets = platform.requests(ZRTestSecurityDirectory::kSearchPath);
    ASSERT_EQ(gets.size(), 1);
    EXPECT_EQ(gets[0].method, "GET");
    // The keyword goes out in the case it was typed, though local matching folds it.
    EXPECT_EQ(gets[0].query, "q=NovaStar&size=50");
    // The four headers of the request; the network engine adds the other
    // identity headers to every request, and Qt its transport headers.
    QStringList names;
    // Header names are compared in lower case, since HTTP does not distinguish case in them.
    for (const auto &h : gets[0].headers)
        names.append(QString::fromLatin1(h.first).toLower());
    // Only the headers known to be added elsewhere are taken out; one more from the search itself
    // would fail the comparison.
    for (const char *added : {"host", "connection", "accept-encoding", "accept-language", "user-agent", "x-device-id",
                              "x-device-info", "x-net", "x-product"})
        names.removeAll(added);
    names.sort();
    EXPECT_EQ(names, (QStringList{"accept", "x-lang", "x-request-id", "x-source"}));
    const auto identity = ZRClientIdentity::instance().identityHeaders();
    EXPECT_EQ(gets[0].header("Accept"), "application/json");
    EXPECT_EQ(gets[0].header("X-source").toStdString(), identity.at("X-source"));
    EXPECT_EQ(gets[0].header("X-lang").toStdString(), identity.at("X-lang"));
    EXPECT_EQ(gets[0].header("X-request-id").size(), 36);
    EXPECT_EQ(gets[0].headerCount("Accept"), 1);

    platform.failNext(ZRTestSecurityDirectory::kSearchPath, 500);
    // The same word is asked again and reaches the server, so the first answer was not reused. An
    // HTTP error gives status 2 with no records, and the count below shows a single attempt.
    const ZRSecuritySearchResult failed = searchToEnd(*service, "NovaStar");
    EXPECT_EQ(failed.status, 2);
    EXPECT_TRUE(failed.records.empty());
    EXPECT_EQ(searchGets(), 2);
}

TEST_F(SecuritySearchService, WithoutADirectoryEverySearchGoesRemote)
{
    auto service = makeService(false);
    // With no file and no refresh to wait for, the failed local query leads straight to the
    // server, and the query does not create the file.
    const ZRSecuritySearchResult r = searchToEnd(*service, "00700");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ids(r.records).value(0), "hk/00700");
    EXPECT_EQ(searchGets(), 1);
    EXPECT_EQ(directoryGets(), 0);
    EXPECT_FALSE(QFile::exists(service->directoryPath()));
}

TEST_F(SecuritySearchService, SupersededCancelledAndOrphanedSearchesDeliverNothing)
{
    auto service = importedService();
    QObject owner;
    Results first, second;
    service->search("tx", &owner, first.callback());
    // The same owner searches again before the first answer can arrive, which replaces the first
    // search.
    service->search("00700", &owner, second.callback());
    auto doomed = std::make_unique<QObject>();
    Results orphan;
    service->search("hsbc", doomed.get(), orphan.callback());
    // Destroying the owner has to drop its search. The Results object outlives it, so a late
    // callback would be recorded, not lost.
    doomed.reset();
    QObject cancelled;
    Results never;
    service->search("apple", &cancelled, never.callback());
    service->cancelSearch(&cancelled);

    ASSERT_TRUE(waitUntil([&] { return !second.got.empty(); }, 30000));
    // Local queries run one after another, so once this last one has answered the earlier ones
    // have had their turn, and an empty list means dropped, not late.
    searchToEnd(*service, "baba"); // every earlier session has been served by now
    EXPECT_TRUE(first.got.empty());
    ASSERT_EQ(second.got.size(), 1u);
    EXPECT_EQ(ids(second.got[0].records).value(0), "hk/00700");
    EXPECT_EQ(second.offMain, 0);
    EXPECT_TRUE(orphan.got.empty());
    EXPECT_TRUE(never.got.empty());
}

TEST_F(SecuritySearchService, LocalQueriesRunOneAtATimeOffTheMainThread)
{
    auto service = importedService();
    std::vector<std::unique_ptr<QObject>> owners;
    // Sized in advance because the callbacks hold addresses of the elements; growing the vector
    // would move them.
    std::vector<Results> results(6);
    const QStringList keywords = {"t", "tx", "tc", "00700", "hsbc", "ali"};
    for (int i = 0; i < 6; ++i) {
        // An owner for each search, so that none replaces another and six answers can be expected.
        owners.push_back(std::make_unique<QObject>());
        service->search(keywords[i], owners.back().get(), results[size_t(i)].callback());
    }
    ASSERT_TRUE(waitUntil(
        [&] { return std::all_of(results.begin(), results.end(), [](const Results &r) { return !r.got.empty(); }); },
        30000));
    // The query sleeps for 15 ms, so six searches started together would overlap if they were not
    // queued.
    EXPECT_EQ(service->watch->mostAtOnce.load(), 1);
    EXPECT_EQ(service->watch->onMainThread.load(), 0);
    EXPECT_GE(service->watch->calls.load(), 6);
    for (const Results &r : results)
        EXPECT_EQ(r.got.size(), 1u);
}

TEST_F(SecuritySearchService, AnEnvironmentSwitchCancelsEverySession)
{
    auto service = importedService();
    std::vector<std::unique_ptr<QObject>> owners;
    std::vector<Results> results(3);
    for (int i = 0; i < 3; ++i) {
        owners.push_back(std::make_unique<QObject>());
        // The event loop does not run between these calls and the switch, so no answer can have
        // been delivered yet.
        service->search("tx", owners.back().get(), results[size_t(i)].callback());
    }
    // Another market server: the next search finds a new environment.
    ZRTestHttpServer other;
    ZRTestSecurityDirectory otherPlatform(10);
    ASSERT_TRUE(other.listen());
    otherPlatform.attach(other);
    pointAt(other);
    // The new address no longer matches the endpoint stored with a directory, so this search has
    // to go to the new server. It is also the call in which the service notices the change and
    // drops the three waiting sessions.
    const ZRSecuritySearchResult after = searchToEnd(*service, "00700");
    EXPECT_EQ(after.status, 1);
    EXPECT_EQ(otherPlatform.requests(ZRTestSecurityDirectory::kSearchPath).size(), 1); // its directory is missing
    for (const Results &r : results)
        EXPECT_TRUE(r.got.empty());
    // `other` is destroyed before the service, which should not be left pointing at it.
    pointAt(server);
}

TEST_F(SecuritySearchService, ARefreshInFlightIsNotDoubledAndAgeDecides)
{
    auto service = importedService();
    const QString path = service->directoryPath();
    // Rewrites the stored fetch time relative to now, so that the limit can be approached from
    // both sides without waiting.
    const auto setAge = [&](qint64 age) {
        ZRDirectoryConnection conn(path, false, false);
        QSqlQuery q(conn.database());
        q.prepare("UPDATE directory_meta SET fetched_at=?");
        q.addBindValue(QDateTime::currentSecsSinceEpoch() - age);
        ASSERT_TRUE(q.exec());
    };
    setAge(86390); // well inside the day: the clock may tick between here and the check
    service->refreshIfStale();
    EXPECT_FALSE(service->isRefreshing());
    // Exactly one day already counts as stale; ten seconds less did not.
    setAge(86400);
    service->refreshIfStale();
    EXPECT_TRUE(service->isRefreshing());
    // Called while the download is running, it has to start nothing: the import and one refresh
    // make two requests.
    service->refresh();
    ASSERT_TRUE(waitUntil([&] { return !service->isRefreshing(); }, 60000));
    EXPECT_EQ(directoryGets(), 2);
}

TEST_F(SecuritySearchService, AMissingFileIsSeededFromTheDataFolder)
{
    {
        // The block ends this service, so the second one starts with the directory gone from its
        // own folder and a copy in the data folder.
        auto service = importedService();
        QFile::copy(service->directoryPath(), dir.filePath("data/securities-sit.db"));
        QFile::remove(service->directoryPath());
    }
    server.clearRequests();
    const int before = directoryGets();
    // Automatic refresh is off, so the file found right after construction can only be the copy
    // from the data folder.
    auto service = makeService(false);
    EXPECT_TRUE(QFile::exists(service->directoryPath()));
    EXPECT_EQ(ids(searchToEnd(*service, "tencent").records).value(0), "hk/00700");
    EXPECT_EQ(directoryGets(), before);
    EXPECT_EQ(searchGets(), 0);
}

// The first start's download is held: two owners search while the directory
// file is still missing, then the download ends as each case says. Searches
// met during a refresh wait for it instead of going to the server at once, and
// every one of them ends with one answer whichever way the refresh ends.
TEST_F(SecuritySearchService, SearchesDuringTheFirstDownloadWaitForTheDirectory)
{
    const struct
    {
        const char *name;
        int status;
        int searchGets; // the server asked only when the refresh brought no directory
    } cases[] = {{"imported", 200, 0}, {"download failed", 503, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A server of its own: a released server lets every later held reply go at once.
        ZRTestHttpServer held;
        ASSERT_TRUE(held.listen());
        platform.attach(held);
        pointAt(held);
        // A folder for each case; otherwise the second would find the directory imported by the
        // first.
        folder = dir.filePath(QStringLiteral("writable-%1").arg(c.status));
        ZRTestHttpReply download =
            ZRTestHttpReply::text(c.status, c.status == 200 ? platform.directoryJson() : "{}", "application/json");
        // The server takes the request but keeps the reply back until releaseHeld(), which leaves
        // the refresh running for as long as the test needs.
        download.held = true;
        held.enqueue(download, ZRTestSecurityDirectory::kDirectoryPath);
        auto service = makeService();
        ASSERT_TRUE(waitUntil([&] { return held.requestCount() == 1; }, 30000));
        ASSERT_TRUE(service->isRefreshing());

        QObject pinyinOwner, codeOwner;
        Results pinyin, code;
        service->search("tengxun", &pinyinOwner, pinyin.callback());
        service->search("00700", &codeOwner, code.callback());
        // Local queries run one at a time: a third one begins once the first
        // two answers were handled; it is then dropped.
        QObject barrier;
        Results dropped;
        service->search("00005", &barrier, dropped.callback());
        // The counters belong to this service and start at zero, so three calls mean the first two
        // queries have ended without a directory.
        ASSERT_TRUE(waitUntil([&] { return service->watch->calls.load() == 3; }, 30000));
        service->cancelSearch(&barrier);
        // Shows that both searches are waiting because there is no file yet.
        EXPECT_FALSE(QFile::exists(service->directoryPath()));
        held.releaseHeld();

        ASSERT_TRUE(waitUntil([&] { return !pinyin.got.empty() && !code.got.empty(); }, 60000)) << log.dump();
        EXPECT_FALSE(service->isRefreshing());
        for (const Results *r : {&pinyin, &code}) {
            ASSERT_EQ(r->got.size(), 1u);
            EXPECT_EQ(r->got[0].status, 1);
            EXPECT_EQ(ids(r->got[0].records).value(0), "hk/00700");
        }
        // The count runs on over both cases: nothing is added by the first, and one request for
        // each owner by the second.
        EXPECT_EQ(searchGets(), c.searchGets);
        // Three queries before the release and one more for each of the two waiting owners. The
        // cancelled search is not repeated.
        EXPECT_EQ(service->watch->calls.load(), 5); // each owner's directory query ran again after the refresh
        EXPECT_TRUE(dropped.got.empty());
        // The service goes before the server it talks to, which is destroyed at the end of this
        // round.
        service.reset();
        pointAt(server);
    }
}
