// An order whose change or cancel is being answered (22, 23) is answered
// within seconds on the platform, whether or not its market trades: read
// from its own answers at a table of moments of both markets' days, every
// such order of every demo account then works on as changed or stands
// cancelled, and the gateway tells of each.
#include "common/ZRTestWait.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestDemoAccounts.h"
#include "platform/Trade/ZRTestTradeGateway.h"
#include "platform/UserCentre/ZRTestUserCentre.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <mutex>
#include <ostream>

namespace {

struct PendingMoment
{
    const char *name;
    const char *tag; // the test's name of the moment
    const char *zone;
    QDate day;
    QTime time;
};

void PrintTo(const PendingMoment &moment, std::ostream *os)
{
    *os << moment.name;
}

// Around the fixed present (Wednesday 16 December 2026) and a weekend after it.
const QList<PendingMoment> &pendingMoments()
{
    static const QList<PendingMoment> moments = {
        {"before Hong Kong's open", "BeforeHongKongsOpen", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(8, 30)},
        {"Hong Kong's pre-opening session", "HongKongsPreOpeningSession", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(9, 10)},
        {"Hong Kong's morning session", "HongKongsMorningSession", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(10, 15)},
        {"the lunch break", "TheLunchBreak", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(12, 30)},
        {"Hong Kong's closing auction", "HongKongsClosingAuction", "Asia/Hong_Kong", QDate(2026, 12, 16), QTime(16, 5)},
        {"New York's regular session", "NewYorksRegularSession", "America/New_York", QDate(2026, 12, 16), QTime(11, 0)},
        {"four hours after New York's close", "FourHoursAfterNewYorksClose", "America/New_York", QDate(2026, 12, 16),
         QTime(20, 0)},
        {"a Saturday", "ASaturday", "Asia/Hong_Kong", QDate(2026, 12, 19), QTime(12, 0)},
    };
    return moments;
}

qint64 pendingMoment(const PendingMoment &m)
{
    return QDateTime(m.day, m.time, QTimeZone(m.zone)).toMSecsSinceEpoch();
}

// Every demo account's orders being answered, by id.
QMap<QByteArray, QJsonObject> beingAnswered(const ZRTestBrokerage &b)
{
    QMap<QByteArray, QJsonObject> out;
    ZRTestBrokerage::OrderFilter open;
    open.openOnly = true;
    for (const qint64 uin : zrDemoAccountUins())
        for (const QJsonObject &o : b.orders(uin, open))
            if (o.value("orderStatus").toInt() == 22 || o.value("orderStatus").toInt() == 23)
                out.insert(o.value("orderId").toString().toUtf8(), o);
    return out;
}

qint64 ownerOf(const ZRTestBrokerage &b, const QByteArray &orderId)
{
    for (const qint64 uin : zrDemoAccountUins())
        if (b.order(uin, orderId))
            return uin;
    return 0;
}

// A change answered works on with its terms, a cancel answered stands cancelled.
void expectAnswered(const ZRTestBrokerage &b, const QMap<QByteArray, QJsonObject> &asked)
{
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        const QJsonObject now = *b.order(ownerOf(b, it.key()), it.key());
        const bool partFilled = it->value("filledQuantity").toVariant().toString().toDouble() > 0;
        if (it->value("orderStatus").toInt() == 23) {
            EXPECT_EQ(now.value("orderStatus").toInt(), partFilled ? 80 : 70);
            EXPECT_EQ(now.value("isOpenOrder").toInt(), 0);
        } else {
            EXPECT_EQ(now.value("orderStatus").toInt(), partFilled ? 60 : 20);
            EXPECT_EQ(now.value("canCancel").toInt(), 1);
            for (const char *key : {"price", "quantity", "orderType", "filledQuantity"})
                EXPECT_EQ(now.value(QLatin1String(key)), it->value(QLatin1String(key))) << key;
        }
    }
}

class PlatformPendingAnswersAt : public ::testing::TestWithParam<PendingMoment>
{
};

} // namespace

// One platform per moment.
TEST_P(PlatformPendingAnswersAt, AChangeOrCancelIsAnsweredWithinSecondsWhetherOrNotTheMarketTrades)
{
    const PendingMoment &m = GetParam();
    ZRTestBrokerage b;
    b.setQuoteClock(ZRTestMarketClock::fixedAt(pendingMoment(m)));
    zrAddDemoAccounts(b);
    const QMap<QByteArray, QJsonObject> asked = beingAnswered(b);
    // Of Hong Kong and New York, and of each demo account with open orders of every status.
    QSet<QString> markets;
    for (const QJsonObject &o : asked)
        markets.insert(o.value("marketCode").toString());
    EXPECT_TRUE(markets.contains("HK") && markets.contains("US")) << QStringList(markets.values()).join(' ').toStdString();
    EXPECT_TRUE(b.answerPendingRequests().isEmpty()) << "not the moment they were asked";

    b.setQuoteClock(ZRTestMarketClock::fixedAt(pendingMoment(m) + ZRTestBrokerage::kAnswerMs));
    QSet<QByteArray> told;
    for (const auto &[uin, orderId] : b.answerPendingRequests()) {
        EXPECT_EQ(ownerOf(b, orderId), uin);
        told.insert(orderId);
    }
    EXPECT_EQ(told, QSet<QByteArray>(asked.keyBegin(), asked.keyEnd()));
    EXPECT_TRUE(beingAnswered(b).isEmpty());
    expectAnswered(b, asked);
    EXPECT_FALSE(b.hasPendingRequests());
}

INSTANTIATE_TEST_SUITE_P(Moments, PlatformPendingAnswersAt, ::testing::ValuesIn(pendingMoments()),
                         [](const ::testing::TestParamInfo<PendingMoment> &info) { return std::string(info.param.tag); });

TEST(PlatformPendingAnswers, TheGatewayTellsOfEachAnswerWithinSeconds)
{
    // The program's clock, New York four hours after its close.
    const PendingMoment &evening = pendingMoments().at(6);
    ZRTestUserCentre centre;
    ZRTestTradeGateway gateway(centre);
    std::mutex toldMutex;
    QMap<QByteArray, int> told; // order id -> the status it was told in
    gateway.setOrderListener([&](qint64, const QJsonObject &order) {
        std::lock_guard lock(toldMutex);
        told.insert(order.value("orderId").toString().toUtf8(), order.value("orderStatus").toInt());
    });
    QMap<QByteArray, QJsonObject> asked;
    gateway.withBrokerage([&](ZRTestBrokerage &b) {
        b.setQuoteClock(ZRTestMarketClock::realTime().withMarketAt("us", pendingMoment(evening),
                                                                   QDateTime::currentMSecsSinceEpoch()));
        zrAddDemoAccounts(b);
        asked = beingAnswered(b);
    });
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_TRUE(waitUntil([&] {
        std::lock_guard lock(toldMutex);
        return told.size() == asked.size();
    }, 20000));
    gateway.withBrokerage([&](ZRTestBrokerage &b) {
        EXPECT_TRUE(beingAnswered(b).isEmpty());
        expectAnswered(b, asked);
    });
    std::lock_guard lock(toldMutex);
    for (auto it = told.cbegin(); it != told.cend(); ++it)
        EXPECT_NE(it.value(), asked.value(it.key()).value("orderStatus").toInt()) << it.key().toStdString();
}
