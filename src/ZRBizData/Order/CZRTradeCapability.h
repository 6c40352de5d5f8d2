#pragma once

// Whether the system can trade a security at all, which order types a market
// offers, whether a Hong Kong code is an index, and whether the user still has
// to open a trading account. Markets and codes compare case-insensitively.

#include "ZRBizData/Order/EnZROrderType.h"
#include "ZRBizData/Order/EnZRTradeCapabilityReason.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <optional>
#include <string>
#include <vector>

struct ZROrderRequest;
struct ZRUserInfo;

class ZRBIZDATA_EXPORT CZRTradeCapability
{
public:
    CZRTradeCapability() = delete;

    // Language text id of the refusal the order entry shows.
    static constexpr unsigned int kUnavailableLanguageKey = 60213;

    static EnZRTradeCapabilityReason check(const std::string &market, const std::string &code,
                                           std::optional<int32_t> orderType = std::nullopt);
    // A code led by its market ("HK00700", "SH600000", "a600000").
    static EnZRTradeCapabilityReason forCode(const std::string &code);
    // In offer order: 3, 4, 9, 1, 2, 5 as the market supports them; empty outside "hk" and "us".
    static std::vector<EnZROrderType> orderTypes(const std::string &market);
    static bool isHongKongIndex(const std::string &code, int32_t securityType, int32_t fallbackKind);
    static bool requiresAccountOpening(const ZRUserInfo &user, bool flag);

    // "sh", "sz", "cn" or "a".
    static bool isMainlandMarket(const std::string &market);
    // "hk", "us" or a mainland market.
    static bool isSupportedMarket(const std::string &market);
    // "hk": 1-5 and 9; other supported markets: 3, and 9 outside the mainland.
    static bool isOrderTypeSupported(const std::string &market, int32_t orderType);
    // "hk", "us", "sh", "sz" as they are; "cn" and "a" by the code's first
    // digit (0-3 "sz", 6 or 9 "sh"); "" when unresolved.
    static std::string resolveTradeMarket(const std::string &market, const ZROrderRequest &request);
};
