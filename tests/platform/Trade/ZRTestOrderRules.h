#pragma once
// What an exchange takes of an order, checked by the trade gateway before a
// write reaches the book: the security is trading, a limit price lies on
// the market's tick grid (ZRTestTickGrid::orderStep: four decimals for a US
// price under one dollar) and the quantity is whole board lots (the lot the
// security's quote names, ZRTestTickGrid::lotSize: hk09618 50, a US share
// 1), or any positive amount of a US security that trades fractional shares.
// A security without a lot (an index) takes no orders; a mainland sell may
// be an odd lot; at-auction orders (types 1 and 2) are Hong Kong's.
#include "platform/Trade/ZRTestRefusal.h"

#include <QString>

class ZRTestOrderRules
{
public:
    // The gateway's error for an order it refuses; empty when it takes it.
    // `market` is the lower-case market ("hk", "us", ...), `code` the stock
    // code without it, `direction` 1 a buy and 2 a sell.
    static constexpr int kSell = 2;
    static ZRTestRefusal refusal(const QString &market, const QString &code, int orderType, int direction,
                                 const QString &price, const QString &quantity);
    // Order types without a price of their own: the at-auction (2) and the market order (9).
    static bool hasNoPrice(int orderType) { return orderType == kAtAuction || orderType == kMarket; }
    // Orders matched only in a call auction: the at-auction limit (1) and the at-auction order (2).
    static bool isAtAuction(int orderType) { return orderType == kAtAuctionLimit || orderType == kAtAuction; }
    static constexpr int kAtAuctionLimit = 1;
    static constexpr int kAtAuction = 2;
    static constexpr int kMarket = 9;
};
