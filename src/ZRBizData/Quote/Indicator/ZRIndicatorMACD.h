#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Moving average convergence/divergence of the close.
class ZRBIZDATA_EXPORT ZRIndicatorMACD : public ZRIndicatorParam
{
public:
    ZRIndicatorMACD();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Lines "DIF" (short EMA - long EMA) and "DEA" (EMA of DIF), histogram
    // (DIF - DEA) * 2, all from index 0.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorMACD &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorMACD &param);

    // Each setting below 1 reads as 1.
    int shortPeriod = 12;  // "short"
    int longPeriod = 26;   // "long"
    int signalPeriod = 9;  // "signal"
};
