// The local platform's fill path, driven through the client's trade service:
// an order that meets the generated book (a buy the ask, a sell the bid)
// fills at the book's price and moves the account, one that does not stays
// open, and a pending fill follows later writes.
#include "../Support/ZRTradeWriteEnv.h"

#include "platform/Market/ZRTestDepthData.h"
#include "platform/Market/ZRTestTickGrid.h"

#include <cmath>
#include <vector>

namespace {

class TradeFills : public ZRTradeWriteEnv
{
protected:
    void SetUp() override
    {
        ZRTradeWriteEnv::SetUp();
        // Orders fill only while their markets trade.
        gateway.withBrokerage([](ZRTestBrokerage &b) { b.setQuoteClock(ZRTestMarketClock::tradingEverywhere()); });
        gateway.setOrderListener([this](qint64 uin, const QJsonObject &order) {
            if (uin == kDemo)
                pushed.push_back(order);
        });
        gateway.withBrokerage([this](ZRTestBrokerage &b) {
            const qint64 askThousandths = b.bookTouch("hk", "00700").ask;
            ask = QStringLiteral("%1.%2").arg(askThousandths / 1000).arg(askThousandths % 1000, 3, 10, QLatin1Char('0'));
            // Over the ask: it fills, at the ask.
            overAsk = QStringLiteral("%1.%2").arg(askThousandths / 1000 + 1).arg(askThousandths % 1000, 3, 10, QLatin1Char('0'));
            // One tick under it, on the grid the gateway takes prices on.
            const qint64 below = askThousandths - ZRTestTickGrid::stepBelow(QStringLiteral("hk"), askThousandths);
            belowAsk = QStringLiteral("%1.%2").arg(below / 1000).arg(below % 1000, 3, 10, QLatin1Char('0'));
            cashBefore = b.portfolio(kDemo).cash("HKD");
            if (const auto h = b.portfolio(kDemo).holding("HK", "00700"))
                heldBefore = h->value("quantity").toInteger();
        });
        ASSERT_FALSE(ask.isEmpty());
        ASSERT_TRUE(unlock().first);
    }
    void TearDown() override
    {
        gateway.setOrderListener({});
        gateway.setFillDelay(-1);
        ZRTradeWriteEnv::TearDown();
    }

    QString create(const QString &price, const char *quantity = "200")
    {
        QJsonObject order = hkOrder(quantity);
        order.insert("price", price);
        const auto created = write([&](IZRTradeDataService::WriteCallback cb) { service->orderCreate(order, cb); });
        EXPECT_TRUE(created.first) << service->lastErrorText();
        return created.second.value("orderId").toString();
    }
    int status(const QString &orderId) { return brokerageOrder(orderId).value_or(QJsonObject()).value("orderStatus").toInt(); }
    QString cash()
    {
        QString out;
        gateway.withBrokerage([&](ZRTestBrokerage &b) { out = b.portfolio(kDemo).cash("HKD"); });
        return out;
    }
    qint64 held()
    {
        qint64 out = 0;
        gateway.withBrokerage([&](ZRTestBrokerage &b) {
            if (const auto h = b.portfolio(kDemo).holding("HK", "00700"))
                out = h->value("quantity").toInteger();
        });
        return out;
    }
    // Hundredths of a plain decimal text.
    static qint64 hundredths(const QString &text)
    {
        return qint64(std::llround(text.toDouble() * 100));
    }

    std::vector<QJsonObject> pushed;
    QString ask;
    QString overAsk;
    QString belowAsk;
    QString cashBefore;
    qint64 heldBefore = 0;
};

TEST_F(TradeFills, AMarketableLimitBuyFillsAtOnceAndANonMarketableOneStaysOpen)
{
    gateway.setFillDelay(0);

    const QString below = create(QStringLiteral("1.000"));
    EXPECT_EQ(status(below), 10);
    EXPECT_EQ(cash(), cashBefore);
    EXPECT_EQ(held(), heldBefore);

    // Just under the ask it waits.
    const QString waiting = create(belowAsk);
    EXPECT_EQ(status(waiting), 10);

    // A limit over the ask meets it: filled whole at the ask.
    const QString filled = create(overAsk);
    const QJsonObject order = brokerageOrder(filled).value_or(QJsonObject());
    EXPECT_EQ(order.value("orderStatus").toInt(), 50);
    EXPECT_EQ(order.value("isOpenOrder").toInt(), 0);
    EXPECT_EQ(order.value("filledQuantity").toString(), "200");
    EXPECT_EQ(order.value("averageCost").toString(), ask);
    EXPECT_EQ(held(), heldBefore + 200);
    // 200 units at a price in thousandths: 20 hundredths a thousandth.
    EXPECT_EQ(hundredths(cashBefore) - hundredths(cash()), std::llround(ask.toDouble() * 1000) * 20);

    // The creation and then the fill went out on the "trade" push.
    ASSERT_GE(pushed.size(), 2u);
    EXPECT_EQ(pushed[pushed.size() - 2].value("orderStatus").toInt(), 10);
    EXPECT_EQ(pushed.back().value("orderId").toString(), filled);
    EXPECT_EQ(pushed.back().value("orderStatus").toInt(), 50);

    // Selling it back at a limit under the bid fills too (at the bid).
    QJsonObject sell = hkOrder("200");
    sell.insert("direction", 2);
    sell.insert("price", QStringLiteral("1.000"));
    const auto sold = write([&](IZRTradeDataService::WriteCallback cb) { service->orderCreate(sell, cb); });
    ASSERT_TRUE(sold.first);
    EXPECT_EQ(status(sold.second.value("orderId").toString()), 50);
    EXPECT_EQ(held(), heldBefore);
}

TEST_F(TradeFills, APendingFillFollowsTheLaterModify)
{
    gateway.setFillDelay(30);

    // Marketable when created, modified off the book before its fill is due.
    const QString movedAway = create(ask);
    EXPECT_EQ(status(movedAway), 10);
    ASSERT_TRUE(write([&](auto cb) {
                    service->orderModify(QJsonObject{{"orderId", movedAway}, {"price", "1.000"}, {"quantity", "200"}}, cb);
                }).first);
    // Non-marketable when created, modified onto the ask.
    const QString movedOnto = create(QStringLiteral("1.000"));
    ASSERT_TRUE(write([&](auto cb) {
                    service->orderModify(QJsonObject{{"orderId", movedOnto}, {"price", ask}, {"quantity", "100"}}, cb);
                }).first);

    // Fills are due in order: once the later one landed, the earlier was dropped.
    EXPECT_TRUE(waitFor([&] { return status(movedOnto) == 50; }, 10000));
    EXPECT_EQ(status(movedAway), 10);
    EXPECT_EQ(held(), heldBefore + 100);
}

} // namespace

TEST_F(TradeFills, PartFillsRaiseTheFilledQuantityThenFinishTheOrder)
{
    const QString id = create(QStringLiteral("1.000"));
    ASSERT_FALSE(id.isEmpty());
    pushed.clear();
    struct Step
    {
        qint64 quantity;
        bool accepted;
        int status;
        const char *filled;
        int fills;
    };
    const Step steps[] = {
        {0, false, 0, "0", 0},     // nothing to fill (status as created)
        {250, false, 0, "0", 0},   // more than the order
        {50, true, 60, "50", 1},   // part-filled
        {100, true, 60, "150", 2},
        {60, false, 60, "150", 2}, // more than is left
        {50, true, 50, "200", 3},  // the rest: filled, no longer open
        {1, false, 50, "200", 3},
    };
    for (const Step &step : steps) {
        EXPECT_EQ(gateway.fillOrder(kDemo, id.toUtf8(), step.quantity), step.accepted) << step.quantity;
        const QJsonObject order = brokerageOrder(id).value_or(QJsonObject());
        if (step.status != 0)
            EXPECT_EQ(order.value("orderStatus").toInt(), step.status) << step.quantity;
        EXPECT_EQ(order.value("filledQuantity").toVariant().toString(), QString::fromLatin1(step.filled))
            << step.quantity;
        EXPECT_EQ(order.value("transactionList").toArray().size(), step.fills) << step.quantity;
    }
    const QJsonObject done = brokerageOrder(id).value_or(QJsonObject());
    EXPECT_EQ(done.value("isOpenOrder").toInt(), 0);
    EXPECT_EQ(done.value("filledAmount").toString(), QStringLiteral("200.00"));
    EXPECT_EQ(held(), heldBefore + 200);
    // Each accepted fill is announced once, as the program pushes it.
    ASSERT_EQ(pushed.size(), 3u);
    EXPECT_EQ(pushed.front().value("orderStatus").toInt(), 60);
    EXPECT_EQ(pushed.back().value("orderStatus").toInt(), 50);
}

TEST_F(TradeFills, TheProgramsPartFillsAreWholeBoardLotsAndACancelAfterOneEndsPartCancelled)
{
    // Five lots of 100 that do not meet the book: the program fills half the lots left, rounded up.
    const QString id = create(QStringLiteral("1.000"), "500");
    ASSERT_FALSE(id.isEmpty());
    gateway.setPartialFillInterval(1000);
    ASSERT_TRUE(waitFor([&] { return status(id) == 60; }, 10000));
    gateway.setPartialFillInterval(0);
    const QJsonObject part = brokerageOrder(id).value_or(QJsonObject());
    EXPECT_EQ(part.value("filledQuantity").toVariant().toString(), QStringLiteral("300"));
    for (const QJsonValue &fill : part.value("transactionList").toArray())
        EXPECT_EQ(fill["filledQuantity"].toVariant().toString().toLongLong() % 100, 0);

    // Cancelled then, the order keeps what was filled and says it was part-cancelled.
    const auto cancelled = write([&](IZRTradeDataService::WriteCallback cb) { service->orderCancel(id.toStdString(), {}, cb); });
    ASSERT_TRUE(cancelled.first) << service->lastErrorText();
    const QJsonObject done = brokerageOrder(id).value_or(QJsonObject());
    EXPECT_EQ(done.value("orderStatus").toInt(), 80);
    EXPECT_EQ(done.value("filledQuantity").toVariant().toString(), QStringLiteral("300"));
    EXPECT_EQ(done.value("isOpenOrder").toInt(), 0);
}

namespace {

// A US price under one dollar may carry a fourth decimal: it meets the book
// exactly, a buy at or over the ask and a sell at or under the bid, and
// fills at the book's price; a hair on the wrong side stays open.
TEST_F(TradeFills, ASubDollarPriceOfFourDecimalsMeetsTheBookExactly)
{
    ZRTestDepthData::Touch touch{};
    gateway.withBrokerage([&](ZRTestBrokerage &b) {
        touch = b.bookTouch("us", "MINI");
        QJsonObject held{{"marketCode", "US"}, {"stockCode", "MINI"}, {"quantity", 1000}, {"costPrice", "0.400"},
                         {"currency", "USD"}};
        b.portfolio(kDemo).addHolding(held);
    });
    ASSERT_LT(touch.ask, 1000) << "priced under a dollar";
    const auto fourDecimals = [](qint64 tenThousandths) {
        return QStringLiteral("0.%1").arg(tenThousandths, 4, 10, QLatin1Char('0'));
    };
    const struct
    {
        const char *name;
        int direction;
        qint64 price; // ten-thousandths
        bool fills;
    } cases[] = {
        {"a buy a hair under the ask", 1, touch.ask * 10 - 5, false},
        {"a buy at the ask", 1, touch.ask * 10, true},
        {"a buy a hair over the ask", 1, touch.ask * 10 + 5, true},
        {"a sell a hair over the bid", 2, touch.bid * 10 + 5, false},
        {"a sell a hair under the bid", 2, touch.bid * 10 - 5, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject order = usOrder(c.direction, "100");
        order.insert("stockCode", "MINI");
        order.insert("price", fourDecimals(c.price));
        const auto created = write([&](IZRTradeDataService::WriteCallback cb) { service->orderCreate(order, cb); });
        ASSERT_TRUE(created.first) << service->lastErrorText() << " " << service->lastErrorTips();
        const QByteArray id = created.second.value("orderId").toString().toUtf8();
        bool marketable = false;
        gateway.withBrokerage([&](ZRTestBrokerage &b) { marketable = b.isMarketable(kDemo, id); });
        EXPECT_EQ(marketable, c.fills);
        if (!c.fills)
            continue;
        ASSERT_TRUE(gateway.fillOrder(kDemo, id, 100));
        const qint64 book = c.direction == 1 ? touch.ask : touch.bid;
        const QJsonObject done = brokerageOrder(QString::fromUtf8(id)).value_or(QJsonObject());
        const QJsonArray fills = done.value("transactionList").toArray();
        ASSERT_EQ(fills.size(), 1);
        EXPECT_EQ(fills.at(0)["filledPrice"].toString(), QStringLiteral("0.%1").arg(book, 3, 10, QLatin1Char('0')))
            << "at the book's price";
    }
}

} // namespace
