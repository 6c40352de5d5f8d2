#include "ZRBizData/Quote/Indicator/ZRIndicatorBOLL.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <cmath>

namespace {
constexpr int kBollDefaultPeriod = 20;
constexpr double kDefaultWidth = 2.0;
}

ZRIndicatorBOLL::ZRIndicatorBOLL()
    : ZRIndicatorParam(EnZRIndicatorType::BOLL, tagOf(EnZRIndicatorType::BOLL))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorBOLL::clone() const
{
    return std::make_unique<ZRIndicatorBOLL>(*this);
}

QJsonObject ZRIndicatorBOLL::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("period"), period);
    json.insert(QStringLiteral("k"), k);
    return json;
}

void ZRIndicatorBOLL::fromJson(const QJsonObject &json)
{
    readInt(json, "period", period);
    readDouble(json, "k", k);
    if (period < 1)
        period = kBollDefaultPeriod;
    if (!(k > 0.0))
        k = kDefaultWidth;
}

ZRIndicatorSeries ZRIndicatorBOLL::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorBOLL &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    const QList<double> closes = zrCloses(bars);
    const QList<double> mid = zrSma(closes, param.period);
    const QList<double> sd = zrStdDev(closes, param.period);
    QList<double> upper = zrNaNList(closes.size());
    QList<double> lower = zrNaNList(closes.size());
    for (qsizetype i = 0; i < closes.size(); ++i) {
        if (std::isnan(mid[i]) || std::isnan(sd[i]))
            continue;
        upper[i] = mid[i] + param.k * sd[i];
        lower[i] = mid[i] - param.k * sd[i];
    }
    series.lineNames = {QStringLiteral("MID"), QStringLiteral("UPPER"), QStringLiteral("LOWER")};
    series.lines = {mid, upper, lower};
    series.valid = !bars.isEmpty();
    return series;
}
