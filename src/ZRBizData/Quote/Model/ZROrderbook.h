#pragma once

// Order book (depth of market) of one security: the levels of each side in the
// order sent, prices scaled by power.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZROrderbookItem.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZROrderbook {
    QString code; // given by the caller, never read from the reply
    qint64 qtTime = 0; // only compared, to keep the newer book
    qint64 qtDate = 0;
    qint32 power = 0; // decimal places of every level price
    double buyPct = 0.0; // buy side's share in hundredths of a percent (10000 is all)
    double sellPct = 0.0;
    QList<ZROrderbookItem> buyOrders;
    QList<ZROrderbookItem> sellOrders;

    static ZROrderbook fromJson(const QJsonObject &o, const QString &code);
    // Shows at most the first 10 levels of each side.
    QString toDisplayString() const;
};
