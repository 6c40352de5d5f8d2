#pragma once
// Order books and Hong Kong broker queues of the generated securities. A book
// stands around the code's last trade (ZRTestLiveQuote::lastTrade, so it
// agrees with the quotes, ticks and K-lines) on the market's price grid: the
// best bid at the last price, the best ask one step above, stamped on the
// market's clock. While the code trades its volumes and shares move from one
// 500 ms round to the next; outside the sessions they stand as its last
// trade left them (ZRTestLiveQuote::standingMoment). A level rests whole
// board lots (New York round lots of 100), at least a lot an order; its
// shares ("buyPct", "sellPct") are those of the levels sent. New York's
// levels each name a short venue (some none); its quote book is its best bid
// and ask, one level a side (ten in the night session), its deep book and the
// overnight venue's levels. Broker queues spread over
// several price steps; hk00700's hold more than 60 brokers a side, twenty
// brokers of eight seats each, every seat under its broker's one name. Pure
// functions of their inputs.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace ZRTestDepthData {

// The book of `depth` levels a side (1 to 40) at a moment, the price in
// thousandths (power 3), stamped with the market's wall clock. `night` leaves every US venue empty, as the
// overnight venue's own book ("deepob_nt") comes.
QJsonObject orderbook(const QString &code, qint64 priceThousandths, qint64 msecsSinceEpoch, int depth,
                      bool night = false);
// The book a quote carries at a moment, around the code's last trade then
// (ZRTestLiveQuote::lastTrade): ten levels a side, New York's best bid and
// ask (one level a side) but in its night session. Quotes ("orderbook", "/market/v2/secu/orderbook")
// and the "ob" pushes send it, and the quotes' "bidAskRatio" is its.
QJsonObject quoteBook(const QString &code, qint64 msecsSinceEpoch);
// The best bid and ask of the book at that last price, in thousandths.
struct Touch
{
    qint64 bid = 0;
    qint64 ask = 0;
};
Touch touch(const QString &code, qint64 priceThousandths);
// {"qtDate", "qtTime", "buyBrokers", "sellBrokers"}; empty sides for a code
// outside Hong Kong.
QJsonObject brokerQueue(const QString &code, qint64 msecsSinceEpoch);
// Every broker id the queues use with its names in zhCn, zhTc and en.
QJsonArray brokerNames();

} // namespace ZRTestDepthData
