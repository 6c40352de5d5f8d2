#pragma once

// Top-broker ranking of one security: the largest net buyers and sellers.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRBrokerHoldItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRBrokerHold {
    QList<ZRBrokerHoldItem> buyTop;
    QList<ZRBrokerHoldItem> sellTop;
    qint64 updateTime = 0;

    static ZRBrokerHold fromJson(const QJsonObject &o);
    // Shows every item of both lists.
    QString toDisplayString() const;
};
