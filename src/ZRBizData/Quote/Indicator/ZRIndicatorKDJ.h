#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Stochastic K, D and J over the high-low range of the last n bars.
class ZRBIZDATA_EXPORT ZRIndicatorKDJ : public ZRIndicatorParam
{
public:
    ZRIndicatorKDJ();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Lines "K", "D", "J" from index n - 1; a window without range is skipped
    // (NaN there) and K and D carry over it.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorKDJ &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorKDJ &param);

    // Each setting below 1 reads as 1.
    int n = 9;  // "n", window
    int k = 3;  // "k", K smoothing
    int d = 3;  // "d", D smoothing
};
