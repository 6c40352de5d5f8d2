#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Williams %R: where the close stands in the high-low range, 0 at the
// highest high, 100 at the lowest low.
class ZRBIZDATA_EXPORT ZRIndicatorWR : public ZRIndicatorParam
{
public:
    ZRIndicatorWR();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Lines "WR1" (period1) and "WR2" (period2), each from index period - 1.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorWR &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorWR &param);

    // Each setting below 1 reads as 1.
    int period1 = 10;  // "n1"
    int period2 = 6;   // "n2"
};
