/*
 * Stores the periods of the exponential averages and leaves the arithmetic to the shared
 * close-averages stepper.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorEMA.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <QJsonArray>

namespace {
// The chart has room for four average lines.
constexpr qsizetype kMaxEmaLines = 4;
}

ZRIndicatorEMA::ZRIndicatorEMA()
    : ZRIndicatorParam(EnZRIndicatorType::EMA, tagOf(EnZRIndicatorType::EMA))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorEMA::clone() const
{
    return std::make_unique<ZRIndicatorEMA>(*this);
}

QJsonObject ZRIndicatorEMA::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("periods"), periodsJson(periods));
    return json;
}

void ZRIndicatorEMA::fromJson(const QJsonObject &json)
{
    // Read into a separate list first, so that missing or unusable periods leave the current ones
    // in place instead of clearing the indicator.
    const QList<int> read = readPeriods(json.value(QStringLiteral("periods")), kMaxEmaLines);
    if (!read.isEmpty())
        periods = read;
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorEMA::stepper(const ZRIndicatorEMA &param)
{
    // ZREmaStep selects the kind of average, while "EMA" is the prefix of the line names, as in
    // "EMA20".
    return std::make_unique<ZRCloseAveragesStepper<ZREmaStep>>(param.periods, "EMA");
}

ZRIndicatorSeries ZRIndicatorEMA::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorEMA &param)
{
    return zrSeriesOver(bars, param);
}
