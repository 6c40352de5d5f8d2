/*
 * Turns the stock-connect keys of a quote object into a value struct, and that struct into a
 * multi-line text. The two directions don't mirror each other, as the text covers only part of
 * what is read.
 */
#include "ZRBizData/Quote/Model/ZRStockConnectData.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRStockConnectData ZRStockConnectData::fromJson(const QJsonObject &o)
{
    ZRStockConnectData v;
    v.netFlowCap = zrReadDouble(o, "netFlowCap");
    v.netBuyVol = zrReadDouble(o, "netBuyVol");
    v.tradeRatio = zrReadDouble(o, "tradeRatio");
    v.buyAmt = zrReadDouble(o, "buyAmt");
    v.sellAmt = zrReadDouble(o, "sellAmt");
    v.transAmt = zrReadDouble(o, "transAmt");
    v.netTransAmt = zrReadDouble(o, "netTransAmt");
    v.holdVol = zrReadDouble(o, "holdVol");
    v.holdRatio = zrReadDouble(o, "holdRatio");
    v.holdAmt = zrReadDouble(o, "holdAmt");
    return v;
}

// Leaves out transAmt, netTransAmt and holdVol, so a change in those shows up in operator== but
// not in this text. Amounts get two decimals, the two ratios the percent form.
QString ZRStockConnectData::toDisplayString() const
{
    const QStringList lines{QStringLiteral("--- 沪深港通 ---"),
                            zrFieldLineDouble("netFlowCap", netFlowCap, 2),
                            zrFieldLineDouble("netBuyVol", netBuyVol, 2),
                            zrFieldLinePercent("tradeRatio", tradeRatio),
                            zrFieldLineDouble("buyAmt", buyAmt, 2),
                            zrFieldLineDouble("sellAmt", sellAmt, 2),
                            zrFieldLinePercent("holdRatio", holdRatio),
                            zrFieldLineDouble("holdAmt", holdAmt, 2)};
    return lines.join(QLatin1Char('\n'));
}
