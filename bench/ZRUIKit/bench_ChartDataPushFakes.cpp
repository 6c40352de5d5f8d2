// One matching push through the chart's data controllers, against copying
// the same data out of the quote service: the time-share reload (ten cached
// US days of 391 minutes shown as one day; one 24-hour day of 1 441 minutes)
// with the newest minute changed before each push, and the K-line poll of a
// 10 000-bar daily series whose newest bar changed. Anchor: the service's
// getDayMinutes / getKline with every minute or bar copied out.
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRUIKit/Chart/ZRChartDataController.h"
#include "ZRUIKit/Chart/ZRMinuteDataController.h"
#include "ZRUIKit/Support/ZRFakeQuoteDataService.h"

#include "../common/ZRBenchPair.h"

#include <benchmark/benchmark.h>

namespace {

// Measures a quote push sent to a subscribed chart controller, next to a deep copy of the same
// data from the fake service. Both benchmarks keep one order: start the dispatch, fill the fake,
// subscribe, then for each iteration change the newest value, store it and send the push. The
// change is made outside the timed pair. At the end the controller unsubscribes before the
// dispatch is shut down.
const QString kBenchUs = QStringLiteral("usAAPL");

// The period a US minute of the day belongs to; 20:00 itself closes the post-market.
ZRMinutePeriod benchPeriodOf(int minute, bool lastOfDay)
{
    // Minute 1200 occurs twice in the 24-hour day. As the first point it is Night; as the last one
    // it skips this branch and ends up as Post.
    if (minute >= 1200 && !lastOfDay)
        return ZRMinutePeriod::Night;
    if (minute < 240)
        return ZRMinutePeriod::Night;
    if (minute < 570)
        return ZRMinutePeriod::Pre;
    // 16:00, minute 960, still counts as Intraday, so a 391-minute day from 09:30 lies wholly in
    // that period.
    return minute <= 960 ? ZRMinutePeriod::Intraday : ZRMinutePeriod::Post;
}

ZRHistoryMinData benchDay(qint64 date, qint64 preDate, int minutes, int firstMinute)
{
    ZRHistoryMinData day;
    day.date = date;
    day.preDate = preDate;
    day.pClose = 1500000;
    day.power = 4;
    for (int i = 0; i < minutes; ++i) {
        // The modulo carries a day that starts at 20:00 past midnight: point 240 is minute 0.
        const int m = (firstMinute + i) % 1440;
        ZRMinuteData point;
        // Adding 40 per full hour turns minutes of the day into packed hours and minutes: 615 + 40
        // * 10 = 1015, for 10:15.
        point.time = m + 40 * (m / 60);
        point.price = 1500000 + (i * 37) % 900;
        point.avg = 15000000 + i;
        point.vol = 100 + i;
        point.turnover = point.price * point.vol;
        point.period = benchPeriodOf(m, i == minutes - 1);
        day.data.append(point);
    }
    return day;
}

void BM_TimeShareReloadPerPush(benchmark::State &state)
{
    const bool allDay = state.range(0) == 1;
    IZRMessageDispatch::init();
    ZRFakeQuoteDataService fake;
    QList<ZRHistoryMinData> days;
    if (allDay) {
        days.append(benchDay(20261216, 20261215, 1441, 1200));
    } else {
        QDate date(2026, 12, 3);
        for (int i = 0; i < 10; ++i, date = date.addDays(1)) {
            // Subtracting 1 from a packed date gives the day before only within a month. The ten
            // dates run from 20261203 to 20261212, so it holds here.
            const qint64 packed = date.year() * 10000 + date.month() * 100 + date.day();
            days.append(benchDay(packed, packed - 1, 391, 570));
        }
    }
    fake.setDayMinutes(kBenchUs, days);
    ZRMinuteDataController controller;
    // A fixed clock, 23:00 on the 24-hour day's date, keeps the result independent of when the
    // benchmark runs.
    controller.setNewYorkClock([] { return zrtimeshare::NewYorkNow{20261216, 23 * 60}; });
    int emitted = 0;
    // Connected before subscribe(), so signals sent during the subscription are in the count too.
    QObject::connect(&controller, &ZRMinuteDataController::timeShareDataChanged, [&emitted] { ++emitted; });
    controller.subscribe(kBenchUs, allDay ? zrtimeshare::kAllDay : zrtimeshare::kIntraday, 1);
    const auto push = ZRFakeQuoteDataService::pushBody({{QStringLiteral("min"), {kBenchUs}}});

    zrbench::PairedRun pair(state, 1);
    qint64 step = 0;
    for (auto _ : state) {
        // The price alternates between 1500001 and 1500000, so each push finds a newest minute
        // that differs from the one before.
        days.last().data.last().price = 1500000 + (++step % 2);
        fake.setDayMinutes(kBenchUs, days);
        pair.run([&] { IZRMessageDispatch::sendSync(kZRMsg_QuotePush, push); },
                 [&] {
                     QList<ZRHistoryMinData> copy = fake.getDayMinutes(kBenchUs, 10);
                     // Copying a QList only shares its buffer. detach() forces the minutes of each
                     // day to be copied, which is the cost the anchor stands for.
                     for (ZRHistoryMinData &day : copy)
                         day.data.detach();
                     benchmark::DoNotOptimize(copy);
                 });
    }
    state.counters["emitted"] = emitted;
    controller.unsubscribe();
    IZRMessageDispatch::unInit();
}

void BM_KlinePollPerPush(benchmark::State &state)
{
    IZRMessageDispatch::init();
    ZRFakeQuoteDataService fake;
    ZRKlineData series;
    series.code = QStringLiteral("hk00700");
    series.adjust = ZRAdjustType::Forward;
    series.power = 3;
    QDate date(1990, 1, 1);
    // The bars fall on consecutive calendar days, weekends included, which keeps the packed dates
    // unique and ascending.
    for (int i = 0; i < 10000; ++i, date = date.addDays(1)) {
        ZRKlineItem item;
        item.time = date.year() * 10000 + date.month() * 100 + date.day();
        item.open = item.close = item.high = item.low = 100000 + i % 500;
        item.vol = 1000;
        series.list.append(item);
    }
    fake.setKline(series);
    ZRChartDataController controller;
    controller.subscribe(series.code, ZRKlineType::Day, ZRAdjustType::Forward);
    const auto push = ZRFakeQuoteDataService::pushBody({{QStringLiteral("day"), {series.code}}});

    zrbench::PairedRun pair(state, 1);
    qint64 step = 0;
    for (auto _ : state) {
        // The remainder of 7 changes at every step, so the newest bar's close never repeats from
        // one push to the next.
        series.list.last().close = 100000 + (++step % 7);
        fake.setKline(series);
        pair.run([&] { IZRMessageDispatch::sendSync(kZRMsg_QuotePush, push); },
                 [&] {
                     // The result is used without a check, so the code and adjustment asked for
                     // must match the series stored above.
                     std::optional<ZRKlineData> copy = fake.getKline(series.code, ZRKlineType::Day, ZRAdjustType::Forward);
                     copy->list.detach();
                     benchmark::DoNotOptimize(copy);
                 });
    }
    // Unsubscribing comes first, while the dispatch is still running.
    controller.unsubscribe();
    IZRMessageDispatch::unInit();
}

} // namespace

// Argument 0 runs the ten cached days shown as one, argument 1 the single 24-hour day.
BENCHMARK(BM_TimeShareReloadPerPush)->ArgName("allDay")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KlinePollPerPush)->UseManualTime()->Unit(benchmark::kMicrosecond);
