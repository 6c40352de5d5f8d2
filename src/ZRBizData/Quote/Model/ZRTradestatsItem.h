#pragma once

// One price level of the trade statistics; the price is scaled by the power
// of the enclosing statistics.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

struct ZRBIZDATA_EXPORT ZRTradestatsItem {
    qint64 price = 0;
    qint64 buy = 0;
    qint64 sell = 0;
    qint64 neutral = 0;
    qint64 vol = 0;
    qint32 rate = 0; // share of the level as sent

    static ZRTradestatsItem fromJson(const QJsonObject &o);
};
