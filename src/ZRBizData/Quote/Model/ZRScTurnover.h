/*
 * Declares a plain value whose numbers start at zero, filled by fromJson and printed by
 * toDisplayString.
 */
#pragma once

// Stock-connect channel turnover.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRScTurnover {
    qint64 qtTime = 0;
    qint64 qtDate = 0;
    qint64 buyTO = 0;
    qint64 sellTO = 0;
    // Read independently, so it may differ from buyTO plus sellTO.
    qint64 buySellTO = 0;
    qint32 buyRatio = 0; // as sent
    qint32 sellRatio = 0; // as sent
    qint64 netBuy = 0;

    static ZRScTurnover fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
