#pragma once

// One broker of the top-broker ranking.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZRBrokerHoldItem {
    QString brokerID;
    QString brokerName;
    qint64 netBuyVol = 0; // net bought quantity

    static ZRBrokerHoldItem fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
