#pragma once

// One security's prices and changes in its other markets, read from the top-
// level quote object.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRCrossMarketRankData {
    qint64 hkPrice = 0; // scaled by hkPower
    double hkChgPct = 0.0; // percent
    qint32 hkPower = 0;
    qint64 cnPrice = 0; // scaled by cnPower
    double cnChgPct = 0.0; // percent
    qint32 cnPower = 0;
    qint64 adrPrice = 0; // as sent
    double adrChgPct = 0.0; // percent
    double adrChgVal = 0.0; // as sent, not divided
    double usChgPct = 0.0; // percent
    qint32 usPower = 0; // as sent

    static ZRCrossMarketRankData fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    friend bool operator==(const ZRCrossMarketRankData &, const ZRCrossMarketRankData &) = default;
};
