#pragma once

#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"

class ZRIndicatorStepper;

// Volume columns with simple averages of the volume.
class ZRBIZDATA_EXPORT ZRIndicatorVOL : public ZRIndicatorParam
{
public:
    ZRIndicatorVOL();

    std::unique_ptr<ZRIndicatorParam> clone() const override;
    QJsonObject toJson() const override;
    void fromJson(const QJsonObject &json) override;

    // histogram = the volumes; lines "MAVOL<p>" = simple averages of the volume.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorVOL &param);
    // The same series, bar after bar.
    static std::unique_ptr<ZRIndicatorStepper> stepper(const ZRIndicatorVOL &param);

    QList<int> maPeriods{5, 10, 20};  // "maPeriods", positive entries only
};
