// K-line subscriptions: subscribers counted per series, the series' bars in
// the cache while somebody holds it; the quote settings read at start.
#include "QuoteServiceFixture.h"

#include "ZRCore/Config/IZRConfig.h"

#include <QDate>
#include <QTemporaryDir>

namespace {

const QString kKlineCode = QStringLiteral("hk00700");

QDate dateOf(qint64 yyyyMMdd)
{
    return QDate::fromString(QString::number(yyyyMMdd), QStringLiteral("yyyyMMdd"));
}

} // namespace

TEST_F(QuoteServiceTest, KlineSeriesLoadOnceAndLeaveWithTheirLastSubscriber)
{
    logIn();
    const quint64 first = service->generateSubscriberId();
    const quint64 second = service->generateSubscriberId();
    const QList<ZRKlineType> types{ZRKlineType::Day, ZRKlineType::Min5};
    service->subscribeKline(first, kKlineCode, types, ZRAdjustType::Forward);
    ASSERT_TRUE(waitAnnounced(QStringLiteral("day"), 1, {kKlineCode}));
    ASSERT_TRUE(waitAnnounced(QStringLiteral("min5"), 1, {kKlineCode}));
    EXPECT_EQ(market.callsTo("/market/v1/kline").size(), 2);
    ASSERT_TRUE(service->getKline(kKlineCode, ZRKlineType::Day, ZRAdjustType::Forward).has_value());

    // A second subscriber reads what the first one's load brought.
    service->subscribeKline(second, kKlineCode, {ZRKlineType::Day}, ZRAdjustType::Forward);
    settle();
    EXPECT_EQ(market.callsTo("/market/v1/kline").size(), 2);

    service->unsubscribeKline(first, kKlineCode, types, ZRAdjustType::Forward);
    EXPECT_TRUE(service->getKline(kKlineCode, ZRKlineType::Day, ZRAdjustType::Forward).has_value());
    EXPECT_FALSE(service->getKline(kKlineCode, ZRKlineType::Min5, ZRAdjustType::Forward).has_value());
    service->unsubscribeKline(second, kKlineCode, {ZRKlineType::Day}, ZRAdjustType::Forward);
    EXPECT_FALSE(service->getKline(kKlineCode, ZRKlineType::Day, ZRAdjustType::Forward).has_value());
    // Unknown subscribers and keys change nothing.
    service->unsubscribeKline(second, kKlineCode, {ZRKlineType::Week}, ZRAdjustType::Forward);
    service->unsubscribeKline(second + 1, kKlineCode, {ZRKlineType::Day}, ZRAdjustType::Forward);
    settle();
    EXPECT_FALSE(service->getKline(kKlineCode, ZRKlineType::Week, ZRAdjustType::Forward).has_value());
    EXPECT_FALSE(service->getKline(kKlineCode, ZRKlineType::Day, ZRAdjustType::Forward).has_value());
    EXPECT_EQ(market.callsTo("/market/v1/kline").size(), 2);
}

TEST_F(QuoteServiceTest, KlineReplyAfterTheLastSubscriberLeftIsDropped)
{
    logIn();
    const quint64 id = service->generateSubscriberId();
    service->subscribeKline(id, kKlineCode, {ZRKlineType::Week}, ZRAdjustType::None);
    service->unsubscribeKline(id, kKlineCode, {ZRKlineType::Week}, ZRAdjustType::None);
    ASSERT_TRUE(waitFor([&] { return market.callsTo("/market/v1/kline").size() == 1; }, kWaitMs));
    // A later request's reply comes after the dropped one.
    bool later = false;
    service->requestUpDown(kKlineCode, [&](bool, int, int, int) { later = true; });
    ASSERT_TRUE(waitFor([&] { return later; }, kWaitMs));
    settle();
    EXPECT_FALSE(service->getKline(kKlineCode, ZRKlineType::Week, ZRAdjustType::None).has_value());
    EXPECT_FALSE(announced(QStringLiteral("week"), 1, {kKlineCode}));
}

TEST_F(QuoteServiceTest, RequestKlineMergesIntoTheCacheWithoutAnnouncing)
{
    std::optional<ZRKlineData> data;
    service->requestKline(kKlineCode, QStringLiteral("no-such-type"), 0, 20,
                          [&](bool ok, const ZRKlineData &d) { if (ok) data = d; }, false, ZRAdjustType::None);
    ASSERT_TRUE(waitFor([&] { return data.has_value(); }, kWaitMs));
    ASSERT_EQ(market.callsTo("/market/v1/kline").size(), 1);
    EXPECT_EQ(market.callsTo("/market/v1/kline").first().params.value(QStringLiteral("ktype")).toString(),
              QStringLiteral("day"));
    const auto cached = service->getKline(kKlineCode, ZRKlineType::Day, ZRAdjustType::None);
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->list.size(), data->list.size());
    settle();
    EXPECT_FALSE(announced(QStringLiteral("day"), 1, {kKlineCode}));
}

// The platform's bars are real consecutive trading times: minutes of the
// market's sessions, one whole trading day after another, and trading days,
// weeks or months without a gap, newest last, ending at the quote date (the
// market's own: New York has not opened yet at the fixed present).
TEST_F(QuoteServiceTest, PlatformBarsAreConsecutiveTradingTimes)
{
    enum Step { Minutes, Days, Weeks, Months };
    struct Case
    {
        const char *code;
        const char *type;
        int num;
        Step step;
        int barsPerDay; // minute bars of one trading day
        int closeHhmm;  // the market's last minute bar of a day
    };
    const Case cases[] = {
        {"hk00700", "min1", 1000, Minutes, 330, 1600}, {"usAAPL", "min5", 400, Minutes, 78, 1600},
        {"sh600000", "min60", 30, Minutes, 4, 1500},   {"hk00700", "min15", 100, Minutes, 22, 1600},
        {"hk00700", "day", 300, Days, 0, 0},           {"usAAPL", "week", 60, Weeks, 0, 0},
        {"sz000001", "month", 30, Months, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.type);
        const QString code = QString::fromLatin1(c.code);
        QDate lastTradingDay = dateOf(market.data().quote(code).value(QStringLiteral("qtDate")).toInteger());
        ASSERT_TRUE(lastTradingDay.isValid());
        while (lastTradingDay.dayOfWeek() > 5)
            lastTradingDay = lastTradingDay.addDays(-1);
        std::optional<ZRKlineData> data;
        service->requestKline(code, QString::fromLatin1(c.type), 0, c.num,
                              [&](bool ok, const ZRKlineData &d) { if (ok) data = d; }, true, ZRAdjustType::None);
        ASSERT_TRUE(waitFor([&] { return data.has_value(); }, kWaitMs));
        const QList<ZRKlineItem> &bars = data->list;
        ASSERT_EQ(bars.size(), c.num);

        QMap<qint64, int> perDay;
        for (qsizetype i = 0; i < bars.size(); ++i) {
            const qint64 t = bars[i].time;
            const QDate day = dateOf(c.step == Minutes ? t / 10000 : t);
            ASSERT_TRUE(day.isValid()) << t;
            EXPECT_LE(day.dayOfWeek(), 5) << t;
            if (c.step == Minutes) {
                const qint64 hhmm = t % 10000;
                EXPECT_TRUE(hhmm / 100 < 24 && hhmm % 100 < 60) << t;
                ++perDay[t / 10000];
            }
            if (i == 0)
                continue;
            ASSERT_LT(bars[i - 1].time, t) << "newest last";
            const QDate previous = dateOf(c.step == Minutes ? bars[i - 1].time / 10000 : bars[i - 1].time);
            const qint64 gap = previous.daysTo(day);
            switch (c.step) {
            case Minutes:
                break;
            case Days: // consecutive trading days: only weekends and the market's holidays between them
                EXPECT_TRUE(ZRTestMarketClock::isTradingDay(market.data().marketOf(code), day)) << t;
                for (QDate d = previous.addDays(1); d < day; d = d.addDays(1))
                    EXPECT_FALSE(ZRTestMarketClock::isTradingDay(market.data().marketOf(code), d))
                        << bars[i - 1].time << " " << t;
                break;
            case Weeks: // each week by its last trading day so far: a day of the next calendar week
                EXPECT_GE(gap, 8 - previous.dayOfWeek()) << t;
                EXPECT_LE(gap, 12 - previous.dayOfWeek()) << t;
                if (i + 1 < bars.size()) {
                    // A whole week ends on its Friday, or the last day before a holiday Friday.
                    QDate last = day.addDays(5 - day.dayOfWeek());
                    while (!ZRTestMarketClock::isTradingDay(market.data().marketOf(code), last))
                        last = last.addDays(-1);
                    EXPECT_EQ(day, last) << "a whole week ends on its last trading day " << t;
                }
                break;
            case Months:
                EXPECT_EQ(previous.addMonths(1).month(), day.month()) << t;
                break;
            }
        }
        if (c.step == Minutes) {
            // Every day but the oldest is whole; the newest bar is a close on
            // or before the quote date.
            for (auto it = std::next(perDay.cbegin()); it != perDay.cend(); ++it)
                EXPECT_EQ(it.value(), c.barsPerDay) << it.key();
            EXPECT_EQ(bars.last().time % 10000, c.closeHhmm);
            const qint64 lastDayAgo = dateOf(bars.last().time / 10000).daysTo(lastTradingDay);
            EXPECT_TRUE(lastDayAgo >= 0 && lastDayAgo <= 3) << bars.last().time;
        } else {
            EXPECT_EQ(dateOf(bars.last().time), lastTradingDay);
        }
    }
}

// Values below their floors give way to the defaults; both keys are written back.
TEST_F(QuoteServiceTest, QuoteSettingsAreWrittenBack)
{
    service.reset();
    QTemporaryDir dir;
    ASSERT_TRUE(IZRConfig::init(dir.path().toStdString()));
    IZRConfig::setInt("quote", "kline_quote_min_interval_ms", -5);
    IZRConfig::setInt("quote", "kline_fallback_interval_ms", 0);
    service = std::make_unique<ZRQuoteDataService>();
    EXPECT_EQ(IZRConfig::getInt("quote", "kline_quote_min_interval_ms", 99), 0);
    EXPECT_EQ(IZRConfig::getInt("quote", "kline_fallback_interval_ms", 99), 3000);
    service.reset();
    IZRConfig::setInt("quote", "kline_quote_min_interval_ms", 250);
    service = std::make_unique<ZRQuoteDataService>();
    EXPECT_EQ(IZRConfig::getInt("quote", "kline_quote_min_interval_ms", 99), 250);
    IZRConfig::unInit();
}
