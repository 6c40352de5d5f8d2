/*
 * Computes a trailing stop that follows the bars from one side and jumps to the other when a bar
 * crosses it. The stepper keeps the direction, the extreme point and the acceleration factor
 * between bars, and takes the previous stop from the series itself, so bars must be stepped in
 * order. The parameter class checks the settings when reading JSON and hands them to the stepper,
 * while calculate goes through the shared run in zrSeriesOver.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorSAR.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>

namespace {
constexpr int kSarDefaultPeriod = 4;
constexpr double kDefaultStepPct = 2.0;
constexpr double kDefaultLimitPct = 20.0;
}

namespace {

class ZRSarStepper : public ZRIndicatorStepperOf<ZRSarStepper>
{
public:
    // Percentages become fractions: 2.0 gives a step of 0.02 and 20.0 a limit of 0.2.
    explicit ZRSarStepper(const ZRIndicatorSAR &param)
        : m_n(param.period)
        , m_step(param.stepPct / 100.0)
        , m_limit(param.limitPct / 100.0)
    {
    }
    void begin(ZRIndicatorSeries &series, qsizetype) const override
    {
        series.lineNames = {QStringLiteral("BB")};
        series.lines = {{}};
    }
    // Valued only with more bars than the period.
    bool valid(qsizetype count) const override { return count > 0 && m_n >= 1 && m_n < count; }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        // The period is a public field that may not have passed through fromJson; one below 1
        // would make the index m_n - 1 negative. Bars before index m_n keep the NaN they were
        // sized with.
        if (m_n < 1 || i < m_n)
            return;
        double *out = series.lines[0].data();
        // With period 4 this runs at bar 4: it sets the state from bars 0 to 3, writes the value
        // of bar 3, and then goes on to compute bar 4 from it.
        if (i == m_n) {
            // Warm-up: the first value is the lowest low of the first n bars.
            m_rising = true;
            m_sar = bars[0].low;
            m_extreme = bars[0].high;
            m_af = m_step;
            for (int k = 0; k < m_n; ++k)
                m_sar = std::min(m_sar, bars[k].low);
            out[m_n - 1] = m_sar;
        }
        const double prev = out[i - 1];
        const double hi = bars[i].high;
        const double lo = bars[i].low;
        const double hi2 = std::max(bars[i - 1].high, hi);
        const double lo2 = std::min(bars[i - 1].low, lo);
        // Taken over just when a bar sets a new extreme. From 0.02 in steps of 0.02, the ninth new
        // extreme reaches a limit of 0.2.
        const double nextAf = std::min(m_af + m_step, m_limit);
        if (m_rising) {
            // A low equal to the stop does not turn the direction; it has to go below.
            if (prev > lo) {
                // Turning short starts from the old extreme point.
                m_rising = false;
                // With an extreme of 12, a low of 9 and a step of 0.02 this is 11.94, raised to
                // the higher of the last two highs if that is above it.
                m_sar = std::max(m_extreme + m_step * (lo - m_extreme), hi2);
                m_extreme = lo;
                m_af = m_step;
            } else {
                if (hi > m_extreme) {
                    m_af = nextAf;
                    m_extreme = hi;
                }
                // With a stop of 10, a factor raised to 0.04 and a new extreme of 13 this is
                // 10.12. The cap keeps a rising stop from passing the last two lows.
                m_sar = std::min(prev + m_af * (m_extreme - prev), lo2);
            }
        } else {
            if (hi > prev) {
                // Turning long starts from the previous value.
                m_rising = true;
                m_sar = std::min(prev + m_step * (hi - m_extreme), lo2);
                m_extreme = hi;
                m_af = m_step;
            } else {
                if (lo < m_extreme) {
                    m_af = nextAf;
                    m_extreme = lo;
                }
                m_sar = std::max(prev + m_af * (m_extreme - prev), hi2);
            }
        }
        out[i] = m_sar;
    }

private:
    int m_n;
    double m_step;
    double m_limit;
    bool m_rising = true;
    double m_sar = 0.0;
    double m_extreme = 0.0;
    double m_af = 0.0;
};

} // namespace

ZRIndicatorSAR::ZRIndicatorSAR()
    : ZRIndicatorParam(EnZRIndicatorType::SAR, tagOf(EnZRIndicatorType::SAR))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorSAR::clone() const
{
    return std::make_unique<ZRIndicatorSAR>(*this);
}

QJsonObject ZRIndicatorSAR::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("period"), period);
    json.insert(QStringLiteral("stepPct"), stepPct);
    json.insert(QStringLiteral("limitPct"), limitPct);
    return json;
}

void ZRIndicatorSAR::fromJson(const QJsonObject &json)
{
    readInt(json, "period", period);
    readDouble(json, "stepPct", stepPct);
    readDouble(json, "limitPct", limitPct);
    // The order matters: step and limit are each made positive before they are compared. A step of
    // 25 with a limit of -1 first gets the limit 20, then is cut to 20.
    if (period < 1)
        period = kSarDefaultPeriod;
    // Written as a negated comparison so that NaN also falls back to the default.
    if (!(stepPct > 0.0))
        stepPct = kDefaultStepPct;
    if (!(limitPct > 0.0))
        limitPct = kDefaultLimitPct;
    if (stepPct > limitPct)
        stepPct = limitPct;
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorSAR::stepper(const ZRIndicatorSAR &param)
{
    return std::make_unique<ZRSarStepper>(param);
}

ZRIndicatorSeries ZRIndicatorSAR::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorSAR &param)
{
    return zrSeriesOver(bars, param);
}
