/*
 * Reads the digital-currency figures of a quote and prints a selection. Prices keep their integer
 * form until toDisplayString applies pxPower, while percentages are already divided when read.
 */
#include "ZRBizData/Quote/Model/ZRCryptoData.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRCryptoData ZRCryptoData::fromJson(const QJsonObject &o)
{
    ZRCryptoData v;
    v.vol24H = zrReadWhole(o, "vol24H");
    v.high24H = zrReadWhole(o, "high24H");
    v.low24H = zrReadWhole(o, "low24H");
    v.turnover24H = zrReadWhole(o, "turnover24H");
    v.chgVal24H = zrReadWhole(o, "chgVal24H");
    v.chgPct24H = zrReadHundredth(o, "chgPct24H");
    v.chgPct20D = zrReadHundredth(o, "chgPct20D");
    v.volPower = zrReadInteger(o, "volPower");
    // A missing pxPower reads as 0, which makes the prices print as plain integers.
    v.pxPower = zrReadInteger(o, "pxPower");
    v.market = zrReadText(o, "market");
    v.logoUrl = zrReadText(o, "logoUrl");
    v.otcExchangeable = zrReadFlag(o, "otcExchangeable");
    return v;
}

QString ZRCryptoData::toDisplayString() const
{
    // With pxPower 2, a high24H of 6543210 prints as 65432.10. The volume prints as sent, without
    // volPower applied.
    const QStringList lines{QStringLiteral("--- 数字货币 ---"),
                            zrFieldLineInt("vol24H", vol24H),
                            zrFieldLineScaled("high24H", high24H, pxPower),
                            zrFieldLineScaled("low24H", low24H, pxPower),
                            zrFieldLinePercent("chgPct24H", chgPct24H),
                            zrFieldLinePercent("chgPct20D", chgPct20D),
                            zrFieldLineText("market", market)};
    return lines.join(QLatin1Char('\n'));
}
