#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Exponential moving averages of the close, one line "EMA<period>" per period.
class ZRBIZDATA_EXPORT ZRIndicatorEMA : public ZRIndicatorParam
{
public:
    ZRIndicatorEMA();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Lines "EMA<p>" = exponential average of the closes, from index 0.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorEMA &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorEMA &param);

    QList<int> periods{5, 10, 20, 60};  // "periods"; only the first four are read
};
