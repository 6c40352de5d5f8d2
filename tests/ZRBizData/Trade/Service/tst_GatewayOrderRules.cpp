// The local platform's gateway refuses what an exchange refuses, each with
// its reason: orders of a security that is not trading, limit prices off the
// tick grid and quantities that are not whole board lots of the security's
// own lot (a mainland sell may be an odd lot; an index, without a lot, takes
// no order). The prices off the grid are off it whether Hong Kong steps by
// 0.02 or 0.05 between 20 and 50; a US price under one dollar steps by
// 0.0001. A write sent again under its request id is answered once.
#include "../Support/ZRTradeWriteEnv.h"

#include "ZRBizData/Trade/Transport/ZRTradeHttpManager.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "platform/Market/ZRTestTickGrid.h"

namespace {

class GatewayOrderRules : public ZRTradeWriteEnv
{
protected:
    // The reasons below are the English ones: the client asks in English.
    void SetUp() override
    {
        ZRClientIdentity::instance().setLanguageTag("en");
        ZRTradeWriteEnv::SetUp();
    }
    void TearDown() override
    {
        ZRTradeWriteEnv::TearDown();
        ZRClientIdentity::instance().setLanguageTag("zhCn");
    }
    static QJsonObject order(const char *market, const char *code, int type, const char *price, const char *quantity,
                             int direction = 1)
    {
        const QByteArray m(market);
        const char *currency = m == "us" ? "USD" : m == "hk" ? "HKD" : "CNY";
        return QJsonObject{{"marketCode", market},  {"stockCode", code},    {"orderType", type},
                           {"direction", direction}, {"price", price},      {"quantity", quantity},
                           {"currency", currency},  {"expType", 1}};
    }
    int orders()
    {
        int n = 0;
        gateway.withBrokerage([&n](ZRTestBrokerage &b) { n = b.orderCount(kDemo); });
        return n;
    }
    // The step the platform's grid has at a price, as its refusal writes it.
    static QString stepText(const char *market, qint64 thousandths)
    {
        const qint64 step = ZRTestTickGrid::stepAbove(QString::fromLatin1(market), thousandths);
        return QStringLiteral("steps of %1.%2").arg(step / 1000).arg(step % 1000, 3, 10, QLatin1Char('0'));
    }
};

TEST_F(GatewayOrderRules, CreateRefusesWhatTheExchangeRefuses)
{
    ASSERT_TRUE(unlock().first);
    // The markets trade: a market order is taken.
    gateway.withBrokerage([](ZRTestBrokerage &b) { b.setQuoteClock(ZRTestMarketClock::tradingEverywhere()); });
    const struct
    {
        const char *name;
        QJsonObject params;
        QString reason; // empty: taken
    } cases[] = {
        {"on the grid", order("hk", "00700", 3, "30.00", "200"), {}},
        {"off the grid", order("hk", "00700", 3, "30.01", "200"), stepText("hk", 30010)},
        {"off the grid too", order("hk", "09988", 3, "29.03", "100"), stepText("hk", 29030)},
        {"a fourth decimal", order("hk", "00700", 3, "385.2001", "200"), QStringLiteral("off the tick grid")},
        {"trailing zeros", order("hk", "00700", 3, "385.20000", "200"), {}},
        {"no price", order("hk", "00700", 3, "", "200"), QStringLiteral("not a valid limit price")},
        {"an odd lot", order("hk", "00700", 3, "385.2", "150"), QStringLiteral("lots of 100")},
        {"a fund's odd lot", order("hk", "02800", 3, "20.00", "100"), QStringLiteral("lots of 500")},
        {"a fund's lots", order("hk", "02800", 3, "20.00", "1000"), {}},
        {"a fraction of a lot", order("hk", "00700", 3, "385.2", "200.5"), QStringLiteral("lots of 100")},
        {"suspended", order("hk", "00005", 3, "60.00", "400"), QStringLiteral("HK00005 is suspended from trading")},
        {"a market order", order("hk", "00700", 9, "0", "200"), {}},
        {"an at-auction order, for the closing auction", order("hk", "00700", 2, "0", "200"), {}},
        {"US whole shares", order("us", "TSLA", 3, "250.01", "2"), {}},
        {"US half a share", order("us", "TSLA", 3, "250.01", "1.5"), QStringLiteral("whole number of shares")},
        {"US fractional", order("us", "AAPL", 3, "190.50", "0.5"), {}},
        {"US off the grid", order("us", "AAPL", 3, "190.005", "1"), stepText("us", 190005)},
        {"US a fourth decimal above a dollar", order("us", "AAPL", 3, "190.0001", "1"),
         QStringLiteral("off the tick grid")},
        {"US under a dollar by 0.0001", order("us", "MINI", 3, "0.4512", "100"), {}},
        {"US under a dollar, a fifth decimal", order("us", "MINI", 3, "0.45125", "100"),
         QStringLiteral("steps of 0.0001")},
        {"US under a dollar, trailing zeros", order("us", "MINI", 3, "0.451200", "100"), {}},
        {"the security's own lot", order("hk", "09618", 3, "150.00", "50"), {}},
        {"two of its lots", order("hk", "09618", 3, "150.00", "100"), {}},
        {"an odd lot of its own", order("hk", "09618", 3, "150.00", "75"), QStringLiteral("lots of 50")},
        {"a Hong Kong sell of an odd lot", order("hk", "00700", 3, "385.2", "150", 2), QStringLiteral("lots of 100")},
        {"an index", order("hk", "800000", 3, "20000.00", "100"),
         QStringLiteral("HK800000 does not trade (it has no board lot)")},
        {"an index at the market", order("hk", "800000", 2, "0", "1"), QStringLiteral("does not trade")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = orders();
        const auto [ok, reply] = write([&](auto cb) { service->sendOrderCreate(c.params, {}, cb); });
        EXPECT_EQ(ok, c.reason.isEmpty()) << service->lastErrorTips();
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(QString::fromStdString(service->lastErrorTips()).contains(c.reason))
                << service->lastErrorTips();
            EXPECT_FALSE(QString::fromStdString(service->lastErrorText()).isEmpty());
        }
        EXPECT_EQ(orders(), before + (ok ? 1 : 0));
    }
}

// The gateway refuses in the language the client asks in, as the platform's other answers come.
TEST_F(GatewayOrderRules, ARefusalComesInTheClientsLanguage)
{
    ASSERT_TRUE(unlock().first);
    gateway.withBrokerage([](ZRTestBrokerage &b) { b.setQuoteClock(ZRTestMarketClock::tradingEverywhere()); });
    const struct
    {
        const char *language;
        const char *offGrid;
        const char *oddLot;
    } cases[] = {
        {"en", "Price 30.01 is off the tick grid of HK00700", "Quantity 150 is not a whole number of board lots"},
        {"zhCn", "价格 30.01 不在 HK00700 的价位上", "数量 150 不是整手：HK00700 每手 100 股"},
        {"zhTc", "價格 30.01 不在 HK00700 的價位上", "數量 150 不是整手：HK00700 每手 100 股"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        ZRClientIdentity::instance().setLanguageTag(c.language);
        for (const auto &refused : {std::pair{order("hk", "00700", 3, "30.01", "200"), c.offGrid},
                                    std::pair{order("hk", "00700", 3, "30.00", "150"), c.oddLot}}) {
            EXPECT_FALSE(write([&](auto cb) { service->sendOrderCreate(refused.first, {}, cb); }).first);
            EXPECT_TRUE(QString::fromStdString(service->lastErrorTips()).startsWith(QString::fromUtf8(refused.second)))
                << service->lastErrorTips();
        }
    }
}

// The mainland's books, which the client does not trade on: a buy is whole
// lots of 100, a sell may be an odd lot (what is left of a holding), never
// a fraction of a share. The demo account's cash account sells what it holds.
TEST_F(GatewayOrderRules, AMainlandSellMayBeAnOddLot)
{
    const struct
    {
        const char *name;
        QJsonObject params;
        QByteArray reason; // empty: taken
    } cases[] = {
        {"a buy of lots", order("sh", "600000", 3, "10.00", "200"), {}},
        {"a buy of an odd lot", order("sh", "600000", 3, "10.00", "150"), "lots of 100"},
        {"a sell of lots", order("sz", "000858", 3, "10.00", "200", 2), {}},
        {"a sell of an odd lot", order("sh", "600036", 3, "10.00", "150", 2), {}},
        {"a sell of a fraction", order("sz", "000333", 3, "10.00", "150.5", 2), "not a whole number of board lots"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray id;
        QByteArray error;
        gateway.withBrokerage([&](ZRTestBrokerage &b) { id = b.createOrder(kDemo, c.params, error); });
        EXPECT_EQ(id.isEmpty(), !c.reason.isEmpty()) << error.toStdString();
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
}

// An order written again under the same client order id (a resend after an
// unknown result) is answered with the first write's answer, placed or
// refused, and the book holds it once, listed with that id; another id is
// another order.
TEST_F(GatewayOrderRules, ARepeatedClientOrderIdIsAnsweredOnce)
{
    ASSERT_TRUE(unlock().first);
    const struct
    {
        const char *name;
        QJsonObject params;
        bool placed;
    } cases[] = {
        {"placed", order("hk", "00700", 3, "385.20", "200"), true},
        {"refused", order("hk", "00700", 3, "385.21", "200"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = ZRTradeHttpManager::nextRequestId().toStdString();
        const int before = orders();
        const auto [ok, first] = write([&](auto cb) { service->sendOrderCreate(c.params, id, cb); });
        EXPECT_EQ(ok, c.placed);
        const std::string firstTips = service->lastErrorTips();
        const auto [again, second] = write([&](auto cb) { service->sendOrderCreate(c.params, id, cb); });
        EXPECT_EQ(again, c.placed);
        EXPECT_EQ(gateway.calls(kCreate).last().answer, QByteArray("replay"));
        EXPECT_EQ(gateway.calls(kCreate).last().requestId, QByteArray::fromStdString(id));
        if (c.placed) {
            EXPECT_EQ(second.value("orderId").toString(), first.value("orderId").toString());
            // The open orders list it with the write's id, as the ticket tells its order by.
            const std::string placed = first.value("orderId").toString().toStdString();
            std::optional<std::string> listed;
            service->fetchOpenOrders(
                [&](bool done, const ZRListBase<ZROrder> &page) {
                    listed = std::string();
                    for (const ZROrder &o : page.list)
                        if (done && o.orderId == placed)
                            listed = o.requestId;
                },
                false, 0, {}, 0, 0, 100, "desc");
            ASSERT_TRUE(waitFor([&] { return listed.has_value(); }, 30000));
            EXPECT_EQ(*listed, id);
        } else
            EXPECT_EQ(service->lastErrorTips(), firstTips);
        EXPECT_EQ(orders(), before + (c.placed ? 1 : 0)) << "held once";

        const auto [other, third] = write([&](auto cb) { service->sendOrderCreate(c.params, {}, cb); });
        EXPECT_EQ(other, c.placed);
        EXPECT_NE(gateway.calls(kCreate).last().answer, QByteArray("replay"));
        EXPECT_EQ(orders(), before + (c.placed ? 2 : 0)) << "a new id is a new order";
    }
}

TEST_F(GatewayOrderRules, ModifyRefusesAnOffGridPriceAndAnOddLot)
{
    ASSERT_TRUE(unlock().first);
    const auto [ok, created] = write([&](auto cb) {
        service->sendOrderCreate(order("hk", "00700", 3, "30.00", "200"), {}, cb);
    });
    ASSERT_TRUE(ok);
    const QString orderId = created.value("orderId").toString();
    ASSERT_FALSE(orderId.isEmpty());
    const ZROrder placed = [&] {
        ZROrder o;
        o.orderId = orderId.toStdString();
        o.marketCode = "HK";
        o.stockCode = "00700";
        o.orderType = 3;
        o.direction = 1;
        o.subAccountId = ZRTradeDataService::findTradeAccount(service->userInfo())->subAcctId;
        return o;
    }();
    const struct
    {
        const char *price;
        const char *quantity;
        const char *reason;
    } cases[] = {{"30.01", "200", "off the tick grid"}, {"30.00", "250", "lots of 100"}, {"30.10", "300", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.price);
        const QJsonObject modify{{"orderId", orderId}, {"price", c.price}, {"quantity", c.quantity},
                                 {"currency", "HKD"}};
        const auto [changed, reply] = write([&](auto cb) { service->orderModify(modify, placed, cb); });
        EXPECT_EQ(changed, c.reason == nullptr) << service->lastErrorTips();
        if (c.reason) {
            EXPECT_TRUE(QString::fromStdString(service->lastErrorTips()).contains(QLatin1String(c.reason)));
        }
        std::optional<QJsonObject> now;
        gateway.withBrokerage([&](ZRTestBrokerage &b) { now = b.order(kDemo, orderId.toUtf8()); });
        ASSERT_TRUE(now);
        EXPECT_EQ(now->value("price").toString(), QLatin1String(c.reason ? "30.00" : c.price));
    }
}

} // namespace
