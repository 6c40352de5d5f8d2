#pragma once

#include "ZRBizData/Quote/Model/ZROrderbookItem.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QList>
#include <QString>

// Order book of one security: the levels of each side in server order.
struct ZRBIZDATA_EXPORT ZROrderbook {
    QString code;
    qint64 qtTime = 0; // "qtTime", only compared for order
    qint64 qtDate = 0; // "qtDate", only compared for order
    QList<ZROrderbookItem> buyOrders;  // "buyOrders"
    QList<ZROrderbookItem> sellOrders; // "sellOrders"
};
