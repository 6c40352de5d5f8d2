/*
 * Builds a batch of order objects for one user and hands them to the test brokerage in a single
 * call. The loop index picks market, status, price and JSON shape by remainders, while a seeded
 * generator picks the stock, the time of day and how many orders share a day. Amounts are fixed
 * shapes, not computed from one another, so a fill need not agree with its order's quantity. Days
 * run back through the calendar without regard to trading days.
 */
#include "platform/Trade/ZRTestGatewayShapedOrders.h"

#include "platform/Trade/ZRTestBrokerage.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTimeZone>

namespace {

struct ShapedMarket
{
    const char *code;
    const char *zoneCode;
    const char *zoneId;
    const char *currency;
    // A stock and its name share an index, and the draw is bounded(5), so a row has to fill both
    // arrays.
    const char *stocks[5];
    const char *names[5];
};

// The loop picks a row with i % 4, so a fifth row is reached only if that divisor changes too.
const ShapedMarket kShapedMarkets[] = {
    {"hk", "HKT", "Asia/Hong_Kong", "HKD", {"00700", "09988", "03690", "00005", "01810"},
     {"腾讯控股", "阿里巴巴-W", "美团-W", "汇丰控股", "小米集团-W"}},
    {"us", "EST", "America/New_York", "USD", {"AAPL", "TSLA", "NVDA", "MSFT", "BRK.A"},
     {"Apple", "Tesla", "NVIDIA", "Microsoft", "Berkshire Hathaway"}},
    {"sh", "CST", "Asia/Shanghai", "CNY", {"600519", "601318", "600036", "601988", "600000"},
     {"贵州茅台", "中国平安", "招商银行", "中国银行", "浦发银行"}},
    {"sz", "CST", "Asia/Shanghai", "CNY", {"000001", "000858", "300750", "002594", "000333"},
     {"平安银行", "五粮液", "宁德时代", "比亚迪", "美的集团"}},
};

// Prices as gateways send them: mostly decimal texts, some plain numbers,
// a very large and a very small one among them.
const char *const kShapedPrices[] = {"385.200", "72.35", "1234567.5", "0.0000001", "12.5", "198.16"};

// Position and JSON type are tied: the indexes 0 and 3 of i % 6 are the ones that divide by three,
// so 385.200 and 0.0000001 go out as numbers and the other four as texts. `i` must not be
// negative.
QJsonValue shapedPrice(int i)
{
    const char *text = kShapedPrices[i % 6];
    // Every third price goes out as a JSON number.
    return i % 3 == 0 ? QJsonValue(QByteArray(text).toDouble()) : QJsonValue(QString::fromLatin1(text));
}

} // namespace

void zrAddGatewayShapedOrders(ZRTestBrokerage &brokerage, qint64 uin, int count, const QDate &newest, qint64 firstId,
                              quint32 seed)
{
    // Each draw advances this one generator, so adding, dropping or moving a draw changes the
    // orders that follow for the same seed.
    QRandomGenerator random(seed);
    const std::optional<ZRTestBrokerage::Account> account = brokerage.defaultAccount(uin);
    const QList<int> &all = ZRTestBrokerage::allStatuses();
    const QList<int> &openStatuses = ZRTestBrokerage::openStatuses();
    QList<QJsonObject> orders;
    orders.reserve(count);
    QDate day = newest;
    int onDay = 0;
    for (int i = 0; i < count; ++i) {
        // The day's limit, 1 to 4, is drawn anew for each order. With none placed yet the day
        // cannot change; after four it must.
        if (onDay >= 1 + int(random.bounded(4))) {
            day = day.addDays(-1);
            onDay = 0;
        }
        ++onDay;
        const ShapedMarket &m = kShapedMarkets[i % 4];
        const int stock = int(random.bounded(5));
        // Statuses are taken in turn, so `count` has to reach all.size() for each of them to
        // occur.
        const int status = all[i % all.size()];
        const bool open = openStatuses.contains(status);
        const qint64 id = firstId + i;
        // Ids above 2^53 go out as JSON numbers every fifth order, else as texts.
        const QJsonValue idValue = i % 5 == 0 ? QJsonValue(id) : QJsonValue(QString::number(id));
        // 09:00:00 to 14:59:59 on the market's own clock, whatever its sessions, and clear of the
        // night hour when New York changes its clocks.
        const QTime time(9 + int(random.bounded(6)), int(random.bounded(60)), int(random.bounded(60)));
        // Order 7, for example, is a "sz" one (7 % 4 = 3) with direction 2, the price "72.35" as
        // text and the quantity 0.12345.
        QJsonObject o{{"orderId", idValue},
                      {"orderNumber", QStringLiteral("N%1").arg(id)},
                      {"orderType", 1 + i % 3},
                      {"direction", 1 + i % 2},
                      {"marketCode", QString::fromLatin1(m.code).toUpper()},
                      {"stockCode", QString::fromLatin1(m.stocks[stock])},
                      {"name", QString::fromUtf8(m.names[stock])},
                      {"currency", QString::fromLatin1(m.currency)},
                      {"price", shapedPrice(i)},
                      {"quantity", i % 7 == 0 ? QJsonValue(0.12345) : QJsonValue(100 * (1 + i % 9))},
                      {"filledQuantity", open ? QJsonValue(0) : QJsonValue(QStringLiteral("100"))},
                      {"filledAmount", i % 3 == 0 ? QJsonValue(1234567.5) : QJsonValue(QStringLiteral("38520.00"))},
                      {"averageCost", QJsonValue(1234567.5)},
                      {"orderStatus", status},
                      {"isOpenOrder", open ? 1 : 0},
                      {"timeZone", QString::fromLatin1(m.zoneCode)},
                      {"productType", 1},
                      {"source", 1 + i % 2},
                      {"power", 3}};
        const QDateTime at(day, time, QTimeZone(m.zoneId));
        // Parity follows the market row: hk and sh orders carry the timestamp, us and sz ones do
        // not. Those leave a reader only the wall time and the zone code, which stays "EST" for
        // New York in summer too.
        if (i % 2 == 0)
            o.insert("submittedTimestamp", at.toSecsSinceEpoch());
        o.insert("submittedTime", at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // Without a default account the three id fields are absent, not zero.
        if (account) {
            o.insert("clientId", account->cltId);
            o.insert("accountId", account->acctId);
            o.insert("subAccountId", QString::fromLatin1(account->subAcctId));
        }
        if (open) {
            // Both flags are left out of closed orders, and status 60 lacks "canModify" rather
            // than having it as 0.
            o.insert("canCancel", status == 22 || status == 23 ? 0 : 1);
            if (status != 60)
                o.insert("canModify", 1);
        } else if (status == 50 || status == 80) {
            // The single fill repeats the order's price in the same JSON type, since it uses the
            // same `i`, and its time is the submission time.
            o.insert("transactionList",
                     QJsonArray{QJsonObject{{"currency", QString::fromLatin1(m.currency)},
                                            {"filledPrice", shapedPrice(i)},
                                            {"filledQuantity", 100},
                                            {"filledTime", at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}}});
            o.insert("feeDetail", QJsonObject{{"commissionCharge", "15.00"}, {"platformFee", 15}, {"total", "30.00"}});
        }
        orders.append(o);
    }
    // The list is newest day first, but the times within a day are in no order.
    brokerage.addOrders(uin, orders);
}
