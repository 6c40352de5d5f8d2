#include "platform/Trade/ZRTestOrderHistory.h"

#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestMarketClock.h"
#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Market/ZRTestTickGrid.h"
#include "platform/SecurityDirectory/ZRTestSecurityDirectory.h"
#include "platform/Trade/ZRTestBrokerage.h"
#include "platform/Trade/ZRTestFees.h"
#include "platform/Trade/ZRTestWealthProducts.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

// A trader's markets: the securities dealt in there and how often.
struct HistoryMarket
{
    const char *code;   // the gateway's market code
    const char *prefix; // the quote code's prefix
    const char *zoneCode;
    const char *zoneId;
    const char *currency;
    int productType;
    const char *stocks[10];
    int ordersPerHundredDays;
};

const HistoryMarket kHistoryMarkets[] = {
    {"HK", "hk", "HKT", "Asia/Hong_Kong", "HKD", 5,
     {"00700", "09988", "03690", "00005", "01810", "00388", "02800", "00941", "01299", "02318"}, 135},
    {"US", "us", "EST", "America/New_York", "USD", 6, {"AAPL", "TSLA", "NVDA", "MSFT", "AMZN", "QQQ", "GOOGL"}, 115},
    {"SH", "sh", "CST", "Asia/Shanghai", "CNH", 7, {"600519", "601318", "600036", "510300", "601012"}, 55},
    {"SZ", "sz", "CST", "Asia/Shanghai", "CNH", 7, {"000001", "000858", "300750", "002594", "000333"}, 45},
    {"BJ", "bj", "CST", "Asia/Shanghai", "CNH", 7, {"830799", "430047", "832566"}, 5},
};

int stockCountOf(const HistoryMarket &m)
{
    int n = 0;
    while (n < int(std::size(m.stocks)) && m.stocks[n])
        ++n;
    return n;
}

// Beijing's securities are not among the quoted ones.
QString historyNameOf(const QString &code)
{
    static const QHash<QString, QString> beijing = {{QStringLiteral("bj830799"), QStringLiteral("艾融软件")},
                                                    {QStringLiteral("bj430047"), QStringLiteral("诺思兰德")},
                                                    {QStringLiteral("bj832566"), QStringLiteral("梓橦宫")}};
    return beijing.value(code, ZRTestListedSecurities::name(code, QStringLiteral("zhCn")));
}

// Order types a market takes: limit, enhanced and special limit, at-auction
// (limit) and market orders in Hong Kong; limit and market orders in New
// York; limit orders on the mainland.
int historyOrderType(const HistoryMarket &m, QRandomGenerator &random)
{
    const int pick = int(random.bounded(100));
    if (QByteArray(m.code) == "HK")
        return pick < 46 ? 3 : pick < 72 ? 4 : pick < 78 ? 1 : pick < 82 ? 2 : pick < 89 ? 5 : 9;
    if (QByteArray(m.code) == "US")
        return pick < 76 ? 3 : 9;
    return 3;
}

bool isMarketType(int orderType)
{
    return orderType == 2 || orderType == 9;
}

// Done statuses by their share of a hundred: filled, cancelled (also after
// a part was filled), failed, rejected and expired.
int historyStatus(QRandomGenerator &random, bool marketOrder)
{
    const int pick = int(random.bounded(100));
    if (marketOrder)
        return pick < 92 ? 50 : pick < 96 ? 70 : 92;
    return pick < 58 ? 50 : pick < 73 ? 70 : pick < 75 ? 71 : pick < 83 ? 80 : pick < 86 ? 90 : pick < 88 ? 91
           : pick < 92 ? 92 : pick < 97 ? 100 : 101;
}

QString orderHistoryStamp(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Hong Kong listings of the directory that came to the market lately:
// subscribed to (product type 16) and dealt in before their first day (15).
QList<ZRTestSecurityDirectory::Security> newListings()
{
    QList<ZRTestSecurityDirectory::Security> out;
    for (const ZRTestSecurityDirectory::Security &s : ZRTestSecurityDirectory(200).securities())
        if (s.market == QLatin1String("hk") && s.type == QLatin1String("stock") && !s.searchOnly
            && s.symbol.startsWith(QLatin1Char('1')))
            out.append(s);
    return out;
}

// One past order of a day, as a trader places it: its price from that day's
// market on the grid, whole board lots (fractions of a US share only where
// fractional trading is offered: limit and market orders of the regular
// session, good for the day), a time in the market's sessions and, when it
// traded, fills that add up with fees of its market.
struct HistoryDraw
{
    const HistoryMarket *market = nullptr;
    QString stock;
    QString name;
    int productType = 0;
    QDate day;
    bool settled = true;
};

QJsonObject historyOrder(const HistoryDraw &d, qint64 id, const ZRTestOrderHistory::Account &account,
                         QRandomGenerator &random)
{
    const HistoryMarket &m = *d.market;
    const QString code = QLatin1String(m.prefix) + d.stock;
    const QString clock = ZRTestMarketClock::marketOf(code);
    const QString grid = QLatin1String(m.prefix) == QLatin1String("bj") ? QStringLiteral("cn") : clock;
    const bool us = clock == QLatin1String("us");
    const bool subscription = d.productType == 16;
    const int orderType = subscription ? 3 : historyOrderType(m, random);
    const bool marketOrder = isMarketType(orderType);
    const int status = subscription ? (random.bounded(3) == 0 ? 70 : 50) : historyStatus(random, marketOrder);
    const bool filled = status == 50 || status == 80;
    const int direction = subscription ? 1 : 1 + int(random.bounded(2));
    // The day's close, a price traded that day.
    const qint64 traded = ZRTestPriceWalk(code).dayClose(d.day);
    const auto stepped = [&](qint64 price, int steps) {
        for (int i = 0; i < std::abs(steps); ++i)
            price = steps > 0 ? price + ZRTestTickGrid::stepAbove(grid, price)
                              : std::max<qint64>(ZRTestTickGrid::stepBelow(grid, price), price - ZRTestTickGrid::stepBelow(grid, price));
        return price;
    };
    // A limit that traded stands at or beyond the trade; one that did not, away from the market.
    const int away = filled ? int(random.bounded(4)) : 2 + int(random.bounded(14));
    const int toward = direction == 1 ? 1 : -1;
    const qint64 limit = stepped(traded, filled ? toward * away : -toward * away);
    // Some 5 000 to 200 000 Hong Kong dollars' worth.
    const double worth = std::pow(10.0, 3.7 + 1.6 * double(random.bounded(1000)) / 1000)
                         / (us ? 7.8 : QByteArray(m.currency) == "CNH" ? 1.08 : 1.0);
    const qint64 lot = std::max(1, ZRTestTickGrid::lotSize(code));
    const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(code);
    const bool fraction = us && listed && listed->fractional && (orderType == 3 || orderType == 9)
                          && random.bounded(8) == 0;
    qint64 quantity = 0; // ten-thousandths of a share
    if (fraction) {
        quantity = std::max<qint64>(100, qint64(worth / (double(traded) / 1000) * 10000) / 100 * 100);
    } else {
        const qint64 lots = std::clamp<qint64>(std::llround(worth / (double(traded) / 1000 * double(lot))), 1, 2000);
        quantity = lots * lot * 10000;
    }
    // Placed in the market's sessions, filled within minutes, before the day's close.
    const QTimeZone zone(m.zoneId);
    const int minutes = ZRTestMarketClock::minutesPerDay(clock, d.day);
    const int placedMinute = int(random.bounded(std::max(1, minutes - 10)));
    const int minuteOfDay = ZRTestMarketClock::minuteOfDayAt(clock, d.day, placedMinute);
    const QDateTime at(d.day, QTime(minuteOfDay / 60, minuteOfDay % 60, int(random.bounded(60))), zone);
    const bool expiring = status == 100 || status == 101;
    QJsonObject o{{"orderId", QString::number(id)},
                  {"orderNumber", QStringLiteral("H%1").arg(id)},
                  {"counterOrderId", QStringLiteral("C%1").arg(id % 100000000, 8, 10, QLatin1Char('0'))},
                  {"orderType", orderType},
                  {"productType", d.productType},
                  {"direction", direction},
                  {"marketCode", QString::fromLatin1(m.code)},
                  {"stockCode", d.stock},
                  {"name", d.name},
                  {"currency", QString::fromLatin1(m.currency)},
                  {"price", marketOrder ? QString() : ZRTestDecimal::text(limit, 3)},
                  {"quantity", ZRTestDecimal::trimmed(quantity, 4)},
                  {"filledQuantity", "0"},
                  {"orderAmount", marketOrder ? QString() : ZRTestFees::money(zrTestRounded(limit, quantity, 100000))},
                  {"orderStatus", status},
                  {"isOpenOrder", 0},
                  {"timeZone", QString::fromLatin1(m.zoneCode)},
                  {"submittedTimestamp", at.toSecsSinceEpoch()},
                  {"submittedTime", orderHistoryStamp(at)},
                  {"source", 1 + int(random.bounded(2))},
                  {"power", 3},
                  {"expType", 1},
                  // Now and then a US limit order also works outside the regular session.
                  {"timeInForce", us && !fraction && !marketOrder && id % 4 == 0 ? 2 : 0},
                  {"clientId", account.clientId},
                  {"accountId", account.accountId},
                  {"subAccountId", account.subAccountId}};
    // A good-till-date order now and then; an expired one expired with that day.
    if (!fraction && !marketOrder && (expiring ? random.bounded(2) == 0 : random.bounded(12) == 0)) {
        o.insert("expType", 2);
        o.insert("expiry", d.day.toString(Qt::ISODate));
    }
    if (!filled)
        return o;
    // Whole lots (or the fraction at once) in one to three fills, a part of them when cancelled after one.
    const qint64 lotUnits = fraction ? quantity : lot * 10000;
    const qint64 lots = quantity / lotUnits;
    const qint64 filledLots = status == 80 ? 1 + qint64(random.bounded(int(std::max<qint64>(1, lots - 1)))) : lots;
    if (status == 80 && filledLots >= lots) {
        o.insert("orderStatus", 70);
        return o;
    }
    const int fills = int(std::min<qint64>(filledLots, 1 + qint64(random.bounded(3))));
    const qint64 fillPrice = marketOrder ? traded : (direction == 1 ? std::min(limit, traded) : std::max(limit, traded));
    QJsonArray list;
    qint64 left = filledLots;
    QDateTime fillTime = at;
    for (int f = 0; f < fills; ++f) {
        const qint64 part = f + 1 == fills ? left : std::max<qint64>(1, left / (fills - f));
        left -= part;
        fillTime = fillTime.addSecs(1 + qint64(random.bounded(120)));
        list.append(ZRTestBrokerage::fillRowOf(QString::fromLatin1(m.currency), ZRTestDecimal::text(fillPrice, 3),
                                               ZRTestDecimal::trimmed(part * lotUnits, 4),
                                               QString::fromLatin1(m.zoneCode), fillTime.toSecsSinceEpoch()));
    }
    const qint64 filledQuantity = filledLots * lotUnits;
    const qint64 amount = zrTestRounded(fillPrice, filledQuantity, 100000); // hundredths
    o.insert("filledQuantity", ZRTestDecimal::trimmed(filledQuantity, 4));
    o.insert("transactionList", list);
    o.insert("filledPrice", ZRTestDecimal::text(fillPrice, 3));
    o.insert("filledAmount", ZRTestFees::money(amount));
    // A market order is worth what it traded for.
    if (marketOrder)
        o.insert("orderAmount", ZRTestFees::money(amount));
    o.insert("averageCost", ZRTestDecimal::text(fillPrice, 3));
    o.insert("filledTime", orderHistoryStamp(fillTime));
    // Subscriptions are charged when applied for; the rest settle two days on.
    o.insert("feeStatus", subscription ? 0 : d.settled ? 2 : 1);
    if (subscription)
        return o;
    const QList<ZRTestFees::Row> rows = ZRTestFees::of(QLatin1String(m.code), d.stock, direction, amount, filledQuantity);
    // A commission-free coupon now and then, or the commission refunded afterwards.
    QSet<QString> waived;
    const int perk = int(random.bounded(14));
    if (perk == 0) {
        o.insert("noloadCoupon", QJsonObject{{"noloadType", 1}, {"range", 1}});
        waived.insert(QStringLiteral("commissionCharge"));
    }
    o.insert("feeDetail", ZRTestFees::detail(rows, waived));
    if (perk == 1 && d.settled) {
        const QString commission = ZRTestFees::money(rows.first().hundredths);
        o.insert("refundedFeeDetail", QJsonObject{{"refundedTotal", commission},
                                                  {"refundedCommission", commission},
                                                  {"refundedPlatformFee", "0.00"}});
    }
    return o;
}

} // namespace

namespace ZRTestOrderHistory {

QList<QJsonObject> securitiesOrders(quint32 seed, const QDate &oldest, const ZRTestMarketClock &clock, qint64 firstId,
                                    const Account &account)
{
    // Each market's yesterday on its own clock; the walk starts from the latest of them.
    QHash<QString, QDate> newestOf;
    QDate newest;
    for (const char *market : {"hk", "us", "cn"}) {
        const QDate yesterday = ZRTestMarketClock::marketTime(QLatin1String(market), clock.nowMs(QLatin1String(market))).date().addDays(-1);
        newestOf.insert(QLatin1String(market), yesterday);
        newest = std::max(newest, yesterday);
    }
    QRandomGenerator random(seed);
    const QList<ZRTestSecurityDirectory::Security> listings = newListings();
    QList<QJsonObject> out;
    qint64 id = firstId;
    QHash<QString, int> daysSeen; // trading days of each market walked back so far
    for (QDate day = newest; day >= oldest; day = day.addDays(-1)) {
        for (const HistoryMarket &m : kHistoryMarkets) {
            const QString clock = ZRTestMarketClock::marketOf(QLatin1String(m.prefix));
            if (day > newestOf.value(clock) || !ZRTestMarketClock::isTradingDay(clock, day))
                continue;
            const bool settled = ++daysSeen[QLatin1String(m.code)] > 2;
            int count = 0;
            for (int left = m.ordersPerHundredDays; left > 0; left -= 100)
                count += int(random.bounded(100)) < std::min(left, 100) ? 1 : 0;
            for (int n = 0; n < count; ++n) {
                HistoryDraw draw{&m, QLatin1String(m.stocks[random.bounded(stockCountOf(m))]), {}, m.productType, day,
                                 settled};
                // Now and then a new Hong Kong listing, two a year.
                if (m.productType == 5 && !listings.isEmpty() && random.bounded(60) == 0) {
                    const ZRTestSecurityDirectory::Security &s =
                        listings.at((day.year() * 2 + (day.month() > 6 ? 1 : 0)) % int(listings.size()));
                    draw.stock = s.symbol;
                    draw.name = s.chineseShortName;
                    draw.productType = random.bounded(2) == 0 ? 16 : 15;
                } else {
                    draw.name = historyNameOf(QLatin1String(m.prefix) + draw.stock);
                }
                out.append(historyOrder(draw, id++, account, random));
            }
        }
    }
    return out;
}

const QList<int> &namedWealthStatuses()
{
    static const QList<int> statuses = {-1, 0, 1, 2, 3, 5, 6, 7, 9, 10};
    return statuses;
}

QList<int> everyWealthStatus()
{
    QList<int> statuses;
    for (int status = -1; status <= 10; ++status)
        statuses.append(status);
    return statuses;
}

QList<QJsonObject> wealthOrders(quint32 seed, const QDate &today, const QString &subAccountId, qint64 idOffset,
                                const QList<int> &statuses)
{
    QRandomGenerator random(seed ^ 0x5eed);
    QList<QJsonObject> out;
    int n = 0;
    int product = 0;
    for (const ZRTestWealthProduct &p : kZRTestWealthProducts) {
        for (int status : statuses) {
            const QDate day = ZRTestMarketClock::tradingDayOnOrBefore(QStringLiteral("hk"), today.addDays(-(3 + n * 4)));
            // Each user's at seconds of their own.
            const QDateTime at(day, QTime(9 + n % 7, (n * 13) % 60, int((n + seed) % 60)));
            const qint64 gross = 100000 + random.bounded(50000000); // hundredths
            const int direction = 1 + n % 2;
            const qint64 number = product * 16 + status + 1;
            QJsonObject o{{"orderId", QString::number(8800000000000100000LL + idOffset + number)},
                          {"orderNumber", QStringLiteral("WH%1").arg(200000 + number)},
                          {"productType", p.type},
                          {"productSymbol", QString::fromLatin1(p.code)},
                          {"productCode", QString::fromLatin1(p.code)},
                          {"productName", QString::fromUtf8(p.zhCn)},
                          {"currency", QString::fromLatin1(p.currency)},
                          {"applyCurrency", QString::fromLatin1(p.currency)},
                          {"orderDirection", direction},
                          {"orderStatus", status},
                          {"applyPrice", "99.8700"},
                          {"feeRate", "0.015"},
                          {"submitTime", orderHistoryStamp(at)},
                          {"sourceType", n % 4 == 0 ? 1 : 0},
                          {"account", subAccountId},
                          {"accountType", 1 + n % 2}};
            addWealthAmounts(o, gross);
            if (status == 0 || status == 1)
                o.insert("cancelBeforeTime", orderHistoryStamp(at.addDays(1)));
            out.append(o);
            ++n;
        }
        ++product;
    }
    std::sort(out.begin(), out.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("submitTime").toString() > b.value("submitTime").toString();
    });
    return out;
}

QDateTime wealthSubmitted(const QJsonObject &order)
{
    QDateTime at = QDateTime::fromString(order.value("submitTime").toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    at.setTimeZone(ZRTestMarketClock::marketTime(QStringLiteral("hk"), 0).timeZone());
    return at;
}

void addWealthAmounts(QJsonObject &order, qint64 grossHundredths)
{
    // The units the gross amount buys at the price, to the ten-thousandth of a unit.
    if (const std::optional<qint64> price = ZRTestDecimal::parse(order.value("applyPrice").toString(), 4); price && *price > 0)
        order.insert("applyQuantity", ZRTestDecimal::trimmed(grossHundredths * 1'000'000 / *price, 4));
    const qint64 fee = grossHundredths * 15 / 1000;
    const qint64 net = order.value("orderDirection").toInt() == 2 ? grossHundredths + fee : grossHundredths - fee;
    if (!order.contains("applyAmount"))
        order.insert("applyAmount", ZRTestFees::money(grossHundredths));
    order.insert("applyGrossAmount", ZRTestFees::money(grossHundredths));
    order.insert("applyFeeAmount", ZRTestFees::money(fee));
    order.insert("applyNetAmount", ZRTestFees::money(net));
    static const QList<int> settling = {2, 3, 5, 6, 7, 9, 10};
    if (!settling.contains(order.value("orderStatus").toInt()))
        return;
    const QJsonValue currency = order.value(order.contains("applyCurrency") ? "applyCurrency" : "currency");
    order.insert("filledQuantity", order.value("applyQuantity"));
    order.insert("filledCurrency", currency);
    order.insert("filledGrossAmount", ZRTestFees::money(grossHundredths));
    order.insert("filledFeeAmount", ZRTestFees::money(fee));
    order.insert("filledFeeAmountCurrency", currency);
    order.insert("filledNetAmount", ZRTestFees::money(net));
}

} // namespace ZRTestOrderHistory
