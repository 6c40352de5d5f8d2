// A write whose answer was lost is decided by the day's orders, whatever
// became of its order, and is kept across a restart while it is not: the
// ticket over the local platform, its writes counted in the order journal.
// An order wanted again once its first write is decided is a new order; a
// modify moved back after a later one goes out anew; the bound of kept
// writes is each user's.
#include "ZROrderSubmitPlatformFixture.h"

#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"
#include "common/ZRTestLogCapture.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Trade/ZRTestSecondDemoAccount.h"
#include "platform/UserCentre/ZRTestSecondDemoUser.h"

#include <QTimeZone>

#include <functional>

namespace {

class OrderDecisionPlatform : public OrderSubmitPlatformFixture
{
protected:
    void SetUp() override
    {
        OrderSubmitPlatformFixture::SetUp();
        ZRTradePreferences::setOrderConfirmEnabled(false);
        ZRTradePreferences::setModifyConfirmEnabled(false);
        // Orders dated by the platform's real day, the day the client reads.
        gateway.withBrokerage([](ZRTestBrokerage &b) { b.setQuoteClock(ZRTestMarketClock::realTime()); });
        ASSERT_TRUE(unlock().first);
    }

    // Neither the open orders nor the day's orders can be read, or both can again.
    void readsFail(bool fail)
    {
        for (const char *path : {kOpenOrders, kOrderList}) {
            gateway.clearFailures(path);
            if (fail)
                gateway.failNext(path, {ZRTestTradeGateway::Failure::RpcError, 300500, "busy", {}}, 100000);
        }
    }
    int journaled(const char *path) const
    {
        int n = 0;
        for (const QJsonValue &entry : gateway.journal())
            n += entry["path"].toString() == QLatin1String(path) && entry["answer"].toString() != QLatin1String("drop")
                     ? 1
                     : 0;
        return n;
    }
    void closeResult()
    {
        if (resultPopup())
            resultPopup()->close();
        ASSERT_TRUE(waitFor([&] { return resultPopup() == nullptr; }));
    }
    // Submits what the ticket holds; the heading of the outcome shown.
    void submitAndSee(unsigned int heading)
    {
        Q_EMIT ticketView()->submitClicked();
        ASSERT_TRUE(waitFor([&] { return shows(heading); }, 60000)) << log.dump();
    }
    // The ticket's order placed, its answer lost, the reads failing: the
    // order the platform made.
    QString placeLosingTheAnswer()
    {
        gateway.failNext(kCreate, {ZRTestTradeGateway::Failure::DropAfterWrite, 0, {}, {}}, 4);
        readsFail(true);
        const int before = journaled(kCreate);
        submitAndSee(60780);
        gateway.clearFailures(kCreate);
        EXPECT_EQ(journaled(kCreate), before + 1);
        return gateway.journal().last()["orderId"].toString();
    }
    std::optional<ZROrder> platformOrder(const QString &orderId)
    {
        const std::optional<QJsonObject> json = brokerageOrder(orderId);
        return json ? std::optional<ZROrder>(zrReadOrder(*json)) : std::nullopt;
    }
    void stepPrice(bool up)
    {
        Q_EMIT ticketView()->priceStepRequested(up);
        QCoreApplication::processEvents();
    }
    // A Hong Kong limit order written through the order service; its id and whether its result came.
    std::pair<std::string, bool> writeThroughService(const std::string &price, const char *account)
    {
        ZROrderRequest request = hkTerms(price, account);
        request.clientOrderId = orders->unknownWrites().clientOrderIdFor(user.info().uin, request);
        ZROrderMarketContext market;
        market.hasQuote = true;
        market.marketCode = "hk";
        market.spreadCode = 1;
        market.lotSize = 100;
        std::optional<ZROrderSubmitResult> result;
        orders->submit(request, market, true, [&result](const ZROrderSubmitResult &r) { result = r; });
        const bool came = waitFor([&] { return result.has_value(); }, 30000)
                          && result->status == EnZROrderSubmitStatus::ResultUnknown;
        return {request.clientOrderId, came};
    }
    static ZROrderRequest hkTerms(const std::string &price, const char *account)
    {
        ZROrderRequest r;
        r.stockCode = "00700";
        r.marketCode = "hk";
        r.currency = "HKD";
        r.applyAccountId = account;
        r.orderType = 3;
        r.direction = 1;
        r.price = price;
        r.quantity = "100";
        return r;
    }
    // `steps` ticks of 0.2 below 385.2.
    static std::string priceBelow(size_t steps)
    {
        const long thousandths = 385200 - 200 * long(steps);
        return std::to_string(thousandths / 1000) + "." + QString::number(thousandths % 1000).rightJustified(3, '0').toStdString();
    }
    std::string accountOf()
    {
        for (const ZRUserAccount &a : user.info().accounts)
            if ((a.type == 1 || a.type == 2) && a.acctStatus == 1)
                return a.subAcctId;
        return {};
    }

    // 10:30 in New York on a trading day whose moment lies within a day of
    // now, the nearest one; none over a long weekend.
    static std::optional<qint64> usRegularSessionNearNow()
    {
        constexpr qint64 kDayMs = 24LL * 3600 * 1000;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const QDate today = ZRTestMarketClock::marketTime(QStringLiteral("us"), now).date();
        std::optional<qint64> nearest;
        for (const QDate &day : {today.addDays(-1), today, today.addDays(1)}) {
            if (!ZRTestMarketClock::isTradingDay(QStringLiteral("us"), day))
                continue;
            const qint64 moment = ZRTestMarketClock::momentOf(QStringLiteral("us"), day, 10 * 60 + 30);
            if (std::llabs(moment - now) < kDayMs - 3600 * 1000
                && (!nearest || std::llabs(moment - now) < std::llabs(*nearest - now)))
                nearest = moment;
        }
        return nearest;
    }

    ZRTestLogCapture log;
};

// The first write decided by the day's orders, whatever its order became
// before any read; the same order wanted again is a second order.
TEST_F(OrderDecisionPlatform, EachWriteIsCarriedOutAsOftenAsTheTraderWantedIt)
{
    // New York in its regular session on its own clock, near enough to now
    // that the order's day is one the client reads (a day either side).
    const std::optional<qint64> regular = usRegularSessionNearNow();
    const struct Row
    {
        const char *name;
        bool market; // a market order, filled as it is placed
        // What becomes of the order the first write made, before any read.
        std::function<void(const QString &orderId, const QString &quantity)> fate;
    } rows[] = {
        {"filled before any read, then the same on purpose", false,
         [this](const QString &id, const QString &quantity) {
             ASSERT_TRUE(gateway.fillOrder(kDemo, id.toUtf8(), quantity.toLongLong()));
         }},
        {"cancelled before any read, then the same on purpose", false,
         [this](const QString &id, const QString &) {
             gateway.withBrokerage([&](ZRTestBrokerage &b) {
                 QByteArray error;
                 EXPECT_FALSE(b.cancelOrder(kDemo, id.toUtf8(), error).isEmpty()) << error.toStdString();
             });
         }},
        {"refused before any read, then the same on purpose", false,
         [this](const QString &id, const QString &) {
             gateway.withBrokerage([&](ZRTestBrokerage &b) {
                 std::optional<QJsonObject> order = b.order(kDemo, id.toUtf8());
                 ASSERT_TRUE(order.has_value());
                 order->insert("orderStatus", 90);
                 order->insert("isOpenOrder", 0);
                 order->insert("canCancel", 0);
                 order->insert("canModify", 0);
                 ASSERT_TRUE(b.removeOrder(kDemo, id.toUtf8()));
                 b.addOrder(kDemo, *order);
             });
         }},
        {"a market order filled at once, then the same again", true,
         [this](const QString &id, const QString &) {
             ASSERT_TRUE(waitFor([&] { return platformOrder(id) && platformOrder(id)->orderStatus == 50; }, 30000));
         }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.market) {
            // The last row: the others have run.
            if (!regular)
                GTEST_SKIP() << "New York trades on no day within a day of now: the market order's row waits for one";
            gateway.withBrokerage([&regular](ZRTestBrokerage &b) {
                b.setQuoteClock(ZRTestMarketClock::realTime().withMarketAt("us", *regular, QDateTime::currentMSecsSinceEpoch()));
            });
            gateway.setFillDelay(0);
        }
        freshTicket();
        const int before = journaled(kCreate);
        ZROrderPanelView *view = row.market ? follow(QStringLiteral("usAAPL")) : followTencent();
        ASSERT_TRUE(view);
        if (row.market) {
            panel->restoreState(QJsonObject{{QStringLiteral("orderType"), int(kZROrderTypeMarket)}});
            QCoreApplication::processEvents();
        }
        const QString price = view->priceText(), quantity = view->quantityText();
        const QString id = placeLosingTheAnswer();
        closeResult();
        row.fate(id, quantity);
        readsFail(false);
        ASSERT_TRUE(waitFor([&] { return shows(60261); }, 30000)) << "the day's orders tell it was placed" << log.dump();
        closeResult();
        if (!row.market)
            typeOrder(price, quantity);
        submitAndSee(60261);
        EXPECT_NE(gateway.calls(kCreate).last().answer, QByteArray("replay"));
        closeResult();
        EXPECT_EQ(journaled(kCreate), before + 2) << "two wanted, two placed";
        EXPECT_EQ(submitNote(), QString()) << "nothing kept holds the ticket";
        gateway.setFillDelay(-1);
        gateway.withBrokerage([](ZRTestBrokerage &b) { b.setQuoteClock(ZRTestMarketClock::realTime()); });
    }
}

// A modify whose answer was lost, a modify to another price answered, a
// modify back to the first price: three modifies carried out, the order at
// the first price.
TEST_F(OrderDecisionPlatform, AModifyBackAfterALaterOneIsCarriedOut)
{
    ZROrderPanelView *view = followTencent();
    ASSERT_TRUE(view);
    for (int i = 0; i < 5; ++i)
        stepPrice(false); // a working order, off the book
    submitAndSee(60261);
    const QString id = gateway.journal().last()["orderId"].toString();
    closeResult();
    const int before = journaled(kModify);

    panel->beginModify(*platformOrder(id));
    stepPrice(false);
    const QString first = view->priceText();
    gateway.failNext(kModify, {ZRTestTradeGateway::Failure::DropAfterWrite, 0, {}, {}}, 4);
    readsFail(true);
    submitAndSee(60782);
    gateway.clearFailures(kModify);
    closeResult();

    panel->beginModify(*platformOrder(id));
    stepPrice(false);
    submitAndSee(60260);
    closeResult();

    panel->beginModify(*platformOrder(id));
    stepPrice(true);
    ASSERT_EQ(view->priceText(), first);
    submitAndSee(60260);
    closeResult();
    EXPECT_EQ(gateway.calls(kModify).last().answer, QByteArray("result")) << "a new modify, not the kept one's answer";
    EXPECT_EQ(journaled(kModify), before + 3);
    const std::optional<ZROrder> now = platformOrder(id);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(ZRDecimal::compare(ZRDecimal::parse(now->price), ZRDecimal::parse(first.toStdString())), 0)
        << now->price << " " << first.toStdString();
    readsFail(false);
}

// The client restarted after a lost answer, the network still in trouble:
// the note comes back at the user's sign-in and the same order goes under
// the first write's id, told as placed by it; one create.
TEST_F(OrderDecisionPlatform, ARestartKeepsAnUndecidedWrite)
{
    ZROrderPanelView *view = followTencent();
    ASSERT_TRUE(view);
    const QString price = view->priceText(), quantity = view->quantityText();
    const int before = journaled(kCreate);
    const QString id = placeLosingTheAnswer();
    closeResult();

    logOut();
    host.reset();
    orders.reset();
    service.reset();
    service = std::make_unique<ZRTradeDataService>();
    orders = std::make_unique<ZRTradeOrderService>();
    makeTicket();
    demoBack();
    ASSERT_TRUE(waitFor([&] { return shows(60780); }, 30000)) << "the note at sign-in";
    closeResult();

    view = followTencent();
    ASSERT_TRUE(view);
    typeOrder(price, quantity);
    submitAndSee(60788);
    EXPECT_EQ(gateway.calls(kCreate).last().answer, QByteArray("replay"));
    EXPECT_TRUE(resultPopup()->messageLabel()->text().contains(id)) << resultPopup()->messageLabel()->text().toStdString();
    closeResult();
    EXPECT_EQ(journaled(kCreate), before + 1);
    readsFail(false);
}

// 257 writes of one user whose answers were lost do not push out the one
// kept write of another; the first user's oldest goes, named masked in the log.
TEST_F(OrderDecisionPlatform, TheBoundOfKeptWritesIsEachUsersOwn)
{
    gateway.failNext(kCreate, {ZRTestTradeGateway::Failure::Drop, 0, {}, {}}, 100000);
    readsFail(true);
    zrAddSecondDemoUser(centre);
    gateway.withBrokerage([](ZRTestBrokerage &b) { zrAddSecondDemoAccount(b, kZRTestSecondDemoUin); });
    logOut();
    logIn("second@velmora.test", "velmora-second");
    const auto unlocked = unlock("135790");
    ASSERT_TRUE(unlocked.first) << unlocked.second;
    const std::string secondsAccount = accountOf();
    const auto [seconds, secondKept] = writeThroughService("385.200", secondsAccount.c_str());
    ASSERT_TRUE(secondKept);
    logOut();
    demoBack();
    const std::string demoAccount = accountOf();
    std::vector<std::string> ids;
    for (size_t i = 0; i <= ZRUnknownOrderWrites::kMaxWritesPerUser; ++i) {
        const auto [id, kept] = writeThroughService(priceBelow(i), demoAccount.c_str());
        ASSERT_TRUE(kept) << i;
        ids.push_back(id);
    }
    const ZRUnknownOrderWrites &kept = orders->unknownWrites();
    EXPECT_EQ(kept.clientOrderIdFor(kZRTestSecondDemoUin, hkTerms("385.2", secondsAccount.c_str())), seconds)
        << "the other's kept";
    EXPECT_NE(kept.clientOrderIdFor(kDemo, hkTerms(priceBelow(0), demoAccount.c_str())), ids.front());
    EXPECT_EQ(kept.clientOrderIdFor(kDemo, hkTerms(priceBelow(1), demoAccount.c_str())), ids[1]);
    EXPECT_TRUE(log.contains("the oldest (id=****" + ids.front().substr(ids.front().size() - 4) + ")"));
    gateway.clearFailures(kCreate);
    readsFail(false);
}

} // namespace
