/*
 * Splits a security's name by position alone, then rates its market; the code's characters are not
 * checked.
 */
#include "ZRWebView/WebView/ZRStockIdentity.h"

ZRStockIdentity ZRStockIdentity::parse(const QString &stockId)
{
    ZRStockIdentity identity;
    const QString trimmed = stockId.trimmed();
    // "hk" alone stops here with both fields empty, while "hk1" goes on.
    if (trimmed.size() <= 2)
        return identity;
    identity.market = trimmed.left(2).toLower();
    identity.code = trimmed.mid(2);
    const MarketKind kind = marketKind(identity.market);
    // " SH600000 " gives "sh", "600000" and UnsupportedMarket: the fields are filled even when the
    // market is not taken.
    identity.status = kind == kHk || kind == kUs ? Status::Usable : Status::UnsupportedMarket;
    return identity;
}

ZRStockIdentity::MarketKind ZRStockIdentity::marketKind(const QString &market)
{
    const QString prefix = market.toLower();
    if (prefix == QLatin1String("hk"))
        return kHk;
    if (prefix == QLatin1String("us"))
        return kUs;
    if (prefix == QLatin1String("sh"))
        return kSh;
    if (prefix == QLatin1String("sz"))
        return kSz;
    if (prefix == QLatin1String("bj"))
        return kBj;
    return kOther;
}
