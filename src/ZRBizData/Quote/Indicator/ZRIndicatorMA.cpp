/*
 * Computes simple moving averages of the close, one line per period, by giving the shared
 * close-averages stepper a simple-average step. The settings side reads and writes the period list
 * as JSON.
 */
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
    // Only this read applies the four-line cap; the stepper computes every period in the list it
    // is given.
    const QList<int> read = readPeriods(json.value(QStringLiteral("periods")), kMaxMaLines);
    // A missing key or a list without positive whole numbers leaves the current periods in place.
    if (!read.isEmpty())
        periods = read;
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorMA::stepper(const ZRIndicatorMA &param)
{
    return std::make_unique<ZRCloseAveragesStepper<ZRSmaStep>>(param.periods, "MA");
}

ZRIndicatorSeries ZRIndicatorMA::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorMA &param)
{
    return zrSeriesOver(bars, param);
}
