#pragma once

// Broker queue of one security: for each side, the brokers at each price step.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRBrokerItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRBrokerQueue {
    QString code; // given by the caller, never read from the reply
    qint64 qtTime = 0;
    qint64 qtDate = 0;
    QList<ZRBrokerItem> buyBrokers;
    QList<ZRBrokerItem> sellBrokers;

    static ZRBrokerQueue fromJson(const QJsonObject &o, const QString &code);
    // Shows every group of both sides.
    QString toDisplayString() const;
};
