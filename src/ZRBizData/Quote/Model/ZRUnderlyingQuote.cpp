/*
 * Reads the underlying's quote, which a warrant snapshot nests under "leading", and prints a short
 * selection of it. The price stays a scaled whole number until toDisplayString pairs it with
 * power, so the two have to travel together.
 */
#include "ZRBizData/Quote/Model/ZRUnderlyingQuote.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRUnderlyingQuote ZRUnderlyingQuote::fromJson(const QJsonObject &o)
{
    ZRUnderlyingQuote v;
    v.price = zrReadWhole(o, "price");
    v.turnover = zrReadWhole(o, "turnover");
    v.vol = zrReadWhole(o, "vol");
    v.nav = zrReadWhole(o, "nav");
    v.assetSize = zrReadWhole(o, "assetSize");
    // Percentages go through zrReadHundredth, plain amounts and ratios through zrReadDouble; a
    // field has to stay with its reader, as the stored number depends on it.
    v.amp = zrReadHundredth(o, "amp");
    v.chgPct = zrReadHundredth(o, "chgPct");
    v.chgVal = zrReadDouble(o, "chgVal");
    v.bidAskRatio = zrReadDouble(o, "bidAskRatio");
    v.volRatio = zrReadDouble(o, "volRatio");
    v.dyrStatic = zrReadHundredth(o, "dyrStatic");
    v.dyrTTM = zrReadHundredth(o, "dyrTTM");
    v.dpsTTM = zrReadDouble(o, "dpsTTM");
    v.peStatic = zrReadDouble(o, "peStatic");
    v.peTTM = zrReadDouble(o, "peTTM");
    v.pb = zrReadDouble(o, "pb");
    v.tor = zrReadHundredth(o, "tor");
    v.mktCap = zrReadDouble(o, "mktCap");
    v.floatMktCap = zrReadDouble(o, "floatMktCap");
    v.power = zrReadInteger(o, "power");
    v.etftype = zrReadInteger(o, "etftype");
    v.rawSymbol = zrReadText(o, "rawSymbol");
    v.name = zrReadText(o, "name");
    v.mkt = zrReadText(o, "mkt");
    return v;
}

// Prints eight fields; the others are only read and compared. With price 12345 and power 3 the
// price stands for 12.345, so leaving power at 0 would make it 12345.
QString ZRUnderlyingQuote::toDisplayString() const
{
    const QStringList lines{QStringLiteral("--- 标的股票 ---"),
                            zrFieldLineScaled("price", price, power),
                            zrFieldLinePercent("chgPct", chgPct),
                            zrFieldLineInt("vol", vol),
                            zrFieldLineDouble("peTTM", peTTM, 2),
                            zrFieldLineDouble("pb", pb, 2),
                            zrFieldLineDouble("mktCap", mktCap, 2),
                            zrFieldLineText("rawSymbol", rawSymbol),
                            zrFieldLineText("name", name)};
    return lines.join(QLatin1Char('\n'));
}
