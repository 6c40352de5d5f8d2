/*
 * Sends funds, fill preview, trading point and coupon queries through ZRTradeDataService to a test
 * gateway, and checks both the answers and the parameters that went out. The fixture builds the
 * service and logs it in before each test; run() turns a query's callback into a returned pair and
 * can report whether the answer came inside the call. Much of the checking rests on that report: a
 * cached answer or a refusal comes inside the call and leaves the request count as it was, while
 * an answer from the gateway needs the event loop to turn.
 */
#include "../Support/ZRTradeTestEnv.h"

#include "ZRBizData/Trade/Service/ZRTradeCache.h"
#include "ZRBizData/Trade/Service/ZRTradeDataService.h"

namespace {

constexpr char kBidAsk[] = "/trade/v6/BidAskInfo";
constexpr char kFillPreview[] = "/trade/v5/OrderFillPreview";
constexpr char kTradingPoint[] = "/trade/v5/TradingPoint";
constexpr char kCoupon[] = "/trade/v5/NoloadCoupon";

class TradeFundsQueries : public ZRTradeTestEnv
{
protected:
    void SetUp() override
    {
        // The service is built after the base environment and destroyed before it in TearDown, so
        // it exists only while that environment is up. onLogin() belongs to the setup because a
        // logged-out service refuses queries.
        ZRTradeTestEnv::SetUp();
        service = std::make_unique<ZRTradeDataService>(userInfo);
        service->onLogin();
    }
    void TearDown() override
    {
        service.reset();
        ZRTradeTestEnv::TearDown();
    }

    // Runs a query to its answer; `inside` tells whether it answered in the call.
    template <typename T, typename Send>
    std::pair<bool, T> run(Send send, bool *inside = nullptr)
    {
        // The slot is shared with the callback instead of being a captured local. If the wait
        // times out, run() returns while the callback may still be held somewhere, and a late
        // answer then writes to memory the callback co-owns.
        auto got = std::make_shared<std::optional<std::pair<bool, T>>>();
        send([got](bool ok, const T &v) { *got = std::make_pair(ok, v); });
        // Read before waitFor() turns the event loop, so it is true only when the callback ran
        // during send().
        if (inside)
            *inside = got->has_value();
        EXPECT_TRUE(waitFor([&] { return got->has_value(); }, 30000));
        // After a timeout the caller gets the same pair as for a refusal, false with an empty T;
        // only the EXPECT above tells the two apart.
        return got->value_or(std::make_pair(false, T{}));
    }
    std::pair<bool, ZRBidAskInfo> funds(const std::string &code, const std::string &market, int direction,
                                        const std::string &price, bool useCache = false,
                                        const std::string &account = {}, bool *inside = nullptr)
    {
        return run<ZRBidAskInfo>(
            [&](IZRTradeDataService::Callback<ZRBidAskInfo> cb) {
                // The quantity stays "100" in every funds query, so the tests vary the cache key
                // through code, market, direction, price and account alone.
                service->fetchBidAskInfo(std::move(cb), code, market, 3, "100", price, direction, useCache, {},
                                         account);
            },
            inside);
    }
    // back() needs at least one recorded call for this path, so use it only after a query that is
    // known to have reached the gateway.
    QJsonObject lastParams(const char *path) const { return gateway.calls(path).back().params; }

    std::unique_ptr<ZRTradeDataService> service;
};

TEST_F(TradeFundsQueries, FundsRequestShape)
{
    gateway.withBrokerage([](ZRTestBrokerage &b) {
        // The reply mixes JSON types on purpose: a number is read into the text field
        // maxQuantityBuy and a string into the integer lotSize, so the parser has to take either
        // form.
        b.setFunds(kUin, QJsonObject{{"maxQuantityBuy", 1200}, {"lotSize", "100"}, {"currency", "HKD"}});
    });
    // An empty price is left out of the request instead of being sent as "", and the market is
    // lower-cased on the way out. Of the directions tried in this test, 2 is sent, while 1 and 0
    // are omitted.
    const auto [ok, info] = funds("00700", "HK", 2, "");
    ASSERT_TRUE(ok);
    EXPECT_EQ(info.maxQuantityBuy, "1200");
    EXPECT_EQ(info.lotSize, 100);
    QJsonObject p = lastParams(kBidAsk);
    EXPECT_EQ(p.value("marketCode").toString(), "hk");
    EXPECT_EQ(p.value("direction").toInt(), 2);
    EXPECT_FALSE(p.contains("price"));
    EXPECT_FALSE(p.contains("orderId"));
    EXPECT_EQ(p.value("quantity").toString(), "100");
    EXPECT_EQ(p.value("applyAccountId").toString(), "S-alice-01"); // the default account
    EXPECT_EQ(p.value("subAccountId").toString(), "S-alice-01");

    ASSERT_TRUE(funds("00700", "hk", 1, "385.2", false, "S-alice-02").first);
    p = lastParams(kBidAsk);
    EXPECT_FALSE(p.contains("direction"));
    EXPECT_EQ(p.value("price").toString(), "385.2");
    EXPECT_EQ(p.value("applyAccountId").toString(), "S-alice-02");
    EXPECT_EQ(p.value("subAccountId").toString(), "S-alice-02");
    ASSERT_TRUE(funds("00700", "hk", 0, "1").first);
    EXPECT_FALSE(lastParams(kBidAsk).contains("direction"));

    // An account of someone else is refused without a request.
    const int before = callCount(kBidAsk);
    bool inside = false;
    EXPECT_FALSE(funds("00700", "hk", 1, "1", false, "S-mallory", &inside).first);
    EXPECT_TRUE(inside);
    EXPECT_EQ(callCount(kBidAsk), before);

    // Eight parts are joined with '|' and an empty part keeps its place: the missing price gives
    // "3||100" and the last two empty parts give the closing "||". Unlike the request, the key
    // keeps "HK" in upper case.
    EXPECT_EQ(ZRTradeDataService::bidAskKey("00700", "HK", 3, "", "100", 2, "", ""), "00700|HK|3||100|2||");
}

TEST_F(TradeFundsQueries, FundsCacheKeepsTheLastEightKeys)
{
    // Nine prices make nine keys. These calls do not read the cache but their replies are still
    // stored, so the ninth pushes out the entry for price "1" and leaves "2" to "9".
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(funds("00700", "hk", 1, std::to_string(i)).first);
    EXPECT_EQ(service->cache()->bidAskCount(), 8u);
    EXPECT_EQ(callCount(kBidAsk), 9);

    bool inside = false;
    // Price "2" is now the oldest entry left, which makes it the tightest check that only one key
    // was dropped.
    EXPECT_TRUE(funds("00700", "hk", 1, "2", true, {}, &inside).first);
    EXPECT_TRUE(inside);
    EXPECT_EQ(callCount(kBidAsk), 9);
    // The first key was dropped; the market as given is part of the key.
    EXPECT_TRUE(funds("00700", "hk", 1, "1", true, {}, &inside).first);
    EXPECT_FALSE(inside);
    EXPECT_TRUE(funds("00700", "HK", 1, "2", true, {}, &inside).first);
    EXPECT_FALSE(inside);
    // The two misses above, price "1" and market "HK", each cost a request: 9 + 2 = 11.
    EXPECT_EQ(callCount(kBidAsk), 11);

    // A failed reply stores nothing.
    gateway.failNext(kBidAsk, {ZRTestTradeGateway::Failure::RpcError, 300400, "busy", {}, 0, 500});
    // Had the failure been stored, the next call, which may use the cache, would have answered
    // inside.
    EXPECT_FALSE(funds("09988", "hk", 1, "5").first);
    EXPECT_TRUE(funds("09988", "hk", 1, "5", true, {}, &inside).first);
    EXPECT_FALSE(inside);

    // An accepted order write drops every entry; so does the logout.
    const_cast<ZRTradeCache *>(service->cache())->clearBidAskInfo();
    // The drop is called on the cache directly, so no order has to be written; cache() is const,
    // hence the cast.
    EXPECT_EQ(service->cache()->bidAskCount(), 0u);
    EXPECT_TRUE(funds("00700", "hk", 1, "2", true, {}, &inside).first);
    EXPECT_FALSE(inside);
    service->onLogout();
    EXPECT_EQ(service->cache()->bidAskCount(), 0u);
    // Here an answer inside the call is a refusal and not a cache hit, even though the cache may
    // be used; the false result tells which.
    EXPECT_FALSE(funds("00700", "hk", 1, "2", true, {}, &inside).first);
    EXPECT_TRUE(inside);
}

TEST_F(TradeFundsQueries, FillPreviewSendsTheVerifiedAccount)
{
    // The account keys contradict each other on purpose. applyAccountId selects the account, and
    // subAccountId, accountId and uin are then overwritten from the user's own data, while order
    // fields such as the price pass through unchanged.
    const QJsonObject caller{{"marketCode", "hk"},         {"stockCode", "00700"},       {"price", "385.2"},
                             {"quantity", "200"},          {"direction", 1},             {"orderType", 3},
                             {"applyAccountId", "S-alice-02"}, {"subAccountId", "S-alice-01"},
                             {"accountId", 1},             {"uin", 7}};
    const auto [ok, preview] = run<ZROrderFillPreview>(
        [&](IZRTradeDataService::Callback<ZROrderFillPreview> cb) { service->fetchOrderFillPreview(caller, cb); });
    ASSERT_TRUE(ok);
    const QJsonObject sent = lastParams(kFillPreview);
    EXPECT_EQ(sent.value("subAccountId").toString(), "S-alice-02");
    EXPECT_EQ(sent.value("accountId").toInteger(), kUin * 10 + 3);
    EXPECT_EQ(sent.value("uin").toInteger(), kUin);
    EXPECT_EQ(sent.value("price").toString(), "385.2");
    EXPECT_FALSE(preview.orderPreview.feePreview.commissionCharge.empty());
    ASSERT_TRUE(preview.noloadCoupon.has_value()); // the platform's Hong Kong coupon
    EXPECT_EQ(preview.noloadCoupon->noloadType, 1);

    // Without an account of its own the caller's account keys are replaced by the default's.
    QJsonObject noAccount = caller;
    noAccount.remove("applyAccountId");
    ASSERT_TRUE(run<ZROrderFillPreview>([&](IZRTradeDataService::Callback<ZROrderFillPreview> cb) {
                    service->fetchOrderFillPreview(noAccount, cb);
                }).first);
    EXPECT_EQ(lastParams(kFillPreview).value("subAccountId").toString(), "S-alice-01");

    QJsonObject foreign = caller;
    foreign.insert("applyAccountId", "S-mallory");
    const int before = callCount(kFillPreview);
    bool inside = false;
    EXPECT_FALSE(run<ZROrderFillPreview>([&](IZRTradeDataService::Callback<ZROrderFillPreview> cb) {
                     service->fetchOrderFillPreview(foreign, cb);
                 }, &inside).first);
    EXPECT_TRUE(inside);
    EXPECT_EQ(callCount(kFillPreview), before);
}

TEST_F(TradeFundsQueries, TradingPointsAndCoupons)
{
    // Without dates, fromDate and toDate still go out as string values, unlike the empty price of
    // a funds query, which is dropped. This call carries no type; the next one, with type 2, does.
    const auto points = run<ZRBuySellPoint>([&](IZRTradeDataService::Callback<ZRBuySellPoint> cb) {
        service->fetchBuySellPoint(cb, "00700", "hk", "", "", 0, true);
    });
    EXPECT_TRUE(points.first);
    QJsonObject p = lastParams(kTradingPoint);
    for (const char *key : {"stockCode", "marketCode", "fromDate", "toDate"})
        EXPECT_TRUE(p.value(key).isString()) << key;
    EXPECT_FALSE(p.contains("type"));
    run<ZRBuySellPoint>([&](IZRTradeDataService::Callback<ZRBuySellPoint> cb) {
        service->fetchBuySellPoint(cb, "00700", "hk", "2024-01-01", "2024-06-30", 2, false);
    });
    EXPECT_EQ(lastParams(kTradingPoint).value("type").toInt(), 2);

    const auto coupons = run<ZRNoloadCoupon>(
        [&](IZRTradeDataService::Callback<ZRNoloadCoupon> cb) { service->fetchNoloadCoupon(cb, false, {}); });
    ASSERT_TRUE(coupons.first);
    EXPECT_EQ(coupons.second.us.noloadType, 2); // sent as "noLoadType"
    EXPECT_EQ(coupons.second.us.range, 3);
    EXPECT_EQ(lastParams(kCoupon).value("subAccountId").toString(), "S-alice-01");

    // A user without any account row: refused without a request.
    service.reset();
    // This user has a uin and is logged in, but has no account to fill subAccountId from, so login
    // alone is not enough for a coupon query.
    auto noAccounts = std::make_shared<ZRUserInfo>();
    noAccounts->uin = kUin;
    service = std::make_unique<ZRTradeDataService>(noAccounts);
    service->onLogin();
    const int before = callCount(kCoupon);
    bool inside = false;
    EXPECT_FALSE(run<ZRNoloadCoupon>([&](IZRTradeDataService::Callback<ZRNoloadCoupon> cb) {
                     service->fetchNoloadCoupon(cb, false, {});
                 }, &inside).first);
    EXPECT_TRUE(inside);
    EXPECT_EQ(callCount(kCoupon), before);
}

TEST_F(TradeFundsQueries, NotReadySendsNothing)
{
    service->onLogout();
    bool inside = false;
    EXPECT_FALSE(funds("00700", "hk", 1, "1", false, {}, &inside).first);
    EXPECT_TRUE(inside);
    EXPECT_FALSE(run<ZROrderFillPreview>([&](IZRTradeDataService::Callback<ZROrderFillPreview> cb) {
                     service->fetchOrderFillPreview({}, cb);
                 }, &inside).first);
    EXPECT_TRUE(inside);
    // calls() without a path covers every request, so this also shows that the login in SetUp and
    // the logout sent nothing themselves.
    EXPECT_EQ(gateway.calls().size(), 0);
}

} // namespace
