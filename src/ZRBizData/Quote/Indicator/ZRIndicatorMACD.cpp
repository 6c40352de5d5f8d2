/*
 * Computes the gap between a short and a long exponential average of the close, a signal average
 * of that gap, and a histogram of their difference. Each bar flows through the three in that
 * order, and the signal average takes its input from the DIF line of the series being filled. The
 * averages keep state between bars, so bars must be stepped in index order. The settings class
 * stores the three periods and raises each to at least 1 on loading.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorMACD.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <cmath>

namespace {

class ZRMacdStepper : public ZRIndicatorStepperOf<ZRMacdStepper>
{
public:
    explicit ZRMacdStepper(const ZRIndicatorMACD &param)
        : m_fast(param.shortPeriod)
        , m_slow(param.longPeriod)
        , m_signal(param.signalPeriod)
    {
    }
    void begin(ZRIndicatorSeries &series, qsizetype) const override
    {
        series.lineNames = {QStringLiteral("DIF"), QStringLiteral("DEA")};
        series.lines = {{}, {}};
    }
    bool hasHistogram() const override { return true; }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        const ZRIndicatorInput closes(bars, &ZRQuoteBar::close);
        const double fast = m_fast.next(i, closes);
        const double slow = m_slow.next(i, closes);
        // DIF needs both averages; a NaN close makes both NaN and leaves their state as it was.
        const double dif = !std::isnan(fast) && !std::isnan(slow) ? fast - slow : kZRIndicatorNaN;
        series.lines[0][i] = dif;
        const double dea = m_signal.next(i, ZRIndicatorInput(series.lines[0]));
        series.lines[1][i] = dea;
        // With periods 12, 26 and 9, closes 10 then 23 give averages 12 and 10.963, so DIF is
        // 1.037, DEA 0.207 and the bar about 1.659.
        series.histogram[i] = !std::isnan(dif) && !std::isnan(dea) ? (dif - dea) * 2.0 : kZRIndicatorNaN;
    }

private:
    ZREmaStep m_fast;
    ZREmaStep m_slow;
    ZREmaStep m_signal;
};

} // namespace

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

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorMACD::stepper(const ZRIndicatorMACD &param)
{
    return std::make_unique<ZRMacdStepper>(param);
}

ZRIndicatorSeries ZRIndicatorMACD::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorMACD &param)
{
    return zrSeriesOver(bars, param);
}
