/*
 * Keeps each test user's brokerage in memory: accounts, orders, portfolio, coupons and the changes
 * made since the accounts were generated. Orders are held newest first as JSON, beside a few
 * parsed fields used for filtering and matching. Creating, changing, cancelling, filling or
 * expiring an order goes through checks first, then alters the order, then records its id. Both
 * ways of filling end in one booking step that updates the portfolio, the fill log, the order's
 * averages and its fees. Each market is read at its own time from the quote clock. After a
 * restart, users have to be generated again before the recorded changes are laid over them.
 */
#include "platform/Trade/ZRTestBrokerage.h"

#include "platform/Market/ZRTestCallAuction.h"
#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestLiveQuote.h"
#include "platform/Market/ZRTestMarketPhase.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/Trade/ZRTestAccountOverviewData.h"
#include "platform/Trade/ZRTestFees.h"
#include "platform/Trade/ZRTestCashFlowHistory.h"
#include "platform/Trade/ZRTestOrderHistory.h"
#include "platform/Trade/ZRTestOrderRules.h"
#include "platform/Trade/ZRTestPositionBook.h"
#include "platform/Trade/ZRTestTodayOrders.h"
#include "platform/UserCentre/ZRTestProfileAccounts.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct Market
{
    const char *code;
    const char *zoneCode;
    const char *zoneId;
    const char *currency;
};

// Codes are lower case because marketOf lowers its argument and compares exactly. Lookups take the
// first match, so the two mainland rows, which share a zone code, must keep the same zone id.
const Market kBrokerageMarkets[] = {
    {"hk", "HKT", "Asia/Hong_Kong", "HKD"},
    {"us", "EST", "America/New_York", "USD"},
    {"sh", "CST", "Asia/Shanghai", "CNH"},
    {"sz", "CST", "Asia/Shanghai", "CNH"},
};

// Orders in these statuses can still be filled, changed or cancelled. The end statuses set below,
// 50 for filled, 70 and 80 for cancelled and 100 for expired, are left out, which is what stops
// such an order from being filled or cancelled again.
const QList<int> kOpen = {10, 20, 21, 22, 23, 40, 60};
const QList<int> kAll = {0, 10, 11, 20, 21, 22, 23, 30, 40, 50, 60, 70, 71, 80, 90, 91, 92, 100, 101, 999};

} // namespace

const QList<int> &ZRTestBrokerage::openStatuses()
{
    return kOpen;
}

const QList<int> &ZRTestBrokerage::allStatuses()
{
    return kAll;
}

QString ZRTestBrokerage::timeZoneCodeOf(const QString &market)
{
    // The market may come in either case, since orders carry it in upper case and the parsed field
    // in lower case. An unknown market falls back to Hong Kong, as it does for the currency.
    for (const Market &m : kBrokerageMarkets)
        if (market.compare(QLatin1String(m.code), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.zoneCode);
    return QStringLiteral("HKT");
}

QString ZRTestBrokerage::currencyOf(const QString &market)
{
    for (const Market &m : kBrokerageMarkets)
        if (market.compare(QLatin1String(m.code), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(m.currency);
    return QStringLiteral("HKD");
}

QTimeZone ZRTestBrokerage::timeZoneOf(const QString &zoneCode)
{
    // Takes the zone code an order carries, not its market, and matches it exactly. An empty or
    // unknown code is read as Hong Kong time.
    for (const Market &m : kBrokerageMarkets)
        if (zoneCode == QLatin1String(m.zoneCode))
            return QTimeZone(m.zoneId);
    return QTimeZone("Asia/Hong_Kong");
}

QString ZRTestBrokerage::submittedTimeOf(const QString &zoneCode, qint64 secs)
{
    // Writes the market's wall-clock time without a zone, so the zone code has to travel with the
    // text. For example, 1700000000 is "2023-11-15 06:13:20" under HKT and "2023-11-14 17:13:20"
    // under EST.
    return QDateTime::fromSecsSinceEpoch(secs, timeZoneOf(zoneCode)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QJsonObject ZRTestBrokerage::fillRowOf(const QJsonValue &currency, const QString &price, const QString &quantity,
                                       const QString &zoneCode, qint64 secs)
{
    return QJsonObject{{"currency", currency},
                       {"filledPrice", price},
                       {"filledQuantity", quantity},
                       {"filledTime", submittedTimeOf(zoneCode, secs)}};
}

void ZRTestBrokerage::setQuoteClock(const ZRTestMarketClock &clock)
{
    m_quoteClock = clock;
    // Each portfolio holds a clock of its own, so the ones that exist already have to be given the
    // new one.
    for (ZRTestPortfolio &side : m_portfolios)
        side.setQuoteClock(clock);
}

ZRTestPortfolio &ZRTestBrokerage::portfolio(qint64 uin)
{
    // Looking up a user for the first time creates an empty portfolio. It starts without the
    // brokerage's clock, so the clock is set on each access. Const methods search with constFind
    // instead and treat a missing portfolio as no cash and no holdings.
    ZRTestPortfolio &side = m_portfolios[uin];
    side.setQuoteClock(m_quoteClock);
    return side;
}

void ZRTestBrokerage::addAccount(qint64 uin, const Account &account)
{
    m_accounts[uin].append(account);
}

QList<ZRTestBrokerage::Account> ZRTestBrokerage::accounts(qint64 uin) const
{
    return m_accounts.value(uin);
}

std::optional<ZRTestBrokerage::Account> ZRTestBrokerage::defaultAccount(qint64 uin) const
{
    // The first account with status 1 wins. Without one the first account added is used, and a
    // user with no accounts has no default, which callers must check for.
    const QList<Account> list = m_accounts.value(uin);
    for (const Account &a : list)
        if (a.acctStatus == 1)
            return a;
    if (!list.isEmpty())
        return list.first();
    return std::nullopt;
}

ZRTestBrokerage::Stored ZRTestBrokerage::stored(const QJsonObject &order) const
{
    // Parses once the fields that sorting and filtering need. They are copies: code that changes
    // the status or market in the JSON has to change the parsed field too, or filters will work on
    // the old value.
    Stored s;
    s.json = order;
    const QJsonValue id = order.value("orderId");
    // Ids arrive as text or as numbers. Both become the same bytes, so an order can be found by
    // its id whichever form its JSON uses.
    s.id = id.isString() ? id.toString().toUtf8() : QByteArray::number(id.toInteger());
    s.market = order.value("marketCode").toString().toLower().toUtf8();
    s.status = order.value("orderStatus").toInt();
    s.direction = order.value("direction").toInt();
    const qint64 stamp = order.value("submittedTimestamp").toInteger();
    const QTimeZone zone = timeZoneOf(order.value("timeZone").toString());
    // The timestamp is in seconds and takes precedence over the text. The day is taken in the
    // order's own zone, so an order placed late in the New York evening keeps its New York date
    // although Hong Kong is already a day further on.
    if (stamp > 0) {
        s.epochMs = stamp * 1000;
        s.date = QDateTime::fromMSecsSinceEpoch(s.epochMs, zone).date();
    } else {
        // Parsing gives the text the machine's own zone. Only its date and time digits are kept,
        // and the moment is rebuilt from them in the order's zone, so the result does not depend
        // on where the program runs.
        const QDateTime local = QDateTime::fromString(order.value("submittedTime").toString(),
                                                      QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QDateTime at(local.date(), local.time(), zone);
        s.epochMs = at.toMSecsSinceEpoch();
        s.date = local.date();
    }
    // The platform's day when it was placed: a market on a clock of its own stands that far from it.
    s.localDate = QDateTime::fromMSecsSinceEpoch(s.epochMs - m_quoteClock.offsetMs(QString::fromLatin1(s.market))).date();
    return s;
}

void ZRTestBrokerage::addOrder(qint64 uin, const QJsonObject &order)
{
    std::vector<Stored> &list = m_orders[uin];
    Stored s = stored(order);
    notePending(uin, s);
    // The list stays newest first. The new order goes in front of the first one that is strictly
    // older, so it lands behind orders with the same time. Inserting moves elements, so a pointer
    // obtained from find() must not be used afterwards.
    const auto at = std::find_if(list.begin(), list.end(), [&s](const Stored &o) { return o.epochMs < s.epochMs; });
    list.insert(at, std::move(s));
}

bool ZRTestBrokerage::removeOrder(qint64 uin, const QByteArray &orderId)
{
    std::vector<Stored> &list = m_orders[uin];
    const auto it = std::find_if(list.begin(), list.end(), [&](const Stored &o) { return o.id == orderId; });
    if (it == list.end())
        return false;
    list.erase(it);
    // A request still waiting for its answer goes with its order. Otherwise the old deadline could
    // be applied to an order added later under the same id.
    if (const auto pending = m_pendingAnswers.find(uin); pending != m_pendingAnswers.end())
        pending->remove(orderId);
    return true;
}

void ZRTestBrokerage::addOrders(qint64 uin, const QList<QJsonObject> &orders)
{
    std::vector<Stored> &list = m_orders[uin];
    list.reserve(list.size() + size_t(orders.size()));
    for (const QJsonObject &o : orders) {
        list.push_back(stored(o));
        notePending(uin, list.back());
    }
    // Sorting once after appending avoids a search and a shift for each order of a long history.
    // The stable sort keeps orders with equal times in the sequence they were given, as addOrder
    // does.
    std::stable_sort(list.begin(), list.end(), [](const Stored &a, const Stored &b) { return a.epochMs > b.epochMs; });
}

void ZRTestBrokerage::addDemoUser(qint64 uin)
{
    addDemoUser(uin, DemoUser{});
}

void ZRTestBrokerage::addDemoUser(qint64 uin, const DemoUser &user)
{
    // Every generated user stands at one moment.
    const qint64 now = m_accountsMomentMs.value_or(m_quoteClock.nowMs());
    // The first user fixes the moment and later users reuse it, even if the clock has moved on
    // meanwhile. A moment already set before the first call is used in the same way.
    m_accountsMomentMs = now;
    // Each market's orders stand at its own moment then.
    const ZRTestMarketClock accountsClock = m_quoteClock.standingAt(now);
    // The account of the requested type gets status 1 and the rest get 0, which makes it the
    // default account. It has to happen before the sub-account is read below, because the default
    // account is dereferenced there without a check.
    for (const ZRTestProfileAccount &a : zrTestProfileAccounts(uin))
        addAccount(uin, Account{a.acctId, a.cltId, a.subAcctId.toUtf8(), a.type,
                                a.type == user.tradingAccountType ? 1 : 0});
    // The account's day is Hong Kong's, each market's its own.
    const QString accountMarket = QStringLiteral("hk");
    const qint64 accountNow = accountsClock.nowMs(accountMarket);
    const QDate today = ZRTestMarketClock::marketTime(accountMarket, accountNow).date();
    const QString subAccount = QString::fromUtf8(defaultAccount(uin)->subAcctId);
    ZRTestPortfolio &side = portfolio(uin);
    side.generate(quint32(uin), today, subAccount, user.idOffset);
    // Every movement since 2012 in the type codes of the gateway's type list
    // (120 deposits, 130 withdrawals).
    side.setCashFlows(ZRTestCashFlowHistory::generate(quint32(uin), accountsClock, subAccount), 4, 5);
    side.setCashFlowTypeList(ZRTestCashFlowHistory::typeList());
    // Ten years of done orders up to each market's yesterday, and wealth orders of every type.
    const Account a = *defaultAccount(uin);
    // The history is dated by the frozen accounts clock, not the running one, so orders, cash
    // flows and the portfolio all describe the same day. The account ids are copied into the
    // orders from the default account.
    addOrders(uin, ZRTestOrderHistory::securitiesOrders(quint32(uin), today.addYears(-10).addMonths(-1), accountsClock,
                                                        9007199250000000LL + user.idOffset,
                                                        {a.cltId, a.acctId, QString::fromUtf8(a.subAcctId)}));
    for (const QJsonObject &o : ZRTestOrderHistory::wealthOrders(quint32(uin), today, subAccount, user.idOffset))
        side.addWealthOrder(o);
    zrAddTodayWealthOrders(side, quint32(uin), accountNow, subAccount, user.idOffset);
    zrAddTodaysOrders(*this, uin, accountsClock, 9007199254750000LL + user.idOffset, user.today);
}

QList<QJsonObject> ZRTestBrokerage::orders(qint64 uin, const OrderFilter &filter) const
{
    // Each part of the filter left at its default lets everything through, and an order must pass
    // all the parts that are set. Results keep the stored sequence, newest first.
    QList<QJsonObject> out;
    const auto it = m_orders.constFind(uin);
    if (it == m_orders.constEnd())
        return out;
    for (const Stored &o : *it) {
        if (filter.openOnly && !kOpen.contains(o.status))
            continue;
        // Both ends of the range are included, and a missing end leaves that side open.
        const auto within = [&filter](const QDate &d) {
            return (!filter.fromDate || d >= *filter.fromDate) && (!filter.toDate || d <= *filter.toDate);
        };
        // An order counts if either its market's day or the platform's day falls in the range.
        // With a market clock running ten days ahead, an order placed today is found both under
        // today's date and under the market's date.
        if (!within(o.date) && !within(o.localDate))
            continue;
        if (!filter.statuses.isEmpty() && !filter.statuses.contains(o.status))
            continue;
        // The stored market is lower case, so the filter's markets have to be lower case as well.
        if (!filter.markets.isEmpty() && !filter.markets.contains(o.market))
            continue;
        if (filter.direction != 0 && o.direction != filter.direction)
            continue;
        out.append(o.json);
    }
    return out;
}

std::optional<QJsonObject> ZRTestBrokerage::order(qint64 uin, const QByteArray &orderId) const
{
    const auto it = m_orders.constFind(uin);
    if (it == m_orders.constEnd())
        return std::nullopt;
    for (const Stored &o : *it)
        if (o.id == orderId)
            return o.json;
    return std::nullopt;
}

int ZRTestBrokerage::orderCount(qint64 uin) const
{
    const auto it = m_orders.constFind(uin);
    return it == m_orders.constEnd() ? 0 : int(it->size());
}

QDate ZRTestBrokerage::tradeStartDate(qint64 uin) const
{
    const auto it = m_orders.constFind(uin);
    if (it == m_orders.constEnd() || it->empty())
        return QDate::currentDate();
    // Depends on the newest-first sequence: the last element is the oldest order. A user without
    // orders gets today's date.
    return it->back().date;
}

// --- Funds, fill preview, trading points, coupons, order writes ---

namespace {

const Market *marketOf(const QString &code)
{
    // The result points into the static table and stays valid. It is null for an unknown market,
    // which the previews turn into HKD and createOrder refuses.
    for (const Market &m : kBrokerageMarkets)
        if (code.toLower() == QLatin1String(m.code))
            return &m;
    return nullptr;
}

// A limit price in thousandths, as the books are priced: a fourth decimal
// (a US price under one dollar) rounds up or down. A buy meets the book
// rounded down and a sell rounded up, so a limit that meets it in
// thousandths meets it exactly; its cost is rounded up.
std::optional<qint64> limitThousandths(const QString &text, bool roundUp)
{
    // With "0.1235" the parsed value is 1235, which becomes 123 rounded down and 124 rounded up.
    // Adding 9 before dividing rounds up only when there is a remainder, so "0.1230" stays at 123.
    // Text that cannot be parsed gives no value, and zero is passed through for the caller to
    // judge.
    const std::optional<qint64> tenThousandths = ZRTestDecimal::parse(text, 4);
    if (!tenThousandths)
        return std::nullopt;
    return roundUp ? (*tenThousandths + 9) / 10 : *tenThousandths / 10;
}

// The waived fee rows of a commission-free coupon ("noloadType" 1, either
// spelling): by its range the commission (1), the platform fee (2) or both (3).
QSet<QString> waivedByCoupon(const QJsonValue &coupon)
{
    const QJsonObject c = coupon.toObject();
    // If both spellings are present, "noloadType" is the one read. A coupon of another type waives
    // nothing, whatever its range, and neither does a missing coupon, because its type reads as 0.
    const int type = c.value(c.contains("noloadType") ? "noloadType" : "noLoadType").toInt();
    const int range = c.value("range").toInt();
    QSet<QString> waived;
    if (type != 1)
        return waived;
    if (range == 1 || range == 3)
        waived.insert(QStringLiteral("commissionCharge"));
    if (range == 2 || range == 3)
        waived.insert(QStringLiteral("platformFee"));
    return waived;
}

} // namespace

void ZRTestBrokerage::setFunds(qint64 uin, const QJsonObject &bidAskInfo)
{
    m_funds.insert(uin, bidAskInfo);
}

QJsonObject ZRTestBrokerage::bidAskInfo(qint64 uin, const QJsonObject &params) const
{
    // Funds set for a user replace the whole calculation, so the reply no longer follows the
    // request's security, price or account.
    if (m_funds.contains(uin))
        return m_funds.value(uin);
    const QString marketCode = params.value("marketCode").toString();
    const QString stockCode = params.value("stockCode").toString();
    const Market *m = marketOf(marketCode);
    const QString currency = QString::fromLatin1(m ? m->currency : "HKD");
    const QString code = marketCode.toLower() + stockCode;
    // The lot is held to at least 1, as it is a divisor below.
    const qint64 lot = std::max(1, ZRTestTickGrid::lotSize(code));
    // What a lot costs at the order's price, at the last trade for a market order.
    const std::optional<qint64> limit = limitThousandths(params.value("price").toString(), true);
    // The limit is rounded up to whole thousandths so that the quantity offered is never more than
    // the money covers. A missing, unreadable or zero price means the last trade is used.
    const qint64 price = limit && *limit > 0 ? *limit : ZRTestLiveQuote::lastTrade(code, m_quoteClock.nowMs(code));
    // A cash account buys with its cash in the order's currency; a margin
    // account up to twice its equity in it (cash and holdings).
    const auto side = m_portfolios.constFind(uin);
    const qint64 cash = side != m_portfolios.cend() ? side->cashHundredths(currency) : 0;
    const qint64 holdings = side != m_portfolios.cend() ? side->holdingsValue(currency) : 0;
    const std::optional<Account> account = defaultAccount(uin);
    const QString subAccount = params.value("subAccountId").toString();
    // The sub-account named in the request decides between cash and margin. Without one the
    // default account decides, and with no account at all the empty id counts as a cash account.
    const bool margin = zrTestAccountTypeOf(!subAccount.isEmpty() ? subAccount
                                            : account           ? QString::fromUtf8(account->subAcctId)
                                                                : QString())
                        == 2;
    const qint64 cashPower = std::max<qint64>(0, cash);
    // Debt reduces the margin power before the floor at zero applies. Cash of 1000.00 and holdings
    // of 500.00 give 2500.00, while cash of -200.00 with the same holdings gives 100.00.
    const qint64 maxPower = margin ? std::max<qint64>(0, 2 * cash + holdings) : cashPower;
    // Whole lots a power pays for (hundredths over thousandths a share).
    const auto lotsFor = [&](qint64 power) { return price > 0 ? power * 10 / (price * lot) * lot : 0; };
    // Power times 10 turns hundredths into thousandths. With 10,000.00 in cash, a price of 45.300
    // and a lot of 100, that is 10000000 / 4530000 = 2 lots, so 200 shares. The integer division
    // drops the part lot, and a price of zero gives 0.
    const qint64 cashQty = lotsFor(cashPower);
    const qint64 maxQty = lotsFor(maxPower);
    // What can be sold is what the account holds of the security.
    qint64 held = 0;
    if (side != m_portfolios.cend()) {
        if (const std::optional<QJsonObject> h = side->holding(marketCode, stockCode))
            held = std::max<qint64>(0, h->value("quantityAvail").toVariant().toLongLong());
    }
    // The financing quantity is the shares that margin adds to what cash buys, so it is 0 for a
    // cash account. The sell quantities repeat what the holding has available and take no account
    // of open sell orders, which are checked when an order is placed.
    return {{"maxPurchasePower", ZRTestFees::money(maxPower)},
            {"cashPurchasingPower", ZRTestFees::money(cashPower)},
            {"availableWithdrawBalance", ZRTestFees::money(cashPower)},
            {"singleWithdrawBalance", ZRTestFees::money(cashPower)},
            {"currency", currency},
            {"lotSize", int(lot)},
            {"totalQuantity", QString::number(maxQty)},
            {"cashQuantityBuy", QString::number(cashQty)},
            {"maxQuantityBuy", QString::number(maxQty)},
            {"singleCcyQuantityBuy", QString::number(cashQty)},
            {"singleCashPurchasingPower", ZRTestFees::money(cashPower)},
            {"baseQuantitySell", QString::number(held)},
            {"maxQuantitySell", QString::number(held)},
            {"financingQty", QString::number(std::max<qint64>(0, maxQty - cashQty))},
            {"originMaxQuantitySell", QString::number(held)},
            {"initialMargin", "0.00"},
            {"maintenanceMargin", "0.00"},
            {"marginShortfall", "0.00"}};
}

void ZRTestBrokerage::setCoupons(qint64 uin, const QJsonObject &coupons)
{
    m_coupons.insert(uin, coupons);
}

QJsonObject ZRTestBrokerage::coupons(qint64 uin) const
{
    // Coupons set for a user replace the whole default set, not single markets. Of the defaults
    // only the Hong Kong one is of type 1, and its range waives the commission alone.
    if (m_coupons.contains(uin))
        return m_coupons.value(uin);
    return {{"cn", QJsonObject{{"noloadType", 0}, {"range", 0}}},
            {"hk", QJsonObject{{"noloadType", 1}, {"range", 1}}},
            {"us", QJsonObject{{"noLoadType", 2}, {"range", 3}}},
            {"usOption", QJsonObject{{"type", 0}, {"range", 0}}}};
}

QJsonValue ZRTestBrokerage::couponFor(qint64 uin, const QString &market) const
{
    // Each market trades under its own: the mainland's exchanges under "cn".
    const QString m = market.toLower();
    // A market without a coupon gives an undefined value, not an empty object, which is how
    // fillPreview knows to leave the coupon out of its reply.
    return coupons(uin).value(m == QLatin1String("sh") || m == QLatin1String("sz") ? QStringLiteral("cn") : m);
}

QJsonObject ZRTestBrokerage::fillPreview(qint64 uin, const QJsonObject &params) const
{
    const QString market = params.value("marketCode").toString().toLower();
    const QString code = market + params.value("stockCode").toString();
    // A market order is worth its quantity at the last trade. Price and
    // quantity in ten-thousandths.
    const std::optional<qint64> limit = ZRTestDecimal::parse(params.value("price").toString(), 4);
    // The last trade is in thousandths, so it is multiplied by 10 to match the limit's scale of
    // ten-thousandths.
    const qint64 price = limit && *limit > 0 ? *limit : ZRTestLiveQuote::lastTrade(code, m_quoteClock.nowMs(code)) * 10;
    const qint64 quantity = ZRTestDecimal::parse(params.value("quantity").toString(), 4).value_or(0);
    // Both factors are in ten-thousandths, so dividing by 1000000 leaves hundredths. A price of
    // 45.30 is 453000 and 200 shares are 2000000, which gives 906000, or 9060.00. The margins then
    // come to 4530.00 at a half and 2718.00 at three tenths.
    const qint64 amount = zrTestRounded(price, quantity, 1000000); // hundredths
    const QJsonValue coupon = couponFor(uin, market);
    // The fees are worked out in full before the coupon is applied, so the waived rows are known
    // to the detail and not just missing from it.
    const QJsonObject fees = ZRTestFees::detail(
        ZRTestFees::of(market, params.value("stockCode").toString(), params.value("direction").toInt(), amount, quantity),
        waivedByCoupon(coupon));
    const Market *m = marketOf(market);
    QJsonObject reply{{"orderPreview", QJsonObject{{"initialMargin", ZRTestFees::money(zrTestRounded(amount, 1, 2))},
                                                   {"maintenanceMargin", ZRTestFees::money(zrTestRounded(amount, 3, 10))},
                                                   {"currency", QString::fromLatin1(m ? m->currency : "HKD")},
                                                   {"FeePreview", fees}}}};
    if (coupon.isObject())
        reply.insert("noloadCoupon", coupon);
    return reply;
}

QJsonObject ZRTestBrokerage::tradingPoints(qint64 uin, const QJsonObject &params) const
{
    const QString code = params.value("stockCode").toString();
    const QString market = params.value("marketCode").toString().toLower();
    QMap<QDate, QJsonArray> byDate;
    for (const Stored &s : m_orders.value(uin)) {
        if (s.json.value("stockCode").toString() != code || QString::fromUtf8(s.market) != market
            || s.json.value("filledQuantity").toDouble() <= 0)
            continue;
        byDate[s.date].append(QJsonObject{{"currency", s.json.value("currency")},
                                          {"direction", s.direction},
                                          {"marketCode", QString::fromUtf8(s.market)},
                                          {"price", s.json.value("price")},
                                          {"quantity", s.json.value("filledQuantity")},
                                          {"stockCode", code},
                                          {"tradeDate", s.epochMs}});
    }
    QJsonArray days;
    // The map keeps its days in ascending order, so walking it backwards lists the latest day
    // first. The iterator steps back before it is read because the end position holds no entry.
    // Within a day the rows follow the stored orders, also newest first.
    for (auto it = byDate.constEnd(); it != byDate.constBegin();) {
        --it;
        days.append(QJsonObject{{"date", it.key().toString(QStringLiteral("yyyy-MM-dd"))}, {"list", it.value()}});
    }
    return {{"list", days}};
}

namespace {

// What a limit order is worth, price times quantity (a fraction of a share
// too), to the cent half away from zero, in money text; empty for a market
// order, which is worth what it trades for.
QString orderAmountText(const QString &price, const QString &quantity)
{
    const std::optional<qint64> units = ZRTestDecimal::parse(quantity, 4);
    const std::optional<qint64> tenThousandths = ZRTestDecimal::parse(price, 4);
    if (!units || *units <= 0 || !tenThousandths || *tenThousandths <= 0)
        return {};
    // The product of two ten-thousandth values can exceed 64 bits, so it is formed in 128. A price
    // of 1.115 for one share is 11150 * 10000 = 111500000, and adding 500000 before dividing gives
    // 112, or 1.12. A result too large for the money type becomes empty text.
    const __int128 hundredths = (__int128(*tenThousandths) * *units + 500000) / 1000000;
    return hundredths > std::numeric_limits<qint64>::max() ? QString() : ZRTestFees::money(qint64(hundredths));
}

// A quantity as orders and holdings carry it (a text or a number), in ten-thousandths; 0 for none.
qint64 tenThousandthsOf(const QJsonValue &value)
{
    return ZRTestDecimal::parse(value.toVariant().toString(), 4).value_or(0);
}

} // namespace

ZRTestRefusal ZRTestBrokerage::oversoldRefusal(qint64 uin, const QString &subAccountId, const QString &marketCode,
                                               const QString &stockCode, qint64 offered, const QByteArray &orderId) const
{
    // Only an account of type 1 is limited to what it holds, other types may sell beyond it. A
    // sub-account that is not among the user's accounts is judged as the default account, and
    // without any account there is no refusal. The offered quantity is in ten-thousandths of a
    // share.
    const QList<Account> accounts = m_accounts.value(uin);
    const auto named = std::find_if(accounts.begin(), accounts.end(),
                                    [&](const Account &a) { return QString::fromUtf8(a.subAcctId) == subAccountId; });
    const std::optional<Account> account = named != accounts.end() ? std::optional<Account>(*named) : defaultAccount(uin);
    if (!account || account->type != 1)
        return {};
    // What it holds, less what its working sells of the security still offer.
    const auto side = m_portfolios.constFind(uin);
    const std::optional<QJsonObject> holding = side != m_portfolios.cend() ? side->holding(marketCode, stockCode) : std::nullopt;
    // Each open sell takes up its unfilled rest. With 500 held and an open sell of 300 of which
    // 100 are done, 300 are free, so an offer of 400 is refused. The order being modified is
    // skipped, as it would otherwise compete with itself. The balance can fall below zero and is
    // shown as 0 in the message.
    qint64 free = holding ? tenThousandthsOf(holding->value("quantityAvail")) : 0;
    for (const Stored &o : m_orders.value(uin))
        if (o.direction == 2 && kOpen.contains(o.status) && o.id != orderId && o.market == marketCode.toLower().toUtf8()
            && o.json.value("stockCode").toString() == stockCode)
            free -= tenThousandthsOf(o.json.value("quantity")) - tenThousandthsOf(o.json.value("filledQuantity"));
    if (offered <= free)
        return {};
    return ZRTestRefusal::of("卖出 %1 股超过现金账户持有的 %2：可卖 %3 股", "賣出 %1 股超過現金賬戶持有的 %2：可賣 %3 股",
                             "A sell of %1 is more than the cash account holds of %2: %3 can be sold")
        .arg(ZRTestDecimal::trimmed(offered, 4), marketCode.toUpper() + stockCode,
             ZRTestDecimal::trimmed(std::max<qint64>(0, free), 4));
}

QByteArray ZRTestBrokerage::createOrder(qint64 uin, const QJsonObject &params, QByteArray &errorOut,
                                        const QString &language)
{
    const Market *m = marketOf(params.value("marketCode").toString());
    const QString quantity = params.value("quantity").toString();
    // Text that is not a number converts to 0 and is refused here too. On refusal the message goes
    // to errorOut in the caller's language and the returned id is empty, while a successful call
    // leaves errorOut untouched.
    if (!m || params.value("stockCode").toString().isEmpty() || quantity.toDouble() <= 0) {
        errorOut = ZRTestRefusal::of("委托数量或证券无效", "委託數量或證券無效", "invalid order quantity or security")
                       .in(language)
                       .toUtf8();
        return {};
    }
    const QString market = QString::fromLatin1(m->code);
    const QString stock = params.value("stockCode").toString();
    const int orderType = params.value("orderType").toInt();
    // The first check that refuses provides the message, since each later one runs only while
    // there is no refusal. The market-order check asks tradesNow with a time in force of 0, so
    // pre-market, after-hours and night sessions do not count, whatever the request asks for.
    ZRTestRefusal refusal = ZRTestOrderRules::refusal(market, stock, orderType, params.value("direction").toInt(),
                                                      params.value("price").toString(), quantity);
    if (refusal.isEmpty() && params.value("direction").toInt() == 2)
        refusal = oversoldRefusal(uin, params.value("subAccountId").toString(), market, stock, tenThousandthsOf(quantity), {});
    // An exchange takes a market order only while it trades, an at-auction
    // order only while an auction is ahead of it that day; a limit order
    // waits for its session.
    if (refusal.isEmpty() && orderType == ZRTestOrderRules::kMarket && !tradesNow(market + stock, 0))
        refusal = ZRTestRefusal::of("市场不在交易时段：市价单只在交易时段接受", "市場不在交易時段：市價單只在交易時段接受",
                                    "The market is not trading: a market order is taken only in its sessions");
    if (refusal.isEmpty() && ZRTestOrderRules::isAtAuction(orderType)
        && !ZRTestCallAuction::joinedAt(market, m_quoteClock.nowMs(market)))
        refusal = ZRTestRefusal::of(
            "竞价单只在 09:00 至开市竞价撮合（09:20）前及 09:30 至收市竞价撮合前接受",
            "競價單只在 09:00 至開市前競價對盤（09:20）前及 09:30 至收市競價對盤前接受",
            "No auction takes at-auction orders now: they are taken from 09:00 until the opening auction matches at "
            "09:20 and from 09:30 until the closing auction matches");
    if (!refusal.isEmpty()) {
        errorOut = refusal.in(language).toUtf8();
        return {};
    }
    // The submission time is the market's own and is cut to whole seconds. auctionOf later uses it
    // to decide which auction the order joined.
    const qint64 submitted = m_quoteClock.nowMs(QString::fromLatin1(m->code)) / 1000;
    // The number is taken only after all checks, so a refused order uses none.
    const QByteArray id = QByteArray::number(m_nextOrderId++);
    // The JSON carries the market in upper case, while the field parsed from it is lower case.
    // Status 10 is one of the open statuses, so the order can be filled, changed or cancelled from
    // here on. The quantity stays as the text that was sent.
    addOrder(uin, QJsonObject{{"orderId", QString::fromLatin1(id)},
                              {"direction", params.value("direction").toInt()},
                              {"orderType", params.value("orderType").toInt()},
                              {"marketCode", QString::fromLatin1(m->code).toUpper()},
                              {"stockCode", params.value("stockCode").toString()},
                              {"name", ZRTestListedSecurities::name(QLatin1String(m->code) + params.value("stockCode").toString(),
                                                                    QStringLiteral("zhCn"))},
                              {"currency", QString::fromLatin1(m->currency)},
                              {"price", params.value("price").toString()},
                              {"quantity", quantity},
                              {"orderAmount", orderAmountText(params.value("price").toString(), quantity)},
                              {"filledQuantity", 0},
                              {"orderStatus", 10},
                              {"isOpenOrder", 1},
                              {"canCancel", 1},
                              {"canModify", 1},
                              {"timeZone", QString::fromLatin1(m->zoneCode)},
                              {"expType", params.value("expType").toInt(1)},
                              {"timeInForce", params.value("timeInForce").toInt()},
                              {"clientId", params.value("clientId").toInteger()},
                              {"accountId", params.value("accountId").toInteger()},
                              {"subAccountId", params.value("subAccountId").toString()},
                              {"requestId", params.value("requestId").toString()},
                              {"submittedTimestamp", submitted},
                              {"submittedTime", submittedTimeOf(QString::fromLatin1(m->zoneCode), submitted)}});
    noteChanged(uin, id);
    return id;
}

QByteArray ZRTestBrokerage::modifyOrder(qint64 uin, const QJsonObject &params, QByteArray &errorOut,
                                        const QString &language)
{
    const QByteArray id = params.value("orderId").toString().toUtf8();
    Stored *s = find(uin, id);
    // The pointer is tested before it is dereferenced, and an unknown id takes the same refusal
    // path as an order that can no longer change.
    ZRTestRefusal refusal = s ? changeRefusal(uin, *s) : notFound();
    if (!refusal.isEmpty()) {
        errorOut = refusal.in(language).toUtf8();
        return {};
    }
    // What the modification leaves out stays as it was.
    const QString price = params.value("price").toString(s->json.value("price").toString());
    const QString quantity = params.value("quantity").toString(s->json.value("quantity").toString());
    refusal = ZRTestOrderRules::refusal(QString::fromUtf8(s->market), s->json.value("stockCode").toString(),
                                        s->json.value("orderType").toInt(), s->json.value("direction").toInt(), price,
                                        quantity);
    // What a sell still offers: its new quantity less what it sold already.
    if (refusal.isEmpty() && s->direction == 2)
        refusal = oversoldRefusal(uin, s->json.value("subAccountId").toString(), QString::fromUtf8(s->market),
                                  s->json.value("stockCode").toString(),
                                  tenThousandthsOf(quantity) - tenThousandthsOf(s->json.value("filledQuantity")), id);
    if (!refusal.isEmpty()) {
        errorOut = refusal.in(language).toUtf8();
        return {};
    }
    // Nothing is written until both the order rules and the holdings check have passed, so a
    // refused change leaves the order as it was. The submission time stays the same, so the order
    // keeps its place in the list. An order without a price gets an empty amount.
    s->json.insert("price", price);
    s->json.insert("quantity", quantity);
    s->json.insert("orderAmount", orderAmountText(price, quantity));
    noteChanged(uin, id);
    return id;
}

QByteArray ZRTestBrokerage::cancelOrder(qint64 uin, const QByteArray &orderId, QByteArray &errorOut,
                                        const QString &language)
{
    Stored *s = find(uin, orderId);
    const ZRTestRefusal refusal = s ? changeRefusal(uin, *s, true) : notFound();
    if (!refusal.isEmpty()) {
        errorOut = refusal.in(language).toUtf8();
        return {};
    }
    // The cancellation takes effect at once, with no waiting status in between. An order added in
    // the cancelling status is completed by answerPendingRequests instead.
    cancelled(*s);
    noteChanged(uin, orderId);
    return orderId;
}

ZRTestRefusal ZRTestBrokerage::notFound()
{
    return ZRTestRefusal::of("找不到该订单", "找不到該訂單", "order not found");
}

ZRTestRefusal ZRTestBrokerage::changeRefusal(qint64 uin, const Stored &s, bool cancel) const
{
    // A closed order is refused before its auction is considered. The cancel flag only selects the
    // wording here: both requests are bound by the same statuses and the same auction window.
    if (!kOpen.contains(s.status))
        return cancel ? ZRTestRefusal::of("订单已不能撤销", "訂單已不能取消", "order can no longer be cancelled")
                      : ZRTestRefusal::of("订单已不能修改", "訂單已不能修改", "order can no longer be modified");
    // An auction takes no cancellation or change of its orders between its input and its match.
    const std::optional<ZRTestCallAuction> auction = auctionOf(uin, s.id);
    const qint64 now = m_quoteClock.nowMs(QString::fromUtf8(s.market));
    // The blocked window includes its start and excludes the match itself. Orders that belong to
    // no auction pass straight through.
    if (!auction || now < auction->noCancelMs || now >= auction->matchMs)
        return {};
    const QString from = ZRTestMarketClock::marketTime(QStringLiteral("hk"), auction->noCancelMs).toString(QStringLiteral("HH:mm"));
    return auction->kind == ZRTestCallAuction::Opening
               ? ZRTestRefusal::of("开市前竞价自 %1 起至撮合前不接受撤单或改单", "開市前競價自 %1 起至對盤前不接受取消或修改訂單",
                                   "The pre-opening session takes no cancellation or change of its orders from %1 until it matches")
                     .arg(from)
               : ZRTestRefusal::of("收市竞价自 %1 起至撮合前不接受撤单或改单", "收市競價自 %1 起至對盤前不接受取消或修改訂單",
                                   "The closing auction takes no cancellation or change of its orders from %1 until it matches")
                     .arg(from);
}

void ZRTestBrokerage::cancelled(Stored &s)
{
    // What was filled stays: a part-filled order ends part-cancelled.
    s.status = s.json.value("filledQuantity").toVariant().toString().toDouble() > 0 ? 80 : 70;
    // The status exists twice, in the parsed field that filters read and in the JSON that clients
    // see, so both are written together. The caller still has to record the change for the state
    // file.
    s.json.insert("orderStatus", s.status);
    s.json.insert("isOpenOrder", 0);
    s.json.insert("canCancel", 0);
    s.json.insert("canModify", 0);
}

// --- Fills ---

ZRTestBrokerage::Stored *ZRTestBrokerage::find(qint64 uin, const QByteArray &orderId)
{
    // The pointer leads into the user's order vector. It stays usable while orders are edited in
    // place, but adding or removing an order for that user can invalidate it. An unknown user or
    // id gives null.
    const auto it = m_orders.find(uin);
    if (it == m_orders.end())
        return nullptr;
    for (Stored &s : *it)
        if (s.id == orderId)
            return &s;
    return nullptr;
}

QString ZRTestBrokerage::quotePrice(const QString &marketCode, const QString &stockCode) const
{
    const QString code = marketCode.toLower() + stockCode;
    return ZRTestDecimal::text(ZRTestLiveQuote::lastTrade(code, m_quoteClock.nowMs(code)), 3);
}

ZRTestDepthData::Touch ZRTestBrokerage::bookTouch(const QString &marketCode, const QString &stockCode) const
{
    // The book is built around the last trade. The dereference relies on quotePrice writing text
    // with three decimals that parses back at the same scale.
    return ZRTestDepthData::touch(marketCode.toLower() + stockCode, *ZRTestDecimal::parse(quotePrice(marketCode, stockCode), 3));
}

bool ZRTestBrokerage::tradesNow(const QString &code, int timeInForce) const
{
    const QString market = ZRTestMarketClock::marketOf(code);
    const qint64 now = m_quoteClock.nowMs(market);
    const QDateTime local = ZRTestMarketClock::marketTime(market, now);
    // Minutes since midnight in the market's zone, the unit the sessions are compared in: 09:20 is
    // 560. An auction's opening minute belongs to it and its closing minute does not.
    const int minute = local.time().hour() * 60 + local.time().minute();
    switch (ZRTestMarketPhase::at(market, now)) {
    case ZRTestMarketPhase::Trading:
        // A call auction matches no order continuously.
        for (const ZRTestMarketClock::Session &auction : ZRTestMarketClock::auctions(market, local.date()))
            if (minute >= auction.open && minute < auction.close)
                return false;
        return true;
    case ZRTestMarketPhase::PreMarket:
    case ZRTestMarketPhase::AfterHours:
        // Outside regular hours only an order that asked for it trades. A time in force of 2
        // covers pre-market and after-hours, 4 covers the night and 5 covers all of them.
        return timeInForce == 2 || timeInForce == 5;
    case ZRTestMarketPhase::Night: {
        const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(code);
        // The night session also needs a listed security marked for overnight trading. An unknown
        // code does not trade at night.
        return (timeInForce == 4 || timeInForce == 5) && listed && listed->overnight;
    }
    default:
        return false;
    }
}

bool ZRTestBrokerage::waitsForSession(qint64 uin, const QByteArray &orderId) const
{
    // An order that is missing or closed does not wait, so false does not by itself mean that the
    // order can trade now. isMarketable tests the status as well.
    const std::optional<QJsonObject> o = order(uin, orderId);
    // An at-auction order trades in no session: it waits for its auction.
    return o && kOpen.contains(o->value("orderStatus").toInt())
           && (ZRTestOrderRules::isAtAuction(o->value("orderType").toInt())
               || !tradesNow(o->value("marketCode").toString().toLower() + o->value("stockCode").toString(),
                             o->value("timeInForce").toInt()));
}

bool ZRTestBrokerage::isMarketable(qint64 uin, const QByteArray &orderId) const
{
    const std::optional<QJsonObject> o = order(uin, orderId);
    if (!o || !kOpen.contains(o->value("orderStatus").toInt()) || waitsForSession(uin, orderId))
        return false;
    // At-auction orders were already turned away above because they wait for their auction. What
    // remains without a price is taken at whatever the book shows.
    if (ZRTestOrderRules::hasNoPrice(o->value("orderType").toInt()))
        return true;
    const bool sell = o->value("direction").toInt() == 2;
    // Rounding goes against the order, so the comparison in thousandths holds for the exact limit.
    // A sell at 0.1235 becomes 124 and is not met by a bid of 0.123, though a bid of 0.124 meets
    // it.
    const std::optional<qint64> limit = limitThousandths(o->value("price").toString(), sell);
    if (!limit || *limit <= 0)
        return false;
    const ZRTestDepthData::Touch book = bookTouch(o->value("marketCode").toString(), o->value("stockCode").toString());
    return sell ? *limit <= book.bid : *limit >= book.ask;
}

bool ZRTestBrokerage::fillOrder(qint64 uin, const QByteArray &orderId)
{
    const Stored *s = find(uin, orderId);
    if (!s)
        return false;
    bool whole = false;
    // A quantity with a fraction does not convert to a whole number, so such an order is not
    // filled here. An order already done has a rest of 0, which the other overload refuses.
    const qint64 quantity = s->json.value("quantity").toVariant().toString().toLongLong(&whole);
    const qint64 filled = s->json.value("filledQuantity").toVariant().toString().toLongLong();
    return whole && fillOrder(uin, orderId, quantity - filled);
}

bool ZRTestBrokerage::fillOrder(qint64 uin, const QByteArray &orderId, qint64 part)
{
    Stored *s = find(uin, orderId);
    if (!s || !fillable(*s, part))
        return false;
    const bool sell = s->json.value("direction").toInt() == 2;
    // The limit is rounded as in isMarketable, so a buy is never booked above its limit and a sell
    // never below.
    const std::optional<qint64> limit = limitThousandths(s->json.value("price").toString(), sell);
    const bool atQuote = ZRTestOrderRules::hasNoPrice(s->json.value("orderType").toInt());
    if (!atQuote && (!limit || *limit <= 0))
        return false;
    // A limit that meets the book trades at the book's price: a buy never
    // pays more than the ask, a sell never gets less than the bid.
    const ZRTestDepthData::Touch book = bookTouch(s->json.value("marketCode").toString(), s->json.value("stockCode").toString());
    const qint64 market = sell ? book.bid : book.ask;
    // Whether the book reaches the limit is not tested here, callers ask isMarketable for that.
    // With an ask of 10.20 a buy at 10.50 trades at 10.20, while a buy at 10.00 trades at its own
    // 10.00.
    fillAt(uin, *s, part, atQuote ? market : sell ? std::max(*limit, market) : std::min(*limit, market),
           m_quoteClock.nowMs(QString::fromLatin1(s->market)));
    return true;
}

bool ZRTestBrokerage::fillable(const Stored &s, qint64 part) const
{
    bool whole = false;
    const qint64 quantity = s.json.value("quantity").toVariant().toString().toLongLong(&whole);
    const qint64 filled = s.json.value("filledQuantity").toVariant().toString().toLongLong();
    // A part must be positive and no larger than the unfilled rest, which keeps the filled
    // quantity from passing the order's quantity. fillAt relies on this and does not test it
    // again.
    return kOpen.contains(s.status) && part > 0 && whole && quantity > 0 && part <= quantity - filled;
}

void ZRTestBrokerage::fillAt(qint64 uin, Stored &s, qint64 part, qint64 priceThousandths, qint64 atMs)
{
    const bool atQuote = ZRTestOrderRules::hasNoPrice(s.json.value("orderType").toInt());
    const bool sell = s.json.value("direction").toInt() == 2;
    const qint64 quantity = s.json.value("quantity").toVariant().toString().toLongLong();
    const qint64 filledBefore = s.json.value("filledQuantity").toVariant().toString().toLongLong();
    const QString price = ZRTestDecimal::text(priceThousandths, 3);
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(atMs);
    // The portfolio and the log both receive the order as it stood before this fill.
    // restoreChanges repeats the same call from the log, so the order's JSON must not be updated
    // before these two steps.
    portfolio(uin).applyFill(s.json, part, price, at);
    m_fillLog.append(QJsonObject{{"uin", uin},
                                 {"order", s.json},
                                 {"quantity", QString::number(part)},
                                 {"price", price},
                                 {"atMs", at.toMSecsSinceEpoch()}});
    QJsonArray fills = s.json.value("transactionList").toArray();
    fills.append(fillRowOf(s.json.value("currency"), price, QString::number(part),
                           timeZoneCodeOf(QString::fromLatin1(s.market)), at.toSecsSinceEpoch()));
    // The amount in thousandths of the currency, summed over the fills as they were done.
    qint64 amount = 0;
    // Averaging over the rows avoids building on an average that was already rounded. With 100 at
    // 10.000 and 200 at 10.600 the sum is 1000000 + 2120000 = 3120000, which makes the average
    // 10.400 and the amount 3120.00.
    for (const QJsonValue &f : fills)
        amount += ZRTestDecimal::parse(f["filledPrice"].toString(), 3).value_or(0)
                  * ZRTestDecimal::parse(f["filledQuantity"].toString(), 0).value_or(0);
    // The filled quantity is at least the part just booked, so the division for the average has no
    // zero divisor. An order that is not complete becomes 60, an open status, and can take further
    // fills.
    const qint64 filled = filledBefore + part;
    const bool complete = filled == quantity;
    s.status = complete ? 50 : 60;
    s.json.insert("orderStatus", s.status);
    if (complete) {
        s.json.insert("isOpenOrder", 0);
        s.json.insert("canCancel", 0);
        s.json.insert("canModify", 0);
    }
    s.json.insert("filledQuantity", QString::number(filled));
    const QString average = ZRTestDecimal::text(zrTestRounded(amount, 1, filled), 3);
    s.json.insert("averageCost", average);
    s.json.insert("filledPrice", average);
    const qint64 hundredths = zrTestRounded(amount, 1, 10);
    s.json.insert("filledAmount", ZRTestFees::money(hundredths));
    // A market order is worth what it traded for.
    if (atQuote)
        s.json.insert("orderAmount", ZRTestFees::money(hundredths));
    s.json.insert("transactionList", fills);
    // The fees on what is done so far, their total the rows charged.
    const QString marketCode = QString::fromLatin1(s.market);
    // Fees are worked out again on everything done so far and replace the earlier detail, instead
    // of adding one set per fill. The quantity is scaled to ten-thousandths, as fillPreview passes
    // it.
    s.json.insert("feeDetail", ZRTestFees::detail(ZRTestFees::of(marketCode, s.json.value("stockCode").toString(),
                                                                  sell ? 2 : 1, hundredths, filled * 10000),
                                                   waivedByCoupon(couponFor(uin, marketCode))));
    noteChanged(uin, s.id);
}

// --- Call auctions ---

std::optional<ZRTestCallAuction> ZRTestBrokerage::auctionOf(qint64 uin, const QByteArray &orderId) const
{
    const std::optional<QJsonObject> o = order(uin, orderId);
    if (!o || !kOpen.contains(o->value("orderStatus").toInt())
        || !ZRTestOrderRules::isAtAuction(o->value("orderType").toInt()))
        return std::nullopt;
    const QString market = o->value("marketCode").toString().toLower();
    // The auction is not stored with the order. It is derived on each call from the submission
    // time and the clock, so the answer can change as time passes.
    const std::optional<ZRTestCallAuction> joined =
        ZRTestCallAuction::joinedAt(market, o->value("submittedTimestamp").toInteger() * 1000);
    // The auction joined first stays the answer until it has matched, and afterwards if the order
    // met its price. Before the match the price is not consulted. A closing auction is final
    // because no later one follows that day.
    if (!joined || joined->kind == ZRTestCallAuction::Closing || m_quoteClock.nowMs(market) < joined->matchMs
        || meetsAuction(*o, *joined))
        return joined;
    // A limit the opening auction did not reach waits for the day's closing one.
    return ZRTestCallAuction::of(market, joined->day).last();
}

bool ZRTestBrokerage::meetsAuction(const QJsonObject &order, const ZRTestCallAuction &auction)
{
    // Only an at-auction limit order can miss its auction, any other type takes the auction's
    // price.
    if (order.value("orderType").toInt() != ZRTestOrderRules::kAtAuctionLimit)
        return true;
    const bool sell = order.value("direction").toInt() == 2;
    const std::optional<qint64> limit = limitThousandths(order.value("price").toString(), sell);
    const qint64 price = auction.price(order.value("marketCode").toString().toLower() + order.value("stockCode").toString());
    // A limit equal to the auction price is met on both sides. A limit that cannot be read is
    // never met.
    return limit && (sell ? *limit <= price : *limit >= price);
}

bool ZRTestBrokerage::matchAtAuction(qint64 uin, const QByteArray &orderId)
{
    Stored *s = find(uin, orderId);
    const std::optional<ZRTestCallAuction> auction = auctionOf(uin, orderId);
    // Calling before the match does nothing, so this can be polled. False means that the order was
    // left unchanged.
    if (!s || !auction || m_quoteClock.nowMs(QString::fromUtf8(s->market)) < auction->matchMs)
        return false;
    const qint64 quantity = s->json.value("quantity").toVariant().toString().toLongLong();
    const qint64 part = quantity - s->json.value("filledQuantity").toVariant().toString().toLongLong();
    if (meetsAuction(s->json, *auction)) {
        if (!fillable(*s, part))
            return false;
        // The fill is booked at the auction's price and match time, not at the present ones.
        // However late the call comes, the order gets the same result.
        fillAt(uin, *s, part, auction->price(QString::fromUtf8(s->market) + s->json.value("stockCode").toString()),
               auction->matchMs);
        return true;
    }
    // After its match, auctionOf moves an order the opening auction missed on to the closing one.
    // Expiry is therefore reserved for the closing auction.
    if (auction->kind == ZRTestCallAuction::Opening)
        return false;
    // The day's last auction left it: a day order ends with the day.
    s->status = 100;
    // An expired order keeps its filled quantity and fill rows. Status 100 is not an open status,
    // so a further call finds no auction for it.
    s->json.insert("orderStatus", s->status);
    s->json.insert("isOpenOrder", 0);
    s->json.insert("canCancel", 0);
    s->json.insert("canModify", 0);
    noteChanged(uin, orderId);
    return true;
}

// --- Requests being answered ---

void ZRTestBrokerage::notePending(qint64 uin, const Stored &s)
{
    // Both ways of adding orders come through here, so an order restored in a waiting status gets
    // a new deadline, counted from its market's present time.
    if (s.status == kModifying || s.status == kCancelling)
        m_pendingAnswers[uin].insert(s.id, m_quoteClock.nowMs(QString::fromUtf8(s.market)) + kAnswerMs);
}

QList<QPair<qint64, QByteArray>> ZRTestBrokerage::answerPendingRequests()
{
    QList<QPair<qint64, QByteArray>> answered;
    // Both loops advance through the iterator that erase returns, as an erased position cannot be
    // stepped from. A user's entry goes once the last of its requests is gone.
    for (auto user = m_pendingAnswers.begin(); user != m_pendingAnswers.end();) {
        for (auto it = user->begin(); it != user->end();) {
            Stored *s = find(user.key(), it.key());
            // An order removed or moved to another status since has nothing left to answer. Its
            // entry is dropped without touching the order or reporting it.
            const bool pending = s && (s->status == kModifying || s->status == kCancelling);
            if (pending && m_quoteClock.nowMs(QString::fromUtf8(s->market)) < it.value()) {
                ++it;
                continue;
            }
            if (pending && s->status == kCancelling) {
                cancelled(*s);
            } else if (pending) {
                // The order works on with the terms it was changed to.
                s->status = s->json.value("filledQuantity").toVariant().toString().toDouble() > 0 ? 60 : 20;
                // A modified order returns to 60 if part of it was filled, otherwise to 20. Only
                // status 20 allows another modification, while both allow cancelling.
                s->json.insert("orderStatus", s->status);
                s->json.insert("canCancel", 1);
                s->json.insert("canModify", s->status == 20 ? 1 : 0);
            }
            if (pending) {
                noteChanged(user.key(), s->id);
                answered.append({user.key(), s->id});
            }
            it = user->erase(it);
        }
        user = user->isEmpty() ? m_pendingAnswers.erase(user) : std::next(user);
    }
    return answered;
}

// --- Across a restart ---

void ZRTestBrokerage::noteChanged(qint64 uin, const QByteArray &orderId)
{
    // Each id is kept once, however often its order changes, because the state stores the order's
    // latest form and not the single steps. Forgetting this call after a change would leave the
    // change out of the saved state.
    QList<QByteArray> &ids = m_changedOrders[uin];
    if (!ids.contains(orderId))
        ids.append(orderId);
}

QJsonObject ZRTestBrokerage::changesState() const
{
    // Orders are looked up now and written whole, so ones created since the start are included. An
    // id whose order has been removed is passed over. Fills are written as the log holds them, in
    // the sequence they were booked.
    QJsonArray orders;
    for (auto it = m_changedOrders.cbegin(); it != m_changedOrders.cend(); ++it)
        for (const QByteArray &id : it.value())
            if (const std::optional<QJsonObject> o = order(it.key(), id))
                orders.append(QJsonObject{{"uin", it.key()}, {"order", *o}});
    return {{"nextOrderId", QString::number(m_nextOrderId)}, {"orders", orders}, {"fills", m_fillLog}};
}

void ZRTestBrokerage::restoreChanges(const QJsonObject &state)
{
    bool ok = false;
    const qint64 next = state.value("nextOrderId").toString().toLongLong(&ok);
    // The counter only moves forward, so an older state cannot cause an id to be given out twice.
    if (ok && next > m_nextOrderId)
        m_nextOrderId = next;
    for (const QJsonValue &value : state.value("orders").toArray()) {
        const qint64 uin = value["uin"].toInteger();
        const QJsonObject o = value["order"].toObject();
        const QByteArray id = o.value("orderId").toString().toLatin1();
        if (uin <= 0 || id.isEmpty() || !o.value("orderStatus").isDouble())
            continue;
        // The saved order replaces the generated one with the same id, or is simply added if there
        // is none. Noting it as changed again carries it into the next save.
        removeOrder(uin, id);
        addOrder(uin, o);
        noteChanged(uin, id);
    }
    // Replayed fills go to the portfolio only, because the orders restored above already show
    // them. The portfolio must be as freshly generated: restoring the same state twice would book
    // each fill twice.
    for (const QJsonValue &value : state.value("fills").toArray()) {
        const qint64 uin = value["uin"].toInteger();
        const qint64 part = value["quantity"].toString().toLongLong();
        if (uin <= 0 || part <= 0 || !value["order"].isObject())
            continue;
        portfolio(uin).applyFill(value["order"].toObject(), part, value["price"].toString(),
                                 QDateTime::fromMSecsSinceEpoch(value["atMs"].toInteger()));
        // The entry goes back into the log, so the next save still has the fills from before the
        // restart.
        m_fillLog.append(value);
    }
}
