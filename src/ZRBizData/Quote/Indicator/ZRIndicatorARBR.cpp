/*
 * Computes the AR and BR lines in one pass by keeping four running sums over a window of bars.
 * termsOf gives one bar's share of those sums, ZRArbrStepper adds and removes such shares as the
 * window moves, and ratio turns a pair of sums into a percentage. Because the sums carry over from
 * bar to bar, bars have to be stepped in ascending order from index 0. The parameter class stores
 * the period and hands it to the stepper.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorARBR.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kArbrDefaultPeriod = 26;

struct Terms
{
    double arUp = 0.0;
    double arDown = 0.0;
    double brUp = 0.0;
    double brDown = 0.0;
};

// Bar t's contribution to the window sums; bar 0 has no previous close and
// adds nothing to BR.
Terms termsOf(const QList<ZRQuoteBar> &bars, qsizetype t)
{
    const ZRQuoteBar &bar = bars[t];
    Terms terms;
    terms.arUp = bar.high - bar.open;
    terms.arDown = bar.open - bar.low;
    if (t >= 1) {
        const double previousClose = bars[t - 1].close;
        // Clipped at 0 so that a gap counts on one side only: previous close 10, high 12 and low
        // 11 give brUp 2 and brDown 0, not -1.
        terms.brUp = std::max(0.0, bar.high - previousClose);
        terms.brDown = std::max(0.0, previousClose - bar.low);
    }
    return terms;
}

// An up sum of 3 over a down sum of 2 gives 150; a down sum of zero gives NaN instead of a
// division by zero.
double ratio(double up, double down)
{
    return down == 0.0 ? std::numeric_limits<double>::quiet_NaN() : 100.0 * up / down;
}

// The sums run over the last n bars: each bar's terms are added when it
// enters and subtracted (recomputed from the bars) when it leaves.
class ZRArbrStepper : public ZRIndicatorStepperOf<ZRArbrStepper>
{
public:
    explicit ZRArbrStepper(qsizetype n)
        : m_n(n)
    {
    }
    // No lines at all for a period below 1.
    void begin(ZRIndicatorSeries &series, qsizetype) const override
    {
        if (m_n < 1)
            return;
        series.lineNames = {QStringLiteral("AR"), QStringLiteral("BR")};
        series.lines = {{}, {}};
    }
    bool valid(qsizetype count) const override { return m_n >= 1 && count > 0; }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        // begin created no lines for such a period, so lines[0] below would be out of range.
        if (m_n < 1)
            return;
        const Terms in = termsOf(bars, i);
        m_sums.arUp += in.arUp;
        m_sums.arDown += in.arDown;
        m_sums.brUp += in.brUp;
        m_sums.brDown += in.brDown;
        // With a period of 26, bar 26 enters and bar 0 leaves, which keeps 26 bars in the sums.
        if (i >= m_n) {
            const Terms out = termsOf(bars, i - m_n);
            m_sums.arUp -= out.arUp;
            m_sums.arDown -= out.arDown;
            m_sums.brUp -= out.brUp;
            m_sums.brDown -= out.brDown;
        }
        if (i >= m_n - 1)
            series.lines[0][i] = ratio(m_sums.arUp, m_sums.arDown);
        // One bar later than AR: bar 0 has no BR terms, so the first window with n of them is bars
        // 1 to n.
        if (i >= m_n)
            series.lines[1][i] = ratio(m_sums.brUp, m_sums.brDown);
    }

private:
    qsizetype m_n;
    Terms m_sums;
};

} // namespace

ZRIndicatorARBR::ZRIndicatorARBR()
    : ZRIndicatorParam(EnZRIndicatorType::ARBR, tagOf(EnZRIndicatorType::ARBR))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorARBR::clone() const
{
    return std::make_unique<ZRIndicatorARBR>(*this);
}

QJsonObject ZRIndicatorARBR::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("period"), period);
    return json;
}

void ZRIndicatorARBR::fromJson(const QJsonObject &json)
{
    readInt(json, "period", period);
    if (period < 1)
        period = kArbrDefaultPeriod;
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorARBR::stepper(const ZRIndicatorARBR &param)
{
    return std::make_unique<ZRArbrStepper>(param.period);
}

ZRIndicatorSeries ZRIndicatorARBR::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorARBR &param)
{
    return zrSeriesOver(bars, param);
}
