#pragma once

// Overview of the trade statistics of a security.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

struct ZRBIZDATA_EXPORT ZRTradestatsOverview {
    qint64 avgPrice = 0; // scaled by power
    qint32 trades = 0;
    qint64 volsum = 0;
    qint32 power = 0;

    static ZRTradestatsOverview fromJson(const QJsonObject &o);
};
