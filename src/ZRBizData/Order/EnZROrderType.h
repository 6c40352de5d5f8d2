#pragma once

// Order types the order pipeline knows. "hk" offers all of them, "us" limit
// and market, the mainland markets limit only. The two auction-less kinds
// without a price of their own are the at-auction and the market order.

#include <cstdint>

enum EnZROrderType : int32_t {
    kZROrderTypeAuctionLimit = 1,
    kZROrderTypeAuction = 2, // no price
    kZROrderTypeLimit = 3,
    kZROrderTypeEnhancedLimit = 4,
    kZROrderTypeSpecialLimit = 5,
    kZROrderTypeMarket = 9, // no price
};

// Whether an order of this type carries no price of its own.
inline bool zrOrderTypeHasNoPrice(int32_t orderType)
{
    return orderType == kZROrderTypeAuction || orderType == kZROrderTypeMarket;
}
