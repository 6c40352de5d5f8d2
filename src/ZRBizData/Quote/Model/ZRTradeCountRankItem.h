#pragma once

// One security of the trade-count ranking.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRTradeCountRankItem {
    qint32 rank = 0;
    QString rawSymbol;
    QString mkt;
    QString name;
    qint32 power = 0; // decimal places of price
    qint64 price = 0; // scaled
    double chgPct = 0.0; // percent

    static ZRTradeCountRankItem fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
