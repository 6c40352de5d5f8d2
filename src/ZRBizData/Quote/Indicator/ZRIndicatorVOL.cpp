#include "ZRBizData/Quote/Indicator/ZRIndicatorVOL.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorMath.h"

#include <QJsonArray>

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
    const QList<int> read = readPeriods(json.value(QStringLiteral("maPeriods")), kMaxStoredPeriods);
    if (!read.isEmpty())
        maPeriods = read;
}

ZRIndicatorSeries ZRIndicatorVOL::calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorVOL &param)
{
    ZRIndicatorSeries series = zrSeriesFor(param);
    series.histogram = zrBarValues(bars, &ZRQuoteBar::volume);
    zrAppendAverageLines(series, series.histogram, param.maPeriods, "MAVOL", zrSma);
    series.valid = !bars.isEmpty();
    return series;
}
