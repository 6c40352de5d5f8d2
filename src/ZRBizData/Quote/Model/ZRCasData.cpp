/*
 * Reads the closing auction values from JSON and prints them one per line.
 */
#include "ZRBizData/Quote/Model/ZRCasData.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

// The record has no power of its own, so whoever needs decimal prices must get the scale
// elsewhere.
ZRCasData ZRCasData::fromJson(const QJsonObject &o)
{
    ZRCasData v;
    v.IEV = zrReadWhole(o, "IEV");
    v.IEP = zrReadWhole(o, "IEP");
    v.refPrice = zrReadWhole(o, "refPrice");
    v.upperPrice = zrReadWhole(o, "upperPrice");
    v.lowerPrice = zrReadWhole(o, "lowerPrice");
    v.imbDirection = zrReadInteger(o, "imbDirection");
    v.imbQty = zrReadWhole(o, "imbQty");
    return v;
}

QString ZRCasData::toDisplayString() const
{
    // Prices go through the integer formatter, unlike the scaled ones of ZRBriefQuote, so they
    // appear as the raw whole numbers.
    const QStringList lines{QStringLiteral("--- CAS 集合竞价 ---"), zrFieldLineInt("IEV", IEV),
                            zrFieldLineInt("IEP", IEP), zrFieldLineInt("refPrice", refPrice),
                            zrFieldLineInt("upperPrice", upperPrice), zrFieldLineInt("lowerPrice", lowerPrice),
                            zrFieldLineInt("imbDirection", imbDirection), zrFieldLineInt("imbQty", imbQty)};
    return lines.join(QLatin1Char('\n'));
}
