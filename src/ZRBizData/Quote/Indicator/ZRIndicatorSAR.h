#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Parabolic stop-and-reverse, starting long after a warm-up of `period` bars.
class ZRBIZDATA_EXPORT ZRIndicatorSAR : public ZRIndicatorParam
{
public:
    ZRIndicatorSAR();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Line "BB" from index period - 1; all NaN and not valid unless there are
    // more bars than the period.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorSAR &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorSAR &param);

    int period = 4;           // "period"; below 1 reads as 4
    double stepPct = 2.0;     // "stepPct", acceleration step in percent; not above 0 reads as 2
    double limitPct = 20.0;   // "limitPct", acceleration limit in percent; not above 0 reads
                              // as 20; a larger step is cut to the limit
};
