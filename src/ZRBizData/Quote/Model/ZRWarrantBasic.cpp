/*
 * Reads a warrant's basic information from one flat JSON object and prints the main part of it,
 * one field per line. Counts, hundredths, plain doubles and texts each have their own reader, and
 * a field must stay with its reader because the stored value depends on it.
 */
#include "ZRBizData/Quote/Model/ZRWarrantBasic.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRWarrantBasic ZRWarrantBasic::fromJson(const QJsonObject &o)
{
    ZRWarrantBasic v;
    v.remainderDays = zrReadInteger(o, "remainderDays");
    v.calcStyle = zrReadInteger(o, "calcStyle");
    v.targetName = zrReadText(o, "targetName");
    v.name = zrReadText(o, "name");
    v.targetCode = zrReadText(o, "targetCode");
    v.lot = zrReadInteger(o, "lot");
    v.impliedVolatility = zrReadHundredth(o, "impliedVolatility");
    // Read as a double, unlike the whole-number field of the same name in ZRWarrantData: a ratio
    // of 12.5 stays 12.5 here and becomes 12 there.
    v.entRatio = zrReadDouble(o, "entRatio");
    v.delta = zrReadHundredth(o, "delta");
    v.moneyness = zrReadHundredth(o, "moneyness");
    v.strike = zrReadDouble(o, "strike");
    v.premium = zrReadHundredth(o, "premium");
    v.outstandingQty = zrReadWhole(o, "outstandingQty");
    v.leverageRatio = zrReadHundredth(o, "leverageRatio");
    v.outstandingPct = zrReadHundredth(o, "outstandingPct");
    v.character = zrReadInteger(o, "character");
    v.issueVol = zrReadWhole(o, "issueVol");
    v.issuer = zrReadText(o, "issuer");
    // Dates stay as the text sent, so they need converting before they can be compared with the
    // whole-number maturityDate of ZRWarrantData.
    v.listDate = zrReadText(o, "listDate");
    v.lastTradeDay = zrReadText(o, "lastTradeDay");
    v.maturity = zrReadText(o, "maturity");
    return v;
}

// Leaves out calcStyle, lot, entRatio, moneyness and character. delta and leverageRatio share a
// reader with the percent fields but are printed as plain decimals, with three and two places.
QString ZRWarrantBasic::toDisplayString() const
{
    const QStringList lines{QStringLiteral("--- 窝轮基本信息 ---"),
                            zrFieldLineText("name", name),
                            zrFieldLineText("targetName", targetName),
                            zrFieldLineText("targetCode", targetCode),
                            zrFieldLineInt("remainderDays", remainderDays),
                            zrFieldLineDouble("strike", strike, 2),
                            zrFieldLineDouble("delta", delta, 3),
                            zrFieldLinePercent("impliedVolatility", impliedVolatility),
                            zrFieldLinePercent("premium", premium),
                            zrFieldLineDouble("leverageRatio", leverageRatio, 2),
                            zrFieldLinePercent("outstandingPct", outstandingPct),
                            zrFieldLineInt("outstandingQty", outstandingQty),
                            zrFieldLineInt("issueVol", issueVol),
                            zrFieldLineText("issuer", issuer),
                            zrFieldLineText("listDate", listDate),
                            zrFieldLineText("lastTradeDay", lastTradeDay),
                            zrFieldLineText("maturity", maturity)};
    return lines.join(QLatin1Char('\n'));
}
