#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Sentiment from the open (AR) and from the previous close (BR).
class ZRBIZDATA_EXPORT ZRIndicatorARBR : public ZRIndicatorParam
{
public:
    ZRIndicatorARBR();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // Lines "AR" from index period - 1 and "BR" from index period; no lines
    // at all for a period below 1.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorARBR &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorARBR &param);

    int period = 26;  // "period"; below 1 reads as 26
};
