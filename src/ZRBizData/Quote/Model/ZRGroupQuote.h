#pragma once

// Everything the detail page of one security shows, in one reply: snapshot,
// order book, labels, broker queue, IPO calendar, market statuses, the quote of
// the underlying stock and the books of the legs of a combination option.
// Every nested member is read whether or not its key is present.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRBrokerQueue.h"
#include "ZRBizData/Quote/Model/ZRIPOCalendar.h"
#include "ZRBizData/Quote/Model/ZRMarketStatus.h"
#include "ZRBizData/Quote/Model/ZROptOrderBook.h"
#include "ZRBizData/Quote/Model/ZROrderbook.h"
#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRGroupQuote {
    ZRQuoteTick quote;
    ZROrderbook orderbook;
    ZRQuoteLabel label;
    ZRBrokerQueue brokerList;
    ZRIPOCalendar ipoCalendar;
    ZRMarketStatus realStatus;
    ZRMarketStatus status;
    bool delay = false;
    // The underlying stock, from "targetStockQuote".
    QString targetRawSymbol;
    QString targetMarket;
    QString targetName;
    qint64 targetPrice = 0; // scaled by targetPower
    double targetChgPct = 0.0; // percent
    qint64 targetChgVal = 0; // scaled by targetPower
    qint32 targetPower = 0;
    QString targetTs; // as sent
    bool targetDelay = false;
    QList<ZROptOrderBook> optOrderBooks; // legs in the order sent

    static ZRGroupQuote fromJson(const QJsonObject &o, const QString &code);
    QString toDisplayString() const;
};
