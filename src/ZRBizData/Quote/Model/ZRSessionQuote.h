#pragma once

// Quote of one trading phase (pre/post-market, night) or of one related
// listing (ADR, A/H, dual counter); prices scaled by power.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRSessionQuote {
    qint64 qtTime = 0; // HHmmss and three millisecond digits
    qint64 qtDate = 0; // yyyyMMdd
    qint64 price = 0;
    qint64 chgVal = 0;
    double chgPct = 0.0; // percent
    qint64 high = 0;
    qint64 low = 0;
    qint64 pClose = 0;
    qint64 turnover = 0;
    qint64 vol = 0;
    qint32 power = 0; // decimal places of this quote's prices
    quint8 type = 0; // 2 or 3 as sent, anything else 0
    QString desc;
    QString rawSymbol; // code of the quoted listing; empty when none was sent
    QString name;
    QString mkt;
    double premium = 0.0; // percent

    static ZRSessionQuote fromJson(const QJsonObject &o);
    QString toDisplayString(const QString &title) const;

    friend bool operator==(const ZRSessionQuote &, const ZRSessionQuote &) = default;
};
