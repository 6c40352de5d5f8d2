#include "ZRBizData/Quote/Indicator/ZRIndicatorCR.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kCrDefaultPeriod = 26;

struct CrTerms
{
    double up = 0.0;
    double down = 0.0;
};

// Bar i against the middle price of the bar before it (bar 0 against itself).
CrTerms crTermsOf(const QList<ZRQuoteBar> &bars, qsizetype i)
{
    const ZRQuoteBar &previous = bars[i == 0 ? 0 : i - 1];
    const double middle = (previous.high + previous.low) * 0.5;
    return CrTerms{std::max(0.0, bars[i].high - middle), std::max(0.0, middle - bars[i].low)};
}

// The average of `carried` over m bars, written shift bars after the last of
// them. 64-bit arithmetic: (2 * m) / 5 + 1 overflows int for stored periods
// near the int range.
QList<double> shiftedAverage(const QList<double> &carried, qsizetype m)
{
    const qsizetype count = carried.size();
    QList<double> line = zrNaNList(count);
    if (m < 1)
        return line;
    const qsizetype shift = (2 * m) / 5 + 1;
    const double dm = static_cast<double>(m);
    double sum = 0.0;
    for (qsizetype i = 0; i + shift < count; ++i) {
        sum += carried[i];
        if (i >= m)
            sum -= carried[i - m];
        if (i >= m - 1)
            line[i + shift] = sum / dm;
    }
    return line;
}

} // namespace

ZRIndicatorCR::ZRIndicatorCR()
    : ZRIndicatorParam(EnZRIndicatorType::CR, tagOf(EnZRIndicatorType::CR))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorCR::clone() const
{
    return std::make_unique<ZRIndicatorCR>(*this);
}

QJsonObject ZRIndicatorCR::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("period"), period);
    json.insert(QStringLiteral("maPeriods"), periodsJson(maPeriods));
    return json;
}

void ZRIndicatorCR::fromJson(const QJsonObject &json)
{
    readInt(json, "period", period);
    if (period < 2)
        period = kCrDefaultPeriod;
    QList<int> read = readPeriods(json.value(QStringLiteral("maPeriods")), kMaxStoredPeriods);
    if (read.isEmpty()) {
        // Older settings stored at most two single periods.
        for (const char *key : {"maPeriod", "maPeriod2"}) {
            const QJsonValue value = json.value(QLatin1StringView(key));
            const int single = value.toInt(0);
            if (value.type() == QJsonValue::Double && single > 0 && !read.contains(single))
                read.append(single);
        }
    }
    if (!read.isEmpty())
        maPeriods = read;
}

ZRIndicatorSeries ZRIndicatorCR::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorCR &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    const qsizetype count = bars.size();
    const qsizetype n = param.period;
    if (count == 0 || n < 2)
        return series;
    series.valid = true;

    QList<double> cr = zrNaNList(count);
    QList<double> carried(count, 0.0);
    double up = 0.0;
    double down = 0.0;
    double last = 0.0;
    for (qsizetype i = 0; i < count; ++i) {
        const CrTerms in = crTermsOf(bars, i);
        up += in.up;
        down += in.down;
        cr[i] = down == 0.0 ? std::numeric_limits<double>::quiet_NaN() : 100.0 * up / down;
        if (!std::isnan(cr[i]))
            last = cr[i];
        carried[i] = last;
        // Once the window is full its oldest bar leaves right after the value;
        // its terms are recomputed from the bars rather than kept in a ring.
        if (i >= n - 1) {
            const CrTerms out = crTermsOf(bars, i - n + 1);
            up -= out.up;
            down -= out.down;
        }
    }
    series.lineNames.append(QStringLiteral("CR"));
    series.lines.append(cr);
    // Average lines are named by their position in the list, not by their period.
    for (qsizetype j = 0; j < param.maPeriods.size(); ++j) {
        series.lineNames.append(QStringLiteral("MA%1").arg(j + 1));
        series.lines.append(shiftedAverage(carried, param.maPeriods[j]));
    }
    return series;
}
