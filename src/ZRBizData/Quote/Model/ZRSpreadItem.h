#pragma once

// One row of a tick-size table, all in thousandths of the price unit: 10, 250,
// 1 stands for 0.010 to 0.250 with a tick of 0.001.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

struct ZRBIZDATA_EXPORT ZRSpreadItem {
    qint64 from = 0;
    qint64 to = 0;
    qint64 value = 0; // tick size within the range

    static ZRSpreadItem fromJson(const QJsonObject &o);
};
