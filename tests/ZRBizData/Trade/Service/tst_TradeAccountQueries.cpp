/*
 * Runs the account queries of ZRTradeDataService against a test gateway and checks both ends: the
 * parameters that reach the gateway and the values its callbacks deliver. The fixture generates a
 * portfolio and logs a service in over it; a test then fetches, waits for the reply and reads the
 * gateway's recorded calls. Answers from the cache, and those of a service that is not logged in,
 * come inside the call, while the others need the event loop, so the number of replies right after
 * a fetch tells which way it went.
 */
#include "../Support/ZRTradeReplies.h"
#include "../Support/ZRTradeTestEnv.h"

#include "ZRBizData/Trade/Service/ZRTradeDataService.h"
#include "ZRBizData/User/ZRUserManager.h"
#include "common/ZRTestLogCapture.h"
#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestExchangeRates.h"
#include "platform/Trade/ZRTestFees.h"

#include <QJsonArray>
#include <QMap>

#include <algorithm>
#include <functional>

namespace {

// Shared by the table of cases, the call filter and the injected failures, which must all mean the
// same path.
constexpr char kWealthList[] = "/wealth/v2/OrderList";

// Set up in a fixed order: the environment, the generated portfolio, then a service logged in over
// both. Tests that count requests clear the gateway's call log between their steps.
class TradeAccountQueries : public ZRTradeTestEnv
{
protected:
    void SetUp() override
    {
        ZRTradeTestEnv::SetUp();
        // The same arguments on every run. The counts asserted below, such as 29 holdings and 60
        // wealth orders, rest on this data and have to change with it.
        gateway.withBrokerage(
            [](ZRTestBrokerage &b) { b.portfolio(kUin).generate(7, QDate(2024, 6, 28), QStringLiteral("S-alice-01")); });
        service = std::make_unique<ZRTradeDataService>(userInfo);
        // Without the login the service answers its queries with false and sends nothing.
        service->onLogin();
    }
    void TearDown() override
    {
        // The service goes before the environment it was built on. A test may have reset it
        // already, which leaves nothing to do here.
        service.reset();
        ZRTradeTestEnv::TearDown();
    }
    // Waits for at least n answers, so a surplus one passes unnoticed; a test that needs exactly
    // one checks the size itself. A failed assertion leaves only this helper, and the test goes on
    // after it.
    template <typename A>
    void wait(const A &answers, size_t n = 1)
    {
        ASSERT_TRUE(waitFor([&] { return answers.size() >= n; }, 30000));
    }
    // When on, a wealth query for several product types is answered with rows of one type only,
    // which is what sets off the service's fallback.
    void collapseProductTypes(bool on)
    {
        gateway.withBrokerage([on](ZRTestBrokerage &b) { b.portfolio(kUin).setCollapseProductTypes(on); });
    }
    // The base parameters of alice's default account, with `extra` keys.
    static QJsonObject base(const QJsonObject &extra = {})
    {
        // The ids derive from kUin: the client's ends in 2 and the default account's in 1, while
        // S-alice-02, used below, has the account ending in 3.
        QJsonObject p{
            {"uin", kUin}, {"clientId", kUin * 10 + 2}, {"subAccountId", "S-alice-01"}, {"accountId", kUin * 10 + 1}};
        // Inserting replaces a key that is already there, so extra can override a base value as
        // well as add one.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            p.insert(it.key(), it.value());
        return p;
    }
    // The parameters of the wealth list requests in the order they were made. They are copies, so
    // clearing the gateway's log later does not touch them.
    std::vector<QJsonObject> wealthCalls() const
    {
        std::vector<QJsonObject> out;
        for (const ZRTestTradeGateway::Call &c : gateway.calls(kWealthList))
            out.push_back(c.params);
        return out;
    }

    std::unique_ptr<ZRTradeDataService> service;
};

// Sends one query and waits for its answer, whatever it is.
using Send = std::function<void(ZRTradeDataService &, std::function<void()> answered)>;

// Adapts a callback of any result type to a plain signal. Success and value are dropped, so a
// query the platform answers with an error ends the wait too.
template <typename T>
IZRTradeDataService::Callback<T> then(std::function<void()> answered)
{
    return [answered](bool, const T &) { answered(); };
}

// One query per case, its parameters compared as a whole: a key too many fails like one left out.
// The cases thereby fix which default values are sent and which are omitted.
TEST_F(TradeAccountQueries, EachQuerySendsExactlyItsKeys)
{
    // Two families of session flags exist. Most queries send the useUS keys; the profit-and-loss
    // trend and the withdrawal balance send the notUseUS keys. A query must not mix them.
    const QJsonObject flagsOff{{"useUSPre", false}, {"useUSPost", false}, {"useUSNight", false}};
    struct Case
    {
        const char *name;
        const char *path;
        Send send;
        QJsonObject params;
    };
    // Takes its first object by value, so the shared flag sets are not changed from one case to
    // the next.
    const auto with = [](QJsonObject a, const QJsonObject &b) {
        for (auto it = b.begin(); it != b.end(); ++it)
            a.insert(it.key(), it.value());
        return a;
    };
    const QJsonObject notUse{{"notUseUSPre", false}, {"notUseUSPost", false}, {"notUseUSNight", false}};
    ZRAccountOrderQuery everything;
    everything.productTypes = {1, 2};
    everything.fromDate = "2024-01-01";
    everything.toDate = "2024-06-28";
    // Zero is a value here and not an absence: it is sent as false, whereas a default query
    // carries no within24Hours key at all.
    everything.within24Hours = 0;
    everything.orderStatus = {10, 50};
    everything.start = 5;
    everything.count = 20;
    ZRAccountOrderQuery within;
    // Sent as true, not as the number.
    within.within24Hours = 2;
    const std::vector<Case> cases = {
        {"plain asset summary", "/portfolio/v6/AssetsSummary",
         [](ZRTradeDataService &s, auto done) { s.fetchAssetSummary(then<ZRAssetSummary>(done), false, 0, {}); },
         base(with(flagsOff, {{"costType", 0}}))},
        {"asset summary with options", "/portfolio/v6/AssetsSummary",
         [](ZRTradeDataService &s, auto done) {
             // The three flags stand for pre-market, post-market and night in that order, so true,
             // false, true arrives as useUSPre and useUSNight.
             s.fetchAssetSummary(then<ZRAssetSummary>(done), true, 2, {true, false, true});
         },
         base({{"costType", 2}, {"useUSPre", true}, {"useUSPost", false}, {"useUSNight", true}})},
        {"total assets", "/portfolio/v6/TotalAssets",
         [](ZRTradeDataService &s, auto done) { s.fetchTotalAssets(then<ZRTotalAssets>(done), false); },
         base(with(flagsOff, {{"applyAccountId", "S-alice-01"}}))},
        {"plain assets detail", "/portfolio/v6/AssetsDetail",
         [](ZRTradeDataService &s, auto done) {
             // Table type 0, an empty market group and an empty sub-account leave no key of their
             // own behind, but cost type 0 is still sent.
             s.fetchAssetsDetail(then<ZRAssetsDetail>(done), 0, "", 18, false, "", 0, {});
         },
         base(with(flagsOff, {{"costType", 0}, {"pageType", 18}}))},
        {"assets detail of a sub-account", "/portfolio/v6/AssetsDetail",
         [](ZRTradeDataService &s, auto done) {
             // Naming a sub-account changes two keys together: subAccountId and the accountId that
             // belongs to it. The clientId stays the same.
             s.fetchAssetsDetail(then<ZRAssetsDetail>(done), 3, "HK", 19, true, "S-alice-02", 1, {false, true, false});
         },
         QJsonObject{{"uin", kUin},
                     {"clientId", kUin * 10 + 2},
                     {"subAccountId", "S-alice-02"},
                     {"accountId", kUin * 10 + 3},
                     {"tableType", 3},
                     {"useUSPre", false},
                     {"useUSPost", true},
                     {"useUSNight", false},
                     {"costType", 1},
                     {"marketGroup", "HK"},
                     {"pageType", 19}}},
        {"currencies", "/portfolio/v6/AssetsCurrencies",
         [](ZRTradeDataService &s, auto done) { s.fetchAssetsCurrencies(then<std::vector<ZRCurrencyItem>>(done), false); },
         base()},
        {"profit-and-loss trend", "/portfolio/v6/ProfitLossTrend",
         [](ZRTradeDataService &s, auto done) {
             // The empty dates and the empty time type are sent as empty strings here, unlike the
             // empty market group of the assets detail.
             s.fetchProfitLossTrend(then<ZRProfitLossTrend>(done), "", "", false, 1, "");
         },
         base(with(notUse, {{"fromDate", ""}, {"toDate", ""}, {"algorithmType", 1}, {"timeType", ""}}))},
        {"today's statistics of every market", "/portfolio/v6/TodayStatistics",
         [](ZRTradeDataService &s, auto done) { s.fetchTodayStatistics(then<ZRTodayStatistics>(done), false, ""); },
         base(flagsOff)},
        {"today's statistics of one market", "/portfolio/v6/TodayStatistics",
         [](ZRTradeDataService &s, auto done) { s.fetchTodayStatistics(then<ZRTodayStatistics>(done), false, "US"); },
         base(with(flagsOff, {{"market", "US"}}))},
        {"withdrawal balance", "/portfolio/v3/WithdrawalBalance",
         [](ZRTradeDataService &s, auto done) { s.fetchWithdrawalBalance(then<ZRWithdrawalBalance>(done), "", false); },
         base(with(notUse, {{"currency", ""}}))},
        {"plain holdings", "/portfolio/v6/Holdings",
         [](ZRTradeDataService &s, auto done) {
             // Empty market and product lists are left out, while a start of 0 is sent.
             s.fetchHoldings(then<ZRListBase<ZRHoldPosition>>(done), false, {}, {}, 0, 999, 0, {});
         },
         base(with(flagsOff, {{"start", 0}, {"count", 999}, {"costType", 0}}))},
        {"filtered holdings", "/portfolio/v6/Holdings",
         [](ZRTradeDataService &s, auto done) {
             // Both filters become JSON arrays, the markets in the case they were given in.
             s.fetchHoldings(then<ZRListBase<ZRHoldPosition>>(done), true, {"hk", "us"}, {1, 2}, 10, 50, 1,
                             {false, false, true});
         },
         base({{"start", 10},
               {"count", 50},
               {"costType", 1},
               {"useUSPre", false},
               {"useUSPost", false},
               {"useUSNight", true},
               {"market", QJsonArray{"hk", "us"}},
               {"productTypes", QJsonArray{1, 2}}})},
        {"combinations", "/portfolio/v6/Holdings/CombosMode",
         [](ZRTradeDataService &s, auto done) {
             // The call names no page and no cost type; the service itself adds start 0, count 999
             // and costType 0.
             s.fetchHoldingsCombosMode(then<ZRListBase<ZRComboHold>>(done), {"us"}, {2}, false);
         },
         base(with(flagsOff, {{"market", QJsonArray{"us"}}, {"start", 0}, {"count", 999}, {"costType", 0},
                              {"productTypes", QJsonArray{2}}}))},
        {"simple holdings", "/portfolio/v5/SimpleHoldings",
         [](ZRTradeDataService &s, auto done) { s.fetchSimpleHoldings(then<ZRListBase<ZRSimpleHolding>>(done), false); },
         base({{"applyAccountIds", QJsonArray{"S-alice-01"}}})},
        {"recent stocks", "/portfolio/v1/RecentStocks",
         [](ZRTradeDataService &s, auto done) { s.fetchRecentStocks(then<std::vector<ZRRecentStock>>(done), false, 10); },
         base({{"count", 10}})},
        {"cash flow without filters", "/portfolio/v6/CashFlow",
         [](ZRTradeDataService &s, auto done) {
             // Zero and empty filters are left out, and only the two dates remain.
             s.fetchCashFlow(then<ZRCashFlowResult>(done), "2024-06-01", "2024-06-28", 0, 0, "", false, 0, "", "", "", "");
         },
         base({{"fromDate", "2024-06-01"}, {"toDate", "2024-06-28"}})},
        {"cash flow with every filter", "/portfolio/v6/CashFlow",
         [](ZRTradeDataService &s, auto done) {
             // The arguments do not follow the order of the keys: 3 is the flow type, 1 the
             // direction and 32 the sub-type. Empty dates are sent even so.
             s.fetchCashFlow(then<ZRCashFlowResult>(done), "", "", 3, 1, "day", false, 32, "date", "HKD", "00700",
                             "HK");
         },
         base({{"fromDate", ""},
               {"toDate", ""},
               {"groupBy", "day"},
               {"flowType", 3},
               {"subFlowType", 32},
               {"direction", 1},
               {"sortBy", "date"},
               {"currency", "HKD"},
               {"stockCode", "00700"},
               {"marketCode", "HK"}})},
        {"cash-flow types, without uin", "/portfolio/v6/CashFlowTypeList",
         [](ZRTradeDataService &s, auto done) { s.fetchCashFlowTypeList(then<ZRCashFlowTypeListResult>(done), false); },
         QJsonObject{{"clientId", kUin * 10 + 2}, {"subAccountId", "S-alice-01"}, {"accountId", kUin * 10 + 1}}},
        {"cash statistics", "/portfolio/v3/CashStatistics",
         [](ZRTradeDataService &s, auto done) { s.fetchCashStatistics(then<ZRCashStatistics>(done), "", false); },
         base({{"queryAccountId", ""}})},
        {"default wealth query", kWealthList,
         [](ZRTradeDataService &s, auto done) { s.fetchAccountOrders(then<ZRAccountOrderResult>(done), ZRAccountOrderQuery{}); },
         base({{"start", 0}, {"count", 50}})},
        {"wealth query with every key", kWealthList,
         [everything](ZRTradeDataService &s, auto done) { s.fetchAccountOrders(then<ZRAccountOrderResult>(done), everything); },
         base({{"start", 5},
               {"count", 20},
               {"productTypes", QJsonArray{1, 2}},
               {"fromDate", "2024-01-01"},
               {"toDate", "2024-06-28"},
               {"within24Hours", false},
               {"orderStatus", QJsonArray{10, 50}}})},
        {"wealth query within 24 hours", kWealthList,
         [within](ZRTradeDataService &s, auto done) { s.fetchAccountOrders(then<ZRAccountOrderResult>(done), within); },
         base({{"start", 0}, {"count", 50}, {"within24Hours", true}})},
        {"wealth orders of any type", kWealthList,
         [](ZRTradeDataService &s, auto done) { s.fetchAccountOrders(then<ZRAccountOrderResult>(done), 0, 0, 30); },
         base({{"start", 0}, {"count", 30}})},
        {"wealth orders of type 3", kWealthList,
         [](ZRTradeDataService &s, auto done) { s.fetchAccountOrders(then<ZRAccountOrderResult>(done), 3, 40, 30); },
         base({{"start", 40}, {"count", 30}, {"productTypes", QJsonArray{3}}})},
        {"wealth order counts", "/wealth/v2/OrderCount",
         [](ZRTradeDataService &s, auto done) { s.fetchAccountOrderCount(then<ZRAccountOrderCount>(done), true); },
         base({{"start", 0}, {"count", 20}})},
        {"wealth order by number", "/wealth/v2/OrderDetail",
         [](ZRTradeDataService &s, auto done) {
             // The first argument is the order id. Empty, it is left out, and the order is asked
             // for by its number alone.
             s.fetchAccountOrderDetail(then<ZRAccountOrder>(done), "", "W100001");
         },
         base({{"orderNumber", "W100001"}})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The log must hold this case's call alone, as its size is checked below.
        gateway.clearCalls();
        bool answered = false;
        c.send(*service, [&answered] { answered = true; });
        ASSERT_TRUE(waitFor([&] { return answered; }, 30000));
        const QList<ZRTestTradeGateway::Call> calls = gateway.calls();
        // Exactly one: no case may be split into several requests or sent twice.
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls.front().path, QByteArray(c.path));
        EXPECT_EQ(calls.front().params, c.params)
            << QJsonDocument(calls.front().params).toJson(QJsonDocument::Compact).toStdString();
        // The path is compared as a std::string, since two char pointers would be compared by
        // address. The trend is the one query here that is answered with an error; its parameters
        // are checked all the same.
        EXPECT_EQ(calls.front().answer, c.path == std::string("/portfolio/v6/ProfitLossTrend") ? "error" : "result");
    }
}

// After a logout each query must still answer its caller, and do so before it returns, whether or
// not it was allowed to use the cache.
TEST_F(TradeAccountQueries, NotReadyQueriesAnswerFalseInsideTheCall)
{
    service->onLogout();
    Replies<ZRAssetsDetail> detail;
    Replies<ZRListBase<ZRHoldPosition>> holdings;
    Replies<ZRAccountOrderResult> wealth, all;
    Replies<ZRCashFlowTypeListResult> types;
    service->fetchAssetsDetail(detail.callback(), 0, "", 18, true, "", 0, {});
    service->fetchHoldings(holdings.callback(), true, {}, {}, 0, 999, 0, {});
    service->fetchAccountOrders(wealth.callback(), ZRAccountOrderQuery{});
    service->fetchAccountOrdersAll(all.callback(), ZRAccountOrderQuery{});
    service->fetchCashFlowTypeList(types.callback(), true);
    // No event has run yet, so a total of 5 can only come from answers given inside the calls.
    ASSERT_EQ(detail.size() + holdings.size() + wealth.size() + all.size() + types.size(), 5u);
    EXPECT_FALSE(detail.ok() || holdings.ok() || wealth.ok() || all.ok() || types.ok());
    // Gives a request that was merely queued the chance to go out, so that the empty log below
    // means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(gateway.calls().isEmpty());
}

// The flag passed to a fetch lets the cache answer when true and goes to the gateway when false. A
// request sent with false still stores its reply, and that is how each part below fills its slot.
TEST_F(TradeAccountQueries, PlainRequestsAreCachedPerParameters)
{
    // Capturing starts before the first fetch, as the cache hit is recognised by its log line.
    ZRTestLogCapture log;
    using Page = ZRListBase<ZRHoldPosition>;
    Replies<Page> plain, cached, fifty, again;
    service->fetchHoldings(plain.callback(), false, {}, {}, 0, 999, 0, {});
    wait(plain);
    ASSERT_TRUE(plain.ok());
    ASSERT_EQ(plain.value().list.size(), 29u);
    service->fetchHoldings(cached.callback(), true, {}, {}, 0, 999, 0, {});
    // Read without a wait in between: an answer already there cannot have come from the gateway.
    ASSERT_EQ(cached.size(), 1u) << "answered inside the call";
    EXPECT_EQ(cached.value().list.size(), 29u);
    EXPECT_TRUE(log.contains("[trade] fetchHoldings: cache hit"));

    // Count 50 is not the plain request: always sent, never stored.
    gateway.withBrokerage([](ZRTestBrokerage &b) {
        // The platform now holds 30 rows while the cached page has 29, so the length of a reply
        // tells where it came from.
        b.portfolio(kUin).addHolding(
            {{"stockCode", "01810"}, {"marketCode", "HK"}, {"currency", "HKD"}, {"productType", 1}, {"marketValue", "10.00"}});
    });
    // The cache is allowed, yet nothing arrives inside the call.
    service->fetchHoldings(fifty.callback(), true, {}, {}, 0, 50, 0, {});
    ASSERT_EQ(fifty.size(), 0u);
    wait(fifty);
    EXPECT_EQ(fifty.value().list.size(), 30u);
    service->fetchHoldings(again.callback(), true, {}, {}, 0, 999, 0, {});
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.value().list.size(), 29u) << "the count-50 reply did not replace the cached page";
    // The first plain request and the one of count 50; the two cached answers added none.
    EXPECT_EQ(gateway.calls("/portfolio/v6/Holdings").size(), 2);

    // Assets detail: one slot per page type.
    Replies<ZRAssetsDetail> d18, d18again, d19, sub;
    service->fetchAssetsDetail(d18.callback(), 0, "", 18, false, "", 0, {});
    wait(d18);
    // Same page type with the cache allowed, so the record stored just above answers.
    service->fetchAssetsDetail(d18again.callback(), 0, "", 18, true, "", 0, {});
    ASSERT_EQ(d18again.size(), 1u);
    EXPECT_EQ(d18again.value().positions.groupHK.holdings.size(), 11u);
    // The cache is allowed again, but page type 19 has no record yet, and the one of 18 must not
    // stand in for it.
    service->fetchAssetsDetail(d19.callback(), 0, "", 19, true, "", 0, {});
    EXPECT_EQ(d19.size(), 0u);
    wait(d19);
    service->fetchAssetsDetail(sub.callback(), 0, "", 18, true, "S-alice-02", 0, {});
    EXPECT_EQ(sub.size(), 0u) << "a sub-account request is not plain";
    wait(sub);
    // Page type 18, page type 19 and the sub-account; the repeated 18 was not sent.
    EXPECT_EQ(gateway.calls("/portfolio/v6/AssetsDetail").size(), 3);

    // A record is served only to the parameters it was asked with.
    Replies<ZRWithdrawalBalance> hkd, hkdAgain, usd;
    service->fetchWithdrawalBalance(hkd.callback(), "HKD", false);
    wait(hkd);
    service->fetchWithdrawalBalance(hkdAgain.callback(), "HKD", true);
    ASSERT_EQ(hkdAgain.size(), 1u);
    EXPECT_EQ(hkdAgain.value().currency, "HKD");
    // The cache is allowed and a record exists, but it was asked for in HKD. Serving it here would
    // show one currency's balance under another.
    service->fetchWithdrawalBalance(usd.callback(), "USD", true);
    ASSERT_EQ(usd.size(), 0u) << "the HKD record does not answer for USD";
    wait(usd);
    EXPECT_EQ(usd.value().currency, "USD");
    EXPECT_EQ(usd.value().summaryWithdrawBalance, "31250.75");

    // A failure leaves the slot as it was.
    Replies<ZRTodayStatistics> good, failed, fromCache;
    service->fetchTodayStatistics(good.callback(), false, "");
    wait(good);
    // The next request for this path fails, although the slot already holds a good record.
    gateway.failNext("/portfolio/v6/TodayStatistics", {});
    service->fetchTodayStatistics(failed.callback(), false, "");
    wait(failed);
    EXPECT_FALSE(failed.ok());
    // Still answered inside the call, with the balance from before the failure.
    service->fetchTodayStatistics(fromCache.callback(), true, "");
    ASSERT_EQ(fromCache.size(), 1u);
    EXPECT_TRUE(fromCache.ok());
    EXPECT_EQ(fromCache.value().openBalance, "250000.00");
}

// A reply belongs to the login it was asked under. Once that login has ended the caller is still
// answered, but with false and no rows, and the reply must not reach the cache.
TEST_F(TradeAccountQueries, AStaleReplyIsNeitherCachedNorASuccess)
{
    using Page = ZRListBase<ZRHoldPosition>;
    Replies<Page> stale, fresh;
    Replies<ZRAssetSummary> summary;
    // Holds the holdings reply back long enough for the logout and login below to come first.
    gateway.delayNext("/portfolio/v6/Holdings", 300);
    service->fetchHoldings(stale.callback(), false, {}, {}, 0, 999, 0, {});
    // Sent without a delay, and expected to fail just the same.
    service->fetchAssetSummary(summary.callback(), false, 0, {});
    // The service is logged in again by the time the reply arrives, so checking only that it is
    // logged in would let the old reply through.
    service->onLogout();
    service->onLogin();
    wait(stale);
    wait(summary);
    EXPECT_FALSE(stale.ok());
    EXPECT_TRUE(stale.value().list.empty());
    EXPECT_FALSE(summary.ok());
    // The cache is allowed, so a stored stale page would answer at once and the size below would
    // be 1.
    service->fetchHoldings(fresh.callback(), true, {}, {}, 0, 999, 0, {});
    EXPECT_EQ(fresh.size(), 0u) << "nothing was cached from the stale reply";
    wait(fresh);
    EXPECT_TRUE(fresh.ok());
}

// The fallback hangs on what the first reply holds. Rows of both types, or no rows at all, go to
// the caller as they came; rows of a single type where two were asked for make the service ask for
// each type by itself.
TEST_F(TradeAccountQueries, WealthOrdersFallBackPerTypeOnlyWhenTheTypesCollapsed)
{
    ZRTestLogCapture log;
    ZRAccountOrderQuery query;
    query.productTypes = {1, 2};
    query.count = 10;

    // Rows of both types: delivered as received.
    Replies<ZRAccountOrderResult> mixed;
    service->fetchAccountOrders(mixed.callback(), query);
    wait(mixed);
    ASSERT_TRUE(mixed.ok());
    // The total counts the orders that match, not the rows of this page, which is limited to 10.
    EXPECT_EQ(mixed.value().total, 40);
    EXPECT_EQ(wealthCalls().size(), 1u);

    // No rows: delivered as received.
    gateway.clearCalls();
    // Switched on before the empty query as well, to show that an empty reply is not taken for a
    // collapsed one.
    collapseProductTypes(true);
    ZRAccountOrderQuery none = query;
    // Starts later than the generated orders, so that no row matches.
    none.fromDate = "2030-01-01";
    Replies<ZRAccountOrderResult> empty;
    service->fetchAccountOrders(empty.callback(), none);
    wait(empty);
    EXPECT_TRUE(empty.ok());
    EXPECT_EQ(wealthCalls().size(), 1u);

    // One type only: asked again type by type, merged newest first.
    gateway.clearCalls();
    Replies<ZRAccountOrderResult> merged;
    // Three requests follow from this one: the combined one, which comes back with one type, then
    // one for type 1 and one for type 2.
    service->fetchAccountOrders(merged.callback(), query);
    wait(merged);
    ASSERT_EQ(merged.size(), 1u);
    ASSERT_TRUE(merged.ok());
    const std::vector<QJsonObject> calls = wealthCalls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].value("productTypes").toArray(), QJsonArray{1});
    EXPECT_EQ(calls[2].value("productTypes").toArray(), QJsonArray{2});
    // Each type is asked for the full count; the 10 is not shared out between them.
    EXPECT_EQ(calls[2].value("count").toInt(), 10);
    const ZRAccountOrderResult &r = merged.value();
    EXPECT_EQ(r.total, 40);
    // Ten rows of each type, so a merged answer can be longer than the count asked for. The total
    // stays at 40, as in the mixed answer.
    EXPECT_EQ(r.count, 20);
    EXPECT_EQ(r.start, 0);
    ASSERT_EQ(r.list.size(), 20u);
    // The comparison is turned round, so sorted means newest first; rows with equal times may
    // stand in either order.
    EXPECT_TRUE(std::is_sorted(r.list.begin(), r.list.end(),
                               [](const auto &a, const auto &b) { return a.submitTime > b.submitTime; }));
    // Ten of the twenty are of type 2, so neither type was dropped or doubled in the merge.
    EXPECT_EQ(std::count_if(r.list.begin(), r.list.end(), [](const auto &o) { return o.productType == 2; }), 10);
    EXPECT_TRUE(log.contains("multi productTypes collapsed (asked=2, got=1), fallback per-type"));
    EXPECT_TRUE(log.contains("fetchAccountOrders(per-type): types=2, rows=20"));

    // A failed type fails the whole answer: no partial list passed off as complete.
    gateway.clearCalls();
    // Aimed past the combined request: all three calls are still counted below, so it is a
    // per-type one that fails.
    gateway.failNext(kWealthList, {}, 1, 2);
    Replies<ZRAccountOrderResult> partial;
    service->fetchAccountOrders(partial.callback(), query);
    wait(partial);
    // Lets a late second answer arrive before the size is checked, as the caller must be answered
    // once and not once per type.
    QCoreApplication::processEvents();
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_FALSE(partial.ok());
    EXPECT_TRUE(partial.value().list.empty());
    EXPECT_EQ(wealthCalls().size(), 3u);
}

// Gathers the whole list instead of one page, in the plain case and when the types collapse. The
// query's own count gives way to pages of 999.
TEST_F(TradeAccountQueries, EveryWealthOrderByPagesOf999)
{
    ZRAccountOrderQuery query;
    query.productTypes = {1, 2, 3};
    Replies<ZRAccountOrderResult> plainAll, collapsedAll;
    service->fetchAccountOrdersAll(plainAll.callback(), query);
    wait(plainAll);
    ASSERT_TRUE(plainAll.ok());
    EXPECT_EQ(plainAll.value().list.size(), 60u);
    // Sixty rows fit into the first page, so no second one is asked for.
    EXPECT_EQ(wealthCalls().size(), 1u);

    gateway.clearCalls();
    collapseProductTypes(true);
    service->fetchAccountOrdersAll(collapsedAll.callback(), query);
    wait(collapsedAll);
    ASSERT_TRUE(collapsedAll.ok());
    const ZRAccountOrderResult &r = collapsedAll.value();
    EXPECT_EQ(r.list.size(), 60u);
    EXPECT_EQ(r.total, 60);
    EXPECT_TRUE(std::is_sorted(r.list.begin(), r.list.end(),
                               [](const auto &a, const auto &b) { return a.submitTime > b.submitTime; }));
    const std::vector<QJsonObject> calls = wealthCalls();
    // The combined request and one for each of the three types, each type again ending with its
    // first page.
    ASSERT_EQ(calls.size(), 4u);
    for (const QJsonObject &c : calls)
        EXPECT_EQ(c.value("count").toInt(), 999);

    // A failed page of a type fails the whole gathering.
    gateway.clearCalls();
    // Fails one request of the gathering. The rows already fetched must not be handed over, as
    // nothing in a shorter list would show that it is incomplete.
    gateway.failNext(kWealthList, {}, 1, 3);
    Replies<ZRAccountOrderResult> failed;
    service->fetchAccountOrdersAll(failed.callback(), query);
    wait(failed);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.value().list.empty());
}

TEST_F(TradeAccountQueries, AHoldingRowWithoutASymbolIsReadWithTheRest)
{
    // The gateway sends some rows without a symbol: the row is read like the others.
    gateway.withBrokerage([](ZRTestBrokerage &b) {
        // The symbol is empty while the stock code and market are filled, so these two have to
        // identify the row.
        b.portfolio(kUin).addHolding({{"stockCode", "02388"}, {"symbol", ""}, {"name", "中银香港"},
                                      {"marketCode", "HK"}, {"currency", "HKD"}, {"productType", 5},
                                      {"quantity", "400"}, {"quantityAvail", "400"}, {"cost", "24.100"},
                                      {"price", "25.350"}, {"marketValue", "10140.00"},
                                      {"holdingProfitLoss", "500.00"}, {"type", 1}});
    });
    Replies<ZRListBase<ZRHoldPosition>> holdings;
    service->fetchHoldings(holdings.callback(), false, {}, {}, 0, 999, 0, {});
    wait(holdings);
    ASSERT_TRUE(holdings.ok());
    const std::vector<ZRHoldPosition> &list = holdings.value().list;
    // The 29 generated rows and this one; neither it nor a neighbour may be lost in reading.
    EXPECT_EQ(list.size(), 30u);
    const auto row = std::find_if(list.begin(), list.end(), [](const ZRHoldPosition &h) { return h.stockCode == "02388"; });
    // Stops the test before the iterator is used, since reading through the end iterator is
    // undefined.
    ASSERT_NE(row, list.end());
    EXPECT_TRUE(row->symbol.empty());
    EXPECT_EQ(row->marketCode, "HK");
    EXPECT_EQ(row->name, "中银香港");
    EXPECT_EQ(row->quantity, "400");
    EXPECT_EQ(row->cost, "24.100");
    // Not compared with the 10140.00 given above, because the platform values the row anew at its
    // last price.
    EXPECT_FALSE(row->marketValue.empty()) << "valued at its last price like the others";
    EXPECT_TRUE(std::all_of(list.begin(), list.end(), [](const ZRHoldPosition &h) { return !h.stockCode.empty(); }));
}

// Sends five different queries without waiting in between, then checks each reply against what the
// platform holds. The wealth order is added first, as the detail query asks for it by id.
TEST_F(TradeAccountQueries, PlatformAccountSideReadsBack)
{
    Replies<ZRAssetSummary> summary;
    Replies<ZRCashFlowResult> flow;
    Replies<ZRCashFlowTypeListResult> types;
    Replies<ZRListBase<ZRComboHold>> combos;
    Replies<ZRAccountOrder> detail;
    service->fetchAssetSummary(summary.callback(), false, 0, {});
    service->fetchCashFlow(flow.callback(), "2024-01-01", "2024-06-28", 0, 0, "", false, 0, "", "", "", "");
    service->fetchCashFlowTypeList(types.callback(), false);
    service->fetchHoldingsCombosMode(combos.callback(), {}, {}, false);
    // A gateway-shaped wealth order, its amount a JSON number.
    gateway.withBrokerage([](ZRTestBrokerage &b) {
        // The amounts are JSON numbers, but the result holds text. Written with the usual six
        // significant digits, 1234567.5 would turn into 1.23457e+06, hence the exact comparison at
        // the end.
        b.portfolio(kUin).addWealthOrder({{"orderId", "8800000000000009004"}, {"orderNumber", "W109004"},
                                          {"productType", 1}, {"productCode", "HK0000447943"},
                                          {"currency", "USD"}, {"orderDirection", 1}, {"orderStatus", 10},
                                          {"applyAmount", 1234567.5}, {"applyQuantity", 1.5},
                                          {"submitTime", "2024-06-20 10:00:00"}, {"account", "S-alice-01"}});
    });
    // The counterpart of the lookup by number in the table of cases: the id is given and the
    // number left empty.
    service->fetchAccountOrderDetail(detail.callback(), "8800000000000009004", "");
    // The replies have different types, so each is wrapped in two functions, one telling that it
    // has arrived and one that it succeeded. The order matters, as success is read only after the
    // arrival.
    for (const auto &[done, ok] : std::vector<std::pair<std::function<bool()>, std::function<bool()>>>{
             {[&] { return summary.size() > 0; }, [&] { return summary.ok(); }},
             {[&] { return flow.size() > 0; }, [&] { return flow.ok(); }},
             {[&] { return types.size() > 0; }, [&] { return types.ok(); }},
             {[&] { return combos.size() > 0; }, [&] { return combos.ok(); }},
             {[&] { return detail.size() > 0; }, [&] { return detail.ok(); }}}) {
        ASSERT_TRUE(waitFor(done, 30000));
        EXPECT_TRUE(ok());
    }
    // Money stays exact: every holding the platform answers, at its last
    // price at the fixed present, summed in hundredths at the platform's
    // fixed rates, in USD and in HKD.
    QMap<QString, qint64> values;
    // The expected figure is worked out from the platform's own holdings answer, not written down,
    // so it follows the generated data.
    gateway.withBrokerage([&values](ZRTestBrokerage &b) {
        QByteArray error;
        const QJsonObject holdings = b.portfolio(kUin).answer("/portfolio/v6/Holdings", {{"start", 0}, {"count", 999}},
                                                              QStringLiteral("S-alice-01"), error);
        // Summed per currency in whole hundredths, so a market value of 10140.00 adds 1014000 and
        // no floating-point error builds up.
        for (const QJsonValue &h : holdings.value("list").toArray())
            values[h["currency"].toString()] += ZRTestDecimal::hundredths(h["marketValue"]);
    });
    // The currencies are converted after the summing, not holding by holding.
    const QMap<QString, qint64> expected = ZRTestExchangeRates::inEveryCurrency(values);
    // Keeps the comparison from passing on zeros, as it would if the platform had no holdings.
    ASSERT_GT(expected.value("USD"), 0);
    EXPECT_EQ(summary.value().stockMarketValue.USD, ZRTestFees::money(expected.value("USD")).toStdString());
    EXPECT_EQ(summary.value().stockMarketValue.HKD, ZRTestFees::money(expected.value("HKD")).toStdString());
    EXPECT_FALSE(summary.value().todayProfitLoss.isEmpty());
    EXPECT_FALSE(flow.value().records.empty());
    // The sizes are asserted before the lists are indexed. The types nest: the third entry's
    // second sub-type has a list of its own, whose first id is 321.
    ASSERT_EQ(types.value().flowTypeList.size(), 5u);
    ASSERT_EQ(types.value().flowTypeList[2].subFlowTypeList.size(), 2u);
    EXPECT_EQ(types.value().flowTypeList[2].subFlowTypeList[1].subFlowTypeList[0].flowTypeId, 321);
    ASSERT_EQ(combos.value().list.size(), 2u);
    EXPECT_EQ(combos.value().list[0].positions[0].subList[0].stockCode, "TSLA240816C250000");
    EXPECT_EQ(detail.value().applyAmount, "1234567.5");
    EXPECT_EQ(detail.value().applyQuantity, "1.5");
    EXPECT_EQ(detail.value().orderId, "8800000000000009004");
}

TEST_F(TradeAccountQueries, TheDemoUsersProfileAccountsAreItsBrokerageAccounts)
{
    // The platform's demo user: the user centre's profile and the brokerage
    // name the same accounts, so a service reading the real profile is served.
    constexpr qint64 kDemo = 100009999;
    // Both sides must know the user before the login: the user centre supplies the profile, the
    // brokerage the accounts it names.
    centre.addDemoUser();
    gateway.withBrokerage([](ZRTestBrokerage &b) { b.addDemoUser(kDemo); });
    // The service of the fixture's own user goes before that user is logged out; this test builds
    // another one for the demo user.
    service.reset();
    ZRLoginManager::instance().doLogoutLocal({});
    ASSERT_EQ(login("demo@velmora.test", "velmora-demo").result, Success);
    bool refreshed = false;
    bool ok = false;
    ZRUserManager::instance().refreshUserDetail([&](bool r, const std::string &) {
        // The result is stored before the flag that ends the wait, so that it is set once the wait
        // is over.
        ok = r;
        refreshed = true;
    });
    ASSERT_TRUE(waitFor([&] { return refreshed; }, 30000));
    ASSERT_TRUE(ok);
    ASSERT_EQ(ZRUserManager::instance().userInfo().accounts.size(), 2u);

    ZRTradeDataService fromProfile; // no user information of its own: the user manager's
    fromProfile.onLogin();
    Replies<ZRListBase<ZRHoldPosition>> holdings;
    Replies<ZRAssetsDetail> margin;
    // Names no sub-account, so the service has to take the default one from the profile.
    fromProfile.fetchHoldings(holdings.callback(), false, {}, {}, 0, 999, 0, {});
    // Names the profile's other account; the reply has to come back under that same id.
    fromProfile.fetchAssetsDetail(margin.callback(), 0, "", 18, false, "M1000099992", 0, {});
    wait(holdings);
    wait(margin);
    EXPECT_TRUE(holdings.ok()) << fromProfile.lastErrorText();
    EXPECT_FALSE(holdings.value().list.empty());
    EXPECT_TRUE(margin.ok()) << fromProfile.lastErrorText();
    EXPECT_EQ(margin.value().subAccountId, "M1000099992");
    // What was sent shows which account the service chose, here M1000099991.
    const QJsonObject sent = gateway.calls("/portfolio/v6/Holdings").last().params;
    EXPECT_EQ(sent.value("subAccountId").toString(), QStringLiteral("M1000099991"));
    // The demo user's ids are built differently from those of the fixture's user: with 100009999
    // the account is 10000999901 and the client 1000099991.
    EXPECT_EQ(sent.value("accountId").toInteger(), kDemo * 100 + 1);
    EXPECT_EQ(sent.value("clientId").toInteger(), kDemo * 10 + 1);
    // The user manager is a singleton and outlives this test; left filled, it would carry the demo
    // profile into the next one.
    ZRUserManager::instance().reset();
}

} // namespace
