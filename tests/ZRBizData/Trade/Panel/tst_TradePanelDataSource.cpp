/*
 * Drives the trade panel's data source against a local gateway and user centre, checking which
 * account row it takes as current, what parameters its loads send and how they end with no
 * service. Account rows travel from the centre's profile through a refresh into the shared user
 * manager, so a test changes accounts by storing a profile and waiting for that refresh. Request
 * checks then compare the parameters the gateway recorded with the expected ones. The last test
 * runs the same road through the panel's store.
 */
#include "../Support/ZRTradeTestEnv.h"

#include "ZRBizData/Trade/Panel/CZRTradePanelDataSource.h"
#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"
#include "ZRBizData/Trade/Service/ZRTradeDataService.h"
#include "ZRBizData/User/ZRUserManager.h"

#include <QJsonArray>

#include <functional>

namespace {

// The data source over a trade data service that reads the user manager's
// profile, both against the platform, logged in as alice.
class TradePanelDataSource : public ZRTradeTestEnv
{
protected:
    void SetUp() override
    {
        ZRTradeTestEnv::SetUp();
        // The rows are in the user manager before the service exists and hears of the login.
        // S-alice-01 has status 1 and is the default; S-alice-02 has status 0, so a load reaches
        // it only by naming it.
        setAccounts({row(kUin * 10 + 1, "S-alice-01", 1, 1), row(kUin * 10 + 3, "S-alice-02", 2, 0)});
        service = std::make_unique<ZRTradeDataService>();
        service->onLogin();
    }
    void TearDown() override
    {
        // The service goes before the profile it reads. The user manager outlives the test, so
        // without its reset these account rows would carry over into the next one.
        service.reset();
        ZRUserManager::instance().reset();
        ZRTradeTestEnv::TearDown();
    }

    static QJsonObject row(qint64 acctId, const char *subAcctId, int type, int status)
    {
        return {{"acctId", acctId},     {"cltId", kUin * 10 + 2}, {"subAcctId", subAcctId},
                {"type", type},         {"acctStatus", status}};
    }
    // Alice's profile with these account rows, fetched by the user manager.
    void setAccounts(const QJsonArray &accts)
    {
        QJsonObject profile = centre.profileOf(kUin);
        // toObject returns a copy, so the changed clientInfo has to be inserted back; the
        // profile's other fields stay as the centre had them.
        QJsonObject clientInfo = profile.value("clientInfo").toObject();
        clientInfo.insert("accts", accts);
        profile.insert("clientInfo", clientInfo);
        centre.setProfile(kUin, profile);
        std::optional<bool> ok;
        ZRUserManager::instance().refreshUserDetail([&ok](bool k, const std::string &) { ok = k; });
        ASSERT_TRUE(waitFor([&] { return ok.has_value(); }));
        ASSERT_TRUE(*ok);
    }
    // Runs one load and returns the parameters of the one request it sent.
    QJsonObject sent(const char *path, const std::function<void(std::function<void(bool)>)> &load)
    {
        // Counted relative to the start because one test may load the same path twice, as the two
        // wealth order cases do.
        const int before = callCount(path);
        std::optional<bool> ok;
        load([&ok](bool k) { ok = k; });
        // This function returns a value, so the fatal ASSERT macros cannot be used here. The
        // fallbacks below cover a load that never answered or sent nothing.
        EXPECT_TRUE(waitFor([&] { return ok.has_value(); }, 30000));
        EXPECT_TRUE(ok.value_or(false)) << path;
        EXPECT_EQ(callCount(path), before + 1) << path;
        return callCount(path) > before ? gateway.calls(path).last().params : QJsonObject();
    }
    static QJsonObject account(const char *subAccount, qint64 acctId, const QJsonObject &extra)
    {
        QJsonObject p{{"uin", kUin}, {"clientId", kUin * 10 + 2}, {"subAccountId", subAccount}, {"accountId", acctId}};
        // Inserting an existing key replaces its value, so extra could also override one of the
        // four account fields.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            p.insert(it.key(), it.value());
        return p;
    }

    CZRTradePanelDataSource source;
    std::unique_ptr<ZRTradeDataService> service;
};

TEST_F(TradePanelDataSource, TheCurrentAccountRowNamesTheUserAndTheDefaultAccount)
{
    struct Case
    {
        const char *name;
        QJsonArray rows;
        std::string key;
        std::string account;
    };
    const std::string uin = std::to_string(kUin);
    // Four quoted strings in brackets: user, account, client and sub-account id. For key(12,
    // "S-b") the second is "12" and the last "S-b".
    const auto key = [&uin](qint64 acctId, const char *sub) {
        return "[\"" + uin + "\",\"" + std::to_string(acctId) + "\",\"" + std::to_string(kUin * 10 + 2) + "\",\"" + sub
               + "\"]";
    };
    // In the first case the matching row comes second, behind one of status 2, so status decides
    // and not position.
    const Case cases[] = {
        {"the row of status 1", {row(11, "S-a", 1, 2), row(12, "S-b", 1, 1)}, key(12, "S-b"), "S-b"},
        {"no row of status 1: the first", {row(11, "S-a", 1, 0), row(12, "S-b", 1, 0)}, key(11, "S-a"), "S-a"},
        {"no rows", {}, "", ""},
    };
    for (const Case &c : cases) {
        setAccounts(c.rows);
        EXPECT_EQ(source.userKey(), c.key) << c.name;
        EXPECT_EQ(source.defaultAccountId(), c.account) << c.name;
    }
    // The last case left the profile without accounts, so being ready does not depend on having
    // one.
    EXPECT_TRUE(source.isReady());
}

// Whole objects are compared, so an extra parameter fails a case just as a missing or wrong one
// does.
TEST_F(TradePanelDataSource, EachLoadSendsExactlyItsParameters)
{
    const QDate day(2024, 3, 5);
    // Local time; the expected toDate carries only the day, 2024-03-07.
    const qint64 end = QDateTime(QDate(2024, 3, 7), QTime(9, 30)).toMSecsSinceEpoch();
    struct Case
    {
        const char *name;
        const char *path;
        std::function<void(std::function<void(bool)>)> load;
        QJsonObject params;
    };
    const Case cases[] = {
        {"holdings", "/portfolio/v6/Holdings",
         [this](auto done) {
             // The three flags arrive in the order useUSPre, useUSPost, useUSNight, so only
             // useUSPost is true here.
             source.fetchHoldings(2, 999, 999, [done](bool ok, const auto &) { done(ok); }, {false, true, false});
         },
         account("S-alice-01", kUin * 10 + 1,
                 {{"start", 999}, {"count", 999}, {"costType", 2}, {"useUSPre", false}, {"useUSPost", true},
                  {"useUSNight", false}})},
        {"summary of another account", "/portfolio/v6/AssetsDetail",
         [this](auto done) {
             // Naming the sub-account also switches accountId to that row's kUin * 10 + 3.
             source.fetchSummary(1, [done](bool ok, const auto &) { done(ok); }, {true, false, false}, "S-alice-02");
         },
         account("S-alice-02", kUin * 10 + 3,
                 {{"costType", 1}, {"pageType", 18}, {"useUSPre", true}, {"useUSPost", false}, {"useUSNight", false}})},
        {"today's orders", "/trade/v5/OrderList",
         [this, day, end](auto done) {
             source.fetchOrders(true, day, end, 0, 999, [done](bool ok, const auto &) { done(ok); });
         },
         account("S-alice-01", kUin * 10 + 1,
                 {{"fromDate", "2024-03-05"}, {"toDate", "2024-03-07"}, {"start", 0}, {"count", 999}})},
        {"recent orders", "/trade/v5/OpenOrder",
         [this, day, end](auto done) {
             // The day and end are passed here too, but the open order request carries no dates.
             source.fetchOrders(false, day, end, 999, 999, [done](bool ok, const auto &) { done(ok); });
         },
         account("S-alice-01", kUin * 10 + 1, {{"listType", 0}, {"start", 999}, {"count", 999}, {"sort", "desc"}})},
        {"today's wealth orders", "/wealth/v2/OrderList",
         [this, day](auto done) {
             source.fetchWealthOrders(true, day, 0, 999, [done](bool ok, const auto &) { done(ok); });
         },
         account("S-alice-01", kUin * 10 + 1,
                 {{"start", 0}, {"count", 999}, {"within24Hours", true}, {"orderStatus", QJsonArray{2, 6, 7, 9, 10}}})},
        {"earlier wealth orders", "/wealth/v2/OrderList",
         [this, day](auto done) {
             // Start 5 and count 20 differ, so swapping them would show. The first argument picks
             // the status list as well as within24Hours.
             source.fetchWealthOrders(false, day, 5, 20, [done](bool ok, const auto &) { done(ok); });
         },
         account("S-alice-01", kUin * 10 + 1,
                 {{"start", 5}, {"count", 20}, {"within24Hours", false}, {"orderStatus", QJsonArray{0, 1, 3, 5}}})},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sent(c.path, c.load), c.params) << c.name;
}

TEST_F(TradePanelDataSource, WithoutAServiceEveryLoadFailsAtOnce)
{
    service.reset();
    EXPECT_FALSE(source.isReady());
    std::vector<bool> answers;
    const auto note = [&answers](bool ok, const auto &) { answers.push_back(ok); };
    source.fetchHoldings(1, 0, 999, note, {});
    source.fetchSummary(1, note, {}, "S-alice-01");
    source.fetchOrders(true, QDate(2024, 3, 5), 0, 0, 999, note);
    source.fetchWealthOrders(false, QDate(2024, 3, 5), 0, 999, note);
    // Compared without waiting, so the four callbacks must have run before their fetch calls
    // returned, once each and with false.
    EXPECT_EQ(answers, std::vector<bool>(4, false));
    EXPECT_TRUE(gateway.calls("/portfolio/v6/Holdings").isEmpty());
}

TEST_F(TradePanelDataSource, TheStoreReadsTheLoggedInAccountThroughIt)
{
    gateway.withBrokerage(
        [](ZRTestBrokerage &b) { b.portfolio(kUin).generate(7, QDate(2024, 6, 28), QStringLiteral("S-alice-01")); });
    CZRTradePanelDataStore store;
    // rfind from position 0 can match only at the start, making this a prefix test; what follows
    // ":session:" is left open.
    EXPECT_EQ(store.accountKey().rfind(source.userKey() + ":session:", 0), 0u);

    std::optional<bool> holdingsOk, summaryOk, ordersOk;
    size_t rows = 0;
    store.fetchHoldings(1, [&](bool ok, const ZRListBase<ZRHoldPosition> &h) {
        holdingsOk = ok;
        rows = h.list.size();
    });
    store.fetchSummary(1, [&](bool ok, const ZRAssetsDetail &) { summaryOk = ok; });
    store.fetchOrders(false, QDate::currentDate(), [&](bool ok, const ZRListBase<ZROrder> &) { ordersOk = ok; });
    // Tests that the three optionals are filled, not that they hold true; the loads run side by
    // side and may finish in any order.
    ASSERT_TRUE(waitFor([&] { return holdingsOk && summaryOk && ordersOk; }, 30000));
    EXPECT_TRUE(*holdingsOk);
    EXPECT_GT(rows, 0u);
    EXPECT_TRUE(*summaryOk);
    EXPECT_TRUE(*ordersOk);
    // The store's caller named no account, so the default one must have been filled in.
    EXPECT_EQ(gateway.calls("/portfolio/v6/AssetsDetail").last().params.value("subAccountId").toString(),
              "S-alice-01");
    // The store keeps the fetched holdings under the cost type they were requested with, here 1.
    ASSERT_NE(store.holdings(1), nullptr);
    EXPECT_EQ(store.holdings(1)->list.size(), rows);
}

} // namespace
