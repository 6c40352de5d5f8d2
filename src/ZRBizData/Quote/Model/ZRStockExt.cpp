/*
 * Builds the stock part of a quote snapshot from the top-level JSON object and renders it as text.
 * fromJson hands that same object on to the cross-market, stock-connect and margin readers, while
 * the linked quotes come from nested keys. toDisplayString appends the texts of the parts after
 * its own lines, so a change to a part's layout shows up here too.
 */
#include "ZRBizData/Quote/Model/ZRStockExt.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

namespace {

// Exact, case-sensitive names; anything else is the main board.
qint32 boardFromText(const QString &board)
{
    if (board == QLatin1StringView("gem"))
        return 1;
    if (board == QLatin1StringView("star"))
        return 2;
    if (board == QLatin1StringView("select"))
        return 3;
    // An empty text or another spelling such as "GEM" ends here too, so 0 doesn't prove that the
    // sender named the main board.
    return 0;
}

} // namespace

ZRStockExt ZRStockExt::fromJson(const QJsonObject &o)
{
    ZRStockExt v;
    v.isProfit = zrReadFlag(o, "isProfit");
    v.votingDiff = zrReadFlag(o, "votingDiff");
    v.isVie = zrReadFlag(o, "isVie");
    v.registration = zrReadFlag(o, "registration");
    v.oneClassShare = zrReadFlag(o, "oneClassShare");
    // Sent as a number, so any non-zero value sets the flag: 2 and -1 both count as true.
    v.isDeriv = zrReadInteger(o, "isDeriv") != 0;
    v.spacType = zrReadInteger(o, "spacType");
    v.hasCodeChange = zrReadFlag(o, "hasCodeChange");
    v.hasReportDisclosure = zrReadFlag(o, "hasReportDisclosure");
    v.hasExRight = zrReadFlag(o, "hasExRight");
    v.className = zrReadText(o, "className");
    v.classCode = zrReadText(o, "classCode");
    v.classChgPct = zrReadHundredth(o, "classChgPct");
    v.board = boardFromText(zrReadText(o, "board"));
    // The target is passed in rather than assigned, so a linked quote whose key is absent keeps
    // its defaults; the emptiness checks in toDisplayString build on that.
    zrReadObjectIfPresent(o, "ahQuote", v.ahQuote);
    zrReadObjectIfPresent(o, "adrQuote", v.adrQuote);
    zrReadObjectIfPresent(o, "dualCounterQuote", v.dualCounterQuote);
    // These three parts have no key of their own. Their fields lie beside the stock fields, so
    // each reader needs the whole object.
    v.crossMarketRank = ZRCrossMarketRankData::fromJson(o);
    v.stockConnect = ZRStockConnectData::fromJson(o);
    v.margin = ZRMarginData::fromJson(o);
    v.issuePrice = zrReadDouble(o, "issuePrice");
    v.firstDayChgPct = zrReadHundredth(o, "firstDayChgPct");
    v.totalChgPct = zrReadHundredth(o, "totalChgPct");
    v.upDays = zrReadInteger(o, "upDays");
    v.issueShares = zrReadWhole(o, "issueShares");
    v.gmChgPct = zrReadHundredth(o, "gmChgPct");
    v.gmChgVal = zrReadDouble(o, "gmChgVal");
    v.raiseCnt = zrReadInteger(o, "raiseCnt");
    v.fallCnt = zrReadInteger(o, "fallCnt");
    v.equalCnt = zrReadInteger(o, "equalCnt");
    v.limitUpCnt = zrReadInteger(o, "limitUpCnt");
    v.limitDownCnt = zrReadInteger(o, "limitDownCnt");
    v.raiseDetail = zrReadList<ZRUpDownElement>(o, "raiseDetail");
    v.fallDetail = zrReadList<ZRUpDownElement>(o, "fallDetail");
    return v;
}

// Shows a selection: registration, classCode, board, dualCounterQuote, totalChgPct, issueShares,
// gmChgPct and gmChgVal have no line, and the two detail lists appear only as element counts.
QString ZRStockExt::toDisplayString() const
{
    QStringList lines{QStringLiteral("--- 股票扩展 ---"),
                      zrFieldLineBool("isProfit", isProfit),
                      zrFieldLineBool("votingDiff", votingDiff),
                      zrFieldLineBool("isVie", isVie),
                      zrFieldLineBool("oneClassShare", oneClassShare),
                      zrFieldLineBool("isDeriv", isDeriv),
                      zrFieldLineInt("spacType", spacType),
                      zrFieldLineBool("hasCodeChange", hasCodeChange),
                      zrFieldLineBool("hasReportDisclosure", hasReportDisclosure),
                      zrFieldLineBool("hasExRight", hasExRight),
                      zrFieldLineText("className", className),
                      zrFieldLinePercent("classChgPct", classChgPct),
                      zrFieldLineDouble("issuePrice", issuePrice, 2),
                      zrFieldLinePercent("firstDayChgPct", firstDayChgPct),
                      zrFieldLineInt("upDays", upDays),
                      zrFieldLineInt("raiseCnt", raiseCnt),
                      zrFieldLineInt("fallCnt", fallCnt),
                      zrFieldLineInt("equalCnt", equalCnt),
                      zrFieldLineInt("limitUpCnt", limitUpCnt),
                      zrFieldLineInt("limitDownCnt", limitDownCnt),
                      QStringLiteral("  raiseDetail: %1 项").arg(raiseDetail.size()),
                      QStringLiteral("  fallDetail: %1 项").arg(fallDetail.size())};
    // An empty rawSymbol marks a linked quote that wasn't filled, and its block is dropped instead
    // of being printed with default values.
    if (!ahQuote.rawSymbol.isEmpty())
        lines << ahQuote.toDisplayString(QStringLiteral("AH关联"));
    if (!adrQuote.rawSymbol.isEmpty())
        lines << adrQuote.toDisplayString(QStringLiteral("ADR关联"));
    // No such check here: these parts are added even when the object carried none of their keys.
    lines << crossMarketRank.toDisplayString() << stockConnect.toDisplayString() << margin.toDisplayString();
    return lines.join(QLatin1Char('\n'));
}
