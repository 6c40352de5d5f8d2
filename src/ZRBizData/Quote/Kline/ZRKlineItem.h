#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

// One K-line bar as the server sends it. Prices and turnover are integers
// scaled by the `power` of the enclosing series; the volume is not scaled.
// The field order (open, close, high, low) is the stored order.
struct ZRBIZDATA_EXPORT ZRKlineItem
{
    qint64 time = 0;      // "time", as sent (yyyyMMdd, yyyyMMddHHmm[ss] or epoch seconds)
    qint64 open = 0;      // "open"
    qint64 close = 0;     // "close"
    qint64 high = 0;      // "high"
    qint64 low = 0;       // "low"
    qint64 vol = 0;       // "vol", not scaled
    qint64 turnover = 0;  // "turnover", scaled like the prices

    static ZRKlineItem fromJson(const QJsonObject &json);
    // "  ts=.. o=.. c=.. h=.. l=.. v=.." with the raw integers.
    QString toDisplayString() const;
};
