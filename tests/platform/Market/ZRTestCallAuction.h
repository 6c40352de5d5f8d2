#pragma once
// Hong Kong's two call auctions of a trading day, around its continuous
// sessions and on its own clock: the pre-opening session (orders from
// 09:00, none cancelled or changed from 09:15, the match at 09:20, then a
// blocking period until the open at 09:30) and the closing auction (its
// reference price fixed at the close, orders until 16:06, none cancelled
// or changed from then, and a random close between 16:08 and 16:10 that
// matches; on a half day from 12:00). Each matches its orders at one
// price: the opening auction at the day's first trade, which prints at the
// match, the closing auction at the last continuous trade, where the book
// stands uncrossed at the close. Pure functions of their inputs.
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

struct ZRTestCallAuction
{
    enum Kind { Opening, Closing };

    Kind kind = Opening;
    QDate day;
    qint64 openMs = 0;     // orders taken from
    qint64 noCancelMs = 0; // from then no order of it is cancelled or changed
    qint64 matchMs = 0;    // matched at one price; orders taken until then
    qint64 closeMs = 0;    // the auction's session ends

    // The day's auctions, the opening one first; none outside Hong Kong or on a day without trading.
    static QList<ZRTestCallAuction> of(const QString &market, const QDate &day);
    // The auction whose session runs at a moment (from its open to its close).
    static std::optional<ZRTestCallAuction> running(const QString &market, qint64 msecsSinceEpoch);
    // The auction an at-auction order placed at a moment joins: the day's
    // opening one until it matches, the day's closing one from the open
    // until it matches (an order of the continuous sessions or the lunch
    // break waits for it); none in the blocking period, after the closing
    // match or on a day without trading.
    static std::optional<ZRTestCallAuction> joinedAt(const QString &market, qint64 msecsSinceEpoch);

    // The one price the auction matches a code at, in thousandths.
    qint64 price(const QString &code) const;
};
