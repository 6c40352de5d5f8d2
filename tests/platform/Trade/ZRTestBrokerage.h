#pragma once

#include "platform/Market/ZRTestCallAuction.h"
#include "platform/Market/ZRTestDepthData.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Trade/ZRTestPortfolio.h"
#include "platform/Trade/ZRTestRefusal.h"
#include "platform/Trade/ZRTestTodayOrders.h"

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QTimeZone>

#include <optional>
#include <vector>

// The in-memory brokerage behind the local trade gateway: accounts and orders
// per user. Orders are kept as the JSON objects the gateway answers with,
// newest first, with the fields the queries filter on beside them. Not
// thread-safe on its own: the gateway locks around it.
class ZRTestBrokerage
{
public:
    struct Account
    {
        qint64 acctId = 0;
        qint64 cltId = 0;
        QByteArray subAcctId;
        int type = 1;
        int acctStatus = 1;
    };

    struct OrderFilter
    {
        bool openOnly = false;
        // Inclusive; an order is in when its submission date in its market's
        // zone or in the platform's is (the platform's day when it was
        // placed, also for a market on a clock of its own): a client asks by
        // its own calendar, which on this machine is the platform's.
        std::optional<QDate> fromDate;
        std::optional<QDate> toDate;
        QList<int> statuses;           // empty: any
        QList<QByteArray> markets;     // lower-case; empty: any
        int direction = 0;             // 0: any
    };

    // The open statuses of the gateway, and every status it knows.
    static const QList<int> &openStatuses();
    static const QList<int> &allStatuses();
    // A market's ("hk", "us", "sh", "sz") order time zone code ("HKT", "EST",
    // "CST") and currency, the zone of such a code, and the first second of
    // today there that is also today on the platform's own clock.
    static QString timeZoneCodeOf(const QString &market);
    static QString currencyOf(const QString &market);
    static QTimeZone timeZoneOf(const QString &zoneCode);
    // A moment as an order's "submittedTime": "yyyy-MM-dd HH:mm:ss" in the zone of such a code.
    static QString submittedTimeOf(const QString &zoneCode, qint64 secs);
    // One row of an order's "transactionList": a fill at a moment (epoch seconds), its time in the zone of such a code.
    static QJsonObject fillRowOf(const QJsonValue &currency, const QString &price, const QString &quantity,
                                 const QString &zoneCode, qint64 secs);

    void addAccount(qint64 uin, const Account &account);
    QList<Account> accounts(qint64 uin) const;
    // The account of status 1, else the first; none without accounts.
    std::optional<Account> defaultAccount(qint64 uin) const;

    // Adds an order as given (it must carry "orderId", "orderStatus",
    // "marketCode", "direction" and a submission time).
    void addOrder(qint64 uin, const QJsonObject &order);
    bool removeOrder(qint64 uin, const QByteArray &orderId);
    // Adds orders given in any order (each as addOrder takes it).
    void addOrders(qint64 uin, const QList<QJsonObject> &orders);
    // What sets one generated user apart from another.
    struct DemoUser
    {
        // Moves every generated order id, so that two users' orders never share one.
        qint64 idOffset = 0;
        // The type of the account it trades on (the current one): 1 cash, 2 margin.
        int tradingAccountType = 1;
        // Its orders of today (zrAddTodaysOrders): its sells of what it holds.
        QList<ZRTestTodayOrder> today = zrDemoTodaysOrders();
    };
    // The two accounts the user centre lists for an opened user, ten years
    // of past orders, all of them done (ZRTestOrderHistory), today's orders
    // (zrAddTodaysOrders) and a generated account side with every money
    // movement since 2012 and wealth orders of every type and of the
    // statuses the client names, all as of accountsMoment().
    void addDemoUser(qint64 uin, const DemoUser &user);
    void addDemoUser(qint64 uin);
    // The moment the generated users stand at: their orders of today, their
    // open book and their wealth orders were placed by then. The quote
    // clock's now when the first user is added unless set before (none till
    // then); a platform started again over its state file sets its first
    // start's, so what it generates stays as it was.
    void setAccountsMoment(qint64 msecsSinceEpoch) { m_accountsMomentMs = msecsSinceEpoch; }
    std::optional<qint64> accountsMoment() const { return m_accountsMomentMs; }

    QList<QJsonObject> orders(qint64 uin, const OrderFilter &filter) const;
    std::optional<QJsonObject> order(qint64 uin, const QByteArray &orderId) const;
    int orderCount(qint64 uin) const;
    QDate tradeStartDate(qint64 uin) const;

    // --- Funds, fill preview, trading points, coupons, order writes ---
    // Replaces the figures "/trade/v6/BidAskInfo" answers for that user;
    // without them they are worked out from a cash balance per market.
    void setFunds(qint64 uin, const QJsonObject &bidAskInfo);
    QJsonObject bidAskInfo(qint64 uin, const QJsonObject &params) const;
    void setCoupons(qint64 uin, const QJsonObject &coupons);
    QJsonObject coupons(qint64 uin) const;
    // The coupon an order on a market ("hk", "us", "sh", "sz") trades under:
    // its own market's ("cn" for the mainland's exchanges); none for another.
    QJsonValue couponFor(qint64 uin, const QString &market) const;
    QJsonObject fillPreview(qint64 uin, const QJsonObject &params) const;
    // Filled orders of one security, grouped by market-zone date, newest first.
    QJsonObject tradingPoints(qint64 uin, const QJsonObject &params) const;
    // The writes change the order book; each returns the order id, or an
    // empty one with `errorOut` set to the reason in `language` (a tag of
    // the client's packs, ZRTestRefusal). A cash account's sell of more than
    // it holds (less what its working sells offer) is refused, and so are a
    // market order (type 9) while its market does not trade and an
    // at-auction order (types 1 and 2) while no auction of the day is ahead
    // of it (ZRTestCallAuction::joinedAt); an auction's orders are neither
    // cancelled nor changed between its input and its match. Orders are
    // placed at their market's moment on the quote clock.
    QByteArray createOrder(qint64 uin, const QJsonObject &params, QByteArray &errorOut,
                           const QString &language = QStringLiteral("en"));
    QByteArray modifyOrder(qint64 uin, const QJsonObject &params, QByteArray &errorOut,
                           const QString &language = QStringLiteral("en"));
    QByteArray cancelOrder(qint64 uin, const QByteArray &orderId, QByteArray &errorOut,
                           const QString &language = QStringLiteral("en"));

    // --- Fills ---
    // The moment whose generated quotes decide and price fills and value the
    // holdings: the security's last trade then (ZRTestLiveQuote::lastTrade;
    // the fixed present unless set).
    void setQuoteClock(const ZRTestMarketClock &clock);
    const ZRTestMarketClock &quoteClock() const { return m_quoteClock; }
    // The generated last trade of a security, a decimal text in thousandths.
    QString quotePrice(const QString &marketCode, const QString &stockCode) const;
    // The generated book's best bid and ask now, in thousandths.
    ZRTestDepthData::Touch bookTouch(const QString &marketCode, const QString &stockCode) const;
    // Whether a security's market trades an order of that trading period
    // ("timeInForce") at the quote clock's moment: Hong Kong and the mainland
    // in their sessions, outside a call auction; New York in its regular
    // session, in the pre-market and after-hours for a period of 2 or 5 and
    // at night for 4 or 5 when the security trades overnight.
    bool tradesNow(const QString &code, int timeInForce) const;
    // Whether an open order waits for its market's session (tradesNow is
    // false for it) or, an at-auction order, for its auction.
    bool waitsForSession(qint64 uin, const QByteArray &orderId) const;
    // Whether an open order fills now: its market trades it, and it meets
    // the book (market orders always; a limit buy at or above the ask, a
    // limit sell at or below the bid). An at-auction order never does.
    bool isMarketable(qint64 uin, const QByteArray &orderId) const;
    // Fills an open order of whole units at once, at its limit or the book
    // where that is better for the client (market orders at the book): a
    // buy pays min(limit, ask), a sell gets max(limit, bid); cash and
    // holding move, a cash-flow row is booked and the
    // order reads filled. False when it is not open, its quantity is not whole
    // or a limit order has no usable price.
    bool fillOrder(qint64 uin, const QByteArray &orderId);
    // Fills `quantity` more of an open order of whole units, at the same price
    // as fillOrder: one more fill row, the filled quantity and amount grow, and
    // the order reads part-filled (60) until nothing is left, then filled (50).
    // False when it is not open, the quantity is not whole or above what is
    // left, or a limit order has no usable price.
    bool fillOrder(qint64 uin, const QByteArray &orderId, qint64 quantity);
    // The users that have orders.
    QList<qint64> users() const { return m_orders.keys(); }

    // --- Call auctions ---
    // The auction an open at-auction order is matched in: the one it joined
    // when placed or, a limit the opening auction did not reach, the day's
    // closing one; none for another order.
    std::optional<ZRTestCallAuction> auctionOf(qint64 uin, const QByteArray &orderId) const;
    // Once the quote clock has passed its auction's match: fills the whole
    // order at the auction's one price at the match (an at-auction limit
    // only when the price meets it: a buy at or below its limit, a sell at
    // or above), or, a limit the closing auction did not reach, leaves it
    // expired (100). Whether the order changed.
    bool matchAtAuction(qint64 uin, const QByteArray &orderId);

    // --- Requests being answered ---
    // An order added while its change (22) or its cancel (23) is being
    // answered is answered kAnswerMs later on its market's clock: it then
    // works on as changed (20, or 60 part-filled) or stands cancelled (70,
    // or 80 part-filled), whether or not its market trades. Answers those
    // due at the quote clock's moment and returns their orders.
    static constexpr int kModifying = 22;
    static constexpr int kCancelling = 23;
    static constexpr qint64 kAnswerMs = 3000;
    QList<QPair<qint64, QByteArray>> answerPendingRequests();
    bool hasPendingRequests() const { return !m_pendingAnswers.isEmpty(); }

    // The user's account side (cash, holdings, cash flow, wealth orders).
    ZRTestPortfolio &portfolio(qint64 uin);

    // --- Across a restart ---
    // What the writes and fills changed since the brokerage was set up:
    // {"nextOrderId", "orders": [{"uin", "order"}], "fills": [{"uin", "order",
    // "quantity", "price", "atMs"}]}, the orders as they are now, the fills in
    // the order they were booked.
    QJsonObject changesState() const;
    // Applies such changes to a brokerage set up as the first one was: the
    // orders replace or join the book, the fills are booked again on the
    // portfolios. Malformed entries are skipped.
    void restoreChanges(const QJsonObject &state);

private:
    struct Stored
    {
        QJsonObject json;
        QByteArray id;
        QDate date;      // in the market's zone
        QDate localDate; // in the platform's
        qint64 epochMs = 0;
        QByteArray market;
        int status = 0;
        int direction = 0;
    };
    Stored stored(const QJsonObject &order) const;
    // A cash account sells only what it holds: the refusal of a sell that
    // offers `offered` (ten-thousandths of a share) beyond what it holds less
    // what its other working sells (all but `orderId`) still offer; none for
    // a margin account.
    ZRTestRefusal oversoldRefusal(qint64 uin, const QString &subAccountId, const QString &marketCode,
                                  const QString &stockCode, qint64 offered, const QByteArray &orderId) const;
    // Why an order cannot be changed (or cancelled) now: it is done, or its
    // auction takes no change; none when it can.
    ZRTestRefusal changeRefusal(qint64 uin, const Stored &s, bool cancel = false) const;
    static ZRTestRefusal notFound();
    static void cancelled(Stored &s);
    static bool meetsAuction(const QJsonObject &order, const ZRTestCallAuction &auction);
    // Whether `part` more of an open order of whole units can fill.
    bool fillable(const Stored &s, qint64 part) const;
    // Fills `part` of an order at a price (thousandths) at a moment: the
    // portfolio, the fill log and the order's fills, amounts and fees.
    void fillAt(qint64 uin, Stored &s, qint64 part, qint64 priceThousandths, qint64 atMs);
    void notePending(qint64 uin, const Stored &s);
    Stored *find(qint64 uin, const QByteArray &orderId);

    QMap<qint64, QList<Account>> m_accounts;
    QMap<qint64, std::vector<Stored>> m_orders; // newest first
    QMap<qint64, QJsonObject> m_funds;
    QMap<qint64, QJsonObject> m_coupons;
    qint64 m_nextOrderId = 8800000000000000001LL; // above 2^53, as the gateway's ids are
    QMap<qint64, ZRTestPortfolio> m_portfolios;
    ZRTestMarketClock m_quoteClock;
    std::optional<qint64> m_accountsMomentMs;
    // The orders a write or fill changed, by user, and the fills in booking order.
    QMap<qint64, QList<QByteArray>> m_changedOrders;
    QJsonArray m_fillLog;
    void noteChanged(qint64 uin, const QByteArray &orderId);
    // Orders whose change or cancel is being answered: by user, the moment due.
    QMap<qint64, QMap<QByteArray, qint64>> m_pendingAnswers;
};
