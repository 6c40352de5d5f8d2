/*
 * Turns price bars into the K, D and J lines: each close is placed within the high-low range of
 * the last n bars, then smoothed into K, and K into D. The settings class loads and saves n, k and
 * d, and calculate passes them with the bars to zrSeriesOver. The stepper carries the two range
 * windows and the last K and D from bar to bar, so bars must arrive in index order.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorKDJ.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <algorithm>
#include <cmath>

namespace {

class ZRKdjStepper : public ZRIndicatorStepperOf<ZRKdjStepper>
{
public:
    explicit ZRKdjStepper(const ZRIndicatorKDJ &param)
        : m_highest(param.n, true)
        , m_lowest(param.n, false)
        , m_on(param.n >= 1 && param.k >= 1 && param.d >= 1)
        , m_kSmooth(param.k)
        , m_dSmooth(param.d)
    {
    }
    void begin(ZRIndicatorSeries &series, qsizetype) const override
    {
        series.lineNames = {QStringLiteral("K"), QStringLiteral("D"), QStringLiteral("J")};
        series.lines = {{}, {}, {}};
    }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        // Both windows advance before the test below, so their queues take in this bar even when
        // it yields no value.
        const double hh = m_highest.next(i, ZRIndicatorInput(bars, &ZRQuoteBar::high));
        const double ll = m_lowest.next(i, ZRIndicatorInput(bars, &ZRQuoteBar::low));
        // A window without range (or without a single number) has no
        // stochastic value; K and D carry over it.
        if (!m_on || !std::isfinite(hh) || !std::isfinite(ll) || hh == ll) {
            for (QList<double> &line : series.lines)
                line[i] = kZRIndicatorNaN;
            return;
        }
        const double rsv = (bars[i].close - ll) / (hh - ll) * 100.0;
        // With k = 3, a previous K of 50 and rsv 80, K becomes (50 * 2 + 80) / 3 = 60. A k of 1
        // makes K equal to rsv.
        m_k = (m_k * (m_kSmooth - 1.0) + rsv) / m_kSmooth;
        // Must follow the K update, since D smooths the new K: with d = 3 and a previous D of 50,
        // a K of 60 gives 53.33.
        m_d = (m_d * (m_dSmooth - 1.0) + m_k) / m_dSmooth;
        series.lines[0][i] = m_k;
        series.lines[1][i] = m_d;
        // J can leave 0 to 100: K 90 and D 60 give 150.
        series.lines[2][i] = 3.0 * m_k - 2.0 * m_d;
    }

private:
    ZRExtremeStep m_highest;
    ZRExtremeStep m_lowest;
    // False when a setting is below 1; this also keeps step from dividing by a zero smoothing.
    bool m_on;
    double m_kSmooth;
    double m_dSmooth;
    // 50 stands in for the previous K and D at the first bar that has a value.
    double m_k = 50.0;
    double m_d = 50.0;
};

} // namespace

ZRIndicatorKDJ::ZRIndicatorKDJ()
    : ZRIndicatorParam(EnZRIndicatorType::KDJ, tagOf(EnZRIndicatorType::KDJ))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorKDJ::clone() const
{
    return std::make_unique<ZRIndicatorKDJ>(*this);
}

QJsonObject ZRIndicatorKDJ::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("n"), n);
    json.insert(QStringLiteral("k"), k);
    json.insert(QStringLiteral("d"), d);
    return json;
}

void ZRIndicatorKDJ::fromJson(const QJsonObject &json)
{
    readInt(json, "n", n);
    readInt(json, "k", k);
    readInt(json, "d", d);
    n = std::max(n, 1);
    k = std::max(k, 1);
    d = std::max(d, 1);
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorKDJ::stepper(const ZRIndicatorKDJ &param)
{
    return std::make_unique<ZRKdjStepper>(param);
}

ZRIndicatorSeries ZRIndicatorKDJ::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorKDJ &param)
{
    return zrSeriesOver(bars, param);
}
