#include "ZRBizData/Quote/Indicator/ZRIndicatorRSI.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <QJsonArray>

#include <algorithm>

namespace {

double strength(double gain, double loss)
{
    return gain + loss == 0.0 ? 50.0 : 100.0 * gain / (gain + loss);
}

QList<double> rsiLine(const QList<double> &closes, int period)
{
    const qsizetype count = closes.size();
    QList<double> line = zrNaNList(count);
    if (period < 1 || period >= count)
        return line;
    const double n = period;
    double gain = 0.0;
    double loss = 0.0;
    for (qsizetype t = 1; t <= period; ++t) {
        const double change = closes[t] - closes[t - 1];
        gain += std::max(0.0, change);
        loss += std::max(0.0, -change);
    }
    gain /= n;
    loss /= n;
    line[period] = strength(gain, loss);
    for (qsizetype t = period + 1; t < count; ++t) {
        const double change = closes[t] - closes[t - 1];
        gain = (gain * (n - 1.0) + std::max(0.0, change)) / n;
        loss = (loss * (n - 1.0) + std::max(0.0, -change)) / n;
        line[t] = strength(gain, loss);
    }
    return line;
}

} // namespace

ZRIndicatorRSI::ZRIndicatorRSI()
    : ZRIndicatorParam(EnZRIndicatorType::RSI, tagOf(EnZRIndicatorType::RSI))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorRSI::clone() const
{
    return std::make_unique<ZRIndicatorRSI>(*this);
}

QJsonObject ZRIndicatorRSI::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("periods"), periodsJson(periods));
    return json;
}

void ZRIndicatorRSI::fromJson(const QJsonObject &json)
{
    const QList<int> read = readPeriods(json.value(QStringLiteral("periods")), kMaxStoredPeriods);
    if (!read.isEmpty())
        periods = read;
}

ZRIndicatorSeries ZRIndicatorRSI::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorRSI &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    const QList<double> closes = zrCloses(bars);
    // Lines are named by their position in the list, not by their period.
    for (qsizetype j = 0; j < param.periods.size(); ++j) {
        series.lineNames.append(QStringLiteral("RSI%1").arg(j + 1));
        series.lines.append(rsiLine(closes, param.periods[j]));
    }
    series.valid = !bars.isEmpty();
    return series;
}
