/*
 * Plain value type for the option part of a quote, held by ZRQuoteTick and by ZROptionExt. Every
 * field starts at zero, empty or false, so a default object can't be told from one parsed out of
 * zeros.
 */
#pragma once

// An option's contract terms, greeks and prices, read from the top-level quote
// object.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZROptionData {
    // The whole-number prices are unscaled and the struct has no power to scale them with.
    qint64 bidPrice = 0;
    qint64 askPrice = 0;
    qint64 buyVol = 0;
    qint64 sellVol = 0;
    qint64 midPrice = 0;
    qint64 markPrice = 0;
    qint64 contractSize = 0;
    qint64 latestClosePrice = 0;
    qint64 expireDate = 0;
    qint64 openInterest = 0;
    qint32 optionType = 0;
    QString putOrCall;
    qint32 expireDays = 0;
    qint32 expireType = 0;
    qint32 multiplier = 0;
    qint64 inValue = 0;
    qint64 timeValue = 0;
    double iv = 0.0; // percent
    double hv = 0.0; // percent
    double gamma = 0.0;
    double vega = 0.0;
    double theta = 0.0;
    double rho = 0.0;
    double nominalLv = 0.0;
    double effectiveLv = 0.0;
    double buyPop = 0.0;
    double sellYeild = 0.0;
    double sellOfLvReturn = 0.0;
    qint32 permission = 0;
    double minPriceIncrement1 = 0.0;
    double minPriceIncrement2 = 0.0;
    double referencePrice = 0.0;
    QString targetRawSymbol; // code of the underlying
    QString targetName;
    qint64 targetPrice = 0;
    bool isNoStandOpt = false; // sent as an integer

    static ZROptionData fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    // Compares every field, doubles exactly, so a change in one greek alone makes two values
    // differ.
    friend bool operator==(const ZROptionData &, const ZROptionData &) = default;
};
