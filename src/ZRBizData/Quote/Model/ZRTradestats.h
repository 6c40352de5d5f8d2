#pragma once

// Trade statistics by price of a security: an overview, the volume at each
// price level and the dates covered.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRTradestatsItem.h"
#include "ZRBizData/Quote/Model/ZRTradestatsOverview.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRTradestats {
    ZRTradestatsOverview overView;
    QJsonObject shares; // kept unread
    QList<qint64> dateList;
    QList<ZRTradestatsItem> list; // "items" -> "list"
    qint32 power = 0; // "items" -> "power": decimal places of the level prices
    qint64 pClose = 0; // "items" -> "pClose", scaled by power

    static ZRTradestats fromJson(const QJsonObject &o);
    // Shows at most the first 10 levels.
    QString toDisplayString() const;
};
