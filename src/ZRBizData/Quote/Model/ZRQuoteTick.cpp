#include "ZRBizData/Quote/Model/ZRQuoteTick.h"

#include "ZRBizData/Quote/Model/ZRCryptoExt.h"
#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

namespace {

// Some replies send the listing date as a string of digits.
qint64 listDateOf(const QJsonObject &o)
{
    const qint64 date = zrReadWhole(o, "listDate");
    return date != 0 ? date : zrReadText(o, "listDate").toLongLong();
}

bool isWarrant(qint32 second, qint32 third)
{
    return second == 501 || (third >= 50102 && third <= 50104);
}

} // namespace

ZRQuoteTick ZRQuoteTick::fromJson(const QString &code, const QJsonObject &o)
{
    ZRQuoteTick v;
    v.raw = o;
    v.code = code;
    v.name = zrReadText(o, "name");
    v.mkt = zrReadText(o, "mkt");
    v.favorited = zrReadFlag(o, "favorited");
    v.first = zrReadInteger(o, "first");
    v.second = zrReadInteger(o, "second");
    v.third = zrReadInteger(o, "third");
    v.secType = zrReadText(o, "secType");
    v.displayerSymbol = zrReadText(o, "displayerSymbol");
    v.listStatus = zrReadInteger(o, "listStatus");
    v.optStatus = zrReadInteger(o, "optStatus");
    v.listDate = listDateOf(o);
    v.lastTradingDate = zrReadWhole(o, "lastTradingDate");
    v.logo = zrReadText(o, "logo");
    v.delay = zrReadFlag(o, "delay");
    v.qtTime = zrReadWhole(o, "qtTime");
    v.qtDate = zrReadWhole(o, "qtDate");
    v.calcSendtime = zrReadWhole(o, "calcSendtime");
    v.power = zrReadInteger(o, "power");
    v.price = zrReadWhole(o, "price");
    v.chgVal = zrReadWhole(o, "chgVal");
    v.chgPct = zrReadHundredth(o, "chgPct");
    v.pClose = zrReadWhole(o, "pClose");
    v.prePClose = zrReadWhole(o, "prePClose");
    v.postPClose = zrReadWhole(o, "postPClose");
    v.open = zrReadWhole(o, "open");
    v.high = zrReadWhole(o, "high");
    v.low = zrReadWhole(o, "low");
    v.vol = zrReadWhole(o, "vol");
    v.turnover = zrReadWhole(o, "turnover");
    v.avg = zrReadWhole(o, "avg");
    v.limitUp = zrReadWhole(o, "limitUp");
    v.limitDown = zrReadWhole(o, "limitDown");
    v.tradeStatus = zrReadInteger(o, "tradeStatus");
    v.mktStatus = zrReadText(o, "mktStatus");
    v.mktStatusDesc = zrReadText(o, "mktStatusDesc");
    zrReadObjectIfPresent(o, "prepost", v.prepost);
    zrReadObjectIfPresent(o, "nightQuote", v.nightQuote);
    v.nightTrading = zrReadFlag(o, "nightTrading");
    v.alphaNightTrading = zrReadFlag(o, "alphaNightTrading");
    v.betaNightTrading = zrReadFlag(o, "betaNightTrading");
    v.alphaFractionalTrading = zrReadFlag(o, "alphaFractionalTrading");
    v.betaFractionalTrading = zrReadFlag(o, "betaFractionalTrading");
    v.prePostRank = ZRPrePostRankData::fromJson(o);
    v.afTurnover = zrReadWhole(o, "afTurnover");
    v.afVol = zrReadWhole(o, "afVol");
    v.week52High = zrReadWhole(o, "week52High");
    v.week52Low = zrReadWhole(o, "week52Low");
    v.amp = zrReadHundredth(o, "amp");
    v.tor = zrReadHundredth(o, "tor");
    v.volRatio = zrReadHundredth(o, "volRatio");
    v.bidAskRatio = zrReadHundredth(o, "bidAskRatio");
    v.chgPct5d = zrReadHundredth(o, "chgPct5d");
    v.chgPct10d = zrReadHundredth(o, "chgPct10d");
    v.chgPct20d = zrReadHundredth(o, "chgPct20d");
    v.chgPct60d = zrReadHundredth(o, "chgPct60d");
    v.chgPctYtd = zrReadHundredth(o, "chgPctYtd");
    v.peTTM = zrReadHundredth(o, "peTTM");
    v.peStatic = zrReadHundredth(o, "peStatic");
    v.peDynamic = zrReadHundredth(o, "peDynamic");
    v.mktCap = zrReadHundredth(o, "mktCap");
    v.floatMktCap = zrReadHundredth(o, "floatMktCap");
    v.pb = zrReadHundredth(o, "pb");
    v.dyrTTM = zrReadHundredth(o, "dyrTTM");
    v.dyrStatic = zrReadHundredth(o, "dyrStatic");
    v.dpsTTM = zrReadDouble(o, "dpsTTM");
    v.eps = zrReadWhole(o, "eps");
    v.nav = zrReadWhole(o, "nav");
    v.dpsLfy = zrReadWhole(o, "dpsLfy");
    v.dyrStatic2 = zrReadHundredth(o, "dyrStatic");
    v.connType = zrReadInteger(o, "connType");
    v.isMargin = zrReadFlag(o, "isMargin");
    v.isSupportedDca = zrReadFlag(o, "isSupportedDca");
    v.totalShares = zrReadWhole(o, "totalShares");
    v.floatShares = zrReadWhole(o, "floatShares");
    v.issueVol = zrReadWhole(o, "issueVol");
    v.minTradeUnit = zrReadInteger(o, "minTradeUnit");
    v.spreadCode = zrReadInteger(o, "spreadCode");
    v.currency = zrReadText(o, "currency");
    v.exchange = zrReadText(o, "exchange");
    v.tradable = zrReadInteger(o, "tradable") != 0;
    v.casFlag = zrReadWhole(o, "casFlag");
    v.posFlag = zrReadWhole(o, "posFlag");
    zrReadObjectIfPresent(o, "cas", v.cas);
    v.calcSendtime2 = zrReadWhole(o, "calcSendtime");
    // Every extension reads the same flat quote object.
    switch (v.first) {
    case 1: v.stockExt = ZRStockExt::fromJson(o); break;
    case 2: v.fundData = ZRFundData::fromJson(o); break;
    case 5: v.optionData = ZROptionData::fromJson(o); break;
    case 8: v.cryptoData = ZRCryptoExt::fromJson(o).data; break;
    default: break;
    }
    // A warrant part may sit beside a stock part.
    if (isWarrant(v.second, v.third))
        v.warrantExt = ZRWarrantExt::fromJson(o);
    return v;
}

QString ZRQuoteTick::toDisplayString() const
{
    QStringList lines{zrFieldLineText("code", code),
                      zrFieldLineText("name", name),
                      zrFieldLineText("mkt", mkt),
                      zrFieldLineBool("favorited", favorited),
                      zrFieldLineInt("first", first),
                      zrFieldLineInt("second", second),
                      zrFieldLineInt("third", third),
                      zrFieldLineText("secType", secType),
                      zrFieldLineInt("listStatus", listStatus),
                      zrFieldLineInt("listDate", listDate),
                      zrFieldLineBool("delay", delay),
                      zrFieldLineScaled("latestPrice", price, power),
                      zrFieldLineScaled("changeValue", chgVal, power),
                      zrFieldLinePercent("changePercent", chgPct),
                      zrFieldLineScaled("prevClosePrice", pClose, power),
                      zrFieldLineScaled("openPrice", open, power),
                      zrFieldLineScaled("highPrice", high, power),
                      zrFieldLineScaled("lowPrice", low, power),
                      zrFieldLineInt("volume", vol),
                      zrFieldLineScaled("turnover", turnover, power),
                      zrFieldLineScaled("avgPrice", avg, power),
                      zrFieldLineScaled("limitUp", limitUp, power),
                      zrFieldLineScaled("limitDown", limitDown, power),
                      zrFieldLineInt("tradeStatus", tradeStatus),
                      zrFieldLineScaled("week52High", week52High, power),
                      zrFieldLineScaled("week52Low", week52Low, power),
                      zrFieldLinePercent("amplitude", amp),
                      zrFieldLinePercent("turnoverRate", tor),
                      zrFieldLineDouble("volumeRatio", volRatio, 2),
                      zrFieldLineDouble("bidAskRatio", bidAskRatio, 2),
                      zrFieldLinePercent("chgPct5d", chgPct5d),
                      zrFieldLinePercent("chgPct20d", chgPct20d),
                      zrFieldLinePercent("chgPctYtd", chgPctYtd),
                      zrFieldLineDouble("peTTM", peTTM, 2),
                      zrFieldLineDouble("peStatic", peStatic, 2),
                      zrFieldLineDouble("marketCap", mktCap, 2),
                      zrFieldLineDouble("floatMarketCap", floatMktCap, 2),
                      zrFieldLineDouble("pb", pb, 2),
                      zrFieldLinePercent("dividendYield", dyrTTM),
                      zrFieldLineText("currency", currency),
                      zrFieldLineText("exchange", exchange),
                      zrFieldLineBool("tradable", tradable),
                      zrFieldLineText("mktStatus", mktStatus),
                      zrFieldLineText("mktStatusDesc", mktStatusDesc)};
    if (!prepost.rawSymbol.isEmpty())
        lines << prepost.toDisplayString(QStringLiteral("盘前/盘后"));
    if (!nightQuote.rawSymbol.isEmpty())
        lines << nightQuote.toDisplayString(QStringLiteral("夜盘"));
    lines << prePostRank.toDisplayString();
    if (stockExt)
        lines << stockExt->toDisplayString();
    if (warrantExt)
        lines << warrantExt->toDisplayString();
    if (optionData)
        lines << optionData->toDisplayString();
    if (fundData)
        lines << fundData->toDisplayString();
    if (cryptoData)
        lines << cryptoData->toDisplayString();
    return QStringLiteral("=== ZRQuoteTick ===\n") + lines.join(QLatin1Char('\n'));
}
