#include "../Support/ZRTradeReplies.h"
#include "../Support/ZRTradeTestEnv.h"
#include "common/ZRTestJson.h"
#include "platform/Trade/ZRTestGatewayShapedOrders.h"

#include "ZRBizData/Trade/Order/ZROrderStatusMachine.h"
#include "ZRBizData/Trade/Service/ZRTradeCache.h"
#include "ZRBizData/Trade/Service/ZRTradeDataService.h"

#include <QDateTime>
#include <QTimeZone>

#include <map>

namespace {

using PageAnswers = Replies<ZRListBase<ZROrder>>;

constexpr char kOpenOrder[] = "/trade/v5/OpenOrder";
constexpr char kOrderList[] = "/trade/v5/OrderList";
constexpr char kOrderDetail[] = "/trade/v4/OrderDetail";
constexpr char kTradeStartDate[] = "/trade/v4/TradeStartDate";

qint64 epochMs(int y, int mo, int d, int h = 12)
{
    return QDateTime(QDate(y, mo, d), QTime(h, 0)).toMSecsSinceEpoch();
}

class TradeDataService : public ZRTradeTestEnv
{
protected:
    void SetUp() override
    {
        ZRTradeTestEnv::SetUp();
        service = std::make_unique<ZRTradeDataService>(userInfo);
        service->onLogin();
    }
    void TearDown() override
    {
        service.reset();
        ZRTradeTestEnv::TearDown();
    }
    void addOrders(const std::vector<QJsonObject> &orders)
    {
        gateway.withBrokerage([&](ZRTestBrokerage &b) {
            for (const QJsonObject &o : orders)
                b.addOrder(kUin, o);
        });
    }
    // `count` past orders on the days before 2024-06-28 (Hong Kong dates).
    void generate(int count)
    {
        gateway.withBrokerage([count](ZRTestBrokerage &b) {
            zrAddGatewayShapedOrders(b, kUin, count, QDate(2024, 6, 28), 9007199254740000LL, 7);
        });
    }
    template <typename A>
    void wait(const A &answers, size_t n = 1)
    {
        ASSERT_TRUE(waitFor([&] { return answers.size() >= n; }, 30000));
    }
    void fetchOpen(PageAnswers &a, bool useCache, const std::vector<std::string> &markets = {})
    {
        service->fetchOpenOrders(a.callback(), useCache, 0, markets, 0, 0, 50, {});
    }

    // Whether a page query answers inside the call (from the cache); a request
    // it sends instead is awaited, so no callback outlives the check.
    bool answeredInsideTheCall(const std::function<void(IZRTradeDataService::OrderPageCallback)> &send)
    {
        auto answers = std::make_shared<int>(0);
        send([answers](bool, const ZRListBase<ZROrder> &) { ++*answers; });
        const bool inside = *answers == 1;
        EXPECT_TRUE(waitFor([&] { return *answers == 1; }));
        return inside;
    }

    std::unique_ptr<ZRTradeDataService> service;
};

TEST_F(TradeDataService, PublishedFromConstructionToDestruction)
{
    EXPECT_EQ(IZRTradeDataService::instance(), service.get());
    service.reset();
    EXPECT_EQ(IZRTradeDataService::instance(), nullptr);
    notifyTradeDataLogin(); // nothing to reach
    notifyTradeDataLogout();

    ZRTradeDataService fresh(userInfo);
    EXPECT_FALSE(fresh.isReady());
    EXPECT_EQ(fresh.sessionGeneration(), 0u);
    notifyTradeDataLogin();
    notifyTradeDataLogout();
    notifyTradeDataLogin();
    EXPECT_EQ(fresh.sessionGeneration(), 3u);
    EXPECT_TRUE(fresh.isReady());
    EXPECT_FALSE(fresh.isTradeSessionAvailable());
    ZRTradeSessionData trade;
    trade.uin = kUin;
    trade.session2 = "sess-trade";
    trade.rndkey = "aaaabbbbccccddddeeeeffff00001111";
    trade.start = ZRSessionManager::instance().nowMs();
    trade.range = 600000;
    ZRSessionManager::instance().setTradeSession(trade);
    EXPECT_TRUE(fresh.isTradeSessionAvailable());
    ZRSessionManager::instance().clearTradeSession();
    EXPECT_FALSE(fresh.isTradeSessionAvailable());
    EXPECT_EQ(fresh.lastErrorCode(), 0);
    EXPECT_EQ(fresh.lastErrorText(), "");
}

TEST_F(TradeDataService, BeforeLoginEveryQueryAnswersFalseInsideTheCall)
{
    service->onLogout();
    ASSERT_FALSE(service->isReady());
    PageAnswers open, list, all, done;
    Replies<ZROrder> detail;
    Replies<ZRTradeStartDate> start;
    fetchOpen(open, true);
    service->fetchOrders(list.callback(), 0, 0, true, {}, {}, 0, 0, 20);
    service->fetchOrdersAll(all.callback(), 0, 0, {}, 0);
    service->fetchDoneOrders(done.callback(), 0, 0, false, {}, 0, 0, 20);
    service->fetchOrderDetail(detail.callback(), "1", false);
    service->fetchTradeStartDate(start.callback(), false);
    for (const PageAnswers *a : {&open, &list, &all, &done}) {
        ASSERT_EQ(a->size(), 1u);
        EXPECT_FALSE(a->ok());
        EXPECT_TRUE(a->value().list.empty());
    }
    ASSERT_EQ(detail.size(), 1u);
    EXPECT_FALSE(detail.ok());
    ASSERT_EQ(start.size(), 1u);
    EXPECT_FALSE(start.ok());
    QCoreApplication::processEvents();
    EXPECT_TRUE(gateway.calls().isEmpty()) << "nothing is sent before login";
}

TEST_F(TradeDataService, BaseParametersChooseTheAccount)
{
    auto info = std::make_shared<ZRUserInfo>();
    info->uin = 5;
    info->accounts = {tradeAccount(11, 12, "A", 3, 1),
                      tradeAccount(21, 22, "B", 1, 2),
                      tradeAccount(31, 32, "C", 2, 0),
                      tradeAccount(41, 42, "D", 1, 1)};
    service.reset();
    ZRTradeDataService s(info);
    EXPECT_EQ(s.baseParams(""), zrtest::jsonObject(R"({"uin": 5, "clientId": 12, "subAccountId": "A", "accountId": 11})"));
    EXPECT_EQ(s.baseParams("A"), zrtest::jsonObject(R"({"uin": 5})")) << "type 3 is not a trade account";
    EXPECT_EQ(s.baseParams("B"), zrtest::jsonObject(R"({"uin": 5})")) << "status 2 is closed";
    EXPECT_EQ(s.baseParams("C"), zrtest::jsonObject(R"({"uin": 5, "clientId": 32, "subAccountId": "C", "accountId": 31})"));
    EXPECT_EQ(s.baseParams("X"), zrtest::jsonObject(R"({"uin": 5})"));

    info->accounts = {tradeAccount(11, 12, "A", 1, 2),
                      tradeAccount(21, 22, "B", 1, 2)};
    EXPECT_EQ(ZRTradeDataService::defaultTradeAccount(*info)->subAcctId, "A");
    info->accounts.clear();
    EXPECT_FALSE(ZRTradeDataService::defaultTradeAccount(*info).has_value());
    EXPECT_EQ(s.baseParams(""), zrtest::jsonObject(R"({"uin": 5})"));
    EXPECT_EQ(ZRTradeDataService(nullptr).baseParams(""), zrtest::jsonObject(R"({"uin": 0})"));
}

TEST_F(TradeDataService, OpenOrdersReadExactlyAndCacheTheirOwnRequest)
{
    addOrders({zrtest::jsonObject(R"({"orderId": 9007199254740993, "orderStatus": 20, "isOpenOrder": 1, "marketCode": "HK",
                         "stockCode": "00700", "direction": 1, "price": 1e-7, "quantity": 1.234567,
                         "filledAmount": 1234567.5, "canCancel": 0, "clientId": 9007199254740995,
                         "submittedTime": "2024-03-08 09:30:00", "timeZone": "HKT"})"),
               zrtest::jsonObject(R"({"orderId": "2", "orderStatus": 10, "marketCode": "US", "stockCode": "AAPL", "direction": 2,
                         "price": "185.50", "quantity": 100, "submittedTime": "2024-03-07 09:30:00",
                         "timeZone": "EST"})")});
    ZRTestLogCapture log;
    PageAnswers a;
    fetchOpen(a, true);
    wait(a);
    ASSERT_TRUE(a.ok()) << service->lastErrorText();
    EXPECT_EQ(a.value().total, 2);
    EXPECT_TRUE(log.contains("[trade] fetchOpenOrders: ok=true, total=2, rows=2, first=9007199254740993"));
    EXPECT_TRUE(log.contains("[trade] openOrder: id=2, code=AAPL, name='', productType=0, source=0, status=10"));
    ASSERT_EQ(a.value().list.size(), 2u);
    const ZROrder &hk = a.value().list[0];
    EXPECT_EQ(hk.orderId, "9007199254740993");
    EXPECT_EQ(hk.clientId, 9007199254740995LL);
    EXPECT_EQ(hk.price, "0.0000001");
    EXPECT_EQ(hk.quantity, "1.23457");
    EXPECT_EQ(hk.filledAmount, "1234567.5");
    EXPECT_TRUE(hk.hasCanCancel);
    EXPECT_EQ(hk.canCancel, 0);
    EXPECT_EQ(hk.submittedTimeMs,
              QDateTime(QDate(2024, 3, 8), QTime(9, 30), QTimeZone("Asia/Hong_Kong")).toMSecsSinceEpoch());
    const ZROrder &us = a.value().list[1];
    EXPECT_FALSE(us.hasCanCancel);
    EXPECT_EQ(us.price, "185.50");
    EXPECT_EQ(us.submittedTimeMs,
              QDateTime(QDate(2024, 3, 7), QTime(9, 30), QTimeZone("America/New_York")).toMSecsSinceEpoch());

    const QJsonObject sent = gateway.calls(kOpenOrder).first().params;
    EXPECT_EQ(sent, zrtest::jsonObject(R"({"uin": 100000001, "clientId": 1000000012, "subAccountId": "S-alice-01",
                              "accountId": 1000000011, "listType": 0, "start": 0, "count": 50})"));

    // The same request again with the cache: answered inside the call, nothing sent.
    PageAnswers cached;
    fetchOpen(cached, true);
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_TRUE(cached.ok());
    EXPECT_EQ(cached.value().list.size(), 2u);
    EXPECT_EQ(callCount(kOpenOrder), 1);

    // Another market is another request, even with the cache.
    PageAnswers hkOnly;
    fetchOpen(hkOnly, true, {"hk"});
    EXPECT_EQ(hkOnly.size(), 0u);
    wait(hkOnly);
    EXPECT_EQ(callCount(kOpenOrder), 2);
    EXPECT_EQ(hkOnly.value().list.size(), 1u);
    EXPECT_EQ(gateway.calls(kOpenOrder).last().params.value("market").toArray(), QJsonArray{"hk"});
}

TEST_F(TradeDataService, OrderPagesAreCachedPerRequest)
{
    generate(300);
    const qint64 from = epochMs(2024, 6, 1);
    const qint64 to = epochMs(2024, 6, 28);
    PageAnswers first;
    service->fetchOrders(first.callback(), from, to, false, {50, 80}, {"hk", "us"}, 2, 0, 20);
    wait(first);
    ASSERT_TRUE(first.ok());
    const QJsonObject sent = gateway.calls(kOrderList).first().params;
    EXPECT_EQ(sent.value("fromDate").toString(), QDateTime::fromMSecsSinceEpoch(from).date().toString(Qt::ISODate));
    EXPECT_EQ(sent.value("toDate").toString(), "2024-06-28");
    EXPECT_EQ(sent.value("statusArr").toArray(), (QJsonArray{50, 80}));
    EXPECT_EQ(sent.value("market").toArray(), (QJsonArray{"hk", "us"}));
    EXPECT_EQ(sent.value("direction").toInt(), 2);
    for (const ZROrder &o : first.value().list) {
        EXPECT_TRUE(o.orderStatus == 50 || o.orderStatus == 80);
        EXPECT_EQ(o.direction, 2);
    }

    PageAnswers same;
    service->fetchOrders(same.callback(), from, to, true, {50, 80}, {"hk", "us"}, 2, 0, 20);
    ASSERT_EQ(same.size(), 1u);
    EXPECT_EQ(same.value().list.size(), first.value().list.size());
    EXPECT_EQ(callCount(kOrderList), 1);

    // Another date range, status set, market or page is never answered from the cache.
    std::vector<std::function<void(PageAnswers &)>> others = {
        [&](PageAnswers &a) { service->fetchOrders(a.callback(), from - 86400000, to, true, {50, 80}, {"hk", "us"}, 2, 0, 20); },
        [&](PageAnswers &a) { service->fetchOrders(a.callback(), from, to, true, {50}, {"hk", "us"}, 2, 0, 20); },
        [&](PageAnswers &a) { service->fetchOrders(a.callback(), from, to, true, {50, 80}, {"us"}, 2, 0, 20); },
        [&](PageAnswers &a) { service->fetchOrders(a.callback(), from, to, true, {50, 80}, {"hk", "us"}, 2, 20, 20); },
    };
    int expected = 1;
    for (auto &call : others) {
        PageAnswers a;
        call(a);
        EXPECT_EQ(a.size(), 0u);
        wait(a);
        EXPECT_EQ(callCount(kOrderList), ++expected);
    }

    // Dates of 0 mean today, in the machine's calendar.
    PageAnswers today;
    service->fetchOrders(today.callback(), 0, 0, false, {}, {}, 0, 0, 20);
    wait(today);
    const QJsonObject todayParams = gateway.calls(kOrderList).last().params;
    EXPECT_EQ(todayParams.value("fromDate").toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(todayParams.value("toDate").toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_FALSE(todayParams.contains("statusArr"));
    EXPECT_FALSE(todayParams.contains("market"));
    EXPECT_FALSE(todayParams.contains("direction"));
}

TEST_F(TradeDataService, EveryPageOf2000OrdersIn999s)
{
    generate(2000);
    PageAnswers all;
    service->fetchOrdersAll(all.callback(), epochMs(2010, 1, 1), epochMs(2024, 6, 28), {}, 0);
    wait(all);
    ASSERT_TRUE(all.ok()) << service->lastErrorText();
    EXPECT_EQ(all.value().list.size(), 2000u);
    EXPECT_EQ(all.value().count, 2000);
    EXPECT_EQ(all.value().total, 2000);
    std::vector<std::pair<int, int>> pages;
    for (const ZRTestTradeGateway::Call &c : gateway.calls(kOrderList))
        pages.emplace_back(c.params.value("start").toInt(), c.params.value("count").toInt());
    EXPECT_EQ(pages, (std::vector<std::pair<int, int>>{{0, 999}, {999, 999}, {1998, 999}}));
    // Exact 64-bit ids from the numbers among them.
    EXPECT_EQ(all.value().list.back().orderId.size(), 16u);
    std::set<std::string> ids;
    for (const ZROrder &o : all.value().list)
        ids.insert(o.orderId);
    EXPECT_EQ(ids.size(), 2000u);
    // Pages of this loop are never cached.
    PageAnswers cached;
    service->fetchOrders(cached.callback(), epochMs(2010, 1, 1), epochMs(2024, 6, 28), true, {}, {}, 0, 0, 999);
    EXPECT_EQ(cached.size(), 0u);
    wait(cached);
}

TEST_F(TradeDataService, AChangedTotalOrARepeatedIdFailsTheWholeLoopOnce)
{
    generate(2000);
    struct Case
    {
        const char *name;
        std::function<void(QJsonObject &)> change;
    };
    QString firstId;
    const Case cases[] = {
        {"total changed", [](QJsonObject &page) { page.insert("total", page.value("total").toInt() + 1); }},
        {"id repeated",
         [&firstId](QJsonObject &page) {
             QJsonArray list = page.value("list").toArray();
             QJsonObject row = list.at(5).toObject();
             row.insert("orderId", firstId);
             list.replace(5, row);
             page.insert("list", list);
         }},
    };
    for (const Case &c : cases) {
        gateway.clearCalls();
        gateway.tamperNext(kOrderList, [&firstId](QJsonObject &page) {
            firstId = page.value("list").toArray().at(0).toObject().value("orderId").toVariant().toString();
        });
        gateway.tamperNext(kOrderList, c.change);
        PageAnswers all;
        service->fetchOrdersAll(all.callback(), epochMs(2010, 1, 1), epochMs(2024, 6, 28), {}, 0);
        wait(all);
        EXPECT_FALSE(all.ok()) << c.name;
        EXPECT_TRUE(all.value().list.empty()) << c.name;
        EXPECT_EQ(all.value().total, 0) << c.name;
        QCoreApplication::processEvents();
        EXPECT_EQ(all.size(), 1u) << c.name;
        EXPECT_EQ(callCount(kOrderList), 2) << c.name;
    }
}

TEST_F(TradeDataService, DoneOrdersKeepOnlyClosedOrders)
{
    // Status and the gateway's own flag: open when either says so.
    const std::vector<std::pair<int, int>> rows = {{20, 1}, {50, 0}, {80, 0}, {40, 0}, {70, 1},
                                                   {10, 1}, {90, 0}, {11, 0}, {101, 0}, {60, 1}};
    std::vector<QJsonObject> orders;
    int i = 0;
    for (const auto &[status, flag] : rows) {
        orders.push_back({{"orderId", QString::number(++i)},
                          {"orderStatus", status},
                          {"isOpenOrder", flag},
                          {"marketCode", "HK"},
                          {"direction", 1},
                          {"timeZone", "HKT"},
                          {"submittedTime", QStringLiteral("2024-06-10 10:%1:00").arg(i, 2, 10, QLatin1Char('0'))}});
    }
    addOrders(orders);
    PageAnswers done;
    service->fetchDoneOrders(done.callback(), epochMs(2024, 6, 10), epochMs(2024, 6, 10), false, {}, 0, 0, 20);
    wait(done);
    ASSERT_TRUE(done.ok());
    std::vector<int> kept;
    for (const ZROrder &o : done.value().list) {
        EXPECT_FALSE(ZROrderStatusMachine::isOpen(o));
        kept.push_back(o.orderStatus);
    }
    EXPECT_EQ(kept, (std::vector<int>{101, 11, 90, 80, 50})); // newest first
    EXPECT_EQ(done.value().count, 5);
    EXPECT_EQ(done.value().total, 5);

    // The order-list slot holds the whole page it came from.
    PageAnswers whole;
    service->fetchOrders(whole.callback(), epochMs(2024, 6, 10), epochMs(2024, 6, 10), true, {}, {}, 0, 0, 20);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole.value().list.size(), 10u);
    EXPECT_EQ(callCount(kOrderList), 1);

    // A failed page passes on as it came.
    gateway.failNext(kOrderList, {ZRTestTradeGateway::Failure::RpcError, 5, "busy"});
    PageAnswers failed;
    service->fetchDoneOrders(failed.callback(), epochMs(2024, 6, 10), epochMs(2024, 6, 10), false, {}, 0, 0, 20);
    wait(failed);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(service->lastErrorText(), "code=5 busy");
}

TEST_F(TradeDataService, AnOrderOfTheLocalDayIsListedWhateverDayItIsInItsMarket)
{
    // Half past midnight in Hong Kong is the evening before on a machine west
    // of it: the client asks by its own calendar.
    const qint64 at = QDateTime(QDate(2024, 6, 11), QTime(0, 30), QTimeZone("Asia/Hong_Kong")).toMSecsSinceEpoch();
    addOrders({{{"orderId", "1"},
                {"orderStatus", 50},
                {"isOpenOrder", 0},
                {"marketCode", "HK"},
                {"direction", 1},
                {"timeZone", "HKT"},
                {"submittedTimestamp", at / 1000}}});
    PageAnswers done;
    service->fetchDoneOrders(done.callback(), at, at, false, {}, 0, 0, 20);
    wait(done);
    ASSERT_TRUE(done.ok());
    ASSERT_EQ(done.value().list.size(), 1u);
    EXPECT_EQ(done.value().list.front().orderId, "1");
}

TEST_F(TradeDataService, OrderDetailCachedUpTo32)
{
    generate(40);
    std::vector<std::string> ids;
    for (int i = 0; i < 33; ++i)
        ids.push_back(std::to_string(9007199254740000LL + i));
    for (const std::string &id : ids) {
        Replies<ZROrder> a;
        service->fetchOrderDetail(a.callback(), id, true);
        wait(a);
        ASSERT_TRUE(a.ok()) << id << " " << service->lastErrorText();
        EXPECT_EQ(a.value().orderId, id);
    }
    const QJsonObject sent = gateway.calls(kOrderDetail).first().params;
    EXPECT_EQ(sent.value("orderId").toString().toStdString(), ids[0]);
    EXPECT_EQ(sent.value("showFee"), QJsonValue(true));
    EXPECT_EQ(callCount(kOrderDetail), 33);

    Replies<ZROrder> cached;
    service->fetchOrderDetail(cached.callback(), ids[1], true);
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(callCount(kOrderDetail), 33);

    Replies<ZROrder> evicted;
    service->fetchOrderDetail(evicted.callback(), ids[0], true);
    EXPECT_EQ(evicted.size(), 0u);
    wait(evicted);
    EXPECT_EQ(callCount(kOrderDetail), 34);

    // A detail without an order id is delivered but not kept.
    server.enqueue(sealedReply(R"({"result": {"orderStatus": 50}})"), kOrderDetail);
    Replies<ZROrder> anonymous;
    service->fetchOrderDetail(anonymous.callback(), "x", false);
    wait(anonymous);
    EXPECT_TRUE(anonymous.ok());
    EXPECT_EQ(anonymous.value().orderStatus, 50);
    EXPECT_FALSE(service->cache()->hasOrderDetail(""));
}

// Replies to requests sent before a logout and a new login belong to the
// previous session: never cached, never delivered as a success.
TEST_F(TradeDataService, StaleRepliesAreRefusedAndNotCached)
{
    generate(50);
    struct Case
    {
        const char *path;
        std::function<void(std::function<void(bool)>)> send;
        std::function<bool()> cached;
    };
    const qint64 from = epochMs(2024, 6, 1), to = epochMs(2024, 6, 28);
    const std::string detailId = "9007199254740003";
    const QJsonObject startParams = service->baseParams({});
    const Case cases[] = {
        {kOrderDetail,
         [&](std::function<void(bool)> done) {
             service->fetchOrderDetail([done](bool ok, const ZROrder &o) { done(ok && !o.orderId.empty()); },
                                       detailId, false);
         },
         [&] { return service->cache()->hasOrderDetail(detailId); }},
        {kOpenOrder,
         [&](std::function<void(bool)> done) {
             service->fetchOpenOrders([done](bool ok, const ZRListBase<ZROrder> &) { done(ok); }, false, 0, {}, 0, 0,
                                      50, {});
         },
         [&] { return answeredInsideTheCall([&](auto cb) { service->fetchOpenOrders(cb, true, 0, {}, 0, 0, 50, {}); }); }},
        {kOrderList,
         [&](std::function<void(bool)> done) {
             service->fetchOrders([done](bool ok, const ZRListBase<ZROrder> &) { done(ok); }, from, to, false, {}, {},
                                  0, 0, 20);
         },
         [&] {
             return answeredInsideTheCall(
                 [&](auto cb) { service->fetchOrders(cb, from, to, true, {}, {}, 0, 0, 20); });
         }},
        {kTradeStartDate,
         [&](std::function<void(bool)> done) {
             service->fetchTradeStartDate([done](bool ok, const ZRTradeStartDate &d) { done(ok || !d.startDate.empty()); },
                                          false);
         },
         [&] { return service->cache()->findTradeStartDate(startParams) != nullptr; }},
    };
    for (const Case &c : cases) {
        gateway.delayNext(c.path, 400);
        std::optional<bool> answer;
        c.send([&answer](bool ok) { answer = ok; });
        ASSERT_TRUE(waitFor([&] { return !gateway.calls(c.path).isEmpty(); }));
        service->onLogout();
        service->onLogin();
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        EXPECT_FALSE(*answer) << c.path;
        EXPECT_FALSE(c.cached()) << c.path;
        gateway.clearCalls();
    }
    EXPECT_EQ(service->sessionGeneration(), 9u);
}

TEST_F(TradeDataService, TradeStartDateCachedUntilLogout)
{
    generate(10);
    Replies<ZRTradeStartDate> a;
    service->fetchTradeStartDate(a.callback(), true);
    wait(a);
    ASSERT_TRUE(a.ok());
    EXPECT_FALSE(a.value().startDate.empty());
    EXPECT_EQ(gateway.calls(kTradeStartDate).first().params, service->baseParams({}));
    Replies<ZRTradeStartDate> cached;
    service->fetchTradeStartDate(cached.callback(), true);
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached.value().startDate, a.value().startDate);
    service->onLogout();
    service->onLogin();
    Replies<ZRTradeStartDate> again;
    service->fetchTradeStartDate(again.callback(), true);
    EXPECT_EQ(again.size(), 0u);
    wait(again);
    EXPECT_EQ(callCount(kTradeStartDate), 2);
}

// A recording log that deletes the service right after the first page was
// read, before the loop's timer asks for the next one.
class DeleteOnFirstPage : public ZRTestLogCapture
{
public:
    std::function<void()> onFirstPage;
    void write(zr::EnZRLogLevel level, zr::EnZRLogCategory category, std::string_view text) override
    {
        ZRTestLogCapture::write(level, category, text);
        if (onFirstPage && text.find("[trade] fetchOrders: ok=true") != std::string_view::npos)
            std::exchange(onFirstPage, nullptr)();
    }
};

TEST_F(TradeDataService, ServiceDestroyedBetweenPagesEndsTheLoopSilently)
{
    generate(2000);
    DeleteOnFirstPage log;
    // Queued before the loop's own zero-delay timer, so it runs first.
    log.onFirstPage = [this] { QTimer::singleShot(0, [this] { service.reset(); }); };
    int calls = 0;
    service->fetchOrdersAll([&calls](bool, const ZRListBase<ZROrder> &) { ++calls; }, epochMs(2010, 1, 1),
                            epochMs(2024, 6, 28), {}, 0);
    ASSERT_TRUE(waitFor([&] { return service == nullptr; }));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(callCount(kOrderList), 1);
}

} // namespace
