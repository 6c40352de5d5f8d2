// Cached trading days of any value, any section, day count and New York time
// through the time-share builders as one reload runs them: the day picking,
// the section-start gate, the series and the slot times. Nothing crashes or
// hangs; slots stay inside the slot count, the gate's interval inside
// 1 s..6 h, and the output never outgrows the input.
//
// Input: bytes for the code, section and day count; New York's date (int64)
// and minute (int32); then days until the input ends: date, preDate, pClose
// (int64), power (int32), a count byte and that many minutes of time, price,
// vol, turnover, avg (int64) and a period byte. All little-endian.
#include "ZRFuzzSupport.h"

#include "ZRUIKit/Chart/ZRTimeShareSeries.h"

namespace {

class TimeShareInput
{
public:
    TimeShareInput(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool atEnd() const { return m_pos >= m_size; }
    uint8_t byte() { return atEnd() ? 0 : m_data[m_pos++]; }
    template<typename T>
    T value()
    {
        quint64 raw = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            raw |= quint64(byte()) << (8 * i);
        return T(raw);
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace zrtimeshare;
    TimeShareInput in(data, size);
    static const char *const codes[] = {"usAAPL", "hk00700", "sh600000", "cn600000", "USAAPL", ""};
    const QString code = QString::fromLatin1(codes[in.byte() % 6]);
    const int section = int(qint8(in.byte()));
    const int dayCount = int(qint8(in.byte()));
    NewYorkNow now;
    now.date = in.value<qint64>();
    now.minute = in.value<qint32>();

    QList<ZRHistoryMinData> cached;
    qsizetype minutes = 0;
    while (!in.atEnd() && cached.size() < 10) {
        ZRHistoryMinData day;
        day.date = in.value<qint64>();
        day.preDate = in.value<qint64>();
        day.pClose = in.value<qint64>();
        day.power = in.value<qint32>();
        const int count = in.byte();
        for (int i = 0; i < count && !in.atEnd(); ++i) {
            ZRMinuteData m;
            m.time = in.value<qint64>();
            m.price = in.value<qint64>();
            m.vol = in.value<qint64>();
            m.turnover = in.value<qint64>();
            m.avg = in.value<qint64>();
            m.period = ZRMinutePeriod(qint8(in.byte()));
            day.data.append(m);
        }
        minutes += day.data.size();
        cached.append(day);
    }

    const bool isUs = code.startsWith(QLatin1StringView("us"));
    const ZRTradingHours hours = tradingHours(code);
    const int days = qBound(1, dayCount, 5);
    const int effective = days >= 2 ? kIntraday : section;
    const MinuteRanges ranges = sessionRanges(isUs, effective, hours);
    const QList<ZRHistoryMinData> picked = pickDays(cached, days, ranges, isUs, effective, now);
    ZR_FUZZ_CHECK(picked.size() <= cached.size());

    for (const ZRHistoryMinData &day : cached) {
        if (!isDayStarted(day.date, isUs, effective, now)) {
            const int interval = gateIntervalMs(msUntilSessionStart(day.date, isUs, effective, now));
            ZR_FUZZ_CHECK(interval >= 1000 && interval <= 21600000);
        }
        ZR_FUZZ_CHECK(countSessionMinutes(day, ranges, isUs, effective) <= day.data.size());
    }

    const ZRSectionSpec sectionTemplate = sectionSpec(code, section);
    const Series series = buildSeries(picked, sectionTemplate, ranges, hours, isUs, section);
    const SlotTimes slots = buildSlotTimes(picked, sectionTemplate, hours);
    ZR_FUZZ_CHECK(series.points.size() <= minutes);
    ZR_FUZZ_CHECK(slots.times.size() == slots.count);
    ZR_FUZZ_CHECK(slots.count <= qMax<qsizetype>(1441, qsizetype(hours.slotsPerDay) * picked.size()));
    for (const ZRTimeSharePoint &p : series.points)
        ZR_FUZZ_CHECK(p.slot == -1 || (p.slot >= 0 && (slots.count == 0 || p.slot < slots.count)));
    for (const ZRTimeShareSection &s : series.sections)
        ZR_FUZZ_CHECK(s.first >= 0 && s.first <= s.last && s.last < series.points.size());
    ZR_FUZZ_CHECK(samePoints(series.points, series.points));
    return 0;
}
