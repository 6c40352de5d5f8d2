/*
 * Declares one day's ratio record, joining the short volume and amount with the closing price.
 */
#pragma once

// Short-selling ratio of one day.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRShortRatioItem {
    qint64 date = 0;
    // Kept in percent, so 12.5 means 12.5%, not 0.125.
    double shortRatio = 0.0; // percent
    qint64 shortShares = 0;
    qint64 shortAmt = 0;
    double closePrice = 0.0;

    static ZRShortRatioItem fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
