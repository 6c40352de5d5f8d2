// Each market's day and hour are its own on the platform, never the
// machine's: read from its answers at a table of moments whose date in Hong
// Kong or New York is not the machine's (UTC), and with Hong Kong on a clock
// of its own, today's wealth orders stand in Hong Kong's business hours of
// its day, the cash flow ends before each market's today, a fill is booked
// on its market's clock and today's statistics are of the market's date.
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestOrderHistory.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

constexpr qint64 kDaysDemoUin = 100009999;

struct DaysMoment
{
    const char *name;
    const char *tag; // the test's name of the moment
    QDateTime platform; // the platform's moment
    // Hong Kong on a clock of its own then; invalid: the platform's.
    QDateTime hongKong;
};

void PrintTo(const DaysMoment &moment, std::ostream *os)
{
    *os << moment.name;
}

QDateTime daysAt(const char *zone, int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(zone));
}

// Around the fixed present (Wednesday 16 December 2026), a weekend and a holiday.
const QList<DaysMoment> &daysMoments()
{
    static const QList<DaysMoment> moments = {
        {"before Hong Kong's open, the machine's early morning", "BeforeHongKongsOpen",
         daysAt("Asia/Hong_Kong", 2026, 12, 16, 8, 30), {}},
        {"Hong Kong's pre-opening session, past the machine's midnight", "HongKongsPreOpeningSession",
         daysAt("Asia/Hong_Kong", 2026, 12, 16, 9, 10), {}},
        {"Hong Kong's morning session", "HongKongsMorningSession", daysAt("Asia/Hong_Kong", 2026, 12, 16, 10, 15), {}},
        {"Hong Kong's lunch break", "HongKongsLunchBreak", daysAt("Asia/Hong_Kong", 2026, 12, 16, 12, 30), {}},
        {"Hong Kong's closing auction", "HongKongsClosingAuction", daysAt("Asia/Hong_Kong", 2026, 12, 16, 16, 5), {}},
        {"Hong Kong's next morning before the open, the machine's evening before", "HongKongsNextMorning",
         daysAt("Asia/Hong_Kong", 2026, 12, 17, 7, 0), {}},
        {"New York's regular session", "NewYorksRegularSession", daysAt("America/New_York", 2026, 12, 16, 11, 0), {}},
        {"a Saturday morning in Hong Kong", "ASaturday", daysAt("Asia/Hong_Kong", 2026, 12, 19, 9, 30), {}},
        {"Christmas Day", "ChristmasDay", daysAt("Asia/Hong_Kong", 2026, 12, 25, 11, 0), {}},
        {"Hong Kong put at a Friday's morning on a Wednesday", "HongKongOnAClockOfItsOwn",
         daysAt("Asia/Hong_Kong", 2026, 12, 16, 10, 0), daysAt("Asia/Hong_Kong", 2026, 12, 18, 10, 30)},
    };
    return moments;
}

ZRTestMarketClock daysClockOf(const DaysMoment &m)
{
    const ZRTestMarketClock clock = ZRTestMarketClock::fixedAt(m.platform.toMSecsSinceEpoch());
    return m.hongKong.isValid()
               ? clock.withMarketAt("hk", m.hongKong.toMSecsSinceEpoch(), m.platform.toMSecsSinceEpoch())
               : clock;
}

QDate dayOf(const ZRTestMarketClock &clock, const char *market)
{
    return ZRTestMarketClock::marketTime(QLatin1String(market), clock.nowMs(QLatin1String(market))).date();
}

QJsonObject daysAnswer(ZRTestBrokerage &b, const QByteArray &path, const QJsonObject &params = {})
{
    QByteArray error;
    const QJsonObject answer = b.portfolio(kDaysDemoUin).answer(path, params,
                                                                QString::fromUtf8(b.defaultAccount(kDaysDemoUin)->subAcctId), error);
    EXPECT_TRUE(error.isEmpty()) << error.constData();
    return answer;
}

class PlatformAccountDaysAt : public ::testing::TestWithParam<DaysMoment>
{
};

} // namespace

// One platform per moment.
TEST_P(PlatformAccountDaysAt, EachMarketsDayAndHourAreItsOwn)
{
    const DaysMoment &m = GetParam();
    const ZRTestMarketClock clock = daysClockOf(m);
    ZRTestBrokerage b;
    b.setQuoteClock(clock);
    b.addDemoUser(kDaysDemoUin);
    const QDateTime hongKongNow = ZRTestMarketClock::marketTime(QStringLiteral("hk"), clock.nowMs(QStringLiteral("hk")));
    const QDate hongKongToday = hongKongNow.date();

    // Today's wealth orders: in Hong Kong's business hours of its day so far,
    // or of its last business day before its business began today.
    QDate business = ZRTestMarketClock::tradingDayOnOrBefore(QStringLiteral("hk"), hongKongToday);
    if (business == hongKongToday && hongKongNow.time() < QTime(9, 0))
        business = ZRTestMarketClock::tradingDayBefore(QStringLiteral("hk"), business);
    int todays = 0;
    for (const QJsonValue &w : daysAnswer(b, "/wealth/v2/OrderList", {{"start", 0}, {"count", 100000}}).value("list").toArray()) {
        const QDateTime at = ZRTestOrderHistory::wealthSubmitted(w.toObject());
        SCOPED_TRACE(w["submitTime"].toString().toStdString());
        EXPECT_LE(at, hongKongNow);
        EXPECT_TRUE(ZRTestMarketClock::isTradingDay(QStringLiteral("hk"), at.date()));
        if (!w["orderNumber"].toString().startsWith(QLatin1String("WT")))
            continue;
        ++todays;
        EXPECT_EQ(at.date(), business);
        EXPECT_GE(at.time(), QTime(9, 0));
    }
    EXPECT_EQ(todays, 9);

    // The cash flow ends before the account's today; a listed security's before its own market's.
    for (const QJsonValue &day : daysAnswer(b, "/portfolio/v6/CashFlow").value("records").toArray()) {
        const QDate date = QDate::fromString(day["date"].toString(), Qt::ISODate);
        EXPECT_LT(date, hongKongToday) << day["date"].toString().toStdString();
        for (const QJsonValue &row : day["list"].toArray()) {
            const QString market = row["marketCode"].toString().toLower();
            if (market == QLatin1String("us"))
                EXPECT_LT(date, dayOf(clock, "us")) << row["flowId"].toInteger();
        }
    }

    // A fill is booked on its market's clock.
    QByteArray error;
    const QByteArray limit = b.createOrder(kDaysDemoUin, {{"marketCode", "US"}, {"stockCode", "AAPL"}, {"orderType", 3},
                                                          {"price", b.quotePrice("US", "AAPL")}, {"quantity", "1"},
                                                          {"direction", 1}},
                                           error);
    ASSERT_FALSE(limit.isEmpty()) << error.constData();
    ASSERT_TRUE(b.fillOrder(kDaysDemoUin, limit));
    const QString filled = ZRTestMarketClock::marketTime(QStringLiteral("us"), clock.nowMs(QStringLiteral("us")))
                               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QStringList booked;
    for (const QJsonValue &day : daysAnswer(b, "/portfolio/v6/CashFlow").value("records").toArray())
        for (const QJsonValue &row : day["list"].toArray())
            if (row["referenceId"].toString() == QString::fromLatin1(limit))
                booked << row["tradeDate"].toString();
    EXPECT_EQ(booked, QStringList{filled});
    EXPECT_EQ(b.order(kDaysDemoUin, limit)->value("transactionList")[0]["filledTime"].toString(), filled);

    // Today's statistics are of each market's date.
    EXPECT_EQ(daysAnswer(b, "/portfolio/v6/TodayStatistics", {{"market", "HK"}}).value("date").toString(),
              hongKongToday.toString(Qt::ISODate));
    EXPECT_EQ(daysAnswer(b, "/portfolio/v6/TodayStatistics", {{"market", "US"}}).value("date").toString(),
              dayOf(clock, "us").toString(Qt::ISODate));
}

INSTANTIATE_TEST_SUITE_P(Moments, PlatformAccountDaysAt, ::testing::ValuesIn(daysMoments()),
                         [](const ::testing::TestParamInfo<DaysMoment> &info) { return std::string(info.param.tag); });
