#pragma once

// Closing auction of one security; prices as sent, unscaled here.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRCasData {
    qint64 IEV = 0; // indicative equilibrium volume
    qint64 IEP = 0; // indicative equilibrium price
    qint64 refPrice = 0;
    qint64 upperPrice = 0;
    qint64 lowerPrice = 0;
    qint32 imbDirection = 0; // order imbalance direction as sent
    qint64 imbQty = 0;

    static ZRCasData fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    friend bool operator==(const ZRCasData &, const ZRCasData &) = default;
};
