#pragma once

// One security's pre-market or post-market price, change and volume, read from
// the top-level quote object.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRPrePostRankData {
    qint64 pPrice = 0; // as sent
    qint64 pChgVal = 0; // as sent
    double pChgPct = 0.0; // percent
    qint64 pVol = 0;

    static ZRPrePostRankData fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    friend bool operator==(const ZRPrePostRankData &, const ZRPrePostRankData &) = default;
};
