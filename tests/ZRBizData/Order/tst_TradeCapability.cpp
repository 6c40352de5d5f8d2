// Which markets, codes and order types can be traded.
#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/User/ZRUserInfo.h"

#include <gtest/gtest.h>

namespace {

using Reason = EnZRTradeCapabilityReason;

// Checks the verdict for a separate market and code, then for one string with the market as its
// prefix. Market names match in any letter case. A missing market or code is Unknown, which is
// kept apart from a known market that cannot be traded.
TEST(TradeCapability, CheckAndForCode)
{
    EXPECT_EQ(CZRTradeCapability::check("HK", "00700"), Reason::Tradable);
    EXPECT_EQ(CZRTradeCapability::check("hk", ""), Reason::Unknown);
    EXPECT_EQ(CZRTradeCapability::check("", "00700"), Reason::Unknown);
    EXPECT_EQ(CZRTradeCapability::check("sh", "600000"), Reason::MarketNotSupported);
    // The same stock passes with a market or limit order, so the refusal comes from the order type
    // alone. This agrees with the two types that orderTypes("US") lists.
    EXPECT_EQ(CZRTradeCapability::check("us", "AAPL", kZROrderTypeEnhancedLimit), Reason::OrderTypeNotSupported);
    EXPECT_EQ(CZRTradeCapability::check("us", "AAPL", kZROrderTypeMarket), Reason::Tradable);
    EXPECT_EQ(CZRTradeCapability::check("Us", "AAPL", kZROrderTypeLimit), Reason::Tradable);

    struct Case
    {
        const char *code;
        Reason reason;
    };
    // The prefix decides: sh, bj and the single letter a are known but not tradable. A prefix with
    // nothing after it ("hk", "a") and an unlisted one ("xx123") are both Unknown.
    const Case codes[] = {
        {"HK00700", Reason::Tradable},        {"usAAPL", Reason::Tradable},
        {"SH600000", Reason::MarketNotSupported}, {"bj430047", Reason::MarketNotSupported},
        {"a600000", Reason::MarketNotSupported},  {"ab", Reason::Unknown},
        {"hk", Reason::Unknown},              {"", Reason::Unknown},
        {"xx123", Reason::Unknown},           {"a", Reason::Unknown},
    };
    for (const Case &c : codes)
        EXPECT_EQ(CZRTradeCapability::forCode(c.code), c.reason) << c.code;
}

TEST(TradeCapability, OrderTypesAndMarkets)
{
    // Vectors compare element by element, so the order of the types is pinned along with the set.
    EXPECT_EQ(CZRTradeCapability::orderTypes("US"),
              (std::vector<EnZROrderType>{kZROrderTypeLimit, kZROrderTypeMarket}));
    EXPECT_EQ(CZRTradeCapability::orderTypes("hk"),
              (std::vector<EnZROrderType>{kZROrderTypeLimit, kZROrderTypeEnhancedLimit, kZROrderTypeMarket,
                                          kZROrderTypeAuctionLimit, kZROrderTypeAuction, kZROrderTypeSpecialLimit}));
    EXPECT_TRUE(CZRTradeCapability::orderTypes("sz").empty());

    // The mainland markets accept type 3 here although orderTypes("sz") is empty, so an empty list
    // must not be read as "no type is supported".
    EXPECT_TRUE(CZRTradeCapability::isOrderTypeSupported("sh", 3));
    EXPECT_FALSE(CZRTradeCapability::isOrderTypeSupported("sh", 9));
    EXPECT_FALSE(CZRTradeCapability::isOrderTypeSupported("hk", 6));
    EXPECT_FALSE(CZRTradeCapability::isOrderTypeSupported("jp", 3));
    EXPECT_TRUE(CZRTradeCapability::isOrderTypeSupported("A", 3));

    ZROrderRequest r;
    // A concrete market is returned in lower case without needing a code. "cn" and "a" name no
    // exchange, so the code settles it: 000001 and 300750 give sz, 600000 and 900901 give sh. A
    // code that fits neither, or none at all, gives an empty string.
    const struct
    {
        const char *market;
        const char *code;
        const char *resolved;
    } markets[] = {{"HK", "1", "hk"}, {"us", "", "us"},   {"sz", "", "sz"},     {"cn", "000001", "sz"},
                   {"a", "300750", "sz"}, {"cn", "600000", "sh"}, {"a", "900901", "sh"}, {"cn", "500001", ""},
                   {"a", "", ""},      {"jp", "7203", ""}};
    for (const auto &m : markets) {
        r.stockCode = m.code;
        EXPECT_EQ(CZRTradeCapability::resolveTradeMarket(m.market, r), m.resolved) << m.market << " " << m.code;
    }
}

TEST(TradeCapability, IndexAndAccountOpening)
{
    // In these rows the second argument decides when it is not zero, which is why 10001 fails
    // despite the 6 after it. With 0 there, the third argument is consulted. The hk prefix is
    // required in either case.
    EXPECT_TRUE(CZRTradeCapability::isHongKongIndex("HK800000", 60001, 0));
    EXPECT_TRUE(CZRTradeCapability::isHongKongIndex("hkHSI", 0, 6));
    EXPECT_FALSE(CZRTradeCapability::isHongKongIndex("hkHSI", 10001, 6));
    EXPECT_FALSE(CZRTradeCapability::isHongKongIndex("USSPX", 60001, 6));
    EXPECT_FALSE(CZRTradeCapability::isHongKongIndex("h", 60001, 6));

    ZRUserInfo user;
    EXPECT_FALSE(CZRTradeCapability::requiresAccountOpening(user, true)); // not logged in
    user.uin = 100001;
    // Status 30 still asks for an account and 31 does not. The second argument must be true as
    // well, or the answer is false for the same user.
    user.clientStatus = 30;
    EXPECT_TRUE(CZRTradeCapability::requiresAccountOpening(user, true));
    EXPECT_FALSE(CZRTradeCapability::requiresAccountOpening(user, false));
    user.clientStatus = 31;
    EXPECT_FALSE(CZRTradeCapability::requiresAccountOpening(user, true));
}

} // namespace
