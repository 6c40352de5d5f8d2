/*
 * Answers trading-capability questions from plain values, with no stored state. The public entry
 * points narrow down to isOrderTypeSupported, which holds the order types per market; check and
 * orderTypes additionally admit only "hk" and "us", so a mainland market can support an order type
 * there and still be refused here. Market text is lower-cased before it is compared.
 */
#include "ZRBizData/Order/CZRTradeCapability.h"

#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Order/ZROrderText.h"
#include "ZRBizData/User/ZRUserInfo.h"

#include <array>

using zrorder::lower;

EnZRTradeCapabilityReason CZRTradeCapability::check(const std::string &market, const std::string &code,
                                                    std::optional<int32_t> orderType)
{
    // The order of the tests decides the reason: missing input, then market, then order type.
    // Market "US" with type 4 passes the first two and ends as OrderTypeNotSupported.
    if (code.empty() || market.empty())
        return EnZRTradeCapabilityReason::Unknown;
    const std::string m = lower(market);
    if (m != "hk" && m != "us")
        return EnZRTradeCapabilityReason::MarketNotSupported;
    if (!orderType || isOrderTypeSupported(m, *orderType))
        return EnZRTradeCapabilityReason::Tradable;
    return EnZRTradeCapabilityReason::OrderTypeNotSupported;
}

EnZRTradeCapabilityReason CZRTradeCapability::forCode(const std::string &code)
{
    static constexpr std::array<const char *, 7> kPrefixes = {"hk", "us", "sh", "sz", "bj", "cn", "a"};
    const std::string c = lower(code);
    for (const std::string prefix : kPrefixes) {
        // The code must be longer than its prefix, so a bare "hk" ends as Unknown. This also
        // guarantees that c[1] exists below.
        if (c.size() <= prefix.size() || c.compare(0, prefix.size(), prefix) != 0)
            continue;
        // A single letter is a weak marker, so "a" counts only when a digit follows: "a600000"
        // matches, "abc" does not.
        if (prefix == "a" && !(c[1] >= '0' && c[1] <= '9'))
            continue;
        return check(prefix, code.substr(prefix.size()));
    }
    return EnZRTradeCapabilityReason::Unknown;
}

std::vector<EnZROrderType> CZRTradeCapability::orderTypes(const std::string &market)
{
    static constexpr std::array<EnZROrderType, 6> kOffer = {kZROrderTypeLimit, kZROrderTypeEnhancedLimit,
                                                            kZROrderTypeMarket, kZROrderTypeAuctionLimit,
                                                            kZROrderTypeAuction, kZROrderTypeSpecialLimit};
    const std::string m = lower(market);
    std::vector<EnZROrderType> types;
    // Without this exit a mainland market would get a list holding the limit type.
    if (m != "hk" && m != "us")
        return types;
    for (const EnZROrderType type : kOffer) {
        if (isOrderTypeSupported(m, type))
            types.push_back(type);
    }
    return types;
}

bool CZRTradeCapability::isHongKongIndex(const std::string &code, int32_t securityType, int32_t fallbackKind)
{
    const std::string c = lower(code);
    if (c.size() < 2 || c.compare(0, 2, "hk") != 0)
        return false;
    // A positive securityType decides alone: 60001 / 10000 gives 6, an index. The fallback counts
    // only when the type is zero or negative.
    if (securityType > 0)
        return uint8_t(securityType / 10000) == 6;
    return fallbackKind == 6;
}

bool CZRTradeCapability::requiresAccountOpening(const ZRUserInfo &user, bool flag)
{
    return flag && user.uin != 0 && user.clientStatus != 31;
}

bool CZRTradeCapability::isMainlandMarket(const std::string &market)
{
    const std::string m = lower(market);
    return m == "sh" || m == "sz" || m == "cn" || m == "a";
}

bool CZRTradeCapability::isSupportedMarket(const std::string &market)
{
    const std::string m = lower(market);
    return m == "hk" || m == "us" || isMainlandMarket(m);
}

bool CZRTradeCapability::isOrderTypeSupported(const std::string &market, int32_t orderType)
{
    if (!isSupportedMarket(market))
        return false;
    // The range test relies on the enum values 1 to 5 being contiguous.
    if (lower(market) == "hk")
        return (orderType >= kZROrderTypeAuctionLimit && orderType <= kZROrderTypeSpecialLimit)
               || orderType == kZROrderTypeMarket;
    return orderType == kZROrderTypeLimit || (orderType == kZROrderTypeMarket && !isMainlandMarket(market));
}

std::string CZRTradeCapability::resolveTradeMarket(const std::string &market, const ZROrderRequest &request)
{
    const std::string m = lower(market);
    if (m == "hk" || m == "us" || m == "sh" || m == "sz")
        return m;
    if (m != "cn" && m != "a")
        return {};
    // An empty code becomes '\0', which matches neither digit group, so the market stays
    // unresolved.
    const char first = request.stockCode.empty() ? '\0' : request.stockCode.front();
    if (first >= '0' && first <= '3')
        return "sz";
    if (first == '6' || first == '9')
        return "sh";
    return {};
}
