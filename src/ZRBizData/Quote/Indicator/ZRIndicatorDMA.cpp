#include "ZRBizData/Quote/Indicator/ZRIndicatorDMA.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <cmath>

ZRIndicatorDMA::ZRIndicatorDMA()
    : ZRIndicatorParam(EnZRIndicatorType::DMA, tagOf(EnZRIndicatorType::DMA))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorDMA::clone() const
{
    return std::make_unique<ZRIndicatorDMA>(*this);
}

QJsonObject ZRIndicatorDMA::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("short"), shortPeriod);
    json.insert(QStringLiteral("long"), longPeriod);
    json.insert(QStringLiteral("ama"), amaPeriod);
    return json;
}

void ZRIndicatorDMA::fromJson(const QJsonObject &json)
{
    readInt(json, "short", shortPeriod);
    readInt(json, "long", longPeriod);
    readInt(json, "ama", amaPeriod);
    shortPeriod = std::max(shortPeriod, 1);
    longPeriod = std::max(longPeriod, 1);
    amaPeriod = std::max(amaPeriod, 1);
}

ZRIndicatorSeries ZRIndicatorDMA::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorDMA &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    const QList<double> closes = zrCloses(bars);
    const QList<double> shortAverage = zrSma(closes, param.shortPeriod);
    const QList<double> longAverage = zrSma(closes, param.longPeriod);
    QList<double> dma = zrNaNList(closes.size());
    for (qsizetype i = 0; i < closes.size(); ++i) {
        if (!std::isnan(shortAverage[i]) && !std::isnan(longAverage[i]))
            dma[i] = shortAverage[i] - longAverage[i];
    }
    series.lineNames = {QStringLiteral("DMA"), QStringLiteral("AMA")};
    series.lines = {dma, zrSma(dma, param.amaPeriod)};
    series.valid = !bars.isEmpty();
    return series;
}
