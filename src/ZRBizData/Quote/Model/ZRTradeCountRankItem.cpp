/*
 * Reads one ranking row and prints it as a single indented line.
 */
#include "ZRBizData/Quote/Model/ZRTradeCountRankItem.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRTradeCountRankItem ZRTradeCountRankItem::fromJson(const QJsonObject &o)
{
    ZRTradeCountRankItem v;
    v.rank = zrReadInteger(o, "rank");
    v.rawSymbol = zrReadText(o, "rawSymbol");
    v.mkt = zrReadText(o, "mkt");
    v.name = zrReadText(o, "name");
    v.power = zrReadInteger(o, "power");
    v.price = zrReadWhole(o, "price");
    v.chgPct = zrReadHundredth(o, "chgPct");
    return v;
}

QString ZRTradeCountRankItem::toDisplayString() const
{
    // One arg call fills all places in a single pass, so a name holding "%1" isn't replaced again.
    // With power 3 a price of 12345 stands for 12.345.
    return QStringLiteral("  #%1 %2 %3 price=%4 chgPct=%5%")
        .arg(QString::number(rank), rawSymbol, name, zrFormatScaled(price, power),
             QString::number(chgPct, 'f', 2));
}
