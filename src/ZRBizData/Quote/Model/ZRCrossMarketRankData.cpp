/*
 * Reads a security's figures in its other markets and prints some of them. Percentages are
 * converted while reading, whereas prices stay integers until they are printed with their own
 * market's power.
 */
#include "ZRBizData/Quote/Model/ZRCrossMarketRankData.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRCrossMarketRankData ZRCrossMarketRankData::fromJson(const QJsonObject &o)
{
    ZRCrossMarketRankData v;
    v.hkPrice = zrReadWhole(o, "hkPrice");
    // The server sends 100 times the percentage, so 256 becomes 2.56 here and must not be divided
    // again.
    v.hkChgPct = zrReadHundredth(o, "hkChgPct");
    v.hkPower = zrReadInteger(o, "hkPower");
    v.cnPrice = zrReadWhole(o, "cnPrice");
    v.cnChgPct = zrReadHundredth(o, "cnChgPct");
    v.cnPower = zrReadInteger(o, "cnPower");
    v.adrPrice = zrReadWhole(o, "adrPrice");
    v.adrChgPct = zrReadHundredth(o, "adrChgPct");
    v.adrChgVal = zrReadDouble(o, "adrChgVal");
    v.usChgPct = zrReadHundredth(o, "usChgPct");
    v.usPower = zrReadInteger(o, "usPower");
    return v;
}

QString ZRCrossMarketRankData::toDisplayString() const
{
    // adrPrice has no power beside it and prints as a plain integer; adrChgVal and the us fields
    // are left out.
    const QStringList lines{QStringLiteral("--- 跨市场排行 ---"), zrFieldLineScaled("hkPrice", hkPrice, hkPower),
                            zrFieldLinePercent("hkChgPct", hkChgPct),
                            zrFieldLineScaled("cnPrice", cnPrice, cnPower),
                            zrFieldLinePercent("cnChgPct", cnChgPct), zrFieldLineInt("adrPrice", adrPrice),
                            zrFieldLinePercent("adrChgPct", adrChgPct)};
    return lines.join(QLatin1Char('\n'));
}
