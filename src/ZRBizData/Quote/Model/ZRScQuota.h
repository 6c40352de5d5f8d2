#pragma once

// Stock-connect quotas of all channels.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRScQuotaItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRScQuota {
    qint64 qtTime = 0;
    qint64 qtDate = 0;
    qint64 totalUsed = 0; // over all channels
    qint64 totalNetBuy = 0; // over all channels
    QList<ZRScQuotaItem> quotaLimits;

    static ZRScQuota fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
