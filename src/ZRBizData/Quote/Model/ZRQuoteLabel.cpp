/*
 * Copies a security's trading labels out of one JSON object into typed fields and prints the ones
 * listed in toDisplayString. There is no merge: each parse builds a complete label, so a flag the
 * new object lacks is not carried over from an earlier label.
 */
#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

ZRQuoteLabel ZRQuoteLabel::fromJson(const QJsonObject &o)
{
    ZRQuoteLabel v;
    // The whole object stays with the label, so a member that has no field of its own can still be
    // looked up in raw.
    v.raw = o;
    v.market = zrReadText(o, "market");
    v.exchange = zrReadText(o, "exchange");
    v.secuType = zrReadText(o, "secuType");
    v.connType = zrReadInteger(o, "connType");
    v.isMargin = zrReadFlag(o, "isMargin");
    // Margin rates are read as doubles without division, so they keep the unit they were sent in.
    v.marginRate = zrReadDouble(o, "marginRate");
    v.stockLongInitialMargin = zrReadDouble(o, "stockLongInitialMargin");
    v.stockLongMaintainMargin = zrReadDouble(o, "stockLongMaintainMargin");
    v.isProfit = zrReadFlag(o, "isProfit");
    v.oneClassShare = zrReadFlag(o, "oneClassShare");
    v.isRts = zrReadFlag(o, "isRts");
    v.onlyInst = zrReadFlag(o, "onlyInst");
    // -1 separates a parsed label without a usable permission from one that was sent 0. A
    // default-constructed label also holds 0, so 0 alone does not prove that anything was parsed.
    v.permission = zrReadInteger(o, "permission", -1);
    v.GMTrade = zrReadInteger(o, "GMTrade");
    v.isCryptoETF = zrReadFlag(o, "isCryptoETF");
    v.canVAExchange = zrReadFlag(o, "canVAExchange");
    v.shortable = zrReadFlag(o, "shortable");
    v.shortReferenceRate = zrReadDouble(o, "shortReferenceRate");
    v.nightTrading = zrReadFlag(o, "nightTrading");
    v.alphaNightTrading = zrReadFlag(o, "alphaNightTrading");
    v.betaNightTrading = zrReadFlag(o, "betaNightTrading");
    v.alphaFractionalTrading = zrReadFlag(o, "alphaFractionalTrading");
    v.betaFractionalTrading = zrReadFlag(o, "betaFractionalTrading");
    v.isSupportedDca = zrReadFlag(o, "isSupportedDca");
    v.currencyMismatch = zrReadFlag(o, "currencyMismatch");
    return v;
}

QString ZRQuoteLabel::toDisplayString() const
{
    const QStringList lines{QStringLiteral("--- 证券标签 ---"),
                            zrFieldLineText("market", market),
                            zrFieldLineText("exchange", exchange),
                            zrFieldLineText("secuType", secuType),
                            zrFieldLineBool("isMargin", isMargin),
                            zrFieldLinePercent("marginRate", marginRate),
                            zrFieldLineBool("shortable", shortable),
                            zrFieldLineBool("nightTrading", nightTrading),
                            zrFieldLineBool("isCryptoETF", isCryptoETF),
                            zrFieldLineInt("permission", permission),
                            zrFieldLineBool("currencyMismatch", currencyMismatch)};
    return lines.join(QLatin1Char('\n'));
}
