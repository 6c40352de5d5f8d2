#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Bollinger bands: a simple average of the close and bands k population
// standard deviations away.
class ZRBIZDATA_EXPORT ZRIndicatorBOLL : public ZRIndicatorParam
{
public:
    ZRIndicatorBOLL();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Lines "MID", "UPPER", "LOWER", from index period - 1.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorBOLL &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorBOLL &param);

    int period = 20;   // "period"; below 1 reads as 20
    double k = 2.0;    // "k", band width in deviations; not above 0 reads as 2
};
