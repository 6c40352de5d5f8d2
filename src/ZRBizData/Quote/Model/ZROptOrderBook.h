#pragma once

// Order book of one leg of a combination option, with the leg's quote.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZROrderbookItem.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZROptOrderBook {
    QString rawSymbol; // code of the leg
    qint64 qtDate = 0;
    qint64 qtTime = 0;
    qint32 power = 0; // decimal places of every level price
    double buyPct = 0.0; // hundredths of a percent, as in ZROrderbook
    double sellPct = 0.0;
    QList<ZROrderbookItem> buyOrders;
    QList<ZROrderbookItem> sellOrders;
    ZRQuoteTick legQuote; // read only when the reply has "legQuote", with rawSymbol as its code

    static ZROptOrderBook fromJson(const QJsonObject &o);
    QString toDisplayString() const;
};
