#pragma once

#include "ZRBizData/Quote/Indicator/EnZRIndicatorType.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorParam.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSeries.h"
#include "ZRBizData/Quote/Indicator/ZRQuoteBar.h"
#include "ZRBizData/Quote/Kline/ZRKlineItem.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QList>
#include <QString>

#include <memory>

// The chart's single entry to the indicators: bars from K-line items,
// default settings, series and the short settings text shown beside an
// indicator's name. Stateless; every call is a pure function.
class ZRBIZDATA_EXPORT ZRIndicatorCalculator
{
public:
    // The series of the indicator that param's type names, with paramText
    // filled; an empty, not valid series for no indicator or an unknown type.
    static ZRIndicatorSeries calculate(const QList<ZRQuoteBar> &bars, const ZRIndicatorParam &param);
    // A default-constructed parameter object of the type's class; null for a
    // type without indicator.
    static std::unique_ptr<ZRIndicatorParam> defaultParam(EnZRIndicatorType type);
    // The settings joined with "," ("20,2" for default BOLL); empty for an
    // unknown type.
    static QString paramText(const ZRIndicatorParam &param);
    // One bar per item: prices and turnover divided by 10^power, the volume
    // and the time as they are.
    static QList<ZRQuoteBar> toBars(const QList<ZRKlineItem> &items, int power);
};
