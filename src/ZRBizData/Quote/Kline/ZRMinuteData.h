#pragma once

#include "ZRBizData/Quote/ZRKlineDefines.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

// One point of the time-share chart. Prices are integers scaled by the
// `power` of the enclosing day.
struct ZRBIZDATA_EXPORT ZRMinuteData
{
    qint64 time = 0;       // "time", minute of the day as hhmm (930 is 09:30)
    qint64 price = 0;      // "price", last price of the minute
    qint64 vol = 0;        // "vol", not scaled
    qint64 turnover = 0;   // "turnover", scaled like the price
    qint64 avg = 0;        // "avg", average price, scaled
    ZRMinutePeriod period = ZRMinutePeriod::Intraday;  // "period"

    static ZRMinuteData fromJson(const QJsonObject &json);
    // "  time=.. price=.. vol=.. turnover=.. avg=.. period=.." as integers.
    QString toDisplayString() const;
};
