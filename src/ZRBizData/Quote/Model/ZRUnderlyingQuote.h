#pragma once

// Quote of a warrant's underlying stock; price scaled by power.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRUnderlyingQuote {
    qint64 price = 0; // scaled
    qint64 turnover = 0;
    qint64 vol = 0;
    qint64 nav = 0;
    qint64 assetSize = 0;
    double amp = 0.0;
    double chgPct = 0.0; // percent
    double chgVal = 0.0;
    double bidAskRatio = 0.0;
    double volRatio = 0.0;
    double dyrStatic = 0.0;
    double dyrTTM = 0.0;
    double dpsTTM = 0.0;
    double peStatic = 0.0;
    double peTTM = 0.0;
    double pb = 0.0;
    double tor = 0.0;
    double mktCap = 0.0;
    double floatMktCap = 0.0;
    qint32 power = 0; // decimal places of price
    qint32 etftype = 0;
    QString rawSymbol; // code of the underlying
    QString name;
    QString mkt; // market of the underlying

    static ZRUnderlyingQuote fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    friend bool operator==(const ZRUnderlyingQuote &, const ZRUnderlyingQuote &) = default;
};
