#pragma once

// Position cost distribution (chips) of one day. Prices are scaled by power.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QList>

struct ZRBIZDATA_EXPORT ZRChipDistItem {
    qint64 date = 0;
    qint32 power = 0;
    qint64 close = 0;
    qint64 avgPrice = 0; // average cost
    qint64 resist = 0;
    qint64 support = 0;
    qint32 profRatio = 0; // holdings in profit, hundredths of a percent
    qint32 overLap = 0; // as sent
    qint32 interval = 0; // as sent
    qint64 minPrice = 0;
    qint64 maxPrice = 0;
    QList<qint64> dist;

    static ZRChipDistItem fromJson(const QJsonObject &o);
};
