#include "ZRBizData/Quote/Indicator/ZRIndicatorEMV.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kEps = 1e-12;
}

ZRIndicatorEMV::ZRIndicatorEMV()
    : ZRIndicatorParam(EnZRIndicatorType::EMV, tagOf(EnZRIndicatorType::EMV))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorEMV::clone() const
{
    return std::make_unique<ZRIndicatorEMV>(*this);
}

QJsonObject ZRIndicatorEMV::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("period"), period);
    json.insert(QStringLiteral("maPeriod"), maPeriod);
    return json;
}

void ZRIndicatorEMV::fromJson(const QJsonObject &json)
{
    readInt(json, "period", period);
    readInt(json, "maPeriod", maPeriod);
    period = std::max(period, 1);
    maPeriod = std::max(maPeriod, 1);
}

ZRIndicatorSeries ZRIndicatorEMV::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorEMV &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    const qsizetype count = bars.size();
    // 64-bit index arithmetic: 2 * period overflows int for stored periods
    // near the int range.
    const qsizetype n = param.period;
    const qsizetype m = param.maPeriod;
    QList<double> emv = zrNaNList(count);
    QList<double> maEmv = zrNaNList(count);
    series.valid = count > 0;
    if (count > 0 && n > 1 && m > 1) {
        const double dn = static_cast<double>(n);
        const double dm = static_cast<double>(m);
        // w(i) per bar (NaN before n - 1) so that the value leaving the last n
        // is at hand without a queue sized by the period.
        QList<double> weighted = zrNaNList(count);
        double sumVolume = 0.0;
        double sumRange = 0.0;
        double sumWeighted = 0.0;
        double sumEmv = 0.0;
        const qsizetype firstWeighted = n - 1;
        const qsizetype firstEmv = 2 * n - 2;
        const qsizetype firstMaEmv = 2 * n + m - 3;
        for (qsizetype i = 0; i < count; ++i) {
            const ZRQuoteBar &bar = bars[i];
            sumVolume += bar.volume;
            sumRange += bar.high - bar.low;
            if (i >= n) {
                sumVolume -= bars[i - n].volume;
                sumRange -= bars[i - n].high - bars[i - n].low;
            }
            if (i < firstWeighted)
                continue;
            const double ratio = std::abs(bar.volume) <= kEps ? 0.0 : (sumVolume / dn) / bar.volume;
            const double middle = bar.high + bar.low;
            const double previousMiddle = bars[i - 1].high + bars[i - 1].low;
            const double move = std::abs(middle) <= kEps ? 0.0 : 100.0 * (middle - previousMiddle) / middle;
            const double averageRange = sumRange / dn;
            const double w = std::abs(averageRange) <= kEps
                                 ? 0.0
                                 : move * ratio * (bar.high - bar.low) / averageRange;
            weighted[i] = w;
            sumWeighted += w;
            if (i - n >= firstWeighted)
                sumWeighted -= weighted[i - n];
            if (i < firstEmv)
                continue;
            emv[i] = sumWeighted / dn;
            sumEmv += emv[i];
            if (i - m >= firstEmv)
                sumEmv -= emv[i - m];
            if (i >= firstMaEmv)
                maEmv[i] = sumEmv / dm;
        }
    }
    series.lineNames = {QStringLiteral("EMV"), QStringLiteral("MAEMV")};
    series.lines = {emv, maEmv};
    return series;
}
