#pragma once

// One security of the margin ranking; its ratios arrive as 100x and are stored
// in percent.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRMarginRankItem {
    qint32 power = 0; // decimal places of price and chgVal
    qint64 price = 0; // scaled
    qint64 chgVal = 0; // scaled
    double chgPct = 0.0;
    qint64 vol = 0;
    qint64 turnover = 0;
    double tor = 0.0;
    double peStatic = 0.0;
    double amp = 0.0;
    double mktCap = 0.0;
    double pb = 0.0;
    double dyrStatic = 0.0;
    QString rawSymbol;
    double marginRatio = 0.0;
    double stockLongInitialMargin = 0.0;
    QString name;
    QString mkt;

    static ZRMarginRankItem fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
