/*
 * Holds a warrant's terms and ratios as a plain value, with zero or empty text also standing for
 * what wasn't sent.
 */
#pragma once

// A warrant's basic information as the warrant-basic reply sends it.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

// Has no operator==, unlike ZRWarrantData, so two replies have to be compared field by field.
struct ZRBIZDATA_EXPORT ZRWarrantBasic {
    qint32 remainderDays = 0;
    qint32 calcStyle = 0;
    QString targetName;
    QString name;
    QString targetCode;
    qint32 lot = 0;
    double impliedVolatility = 0.0;
    double entRatio = 0.0; // fraction kept
    double delta = 0.0;
    double moneyness = 0.0;
    double strike = 0.0;
    double premium = 0.0;
    qint64 outstandingQty = 0;
    double leverageRatio = 0.0;
    double outstandingPct = 0.0;
    qint32 character = 0;
    qint64 issueVol = 0;
    QString issuer;
    // This date and the two below are text.
    QString listDate;
    QString lastTradeDay;
    QString maturity;

    static ZRWarrantBasic fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
