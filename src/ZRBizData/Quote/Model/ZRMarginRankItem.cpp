/*
 * Turns one flat JSON row into typed fields and prints a short summary of it. The price stays a
 * scaled integer and meets its power only when printed.
 */
#include "ZRBizData/Quote/Model/ZRMarginRankItem.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

ZRMarginRankItem ZRMarginRankItem::fromJson(const QJsonObject &o)
{
    ZRMarginRankItem v;
    v.power = zrReadInteger(o, "power");
    v.price = zrReadWhole(o, "price");
    v.chgVal = zrReadWhole(o, "chgVal");
    // Hundredths become percent: 1234 is stored as 12.34.
    v.chgPct = zrReadHundredth(o, "chgPct");
    v.vol = zrReadWhole(o, "vol");
    v.turnover = zrReadWhole(o, "turnover");
    v.tor = zrReadHundredth(o, "tor");
    // Read undivided, as are mktCap and pb, whereas ZRQuoteTick takes its members of these names
    // as hundredths.
    v.peStatic = zrReadDouble(o, "peStatic");
    v.amp = zrReadHundredth(o, "amp");
    v.mktCap = zrReadDouble(o, "mktCap");
    v.pb = zrReadDouble(o, "pb");
    v.dyrStatic = zrReadHundredth(o, "dyrStatic");
    v.rawSymbol = zrReadText(o, "rawSymbol");
    v.marginRatio = zrReadHundredth(o, "marginRatio");
    v.stockLongInitialMargin = zrReadHundredth(o, "stockLongInitialMargin");
    v.name = zrReadText(o, "name");
    v.mkt = zrReadText(o, "mkt");
    return v;
}

QString ZRMarginRankItem::toDisplayString() const
{
    // One arg call takes all four texts, so a name containing "%1" is not substituted again.
    return QStringLiteral("  %1 %2 price=%3 marginRatio=%4%")
        .arg(rawSymbol, name, zrFormatScaled(price, power), QString::number(marginRatio, 'f', 2));
}
