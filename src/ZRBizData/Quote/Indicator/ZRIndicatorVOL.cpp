/*
 * Shows each bar's volume as a histogram column and lays moving averages of the volume over it as
 * lines. The stepper writes the column itself and leaves naming and computing the lines to
 * ZRAverageLines. Validity follows the base class, so any non-empty bar list gives a valid series.
 */
#include "ZRBizData/Quote/Indicator/ZRIndicatorVOL.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <QJsonArray>

namespace {

// The volumes as the histogram, their averages as lines.
class ZRVolStepper : public ZRIndicatorStepperOf<ZRVolStepper>
{
public:
    explicit ZRVolStepper(const QList<int> &periods)
        : m_lines(periods, "MAVOL")
    {
    }
    void begin(ZRIndicatorSeries &series, qsizetype) const override { m_lines.begin(series); }
    // The run sizes the histogram on the strength of this answer; without it, the write at index i
    // in step would fall outside an empty list.
    bool hasHistogram() const override { return true; }
    void step(const QList<ZRQuoteBar> &bars, qsizetype i, ZRIndicatorSeries &series) override
    {
        series.histogram[i] = bars[i].volume;
        m_lines.step(series, 0, i, ZRIndicatorInput(bars, &ZRQuoteBar::volume));
    }

private:
    ZRAverageLines<ZRSmaStep> m_lines;
};

} // namespace

ZRIndicatorVOL::ZRIndicatorVOL()
    : ZRIndicatorParam(EnZRIndicatorType::VOL, tagOf(EnZRIndicatorType::VOL))
{
}

std::unique_ptr<ZRIndicatorParam> ZRIndicatorVOL::clone() const
{
    return std::make_unique<ZRIndicatorVOL>(*this);
}

QJsonObject ZRIndicatorVOL::toJson() const
{
    QJsonObject json = typedJson();
    json.insert(QStringLiteral("maPeriods"), periodsJson(maPeriods));
    return json;
}

void ZRIndicatorVOL::fromJson(const QJsonObject &json)
{
    // An empty result leaves the periods as they were, so reading JSON cannot remove all the
    // lines.
    const QList<int> read = readPeriods(json.value(QStringLiteral("maPeriods")), kMaxStoredPeriods);
    if (!read.isEmpty())
        maPeriods = read;
}

std::unique_ptr<ZRIndicatorStepper> ZRIndicatorVOL::stepper(const ZRIndicatorVOL &param)
{
    return std::make_unique<ZRVolStepper>(param.maPeriods);
}

ZRIndicatorSeries ZRIndicatorVOL::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorVOL &param)
{
    return zrSeriesOver(bars, param);
}
