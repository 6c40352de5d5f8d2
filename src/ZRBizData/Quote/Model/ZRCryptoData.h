#pragma once

// A digital currency's 24-hour figures, read from the top-level quote object.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRCryptoData {
    qint64 vol24H = 0;
    qint64 high24H = 0; // scaled by pxPower
    qint64 low24H = 0; // scaled by pxPower
    qint64 turnover24H = 0;
    qint64 chgVal24H = 0;
    double chgPct24H = 0.0; // percent
    double chgPct20D = 0.0; // percent
    qint32 volPower = 0; // decimal places of the volume figures
    qint32 pxPower = 0; // decimal places of the price figures
    QString market;
    QString logoUrl;
    bool otcExchangeable = false;

    static ZRCryptoData fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    friend bool operator==(const ZRCryptoData &, const ZRCryptoData &) = default;
};
