// Hong Kong's call auctions on the platform, read from its own answers at a
// table of moments of the market's day: its pre-opening session and its
// closing auction take at-auction and at-auction limit orders, so does the
// continuous session for the closing auction, and nothing else does; none
// fills at once; each auction matches its orders at one price at its end,
// the opening one printing the day's first trade; its orders are neither
// cancelled nor changed between its input and its match; the market status
// names each session with the words the client reads; a refusal comes in
// the language asked for.
#include "../Support/ZRTradeWriteEnv.h"

#include "ZRBizData/Quote/ZRSessionType.h"
#include "common/ZRTestWait.h"
#include "platform/Market/ZRTestCallAuction.h"
#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestLiveQuote.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestMarketPhase.h"
#include "platform/Market/ZRTestTickData.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Trade/ZRTestBrokerage.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr qint64 kAuctionDemoUin = 100009999;

struct AuctionMoment
{
    const char *name;
    QDate day;
    QTime time;
    const char *status;            // the market status text then
    std::optional<ZRTestCallAuction::Kind> joins; // the auction an at-auction order placed then joins
    bool continuous;               // the continuous session runs
    bool noCancel;                 // its auction takes no cancel or change
};

// 2026-12-16 is a Wednesday; 12-24 Christmas Eve, a half day closing at
// noon; 12-19 a Saturday.
const AuctionMoment kAuctionMoments[] = {
    {"before the open", QDate(2026, 12, 16), QTime(8, 45), "HK_CLOSE_NORMAL", std::nullopt, false, false},
    {"the pre-opening session's input", QDate(2026, 12, 16), QTime(9, 10), "HK_PRE_OPEN", ZRTestCallAuction::Opening, false, false},
    {"the pre-opening session's last minutes", QDate(2026, 12, 16), QTime(9, 17), "HK_PRE_OPEN", ZRTestCallAuction::Opening, false, true},
    {"the blocking period", QDate(2026, 12, 16), QTime(9, 25), "HK_PRE_OPEN", std::nullopt, false, false},
    {"continuous trading", QDate(2026, 12, 16), QTime(10, 30), "HK_OPEN_NORMAL", ZRTestCallAuction::Closing, true, false},
    {"the lunch break", QDate(2026, 12, 16), QTime(12, 30), "HK_LUNCH_BREAK", ZRTestCallAuction::Closing, false, false},
    {"the closing auction's input", QDate(2026, 12, 16), QTime(16, 3), "HK_AFTER_AUCTION", ZRTestCallAuction::Closing, false, false},
    {"the closing auction's last minutes", QDate(2026, 12, 16), QTime(16, 7), "HK_AFTER_AUCTION", ZRTestCallAuction::Closing, false, true},
    {"after the close", QDate(2026, 12, 16), QTime(16, 30), "HK_CLOSE_NORMAL", std::nullopt, false, false},
    {"a half day's closing auction", QDate(2026, 12, 24), QTime(12, 4), "HK_AFTER_AUCTION", ZRTestCallAuction::Closing, false, false},
    {"a Saturday", QDate(2026, 12, 19), QTime(10, 30), "HK_CLOSE_NORMAL", std::nullopt, false, false},
};

qint64 hongKongMoment(const QDate &day, const QTime &time)
{
    return QDateTime(day, time, QTimeZone("Asia/Hong_Kong")).toMSecsSinceEpoch();
}

QJsonObject auctionOrder(int orderType, int direction, const QString &price = {})
{
    return {{"marketCode", "HK"}, {"stockCode", "00700"}, {"orderType", orderType}, {"direction", direction},
            {"price", price},     {"quantity", "100"},     {"expType", 1}};
}

// A price `steps` grid steps from another, up or down.
qint64 stepsFrom(qint64 price, int steps)
{
    for (int i = 0; i < std::abs(steps); ++i)
        price += steps > 0 ? ZRTestTickGrid::stepAbove(QStringLiteral("hk"), price)
                           : -ZRTestTickGrid::stepBelow(QStringLiteral("hk"), price);
    return price;
}

QString filledTimeOf(const QJsonObject &order)
{
    return order.value("transactionList").toArray().first()["filledTime"].toString();
}

class PlatformAuctionGateway : public ZRTradeWriteEnv
{
};

} // namespace

TEST(PlatformAuctions, AtAuctionOrdersJoinAnAuctionAndFillAtItsOnePriceAtItsMatch)
{
    ZRTestBrokerage b;
    b.addDemoUser(kAuctionDemoUin);
    for (const AuctionMoment &m : kAuctionMoments) {
        SCOPED_TRACE(m.name);
        const qint64 now = hongKongMoment(m.day, m.time);
        b.setQuoteClock(ZRTestMarketClock::fixedAt(now));

        // The market status names the session as the client reads it: a pre-market, an after-hours session.
        const QJsonObject status = ZRTestMarketPhase::status(QStringLiteral("hk"), now, QStringLiteral("zhCn"));
        EXPECT_EQ(status.value("status").toString(), QLatin1String(m.status));
        const QString text = status.value("status").toString();
        if (text == QLatin1String("HK_PRE_OPEN") || text == QLatin1String("HK_AFTER_AUCTION")) {
            EXPECT_EQ(zrSessionTypeFromStatus(text), text == QLatin1String("HK_PRE_OPEN") ? ZRSessionPreMarket : ZRSessionAfterHours);
            EXPECT_EQ(status.value("desc").toString(),
                      QString::fromUtf8(text == QLatin1String("HK_PRE_OPEN") ? "盘前竞价" : "收盘竞价"));
        }

        // At-auction orders of both sides and at-auction limits over and
        // under the price, taken only with an auction ahead.
        const qint64 bid = b.bookTouch("HK", "00700").bid;
        const QString over = ZRTestDecimal::text(stepsFrom(bid, 40), 3);
        const QString under = ZRTestDecimal::text(stepsFrom(bid, -40), 3);
        QList<QByteArray> taken;
        for (const QJsonObject &params : {auctionOrder(2, 1), auctionOrder(2, 2), auctionOrder(1, 1, over),
                                          auctionOrder(1, 1, under), auctionOrder(2, 1)}) {
            QByteArray error;
            const QByteArray id = b.createOrder(kAuctionDemoUin, params, error);
            EXPECT_EQ(id.isEmpty(), !m.joins) << error.constData();
            if (id.isEmpty()) {
                EXPECT_TRUE(error.contains("at-auction orders")) << error.constData();
                continue;
            }
            taken.append(id);
            // None fills at once: it waits for its auction.
            EXPECT_FALSE(b.isMarketable(kAuctionDemoUin, id));
            EXPECT_TRUE(b.waitsForSession(kAuctionDemoUin, id));
            ASSERT_TRUE(b.auctionOf(kAuctionDemoUin, id).has_value());
            EXPECT_EQ(b.auctionOf(kAuctionDemoUin, id)->kind, *m.joins);
            EXPECT_FALSE(b.matchAtAuction(kAuctionDemoUin, id)) << "not before its match";
        }
        // A market order only while the continuous session runs; a limit order as ever.
        QByteArray error;
        EXPECT_EQ(b.createOrder(kAuctionDemoUin, auctionOrder(9, 1), error).isEmpty(), !m.continuous) << error.constData();
        const QByteArray limit = b.createOrder(kAuctionDemoUin, auctionOrder(3, 1, over), error);
        ASSERT_FALSE(limit.isEmpty()) << error.constData();
        EXPECT_EQ(b.isMarketable(kAuctionDemoUin, limit), m.continuous);
        b.cancelOrder(kAuctionDemoUin, limit, error);
        if (taken.isEmpty())
            continue;

        // Between its input and its match an auction takes no cancel or change.
        error.clear();
        EXPECT_EQ(b.modifyOrder(kAuctionDemoUin, {{"orderId", QString::fromLatin1(taken.at(2))}, {"quantity", "200"}},
                                error)
                      .isEmpty(),
                  m.noCancel)
            << error.constData();
        EXPECT_EQ(b.cancelOrder(kAuctionDemoUin, taken.at(4), error).isEmpty(), m.noCancel) << error.constData();
        if (m.noCancel)
            EXPECT_TRUE(error.contains("no cancellation or change")) << error.constData();

        // Its match: every order it reaches fills at its one price there.
        const ZRTestCallAuction auction = *b.auctionOf(kAuctionDemoUin, taken.first());
        const qint64 price = auction.price(QStringLiteral("hk00700"));
        b.setQuoteClock(ZRTestMarketClock::fixedAt(auction.matchMs + 1500));
        const QString matched = ZRTestMarketClock::marketTime(QStringLiteral("hk"), auction.matchMs)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(b.matchAtAuction(kAuctionDemoUin, taken.at(i)));
            const QJsonObject filled = *b.order(kAuctionDemoUin, taken.at(i));
            EXPECT_EQ(filled.value("orderStatus").toInt(), 50);
            EXPECT_EQ(filled.value("filledPrice").toString(), ZRTestDecimal::text(price, 3));
            EXPECT_EQ(filledTimeOf(filled), matched);
        }
        // The opening auction prints the day's first trade at its match; the
        // closing one matches where the continuous session left the price.
        const QString code = QStringLiteral("hk00700");
        EXPECT_EQ(ZRTestLiveQuote::lastTrade(code, auction.matchMs), price);
        if (auction.kind == ZRTestCallAuction::Opening) {
            const qint64 day = ZRTestMarketClock::packedDay(auction.day);
            EXPECT_LT(ZRTestLiveQuote::regular(code, auction.matchMs - 1).value("qtDate").toInteger(), day);
            const QJsonObject printed = ZRTestLiveQuote::regular(code, auction.matchMs + 1500);
            EXPECT_EQ(printed.value("qtDate").toInteger(), day);
            EXPECT_EQ(printed.value("qtTime").toInteger(), 92000000);
            EXPECT_GT(printed.value("vol").toInteger(), 0);
            const ZRTestTickData::Tape tape = ZRTestTickData::tape(code, 0, auction.matchMs + 1500);
            ASSERT_EQ(tape.done, 1);
            EXPECT_EQ(tape.momentOf(0), auction.matchMs);
        } else {
            EXPECT_EQ(ZRTestLiveQuote::lastTrade(code, auction.openMs), price);
        }
        // A limit the opening auction did not reach waits for the closing
        // one; one the closing auction did not reach ends with the day.
        if (m.noCancel)
            continue;
        const bool opening = auction.kind == ZRTestCallAuction::Opening;
        EXPECT_EQ(b.matchAtAuction(kAuctionDemoUin, taken.at(3)), !opening);
        EXPECT_EQ(b.order(kAuctionDemoUin, taken.at(3))->value("orderStatus").toInt(), opening ? 10 : 100);
        if (opening)
            EXPECT_EQ(b.auctionOf(kAuctionDemoUin, taken.at(3))->kind, ZRTestCallAuction::Closing);
        else
            b.cancelOrder(kAuctionDemoUin, taken.at(3), error);
    }
}

TEST(PlatformAuctions, ARefusalComesInTheLanguageAskedFor)
{
    ZRTestBrokerage b;
    b.addDemoUser(kAuctionDemoUin);
    b.setQuoteClock(ZRTestMarketClock::fixedAt(hongKongMoment(QDate(2026, 12, 16), QTime(9, 25))));
    const struct
    {
        const char *language;
        const char *reason;
        const char *offGrid;
    } cases[] = {{"en", "No auction takes at-auction orders now", "Price 628.01 is off the tick grid of HK00700"},
                 {"zhCn", "竞价单只在 09:00", "价格 628.01 不在 HK00700 的价位上"},
                 {"zhTc", "競價單只在 09:00", "價格 628.01 不在 HK00700 的價位上"},
                 {"", "竞价单只在 09:00", "价格 628.01 不在 HK00700 的价位上"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.language);
        QByteArray error;
        EXPECT_TRUE(b.createOrder(kAuctionDemoUin, auctionOrder(2, 1), error, QLatin1String(c.language)).isEmpty());
        EXPECT_TRUE(QString::fromUtf8(error).startsWith(QString::fromUtf8(c.reason))) << error.constData();
        // The exchange's other reasons too.
        EXPECT_TRUE(b.createOrder(kAuctionDemoUin, auctionOrder(3, 1, QStringLiteral("628.01")), error,
                                  QLatin1String(c.language))
                        .isEmpty());
        EXPECT_TRUE(QString::fromUtf8(error).startsWith(QString::fromUtf8(c.offGrid))) << error.constData();
    }
}

TEST_F(PlatformAuctionGateway, AnOrderOfThePreOpeningSessionFillsAsItsAuctionMatches)
{
    ASSERT_TRUE(unlock().first);
    // Hong Kong's clock two seconds before the pre-opening session matches.
    const qint64 match = hongKongMoment(QDate(2026, 12, 16), QTime(9, 20));
    gateway.withBrokerage([&](ZRTestBrokerage &b) {
        b.setQuoteClock(ZRTestMarketClock::realTime().withMarketAt("hk", match - 2000, QDateTime::currentMSecsSinceEpoch()));
    });
    gateway.setFillDelay(0);
    QJsonObject order = hkOrder("100");
    order.insert("orderType", 2);
    order.insert("price", "0");
    const auto created = write([&](IZRTradeDataService::WriteCallback cb) { service->orderCreate(order, cb); });
    ASSERT_TRUE(created.first) << service->lastErrorTips();
    const QString id = created.second.value("orderId").toString();
    EXPECT_EQ(brokerageOrder(id)->value("orderStatus").toInt(), 10) << "waiting for its auction";
    ASSERT_TRUE(waitUntil([&] { return brokerageOrder(id)->value("orderStatus").toInt() == 50; }, 15000));
    const QJsonObject filled = *brokerageOrder(id);
    EXPECT_EQ(filledTimeOf(filled), QStringLiteral("2026-12-16 09:20:00"));
    const ZRTestCallAuction opening = ZRTestCallAuction::of(QStringLiteral("hk"), QDate(2026, 12, 16)).first();
    EXPECT_EQ(filled.value("filledPrice").toString(), ZRTestDecimal::text(opening.price(QStringLiteral("hk00700")), 3));
    gateway.setFillDelay(-1);
}
