/*
 * Computes relative strength lines from the rises and falls of the close, one line per period. For
 * each period the stepper seeds an average gain and loss from the first changes, then smooths each
 * later change into them and turns the pair into a value from 0 to 100. That running state
 * requires bars in index order. The settings side reads and writes the period list as JSON.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorRSI.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <QJsonArray>

#include <algorithm>

namespace {

// Share of the gains in the total movement, in percent: gain 3 and loss 1 give 75. Without
// movement the division would be 0 / 0, so the neutral 50 is returned.
double strength(double gain, double loss)
{
    return gain + loss == 0.0 ? 50.0 : 100.0 * gain / (gain + loss);
}

// Smoothed gains and losses of the closes over each period, one line each,
// from index period on. Lines are named by their position in the list, not
// by their period.
class ZRRsiStepper : public ZRIndicatorStepperOf<ZRRsiStepper>
{
public:
    explicit ZRRsiStepper(const QList<int> &periods)
        : m_periods(periods)
        , m_gains(periods.size(), 0.0)
        , m_losses(periods.size(), 0.0)
    {
    }
    void begin(ZRIndicatorSeries &series, qsizetype) const override
    {
        for (qsizetype j = 0; j < m_periods.size(); ++j) {
            series.lineNames.append(QStringLiteral("RSI%1").arg(j + 1));
            series.lines.append(QList<double>());
        }
    }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        for (qsizetype j = 0; j < m_periods.size(); ++j) {
            const qsizetype period = m_periods[j];
            // Nothing is written for these bars, so the line keeps the value it was filled with
            // beforehand. A period of p needs p changes and so p + 1 bars.
            if (period < 1 || i < period)
                continue;
            const double n = double(period);
            double &gain = m_gains[j];
            double &loss = m_losses[j];
            // The seed is a plain average over the changes into bars 1 to period. It is summed
            // from zero out of the bars themselves, independent of earlier state.
            if (i == period) {
                gain = 0.0;
                loss = 0.0;
                for (qsizetype t = 1; t <= period; ++t) {
                    const double change = bars[t].close - bars[t - 1].close;
                    gain += std::max(0.0, change);
                    loss += std::max(0.0, -change);
                }
                gain /= n;
                loss /= n;
            } else {
                const double change = bars[i].close - bars[i - 1].close;
                // The old average weighs n - 1 parts and the new change one: with period 6, gain
                // 0.5 and a rise of 2, the gain becomes (0.5 * 5 + 2) / 6 = 0.75. The loss decays
                // by 5 / 6 on the same bar.
                gain = (gain * (n - 1.0) + std::max(0.0, change)) / n;
                loss = (loss * (n - 1.0) + std::max(0.0, -change)) / n;
            }
            series.lines[j][i] = strength(gain, loss);
        }
    }

private:
    QList<int> m_periods;
    // Entry j of both lists belongs to entry j of m_periods and to line j of the series.
    QList<double> m_gains;
    QList<double> m_losses;
};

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
    // The stored list replaces the current one only as a whole, and only if at least one usable
    // period was read.
    if (!read.isEmpty())
        periods = read;
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorRSI::stepper(const ZRIndicatorRSI &param)
{
    return std::make_unique<ZRRsiStepper>(param.periods);
}

ZRIndicatorSeries ZRIndicatorRSI::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorRSI &param)
{
    return zrSeriesOver(bars, param);
}
