#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Relative strength with smoothed average gains and losses.
class ZRBIZDATA_EXPORT ZRIndicatorRSI : public ZRIndicatorParam
{
public:
    ZRIndicatorRSI();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Lines "RSI<position>" (RSI1, RSI2, ...) from index period; a period not
    // below the bar count gives an all-NaN line.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorRSI &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorRSI &param);

    QList<int> periods{6, 12, 24};  // "periods", positive entries only
};
