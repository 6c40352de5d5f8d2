#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Difference of two simple averages of the close and its average.
class ZRBIZDATA_EXPORT ZRIndicatorDMA : public ZRIndicatorParam
{
public:
    ZRIndicatorDMA();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Lines "DMA" (short SMA - long SMA) and "AMA" (SMA of DMA).
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorDMA &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorDMA &param);

    // Each setting below 1 reads as 1.
    int shortPeriod = 10;  // "short"
    int longPeriod = 50;   // "long"
    int amaPeriod = 10;    // "ama"
};
