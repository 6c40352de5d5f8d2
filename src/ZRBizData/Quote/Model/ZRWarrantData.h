/*
 * Keeps contract figures in two forms, whole numbers such as prices and quantities and doubles
 * such as premium and delta, so check a field's type before combining it with another.
 */
#pragma once

// Figures of a warrant or a callable bull/bear contract.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRWarrantData {
    qint64 maturityDate = 0;
    qint64 strikePrice = 0;
    qint64 entRatio = 0; // fraction dropped
    qint64 callPrice = 0;
    qint64 outstandingQty = 0;
    double outstandingPct = 0.0;
    double delta = 0.0;
    double impliedVolatility = 0.0;
    qint64 upperPrice = 0;
    qint64 lowerPrice = 0;
    QString linkSymbol;
    double premium = 0.0;
    double leverageRatio = 0.0;
    double effLeverage = 0.0;
    qint64 breakEvenPrice = 0;
    double toCallPrice = 0.0;
    double moneyness = 0.0;
    qint64 convertPrice = 0;
    qint64 upperStrike = 0;
    qint64 lowerStrike = 0;
    qint32 wrntCharacter = 0;

    static ZRWarrantData fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    // Doubles are compared exactly, so a NaN in either object makes the two unequal.
    friend bool operator==(const ZRWarrantData &, const ZRWarrantData &) = default;
};
