#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Ease of movement, weighted by volume, with its average.
class ZRBIZDATA_EXPORT ZRIndicatorEMV : public ZRIndicatorParam
{
public:
    ZRIndicatorEMV();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Lines "EMV" from index 2 * period - 2 and "MAEMV" from index
    // 2 * period + maPeriod - 3; both all NaN unless both periods exceed 1.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorEMV &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorEMV &param);

    // Each setting below 1 reads as 1.
    int period = 14;   // "period"
    int maPeriod = 9;  // "maPeriod"
};
