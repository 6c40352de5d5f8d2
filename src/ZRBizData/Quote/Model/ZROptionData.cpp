/*
 * Fills an option's fields from a flat quote object and prints a selection of them. The reader
 * chosen for each member fixes its unit: whole numbers are kept as sent, hundredths are divided by
 * 100, and plain doubles are taken undivided. ZRQuoteTick calls fromJson on its whole held object
 * and repeats that after merges that may touch an extension, so each call starts from a fresh
 * value and keeps nothing from an earlier one.
 */
#include "ZRBizData/Quote/Model/ZROptionData.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZROptionData ZROptionData::fromJson(const QJsonObject &o)
{
    ZROptionData v;
    // Prices stay whole numbers as sent. No power is read here, so a caller that needs decimals
    // has to take the scale from elsewhere.
    v.bidPrice = zrReadWhole(o, "bidPrice");
    v.askPrice = zrReadWhole(o, "askPrice");
    v.buyVol = zrReadWhole(o, "buyVol");
    v.sellVol = zrReadWhole(o, "sellVol");
    v.midPrice = zrReadWhole(o, "midPrice");
    v.markPrice = zrReadWhole(o, "markPrice");
    v.contractSize = zrReadWhole(o, "contractSize");
    v.latestClosePrice = zrReadWhole(o, "latestClosePrice");
    v.expireDate = zrReadWhole(o, "expireDate");
    v.openInterest = zrReadWhole(o, "openInterest");
    v.optionType = zrReadInteger(o, "optionType");
    v.putOrCall = zrReadText(o, "putOrCall");
    v.expireDays = zrReadInteger(o, "expireDays");
    v.expireType = zrReadInteger(o, "expireType");
    v.multiplier = zrReadInteger(o, "multiplier");
    v.inValue = zrReadWhole(o, "inValue");
    v.timeValue = zrReadWhole(o, "timeValue");
    // From here to sellOfLvReturn the values arrive as 100 times their size: an iv of 2534 is
    // stored as 25.34, and a gamma of 5 as 0.05.
    v.iv = zrReadHundredth(o, "iv");
    v.hv = zrReadHundredth(o, "hv");
    v.gamma = zrReadHundredth(o, "gamma");
    v.vega = zrReadHundredth(o, "vega");
    v.theta = zrReadHundredth(o, "theta");
    v.rho = zrReadHundredth(o, "rho");
    v.nominalLv = zrReadHundredth(o, "nominalLv");
    v.effectiveLv = zrReadHundredth(o, "effectiveLv");
    v.buyPop = zrReadHundredth(o, "buyPop");
    v.sellYeild = zrReadHundredth(o, "sellYeild");
    v.sellOfLvReturn = zrReadHundredth(o, "sellOfLvReturn");
    v.permission = zrReadInteger(o, "permission");
    // These three are read as doubles without division, unlike the whole-number prices above.
    v.minPriceIncrement1 = zrReadDouble(o, "minPriceIncrement1");
    v.minPriceIncrement2 = zrReadDouble(o, "minPriceIncrement2");
    v.referencePrice = zrReadDouble(o, "referencePrice");
    v.targetRawSymbol = zrReadText(o, "targetRawSymbol");
    v.targetName = zrReadText(o, "targetName");
    v.targetPrice = zrReadWhole(o, "targetPrice");
    // Any nonzero integer counts as true.
    v.isNoStandOpt = zrReadInteger(o, "isNoStandOpt") != 0;
    return v;
}

QString ZROptionData::toDisplayString() const
{
    // Prices appear unscaled here, so a bidPrice of 1250 prints as 1250. Fields such as markPrice,
    // contractSize, multiplier and the target's members are left out of the text.
    const QStringList lines{QStringLiteral("--- 期权 ---"),
                            zrFieldLineInt("bidPrice", bidPrice),
                            zrFieldLineInt("askPrice", askPrice),
                            zrFieldLineInt("buyVol", buyVol),
                            zrFieldLineInt("sellVol", sellVol),
                            zrFieldLineInt("midPrice", midPrice),
                            zrFieldLineInt("expireDate", expireDate),
                            zrFieldLineInt("openInterest", openInterest),
                            zrFieldLineText("putOrCall", putOrCall),
                            zrFieldLineInt("expireDays", expireDays),
                            zrFieldLinePercent("iv", iv),
                            zrFieldLinePercent("hv", hv),
                            zrFieldLineDouble("gamma", gamma, 4),
                            zrFieldLineDouble("vega", vega, 4),
                            zrFieldLineDouble("theta", theta, 4),
                            zrFieldLineDouble("rho", rho, 4),
                            zrFieldLinePercent("buyPop", buyPop),
                            zrFieldLinePercent("sellYeild", sellYeild),
                            zrFieldLineBool("isNoStandOpt", isNoStandOpt)};
    return lines.join(QLatin1Char('\n'));
}
