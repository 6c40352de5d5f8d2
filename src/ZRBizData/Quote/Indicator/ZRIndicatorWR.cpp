#include "ZRBizData/Quote/Indicator/ZRIndicatorWR.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <cmath>

namespace {

QList<double> williams(const QList<ZRQuoteBar> &bars, const QList<double> &highs,
                       const QList<double> &lows, int period)
{
    const QList<double> highest = zrHighest(highs, period);
    const QList<double> lowest = zrLowest(lows, period);
    QList<double> line = zrNaNList(bars.size());
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const double hh = highest[i];
        const double ll = lowest[i];
        if (!std::isfinite(hh) || !std::isfinite(ll) || hh == ll)
            continue;
        line[i] = (hh - bars[i].close) / (hh - ll) * 100.0;
    }
    return line;
}

} // namespace

ZRIndicatorWR::ZRIndicatorWR()
    : ZRIndicatorParam(EnZRIndicatorType::WR, tagOf(EnZRIndicatorType::WR))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorWR::clone() const
{
    return std::make_unique<ZRIndicatorWR>(*this);
}

QJsonObject ZRIndicatorWR::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("n1"), period1);
    json.insert(QStringLiteral("n2"), period2);
    return json;
}

void ZRIndicatorWR::fromJson(const QJsonObject &json)
{
    readInt(json, "n1", period1);
    readInt(json, "n2", period2);
    period1 = std::max(period1, 1);
    period2 = std::max(period2, 1);
}

ZRIndicatorSeries ZRIndicatorWR::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorWR &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    series.lineNames = {QStringLiteral("WR1"), QStringLiteral("WR2")};
    const QList<double> highs = zrBarValues(bars, &ZRQuoteBar::high);
    const QList<double> lows = zrBarValues(bars, &ZRQuoteBar::low);
    series.lines = {williams(bars, highs, lows, param.period1), williams(bars, highs, lows, param.period2)};
    series.valid = !bars.isEmpty();
    return series;
}
