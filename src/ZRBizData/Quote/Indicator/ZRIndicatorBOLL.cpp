/*
 * Computes a moving average of the closes and a band on either side of it. ZRBollStepper advances
 * an average and a deviation together, one bar at a time, and writes the three lines from the two
 * results. The parameter class holds the settings, replaces unusable stored ones with defaults and
 * creates the stepper.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorBOLL.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <cmath>

namespace {
constexpr int kBollDefaultPeriod = 20;
constexpr double kDefaultWidth = 2.0;
}

namespace {

// The average of the closes with bands k deviations above and below.
class ZRBollStepper : public ZRIndicatorStepperOf<ZRBollStepper>
{
public:
    // Both calculations get the same period, so the deviation describes the same window as the
    // average.
    ZRBollStepper(int period, double k)
        : m_mid(period)
        , m_deviation(period)
        , m_k(k)
    {
    }
    void begin(ZRIndicatorSeries &series, qsizetype) const override
    {
        series.lineNames = {QStringLiteral("MID"), QStringLiteral("UPPER"), QStringLiteral("LOWER")};
        series.lines = {{}, {}, {}};
    }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        const ZRIndicatorInput closes(bars, &ZRQuoteBar::close);
        const double mid = m_mid.next(i, closes);
        const double sd = m_deviation.next(i, closes);
        // The bands need both numbers; with mid 10, sd 0.5 and a width of 2 they lie at 11 and 9.
        const bool banded = !std::isnan(mid) && !std::isnan(sd);
        series.lines[0][i] = mid;
        series.lines[1][i] = banded ? mid + m_k * sd : kZRIndicatorNaN;
        series.lines[2][i] = banded ? mid - m_k * sd : kZRIndicatorNaN;
    }

private:
    ZRSmaStep m_mid;
    ZRStdDevStep m_deviation;
    double m_k;
};

} // namespace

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
    // Written as a negated comparison so that NaN is replaced too; "k <= 0.0" would let it
    // through.
    if (!(k > 0.0))
        k = kDefaultWidth;
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorBOLL::stepper(const ZRIndicatorBOLL &param)
{
    return std::make_unique<ZRBollStepper>(param.period, param.k);
}

ZRIndicatorSeries ZRIndicatorBOLL::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorBOLL &param)
{
    return zrSeriesOver(bars, param);
}
