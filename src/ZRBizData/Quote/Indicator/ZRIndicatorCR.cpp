#include "ZRBizData/Quote/Indicator/ZRIndicatorCR.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr int kCrDefaultPeriod = 26;

struct CrTerms
{
    double up = 0.0;
    double down = 0.0;
};

// Bar i against the middle price of the bar before it (bar 0 against itself).
CrTerms crTermsOf(const QList<ZRQuoteBar> &bars, qsizetype i)
{
    const ZRQuoteBar &previous = bars[i == 0 ? 0 : i - 1];
    const double middle = (previous.high + previous.low) * 0.5;
    return CrTerms{std::max(0.0, bars[i].high - middle), std::max(0.0, middle - bars[i].low)};
}

// The CR line, and the averages of the last CR value (carried over bars
// without one) over m bars, written shift bars after the last of them.
// 64-bit arithmetic: (2 * m) / 5 + 1 overflows int for stored periods near
// the int range.
class ZRCrStepper : public ZRIndicatorStepperOf<ZRCrStepper>
{
public:
    explicit ZRCrStepper(const ZRIndicatorCR &param)
        : m_n(param.period)
        , m_carried(std::make_shared<std::vector<double>>())
    {
        for (const int m : param.maPeriods)
            m_averages.append({m, (2 * qsizetype(m)) / 5 + 1, 0.0});
    }
    // No lines at all for an empty bar list or a period below 2.
    void begin(ZRIndicatorSeries &series, qsizetype count) const override
    {
        if (count == 0 || m_n < 2)
            return;
        series.lineNames.append(QStringLiteral("CR"));
        series.lines.append(QList<double>());
        // Average lines are named by their position in the list, not by their period.
        for (qsizetype j = 0; j < m_averages.size(); ++j) {
            series.lineNames.append(QStringLiteral("MA%1").arg(j + 1));
            series.lines.append(QList<double>());
        }
    }
    bool valid(qsizetype count) const override { return count > 0 && m_n >= 2; }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        if (m_n < 2)
            return;
        const CrTerms in = crTermsOf(bars, i);
        m_up += in.up;
        m_down += in.down;
        const double cr = m_down == 0.0 ? kZRIndicatorNaN : 100.0 * m_up / m_down;
        series.lines[0][i] = cr;
        if (!std::isnan(cr))
            m_last = cr;
        std::vector<double> &carried = *m_carried;
        if (qsizetype(carried.size()) <= i)
            carried.resize(size_t(i) + 1, 0.0);
        carried[size_t(i)] = m_last;
        // Once the window is full its oldest bar leaves right after the value;
        // its terms are recomputed from the bars rather than kept in a ring.
        if (i >= m_n - 1) {
            const CrTerms out = crTermsOf(bars, i - m_n + 1);
            m_up -= out.up;
            m_down -= out.down;
        }
        for (qsizetype j = 0; j < m_averages.size(); ++j) {
            Average &a = m_averages[j];
            const qsizetype k = i - a.shift;
            if (a.m < 1 || k < 0)
                continue;
            a.sum += carried[size_t(k)];
            if (k >= a.m)
                a.sum -= carried[size_t(k - a.m)];
            if (k >= a.m - 1)
                series.lines[1 + j][i] = a.sum / static_cast<double>(a.m);
        }
    }

private:
    struct Average
    {
        qsizetype m;
        qsizetype shift;
        double sum;
    };
    qsizetype m_n;
    double m_up = 0.0;
    double m_down = 0.0;
    double m_last = 0.0;
    QList<Average> m_averages;
    std::shared_ptr<std::vector<double>> m_carried;
};

} // namespace

ZRIndicatorCR::ZRIndicatorCR()
    : ZRIndicatorParam(EnZRIndicatorType::CR, tagOf(EnZRIndicatorType::CR))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorCR::clone() const
{
    return std::make_unique<ZRIndicatorCR>(*this);
}

QJsonObject ZRIndicatorCR::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("period"), period);
    json.insert(QStringLiteral("maPeriods"), periodsJson(maPeriods));
    return json;
}

void ZRIndicatorCR::fromJson(const QJsonObject &json)
{
    readInt(json, "period", period);
    if (period < 2)
        period = kCrDefaultPeriod;
    QList<int> read = readPeriods(json.value(QStringLiteral("maPeriods")), kMaxStoredPeriods);
    if (read.isEmpty()) {
        // Older settings stored at most two single periods.
        for (const char *key : {"maPeriod", "maPeriod2"}) {
            const QJsonValue value = json.value(QLatin1StringView(key));
            const int single = value.toInt(0);
            if (value.type() == QJsonValue::Double && single > 0 && !read.contains(single))
                read.append(single);
        }
    }
    if (!read.isEmpty())
        maPeriods = read;
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorCR::stepper(const ZRIndicatorCR &param)
{
    return std::make_unique<ZRCrStepper>(param);
}

ZRIndicatorSeries ZRIndicatorCR::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorCR &param)
{
    return zrSeriesOver(bars, param);
}
