// The store over HTTP: the real quote service against the platform's market
// API, which keeps one watch list with its version.
#include "../../../ZRCore/Network/HttpTestFixture.h"
#include "ZRWatchListDocs.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Quote/Service/ZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRQuote/WatchList/Store/ZRWatchListStore.h"
#include "platform/Market/ZRTestMarketService.h"

#include <memory>
#include <optional>

using namespace zrwl;

namespace {

// Upper limit of every wait in these tests, 30 s in milliseconds: the first snapshot, the
// completion of a change and the refresh request.
constexpr int kWatchListHttpWaitMs = 30000;

class WatchListStoreHttpTest : public HttpTest
{
protected:
    // The order matters. The base fixture comes first because its server is used right after; the
    // market API is attached and the addresses are configured before the service is made, so the
    // service starts out with the test server's address.
    void SetUp() override
    {
        HttpTest::SetUp();
        ZRPost::postInit();
        market.attach(server);
        const std::string base = server.url("").toStdString();
        // All five base addresses name the one test server, so a request goes there whichever of
        // them it is built from.
        ASSERT_TRUE(ZRServerConfig::instance().setCustomBaseUrls(base, base, base, base, base));
        service = std::make_unique<ZRQuoteDataService>();
    }

    // The store is a single instance that outlives each test, so its syncing stops while the
    // service and the server still exist.
    void TearDown() override
    {
        ZRWatchListStore::instance().stopSync();
        service.reset();
        HttpTest::TearDown();
    }

    // Starts the store and waits for its first snapshot.
    void load()
    {
        ZRWatchListStore &store = ZRWatchListStore::instance();
        store.startSync();
        // The login message goes out after startSync, with an empty body; the wait below then ends
        // when the store reports itself ready.
        IZRMessageDispatch::sendSync(kZRMsg_LoginReady, std::make_shared<ZRMessageBody>());
        ASSERT_TRUE(waitFor([&] { return store.isReady(); }, kWatchListHttpWaitMs));
    }

    // Submits and waits for the completion.
    std::optional<std::pair<bool, QString>> commit(const ZRWatchListMutation &m)
    {
        // Stays empty when no completion comes within the wait, so a caller can tell "no answer"
        // from an answer with ok false and a message.
        std::optional<std::pair<bool, QString>> done;
        ZRWatchListStore::instance().submitMutation(m, [&done](bool ok, const QString &message) {
            done = std::make_pair(ok, message);
        });
        waitFor([&] { return done.has_value(); }, kWatchListHttpWaitMs);
        return done;
    }

    ZRTestMarketService market;
    std::unique_ptr<ZRQuoteDataService> service;
};

} // namespace

TEST_F(WatchListStoreHttpTest, AFirstLoadWithoutAListThenAnAdd)
{
    // With no list on the server the store must still become ready, with empty groups, and the
    // first upload then creates version 1 on both sides.
    market.clearWatchList();
    load();
    EXPECT_TRUE(ZRWatchListStore::instance().snapshot().groupsRaw.isEmpty());
    const auto done = commit(mutation(kZRWatchListAddToDefaultGroups, 0, QStringLiteral("usAAPL")));
    ASSERT_TRUE(done.has_value());
    EXPECT_TRUE(done->first) << done->second.toStdString();
    // A US code added to the default groups lands in group 0 and in group 2, and both groups are
    // made by this one change.
    EXPECT_EQ(market.watchListGroups(), text({group(0, QStringLiteral("全部"), stocks({added("usAAPL")})),
                                              group(2, QStringLiteral("美股"), stocks({added("usAAPL")}))}));
    EXPECT_EQ(market.watchListVersion(), 1);
    EXPECT_EQ(ZRWatchListStore::instance().snapshot().version, 1u);
}

TEST_F(WatchListStoreHttpTest, AChangeByAnotherDeviceIsKeptAfterOneRetry)
{
    // The store loads version 1. The server then moves on to version 2 without telling it, so the
    // next upload is based on an outdated version.
    market.setWatchList(1, text({group(0, QStringLiteral("全部"), symbols({"hk00700"})),
                                 group(1, QStringLiteral("港股"), symbols({"hk00700"}))}));
    load();
    // Another device adds a US security after this client's load.
    market.setWatchList(2, text({group(0, QStringLiteral("全部"), symbols({"usTSLA", "hk00700"})),
                                 group(1, QStringLiteral("港股"), symbols({"hk00700"})),
                                 group(2, QStringLiteral("美股"), symbols({"usTSLA"}))}));
    // Drops the calls made by the load, so the counts below belong to the commit alone.
    market.clearCalls();
    const auto done = commit(mutation(kZRWatchListAddToDefaultGroups, 0, QStringLiteral("hk09988")));
    ASSERT_TRUE(done.has_value());
    EXPECT_TRUE(done->first) << done->second.toStdString();
    // Two uploads and one fetch: the upload based on version 1 fails, the list is read again, and
    // the change is applied to what was read and sent once more. The accepted upload turns version
    // 2 into 3.
    EXPECT_EQ(market.callsTo("/mystock/v1/watchlist/upd").size(), 2);
    EXPECT_EQ(market.callsTo("/mystock/v1/watchlist").size(), 1);
    EXPECT_EQ(market.watchListVersion(), 3);
    // The new code stands first in groups 0 and 1, while the other device's usTSLA is kept in
    // groups 0 and 2.
    EXPECT_EQ(market.watchListGroups(),
              text({group(0, QStringLiteral("全部"), stocks({added("hk09988"), stock("usTSLA"), stock("hk00700")})),
                    group(1, QStringLiteral("港股"), stocks({added("hk09988"), stock("hk00700")})),
                    group(2, QStringLiteral("美股"), symbols({"usTSLA"}))}));
}

TEST_F(WatchListStoreHttpTest, VersionsPastTwoToTheThirtyFirstStayPositive)
{
    // Forced into a signed 32-bit number this would become 3000000000 - 4294967296 = -1294967296;
    // the store keeps versions as quint32, where it fits.
    constexpr qint64 kBig = 3000000000; // above 2^31, below 2^32
    market.setWatchList(kBig, text({group(0, QStringLiteral("全部"), symbols({"hk00700"})),
                                    group(1, QStringLiteral("港股"), symbols({"hk00700"}))}));
    load();
    EXPECT_EQ(ZRWatchListStore::instance().snapshot().version, quint32(kBig));
    market.clearCalls();

    // The upload names the version it was based on, and the reply's new one is kept.
    const auto done = commit(mutation(kZRWatchListAddToDefaultGroups, 0, QStringLiteral("hk09988")));
    ASSERT_TRUE(done.has_value());
    EXPECT_TRUE(done->first) << done->second.toStdString();
    ASSERT_EQ(market.callsTo("/mystock/v1/watchlist/upd").size(), 1) << "no version conflict";
    // Compared as a 64-bit number, so a negative or cut-off version in the upload would show up
    // here.
    EXPECT_EQ(market.callsTo("/mystock/v1/watchlist/upd").first().params.value(QStringLiteral("version")).toInteger(),
              kBig);
    EXPECT_EQ(market.watchListVersion(), kBig + 1);
    EXPECT_EQ(ZRWatchListStore::instance().snapshot().version, quint32(kBig + 1));

    // A refresh asks with that version.
    market.clearCalls();
    // The calls were cleared just before, so the first one found below is the request of this
    // refresh and not the load's.
    ZRWatchListStore::instance().refreshNow();
    ASSERT_TRUE(waitFor([&] { return !market.callsTo("/mystock/v1/watchlist").isEmpty(); }, kWatchListHttpWaitMs));
    EXPECT_EQ(market.callsTo("/mystock/v1/watchlist").first().params.value(QStringLiteral("version")).toString(),
              QString::number(kBig + 1));
}
