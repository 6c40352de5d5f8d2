#pragma once

// Daily quota of one stock-connect channel.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRScQuotaItem {
    QString mkt; // channel
    qint64 limit = 0; // daily quota
    qint64 balance = 0; // quota left
    qint64 used = 0;
    qint64 netBuy = 0;
    qint32 status = 0; // as sent
    qint32 ratio = 0; // as sent

    static ZRScQuotaItem fromJson(const QJsonObject &o);
};
