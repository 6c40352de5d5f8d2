#pragma once

// One price level of an order book. The price is scaled by the power of the
// book that holds the level.

#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>
#include <QString>

struct ZRBIZDATA_EXPORT ZROrderbookItem {
    qint64 price = 0; // "p"
    qint64 volume = 0; // "v", quantity waiting at the level
    qint32 orderCount = 0; // "o"
    QString exchange; // "ex", else "exchange"

    static ZROrderbookItem fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
