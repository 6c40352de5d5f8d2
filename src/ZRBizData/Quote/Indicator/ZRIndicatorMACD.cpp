#include "ZRBizData/Quote/Indicator/ZRIndicatorMACD.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <cmath>

ZRIndicatorMACD::ZRIndicatorMACD()
    : ZRIndicatorParam(EnZRIndicatorType::MACD, tagOf(EnZRIndicatorType::MACD))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorMACD::clone() const
{
    return std::make_unique<ZRIndicatorMACD>(*this);
}

QJsonObject ZRIndicatorMACD::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("short"), shortPeriod);
    json.insert(QStringLiteral("long"), longPeriod);
    json.insert(QStringLiteral("signal"), signalPeriod);
    return json;
}

void ZRIndicatorMACD::fromJson(const QJsonObject &json)
{
    readInt(json, "short", shortPeriod);
    readInt(json, "long", longPeriod);
    readInt(json, "signal", signalPeriod);
    shortPeriod = std::max(shortPeriod, 1);
    longPeriod = std::max(longPeriod, 1);
    signalPeriod = std::max(signalPeriod, 1);
}

ZRIndicatorSeries ZRIndicatorMACD::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorMACD &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    const QList<double> closes = zrCloses(bars);
    const QList<double> fast = zrEma(closes, param.shortPeriod);
    const QList<double> slow = zrEma(closes, param.longPeriod);
    QList<double> dif = zrNaNList(closes.size());
    for (qsizetype i = 0; i < closes.size(); ++i) {
        if (!std::isnan(fast[i]) && !std::isnan(slow[i]))
            dif[i] = fast[i] - slow[i];
    }
    const QList<double> dea = zrEma(dif, param.signalPeriod);
    QList<double> bar = zrNaNList(closes.size());
    for (qsizetype i = 0; i < closes.size(); ++i) {
        if (!std::isnan(dif[i]) && !std::isnan(dea[i]))
            bar[i] = (dif[i] - dea[i]) * 2.0;
    }
    series.lineNames = {QStringLiteral("DIF"), QStringLiteral("DEA")};
    series.lines = {dif, dea};
    series.histogram = bar;
    series.valid = !bars.isEmpty();
    return series;
}
