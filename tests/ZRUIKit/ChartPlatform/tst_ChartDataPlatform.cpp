// The K-line data controller against the real quote data service and the
// local test platform.
#include "../../ZRBizData/Quote/Service/QuoteServiceFixture.h"

#include "ZRUIKit/Chart/ZRChartDataController.h"
#include "ZRUIKit/Chart/ZRMinuteDataController.h"

#include <QSignalSpy>
#include <QTimeZone>

TEST_F(QuoteServiceTest, ChartDataControllerLoadsTheDailySeriesAndPagesOlderBars)
{
    logIn();
    const QString code = QStringLiteral("hk00700");
    ZRChartDataController controller;
    QSignalSpy initial(&controller, &ZRChartDataController::initialBars);
    QSignalSpy updated(&controller, &ZRChartDataController::updatedBars);
    controller.subscribe(code, ZRKlineType::Day, ZRAdjustType::Forward);
    ASSERT_TRUE(waitFor([&] { return !initial.isEmpty(); }, kWaitMs));
    const QList<ZRQuoteBar> first = initial.constLast().at(0).value<QList<ZRQuoteBar>>();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_GE(initial.constLast().at(1).toInt(), 1);

    // A second chart of the held series fills at once.
    ZRChartDataController second;
    QSignalSpy secondInitial(&second, &ZRChartDataController::initialBars);
    second.subscribe(code, ZRKlineType::Day, ZRAdjustType::Forward);
    EXPECT_EQ(secondInitial.size(), 1);

    const int olderCalls = int(callsTo("/market/v1/kline", code).size());
    controller.requestOlder();
    ASSERT_TRUE(waitFor([&] { return !updated.isEmpty() && updated.constLast().at(1).toInt() > 0; }, kWaitMs));
    const int shift = updated.constLast().at(1).toInt();
    EXPECT_GT(shift, 250);
    EXPECT_LE(shift, ZRChartDataController::kOlderPageBars);
    EXPECT_EQ(controller.bars().size(), first.size() + shift);
    EXPECT_EQ(controller.bars().at(shift).time, first.constFirst().time);
    EXPECT_LT(controller.bars().constFirst().time, first.constFirst().time);
    EXPECT_EQ(int(callsTo("/market/v1/kline", code).size()), olderCalls + 1);
}

// The platform's day minutes at the fixed present (Hong Kong and the mainland
// closed for the day, New York at 03:00 before the open).
TEST_F(QuoteServiceTest, PlatformDayMinutesFillWholeSessions)
{
    logIn();
    const auto fetch = [this](const QString &code, int num, const QString &ts) {
        std::optional<QList<ZRHistoryMinData>> got;
        service->requestDayMinutes(
            code, [&got](bool ok, const QList<ZRHistoryMinData> &days) { got = ok ? days : QList<ZRHistoryMinData>(); },
            num, ts);
        EXPECT_TRUE(waitFor([&] { return got.has_value(); }, kWaitMs));
        return got.value_or(QList<ZRHistoryMinData>());
    };
    const struct
    {
        const char *code;
        const char *ts;
        int num;
        qint64 newest;
        int points;
    } cases[] = {
        {"hk00700", "intraday", 5, 20261216, 332}, {"sh600000", "intraday", 3, 20261216, 242},
        {"usAAPL", "intraday", 2, 20261215, 391},  {"usAAPL", "nt", 1, 20261216, 421},
        {"usAAPL", "post", 1, 20261216, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const QList<ZRHistoryMinData> days = fetch(QString::fromLatin1(c.code), c.num, QString::fromLatin1(c.ts));
        ASSERT_EQ(days.size(), c.num);
        EXPECT_EQ(days.constLast().date, c.newest);
        EXPECT_EQ(days.constLast().data.size(), c.points);
        for (int i = 1; i < days.size(); ++i) {
            EXPECT_EQ(days[i].preDate, days[i - 1].date);
            EXPECT_EQ(days[i].data.size(), c.points);
            EXPECT_GT(days[i].pClose, 0);
        }
    }
    const QList<ZRHistoryMinData> hk = fetch(QStringLiteral("hk00700"), 1, QStringLiteral("intraday"));
    ASSERT_FALSE(hk.isEmpty());
    const ZRMinuteData &close = hk.constLast().data.constLast();
    EXPECT_EQ(close.time, 1600);
    // The average comes with one decimal more than the price.
    EXPECT_GT(double(close.avg) / double(close.price), 5.0);
}

// The platform trades New York's day while the client's clock says that
// day's session has not begun (a clock behind the servers', or a platform put
// ahead of the real one): the one-day chart holds the day back and shows the
// whole day before it, from the same reply, rather than nothing.
TEST_F(QuoteServiceTest, ADayNotBegunOnNewYorksClockLeavesTheDayBeforeItOnTheChart)
{
    const QTimeZone newYork("America/New_York");
    market.data().setClock(ZRTestMarketClock::fixedAt(QDateTime(QDate(2026, 12, 16), QTime(10, 0), newYork).toMSecsSinceEpoch()));
    logIn();
    const QString code = QStringLiteral("usAAPL");
    ZRMinuteDataController controller;
    controller.setNewYorkClock([] { return zrtimeshare::NewYorkNow{20261216, 8 * 60}; });
    QSignalSpy shown(&controller, &ZRMinuteDataController::timeShareDataChanged);
    controller.subscribe(code, zrtimeshare::kIntraday, 1);
    ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }, kWaitMs)) << "the chart shows nothing";
    const ZRTimeShareData data = shown.constLast().at(0).value<ZRTimeShareData>();
    ASSERT_FALSE(data.sections.isEmpty());
    EXPECT_EQ(data.sections.constFirst().date, 20261215);
    EXPECT_EQ(data.points.size(), 391);
    const QList<ZRHistoryMinData> held = service->getDayMinutes(code, 10);
    ASSERT_FALSE(held.isEmpty());
    EXPECT_EQ(held.constLast().date, 20261216) << "the platform's day came and waits for its session";
    EXPECT_EQ(held.size(), 10);
}

// The push channel back after an outage: the whole series comes again as
// initialBars, so that a chart shows its full history whatever it showed while
// the servers were away.
TEST_F(QuoteServiceTest, ChartDataControllerRebuildsTheSeriesWhenThePushChannelIsBack)
{
    logIn();
    ZRChartDataController controller;
    QSignalSpy initial(&controller, &ZRChartDataController::initialBars);
    controller.subscribe(QStringLiteral("hk00700"), ZRKlineType::Min5, ZRAdjustType::Forward);
    ASSERT_TRUE(waitFor([&] { return !initial.isEmpty(); }, kWaitMs));
    const qsizetype loaded = initial.constLast().at(0).value<QList<ZRQuoteBar>>().size();
    ASSERT_GT(loaded, 1);
    initial.clear();

    ws.dropAll();
    ASSERT_TRUE(waitFor([&] { return !initial.isEmpty(); }, kWaitMs));
    const QList<ZRQuoteBar> again = initial.constFirst().at(0).value<QList<ZRQuoteBar>>();
    EXPECT_GE(again.size(), loaded);
    EXPECT_GE(controller.bars().size(), again.size());
}
