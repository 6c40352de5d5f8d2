#include "ZRBizData/Quote/Indicator/ZRIndicatorMA.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <QJsonArray>

namespace {
// The chart has room for four average lines.
constexpr qsizetype kMaxMaLines = 4;
}

ZRIndicatorMA::ZRIndicatorMA()
    : ZRIndicatorParam(EnZRIndicatorType::MA, tagOf(EnZRIndicatorType::MA))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorMA::clone() const
{
    return std::make_unique<ZRIndicatorMA>(*this);
}

QJsonObject ZRIndicatorMA::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("periods"), periodsJson(periods));
    return json;
}

void ZRIndicatorMA::fromJson(const QJsonObject &json)
{
    const QList<int> read = readPeriods(json.value(QStringLiteral("periods")), kMaxMaLines);
    if (!read.isEmpty())
        periods = read;
}

ZRIndicatorSeries ZRIndicatorMA::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorMA &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    zrAppendAverageLines(series, zrCloses(bars), param.periods, "MA", zrSma);
    series.valid = !bars.isEmpty();
    return series;
}
