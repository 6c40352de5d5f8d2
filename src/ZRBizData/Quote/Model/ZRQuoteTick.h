#pragma once

// Full quote snapshot of one security. Prices are integers scaled by power
// (12.345 with power 3 is 12345); percentages and ratios that arrive as 100x
// are stored divided by 100. One kind extension is engaged by the
// classification: stock, option, fund or crypto by "first", warrant by
// "second"/"third".

#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRBizData/Quote/Model/ZRCasData.h"
#include "ZRBizData/Quote/Model/ZRCryptoData.h"
#include "ZRBizData/Quote/Model/ZRFundData.h"
#include "ZRBizData/Quote/Model/ZROptionData.h"
#include "ZRBizData/Quote/Model/ZRPrePostRankData.h"
#include "ZRBizData/Quote/Model/ZRSessionQuote.h"
#include "ZRBizData/Quote/Model/ZRStockExt.h"
#include "ZRBizData/Quote/Model/ZRWarrantExt.h"

#include <QJsonObject>
#include <QString>

#include <optional>

struct ZRBIZDATA_EXPORT ZRQuoteTick {
    QJsonObject raw; // the quote object itself, kept for merging newer pushes
    QString code;
    QString name;
    QString mkt;
    bool favorited = false;
    qint32 first = 0; // classification level 1
    qint32 second = 0;
    qint32 third = 0;
    QString secType;
    QString displayerSymbol;
    qint32 listStatus = 0;
    qint32 optStatus = 0;
    qint64 listDate = 0; // yyyyMMdd, also when sent as text
    qint64 lastTradingDate = 0;
    QString logo;
    bool delay = false; // the quote is delayed
    qint64 qtTime = 0; // HHmmss and three millisecond digits
    qint64 qtDate = 0; // yyyyMMdd
    qint64 calcSendtime = 0;
    qint32 power = 0; // decimal places of every scaled price
    qint64 price = 0; // last price
    qint64 chgVal = 0;
    double chgPct = 0.0; // percent
    qint64 pClose = 0;
    qint64 prePClose = 0;
    qint64 postPClose = 0;
    qint64 open = 0;
    qint64 high = 0;
    qint64 low = 0;
    qint64 vol = 0;
    qint64 turnover = 0;
    qint64 avg = 0; // average price
    qint64 limitUp = 0;
    qint64 limitDown = 0;
    qint32 tradeStatus = 0;
    QString mktStatus;
    QString mktStatusDesc;
    ZRSessionQuote prepost;
    ZRSessionQuote nightQuote;
    bool nightTrading = false;
    bool alphaNightTrading = false;
    bool betaNightTrading = false;
    bool alphaFractionalTrading = false;
    bool betaFractionalTrading = false;
    ZRPrePostRankData prePostRank;
    qint64 afTurnover = 0;
    qint64 afVol = 0;
    qint64 week52High = 0;
    qint64 week52Low = 0;
    double amp = 0.0;
    double tor = 0.0;
    double volRatio = 0.0;
    double bidAskRatio = 0.0;
    double chgPct5d = 0.0;
    double chgPct10d = 0.0;
    double chgPct20d = 0.0;
    double chgPct60d = 0.0;
    double chgPctYtd = 0.0;
    double peTTM = 0.0;
    double peStatic = 0.0;
    double peDynamic = 0.0;
    double mktCap = 0.0;
    double floatMktCap = 0.0;
    double pb = 0.0;
    double dyrTTM = 0.0; // dividend yield, percent
    double dyrStatic = 0.0;
    double dpsTTM = 0.0; // as sent
    qint64 eps = 0;
    qint64 nav = 0;
    qint64 dpsLfy = 0;
    double dyrStatic2 = 0.0; // same key as dyrStatic
    qint32 connType = 0;
    bool isMargin = false;
    bool isSupportedDca = false;
    qint64 totalShares = 0;
    qint64 floatShares = 0;
    qint64 issueVol = 0;
    qint32 minTradeUnit = 0;
    qint32 spreadCode = 0;
    QString currency;
    QString exchange;
    bool tradable = true; // sent as an integer; a parsed quote without it is not tradable
    qint64 casFlag = 0;
    qint64 posFlag = 0;
    ZRCasData cas;
    qint64 calcSendtime2 = 0; // same key as calcSendtime
    std::optional<ZRStockExt> stockExt;
    std::optional<ZRWarrantExt> warrantExt;
    std::optional<ZROptionData> optionData;
    std::optional<ZRFundData> fundData;
    std::optional<ZRCryptoData> cryptoData;

    static ZRQuoteTick fromJson(const QString &code, const QJsonObject &o);
    // Lays a newer object over this quote's own (zrMergeQuoteFields) and
    // reads again only the fields the newer members feed: for a quote read by
    // fromJson the same as fromJson of the merged object. A quote without an
    // object is read from the newer one alone.
    void mergeIn(const QJsonObject &newer);
    QString toDisplayString() const;

    friend bool operator==(const ZRQuoteTick &, const ZRQuoteTick &) = default;
};
