#pragma once

// One point of a stock-connect intraday net flow series.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

struct ZRBIZDATA_EXPORT ZRScCapflowItem {
    qint64 time = 0;
    qint64 flowed = 0; // net flow at that time

    static ZRScCapflowItem fromJson(const QJsonObject &o);
};
