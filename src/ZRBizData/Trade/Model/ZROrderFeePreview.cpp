/*
 * Fills a fee record from a JSON object by passing its members through the decimal rule. A fee
 * sent as 0 reads "0" while an absent one reads as an empty text, so the two stay distinguishable.
 */
#include "ZRBizData/Trade/Model/ZROrderFeePreview.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

ZROrderFeePreview zrReadOrderFeePreview(const QJsonObject &o)
{
    const auto fee = [&o](const char *key) { return zrUtf8(zrJsonDecimalText(o, key)); };
    ZROrderFeePreview v;
    v.total = fee("total");
    v.commissionCharge = fee("commissionCharge");
    v.platformFee = fee("platformFee");
    v.tradeFee = fee("tradeFee");
    v.clearingFee = fee("clearingFee");
    v.stampFee = fee("stampFee");
    v.sfcLevy = fee("sfcLevy");
    v.frcLevy = fee("frcLevy");
    v.tradingTariff = fee("tradingTariff");
    v.bondInterest = fee("bondInterest");
    v.TAF = fee("TAF");
    v.handingFee = fee("handingFee");
    v.transferFee = fee("transferFee");
    v.others = fee("others");
    return v;
}
