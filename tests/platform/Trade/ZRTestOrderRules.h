#pragma once
// What an exchange takes of an order, checked by the trade gateway before a
// write reaches the book: the security is trading, a limit price lies on
// the market's tick grid (ZRTestTickGrid::orderStep: four decimals for a US
// price under one dollar) and the quantity is whole board lots (the lot the
// security's quote names, ZRTestTickGrid::lotSize: hk09618 50, a US share
// 1), or any positive amount of a US security that trades fractional shares.
// A security without a lot (an index) takes no orders; a mainland sell may
// be an odd lot.
#include <QByteArray>
#include <QString>

class ZRTestOrderRules
{
public:
    // The gateway's error for an order it refuses; empty when it takes it.
    // `market` is the lower-case market ("hk", "us", ...), `code` the stock
    // code without it, `direction` 1 a buy and 2 a sell.
    static constexpr int kSell = 2;
    static QByteArray refusal(const QString &market, const QString &code, int orderType, int direction,
                              const QString &price, const QString &quantity);
};
