#pragma once

#include "ZRBizData/Quote/Kline/ZRMinuteData.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// One trading day of time-share points (day-minute and history-minute replies).
struct ZRBIZDATA_EXPORT ZRHistoryMinData
{
    qint64 date = 0;        // "date", yyyyMMdd
    qint64 preDate = 0;     // "preDate", yyyyMMdd; 0 when not sent
    qint64 nextDate = 0;    // "nextDate", yyyyMMdd; 0 when not sent
    qint64 pClose = 0;      // "pClose", previous close, scaled by power
    qint32 power = 0;       // "power", decimals of pClose and the points' prices
    qint32 total = 0;       // "total", as sent
    QList<ZRMinuteData> data;  // "data"

    // The reply's "type" is not stored: a pre-market (4), post-market (5, 6)
    // or night (8) reply sets the period of every point; any other keeps each
    // point's own "period".
    static ZRHistoryMinData fromJson(const QJsonObject &json);
    // The points' prices and the previous close in currency units, for
    // drawing only (the power taken back out).
    QList<double> drawnPrices() const;
    double drawnPreviousClose() const;
    // "--- 历史分时 ---" and one summary line; no point lines.
    QString toDisplayString() const;
};
