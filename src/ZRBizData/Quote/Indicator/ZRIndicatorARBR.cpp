#include "ZRBizData/Quote/Indicator/ZRIndicatorARBR.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kArbrDefaultPeriod = 26;

struct Terms
{
    double arUp = 0.0;
    double arDown = 0.0;
    double brUp = 0.0;
    double brDown = 0.0;
};

// Bar t's contribution to the window sums; bar 0 has no previous close and
// adds nothing to BR.
Terms termsOf(const QList<ZRQuoteBar> &bars, qsizetype t)
{
    const ZRQuoteBar &bar = bars[t];
    Terms terms;
    terms.arUp = bar.high - bar.open;
    terms.arDown = bar.open - bar.low;
    if (t >= 1) {
        const double previousClose = bars[t - 1].close;
        terms.brUp = std::max(0.0, bar.high - previousClose);
        terms.brDown = std::max(0.0, previousClose - bar.low);
    }
    return terms;
}

double ratio(double up, double down)
{
    return down == 0.0 ? std::numeric_limits<double>::quiet_NaN() : 100.0 * up / down;
}

} // namespace

ZRIndicatorARBR::ZRIndicatorARBR()
    : ZRIndicatorParam(EnZRIndicatorType::ARBR, tagOf(EnZRIndicatorType::ARBR))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorARBR::clone() const
{
    return std::make_unique<ZRIndicatorARBR>(*this);
}

QJsonObject ZRIndicatorARBR::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("period"), period);
    return json;
}

void ZRIndicatorARBR::fromJson(const QJsonObject &json)
{
    readInt(json, "period", period);
    if (period < 1)
        period = kArbrDefaultPeriod;
}

ZRIndicatorSeries ZRIndicatorARBR::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorARBR &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    const qsizetype n = param.period;
    if (n < 1)
        return series;
    const qsizetype count = bars.size();
    QList<double> ar = zrNaNList(count);
    QList<double> br = zrNaNList(count);
    Terms sums;
    // The sums run over the last n bars: each bar's terms are added when it
    // enters and subtracted (recomputed from the bars) when it leaves.
    for (qsizetype i = 0; i < count; ++i) {
        const Terms in = termsOf(bars, i);
        sums.arUp += in.arUp;
        sums.arDown += in.arDown;
        sums.brUp += in.brUp;
        sums.brDown += in.brDown;
        if (i >= n) {
            const Terms out = termsOf(bars, i - n);
            sums.arUp -= out.arUp;
            sums.arDown -= out.arDown;
            sums.brUp -= out.brUp;
            sums.brDown -= out.brDown;
        }
        if (i >= n - 1)
            ar[i] = ratio(sums.arUp, sums.arDown);
        if (i >= n)
            br[i] = ratio(sums.brUp, sums.brDown);
    }
    series.lineNames = {QStringLiteral("AR"), QStringLiteral("BR")};
    series.lines = {ar, br};
    series.valid = count > 0;
    return series;
}
