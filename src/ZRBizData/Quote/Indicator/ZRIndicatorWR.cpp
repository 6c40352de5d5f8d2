/*
 * Computes two lines that place the close within the high-low range of a recent window, one for
 * each period. Each line has its own ZRWilliams, which tracks the highest high and lowest low as
 * the bars go by, so every bar must pass through it in order. The stepper writes both results into
 * the series, and calculate runs the same stepper over a whole list.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorWR.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <cmath>

namespace {

// Where the close stands below the highest high of a period, as a
// percentage of the period's range.
class ZRWilliams
{
public:
    explicit ZRWilliams(int period)
        : m_highest(period, true)
        , m_lowest(period, false)
    {
    }
    double next(const QList<ZRQuoteBar> &bars, qsizetype i)
    {
        // Both trackers take the bar before any early return, as neither may miss one.
        const double hh = m_highest.next(i, ZRIndicatorInput(bars, &ZRQuoteBar::high));
        const double ll = m_lowest.next(i, ZRIndicatorInput(bars, &ZRQuoteBar::low));
        // A flat range would divide by zero, and a value that is not finite would spoil the
        // quotient; both give NaN.
        if (!std::isfinite(hh) || !std::isfinite(ll) || hh == ll)
            return kZRIndicatorNaN;
        // With a highest high of 12, a lowest low of 8 and a close of 9 this is 3 / 4 * 100 = 75.
        return (hh - bars[i].close) / (hh - ll) * 100.0;
    }

private:
    ZRExtremeStep m_highest;
    ZRExtremeStep m_lowest;
};

class ZRWrStepper : public ZRIndicatorStepperOf<ZRWrStepper>
{
public:
    explicit ZRWrStepper(const ZRIndicatorWR &param)
        : m_first(param.period1)
        , m_second(param.period2)
    {
    }
    void begin(ZRIndicatorSeries &series, qsizetype) const override
    {
        // The order of the names must match the indices 0 and 1 that step writes to.
        series.lineNames = {QStringLiteral("WR1"), QStringLiteral("WR2")};
        series.lines = {{}, {}};
    }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        series.lines[0][i] = m_first.next(bars, i);
        series.lines[1][i] = m_second.next(bars, i);
    }

private:
    ZRWilliams m_first;
    ZRWilliams m_second;
};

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
    // A period below 1 becomes 1, not the default: an "n1" of 0 gives 1 and not 10.
    period1 = std::max(period1, 1);
    period2 = std::max(period2, 1);
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorWR::stepper(const ZRIndicatorWR &param)
{
    return std::make_unique<ZRWrStepper>(param);
}

ZRIndicatorSeries ZRIndicatorWR::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorWR &param)
{
    return zrSeriesOver(bars, param);
}
