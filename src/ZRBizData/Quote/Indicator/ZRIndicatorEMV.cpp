/*
 * Computes a volume-weighted price movement, its average over n bars (EMV) and the average of that
 * over m bars (MAEMV). ZREmvStepper chains three stages of running sums: volume and range, then
 * the weighted move, then EMV itself. Each stage starts only when the one before it has filled its
 * window, and step returns early until then. The sums depend on earlier bars, so bars must come in
 * ascending order from index 0.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorEMV.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Divisors no larger than this in magnitude count as zero, and the quotient is then set to 0,
// which keeps infinity and NaN out of the running sums.
constexpr double kEps = 1e-12;

// 64-bit index arithmetic: 2 * period overflows int for stored periods near
// the int range.
class ZREmvStepper : public ZRIndicatorStepperOf<ZREmvStepper>
{
public:
    explicit ZREmvStepper(const ZRIndicatorEMV &param)
        : m_n(param.period)
        , m_m(param.maPeriod)
        , m_weighted(std::make_shared<std::vector<double>>())
    {
    }
    void begin(ZRIndicatorSeries &series, qsizetype) const override
    {
        series.lineNames = {QStringLiteral("EMV"), QStringLiteral("MAEMV")};
        series.lines = {{}, {}};
    }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        // A period of 1 passes fromJson but ends here, leaving two named lines that step never
        // fills. The check also makes firstWeighted at least 1, so bars[i - 1] below exists.
        if (m_n <= 1 || m_m <= 1)
            return;
        const double dn = static_cast<double>(m_n);
        const double dm = static_cast<double>(m_m);
        // First index of each stage. For n = 14 and m = 9 the weighted move starts at 13, EMV at
        // 26 (14 moves, 13 to 26) and MAEMV at 34 (9 EMV values, 26 to 34).
        const qsizetype firstWeighted = m_n - 1;
        const qsizetype firstEmv = 2 * m_n - 2;
        const qsizetype firstMaEmv = 2 * m_n + m_m - 3;
        const ZRQuoteBar &bar = bars[i];
        m_sumVolume += bar.volume;
        m_sumRange += bar.high - bar.low;
        if (i >= m_n) {
            m_sumVolume -= bars[i - m_n].volume;
            m_sumRange -= bars[i - m_n].high - bars[i - m_n].low;
        }
        if (i < firstWeighted)
            return;
        // Average volume over this bar's volume: an average of 200 against 100 gives 2, so quiet
        // bars weigh more.
        const double ratio = std::abs(bar.volume) <= kEps ? 0.0 : (m_sumVolume / dn) / bar.volume;
        // High plus low is not halved, because the factor cancels in the percentage: 25 after 24
        // gives a move of 4.
        const double middle = bar.high + bar.low;
        const double previousMiddle = bars[i - 1].high + bars[i - 1].low;
        const double move = std::abs(middle) <= kEps ? 0.0 : 100.0 * (middle - previousMiddle) / middle;
        const double averageRange = m_sumRange / dn;
        const double w = std::abs(averageRange) <= kEps ? 0.0 : move * ratio * (bar.high - bar.low) / averageRange;
        // w(i) per bar, so that the value leaving the last n is at hand
        // without a queue sized by the period.
        std::vector<double> &weighted = *m_weighted;
        if (qsizetype(weighted.size()) <= i)
            weighted.resize(size_t(i) + 1, kZRIndicatorNaN);
        weighted[size_t(i)] = w;
        m_sumWeighted += w;
        // Entries before firstWeighted were never added and hold the NaN filler. Subtracting one
        // would turn the sum into NaN for good.
        if (i - m_n >= firstWeighted)
            m_sumWeighted -= weighted[size_t(i - m_n)];
        if (i < firstEmv)
            return;
        QList<double> &emv = series.lines[0];
        emv[i] = m_sumWeighted / dn;
        m_sumEmv += emv[i];
        // The same rule for the EMV sum: the bar that leaves must be one that has an EMV value.
        if (i - m_m >= firstEmv)
            m_sumEmv -= emv[i - m_m];
        if (i >= firstMaEmv)
            series.lines[1][i] = m_sumEmv / dm;
    }

private:
    qsizetype m_n;
    qsizetype m_m;
    double m_sumVolume = 0.0;
    double m_sumRange = 0.0;
    double m_sumWeighted = 0.0;
    double m_sumEmv = 0.0;
    // A copied stepper shares this vector but has its own sums. Entries are addressed by bar
    // index, so stepping the same bar again overwrites its entry instead of appending another.
    std::shared_ptr<std::vector<double>> m_weighted;
};

} // namespace

ZRIndicatorEMV::ZRIndicatorEMV()
    : ZRIndicatorParam(EnZRIndicatorType::EMV, tagOf(EnZRIndicatorType::EMV))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorEMV::clone() const
{
    return std::make_unique<ZRIndicatorEMV>(*this);
}

QJsonObject ZRIndicatorEMV::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("period"), period);
    json.insert(QStringLiteral("maPeriod"), maPeriod);
    return json;
}

void ZRIndicatorEMV::fromJson(const QJsonObject &json)
{
    readInt(json, "period", period);
    readInt(json, "maPeriod", maPeriod);
    period = std::max(period, 1);
    maPeriod = std::max(maPeriod, 1);
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorEMV::stepper(const ZRIndicatorEMV &param)
{
    return std::make_unique<ZREmvStepper>(param);
}

ZRIndicatorSeries ZRIndicatorEMV::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorEMV &param)
{
    return zrSeriesOver(bars, param);
}
