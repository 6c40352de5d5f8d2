/*
 * Computes the difference between a short and a long average of the closes, then an average of
 * that difference. ZRDmaStepper holds three running averages, two fed with closes and the third
 * with the line the first two produce, so the order inside step matters. The parameter class
 * stores the three periods and creates the stepper.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorDMA.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <cmath>

namespace {

class ZRDmaStepper : public ZRIndicatorStepperOf<ZRDmaStepper>
{
public:
    explicit ZRDmaStepper(const ZRIndicatorDMA &param)
        : m_short(param.shortPeriod)
        , m_long(param.longPeriod)
        , m_ama(param.amaPeriod)
    {
    }
    void begin(ZRIndicatorSeries &series, qsizetype) const override
    {
        series.lineNames = {QStringLiteral("DMA"), QStringLiteral("AMA")};
        series.lines = {{}, {}};
    }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        const ZRIndicatorInput closes(bars, &ZRQuoteBar::close);
        const double shortAverage = m_short.next(i, closes);
        const double longAverage = m_long.next(i, closes);
        // Both averages must exist, so with the defaults 10 and 50 the line starts at index 49.
        // The periods are not sorted: a short period above the long one flips the sign.
        series.lines[0][i] = !std::isnan(shortAverage) && !std::isnan(longAverage) ? shortAverage - longAverage
                                                                                     : kZRIndicatorNaN;
        // Reads the line written just above, so entry i of DMA has to be stored first.
        series.lines[1][i] = m_ama.next(i, ZRIndicatorInput(series.lines[0]));
    }

private:
    ZRSmaStep m_short;
    ZRSmaStep m_long;
    ZRSmaStep m_ama;
};

} // namespace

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
    // The stored keys differ from the member names and must match those in fromJson, or saved
    // settings would not be restored.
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
    // Values below 1 are raised to 1 rather than reset to the default: a stored 0 for "long"
    // becomes 1, not 50.
    shortPeriod = std::max(shortPeriod, 1);
    longPeriod = std::max(longPeriod, 1);
    amaPeriod = std::max(amaPeriod, 1);
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorDMA::stepper(const ZRIndicatorDMA &param)
{
    return std::make_unique<ZRDmaStepper>(param);
}

ZRIndicatorSeries ZRIndicatorDMA::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorDMA &param)
{
    return zrSeriesOver(bars, param);
}
