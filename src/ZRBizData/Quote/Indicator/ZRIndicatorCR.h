#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Energy from the previous bar's middle price, with averages shifted forward.
class ZRBIZDATA_EXPORT ZRIndicatorCR : public ZRIndicatorParam
{
public:
    ZRIndicatorCR();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Line "CR" from index 0, then "MA<position>" per average period, each
    // shifted (2 * m) / 5 + 1 bars forward; no lines at all for an empty bar
    // list or a period below 2.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorCR &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorCR &param);

    int period = 26;                     // "period"; below 2 reads as 26
    QList<int> maPeriods{5, 10, 20, 60};  // "maPeriods" (or "maPeriod", "maPeriod2")
};
