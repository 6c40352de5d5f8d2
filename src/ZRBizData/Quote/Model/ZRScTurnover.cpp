/*
 * Reads one set of turnover figures and prints them on a single line below a header.
 */
#include "ZRBizData/Quote/Model/ZRScTurnover.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRScTurnover ZRScTurnover::fromJson(const QJsonObject &o)
{
    ZRScTurnover v;
    v.qtTime = zrReadWhole(o, "qtTime");
    v.qtDate = zrReadWhole(o, "qtDate");
    v.buyTO = zrReadWhole(o, "buyTO");
    v.sellTO = zrReadWhole(o, "sellTO");
    // Taken from its own key, not summed from buyTO and sellTO.
    v.buySellTO = zrReadWhole(o, "buySellTO");
    v.buyRatio = zrReadInteger(o, "buyRatio");
    v.sellRatio = zrReadInteger(o, "sellRatio");
    v.netBuy = zrReadWhole(o, "netBuy");
    return v;
}

QString ZRScTurnover::toDisplayString() const
{
    // Each arg() fills the lowest marker still left, so the calls must stay in the order of the
    // markers.
    return QStringLiteral("--- 沪深港通换手 ---\nbuyTO=%1 sellTO=%2 buySellTO=%3 buyRatio=%4 sellRatio=%5 netBuy=%6")
        .arg(buyTO)
        .arg(sellTO)
        .arg(buySellTO)
        .arg(buyRatio)
        .arg(sellRatio)
        .arg(netBuy);
}
