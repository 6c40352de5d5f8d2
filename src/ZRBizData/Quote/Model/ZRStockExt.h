/*
 * Groups the stock-only figures of a snapshot in one value type that can be read, compared and
 * printed as a whole. The defaults of zero, false and empty also stand for "not sent", as no field
 * records whether its key was present.
 */
#pragma once

// Stock part of a quote snapshot (first classification level 1), read from the
// top-level quote object.

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRCrossMarketRankData.h"
#include "ZRBizData/Quote/Model/ZRMarginData.h"
#include "ZRBizData/Quote/Model/ZRSessionQuote.h"
#include "ZRBizData/Quote/Model/ZRStockConnectData.h"
#include "ZRBizData/Quote/Model/ZRUpDownElement.h"

#include <QJsonObject>
#include <QList>
#include <QString>

struct ZRBIZDATA_EXPORT ZRStockExt {
    bool isProfit = false;
    bool votingDiff = false;
    bool isVie = false;
    bool registration = false;
    bool oneClassShare = false;
    bool isDeriv = false; // sent as an integer
    qint32 spacType = 0;
    bool hasCodeChange = false;
    bool hasReportDisclosure = false;
    bool hasExRight = false;
    QString className;
    QString classCode;
    double classChgPct = 0.0; // percent
    qint32 board = 0; // 0 main, 1 gem, 2 star, 3 select
    // Held by value, so the linked quotes exist even for a stock without them; toDisplayString
    // takes an empty rawSymbol in ahQuote or adrQuote to mean there is none.
    ZRSessionQuote ahQuote;
    ZRSessionQuote adrQuote;
    ZRSessionQuote dualCounterQuote;
    ZRCrossMarketRankData crossMarketRank;
    ZRStockConnectData stockConnect;
    ZRMarginData margin;
    double issuePrice = 0.0;
    double firstDayChgPct = 0.0;
    double totalChgPct = 0.0;
    qint32 upDays = 0;
    qint64 issueShares = 0;
    double gmChgPct = 0.0;
    double gmChgVal = 0.0;
    qint32 raiseCnt = 0;
    qint32 fallCnt = 0;
    qint32 equalCnt = 0;
    qint32 limitUpCnt = 0;
    qint32 limitDownCnt = 0;
    QList<ZRUpDownElement> raiseDetail;
    QList<ZRUpDownElement> fallDetail;

    static ZRStockExt fromJson(const QJsonObject &o);
    QString toDisplayString() const;

    // Compares member by member, nested parts and lists included, with doubles matched exactly. A
    // field added above joins in by itself, but its type needs an operator== too.
    friend bool operator==(const ZRStockExt &, const ZRStockExt &) = default;
};
