#include "ZRBizData/Quote/Indicator/ZRIndicatorSAR.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>

namespace {
constexpr int kSarDefaultPeriod = 4;
constexpr double kDefaultStepPct = 2.0;
constexpr double kDefaultLimitPct = 20.0;
}

ZRIndicatorSAR::ZRIndicatorSAR()
    : ZRIndicatorParam(EnZRIndicatorType::SAR, tagOf(EnZRIndicatorType::SAR))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorSAR::clone() const
{
    return std::make_unique<ZRIndicatorSAR>(*this);
}

QJsonObject ZRIndicatorSAR::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("period"), period);
    json.insert(QStringLiteral("stepPct"), stepPct);
    json.insert(QStringLiteral("limitPct"), limitPct);
    return json;
}

void ZRIndicatorSAR::fromJson(const QJsonObject &json)
{
    readInt(json, "period", period);
    readDouble(json, "stepPct", stepPct);
    readDouble(json, "limitPct", limitPct);
    if (period < 1)
        period = kSarDefaultPeriod;
    if (!(stepPct > 0.0))
        stepPct = kDefaultStepPct;
    if (!(limitPct > 0.0))
        limitPct = kDefaultLimitPct;
    if (stepPct > limitPct)
        stepPct = limitPct;
}

ZRIndicatorSeries ZRIndicatorSAR::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorSAR &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    const qsizetype count = bars.size();
    const int n = param.period;
    QList<double> sarLine = zrNaNList(count);
    series.lineNames = {QStringLiteral("BB")};
    if (count == 0 || n < 1 || n >= count) {
        series.lines = {sarLine};
        return series;
    }
    series.valid = true;

    const double step = param.stepPct / 100.0;
    const double limit = param.limitPct / 100.0;
    bool rising = true;
    double sar = bars[0].low;
    double extreme = bars[0].high;
    double af = step;

    // Warm-up: the first value is the lowest low of the first n bars.
    for (int i = 0; i < n; ++i)
        sar = std::min(sar, bars[i].low);
    double *out = sarLine.data();
    out[n - 1] = sar;

    for (qsizetype i = n; i < count; ++i) {
        const double prev = out[i - 1];
        const double hi = bars[i].high;
        const double lo = bars[i].low;
        const double hi2 = std::max(bars[i - 1].high, hi);
        const double lo2 = std::min(bars[i - 1].low, lo);
        const double nextAf = std::min(af + step, limit);
        if (rising) {
            if (prev > lo) {
                // Turning short starts from the old extreme point.
                rising = false;
                sar = std::max(extreme + step * (lo - extreme), hi2);
                extreme = lo;
                af = step;
            } else {
                if (hi > extreme) {
                    af = nextAf;
                    extreme = hi;
                }
                sar = std::min(prev + af * (extreme - prev), lo2);
            }
        } else {
            if (hi > prev) {
                // Turning long starts from the previous value.
                rising = true;
                sar = std::min(prev + step * (hi - extreme), lo2);
                extreme = hi;
                af = step;
            } else {
                if (lo < extreme) {
                    af = nextAf;
                    extreme = lo;
                }
                sar = std::max(prev + af * (extreme - prev), hi2);
            }
        }
        out[i] = sar;
    }
    series.lines = {sarLine};
    return series;
}
