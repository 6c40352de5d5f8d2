/*
 * Reads the figures of a warrant or callable bull/bear contract and prints a selection of them.
 * ZRWarrantExt drives both methods: it passes its whole object, so the keys read here lie beside
 * "leading" and "links", and it puts this text ahead of the underlying's.
 */
#include "ZRBizData/Quote/Model/ZRWarrantData.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRWarrantData ZRWarrantData::fromJson(const QJsonObject &o)
{
    ZRWarrantData v;
    v.maturityDate = zrReadWhole(o, "maturityDate");
    // Prices are read as whole numbers, and this struct has no power to say where a decimal point
    // goes, so toDisplayString prints them as integers too.
    v.strikePrice = zrReadWhole(o, "strikePrice");
    v.entRatio = zrReadWhole(o, "entRatio");
    v.callPrice = zrReadWhole(o, "callPrice");
    v.outstandingQty = zrReadWhole(o, "outstandingQty");
    v.outstandingPct = zrReadHundredth(o, "outstandingPct");
    v.delta = zrReadHundredth(o, "delta");
    v.impliedVolatility = zrReadHundredth(o, "impliedVolatility");
    v.upperPrice = zrReadWhole(o, "upperPrice");
    v.lowerPrice = zrReadWhole(o, "lowerPrice");
    v.linkSymbol = zrReadText(o, "linkSymbol");
    v.premium = zrReadHundredth(o, "premium");
    v.leverageRatio = zrReadHundredth(o, "leverageRatio");
    v.effLeverage = zrReadHundredth(o, "effLeverage");
    v.breakEvenPrice = zrReadWhole(o, "breakEvenPrice");
    // A percentage despite its name, so it takes the hundredth reader and the percent line, not
    // the whole-number ones used for callPrice.
    v.toCallPrice = zrReadHundredth(o, "toCallPrice");
    v.moneyness = zrReadHundredth(o, "moneyness");
    v.convertPrice = zrReadWhole(o, "convertPrice");
    v.upperStrike = zrReadWhole(o, "upperStrike");
    v.lowerStrike = zrReadWhole(o, "lowerStrike");
    v.wrntCharacter = zrReadInteger(o, "wrntCharacter");
    return v;
}

// entRatio, outstandingQty, upperPrice, lowerPrice, moneyness, convertPrice, upperStrike and
// lowerStrike have no line, so the text can stay the same while operator== reports a change. delta
// gets four decimals here, against three in ZRWarrantBasic.
QString ZRWarrantData::toDisplayString() const
{
    const QStringList lines{QStringLiteral("--- 窝轮牛熊 ---"),
                            zrFieldLineInt("maturityDate", maturityDate),
                            zrFieldLineInt("strikePrice", strikePrice),
                            zrFieldLineInt("callPrice", callPrice),
                            zrFieldLinePercent("outstandingPct", outstandingPct),
                            zrFieldLineDouble("delta", delta, 4),
                            zrFieldLinePercent("impliedVolatility", impliedVolatility),
                            zrFieldLinePercent("premium", premium),
                            zrFieldLineDouble("leverageRatio", leverageRatio, 2),
                            zrFieldLineDouble("effLeverage", effLeverage, 2),
                            zrFieldLineInt("breakEvenPrice", breakEvenPrice),
                            zrFieldLinePercent("toCallPrice", toCallPrice),
                            zrFieldLineText("linkSymbol", linkSymbol),
                            zrFieldLineInt("wrntCharacter", wrntCharacter)};
    return lines.join(QLatin1Char('\n'));
}
