#pragma once

// The brokers waiting at one price step of one side of a broker queue.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

struct ZRBIZDATA_EXPORT ZRBrokerItem {
    qint32 spread = 0; // "num": price step counted from the best price (0 is the best)
    QStringList ids; // broker ids in the order sent; a non-text element keeps an empty id

    static ZRBrokerItem fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
