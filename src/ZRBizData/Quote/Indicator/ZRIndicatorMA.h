#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Simple moving averages of the close, one line "MA<period>" per period.
class ZRBIZDATA_EXPORT ZRIndicatorMA : public ZRIndicatorParam
{
public:
    ZRIndicatorMA();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Lines "MA<p>" = simple average of the closes over p bars, from index p - 1.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorMA &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorMA &param);

    QList<int> periods{5, 10, 20, 30};  // "periods"; only the first four are read
};
