/*
 * Copies the fee members of a JSON object into text fields through the decimal rule, so a fee sent
 * as the number 1.5 or as the string "1.5" ends up the same, and an absent one is empty.
 */
#include "ZRBizData/Trade/Model/ZROrderFeeDetail.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

ZROrderFeeDetail zrReadOrderFeeDetail(const QJsonObject &object)
{
    const auto read = [&object](const char *key) { return zrUtf8(zrJsonDecimalText(object, key)); };
    ZROrderFeeDetail f;
    f.commissionCharge = read("commissionCharge");
    f.platformFee = read("platformFee");
    f.tradingTariff = read("tradingTariff");
    f.clearingFee = read("clearingFee");
    f.stampFee = read("stampFee");
    f.tradeFee = read("tradeFee");
    f.sfcLevy = read("sfcLevy");
    f.frcLevy = read("frcLevy");
    f.TAF = read("TAF");
    f.exchangeFee = read("exchangeFee");
    f.CATFee = read("CATFee");
    f.others = read("others");
    f.total = read("total");
    return f;
}
