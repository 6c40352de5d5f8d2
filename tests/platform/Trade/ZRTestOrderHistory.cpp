#include "platform/Trade/ZRTestOrderHistory.h"

#include "platform/Trade/ZRTestBrokerage.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTimeZone>

namespace {

struct HistoryMarket
{
    const char *code;
    const char *zoneCode;
    const char *zoneId;
    const char *currency;
    const char *stocks[3];
    const char *names[3];
    const char *const *feeKeys; // this market's fee keys, null-terminated
};

const char *const kHkFeeKeys[] = {"commissionCharge", "platformFee", "tradingTariff", "clearingFee", "stampFee",
                                  "tradeFee",         "sfcLevy",     "frcLevy",       nullptr};
const char *const kUsFeeKeys[] = {"commissionCharge", "platformFee", "TAF", "exchangeFee", "CATFee", "others", nullptr};
const char *const kCnFeeKeys[] = {"commissionCharge", "stampFee", "tradeFee", "others", nullptr};

const HistoryMarket kHistoryMarkets[] = {
    {"HK", "HKT", "Asia/Hong_Kong", "HKD", {"00700", "00388", "02800"}, {"腾讯控股", "香港交易所", "盈富基金"}, kHkFeeKeys},
    {"US", "EST", "America/New_York", "USD", {"AAPL", "AMZN", "QQQ"}, {"Apple", "Amazon", "Invesco QQQ"}, kUsFeeKeys},
    {"SH", "CST", "Asia/Shanghai", "CNY", {"600519", "601318", "510300"}, {"贵州茅台", "中国平安", "沪深300ETF"}, kCnFeeKeys},
    {"SZ", "CST", "Asia/Shanghai", "CNY", {"000001", "300750", "159915"}, {"平安银行", "宁德时代", "创业板ETF"}, kCnFeeKeys},
    {"BJ", "CST", "Asia/Shanghai", "CNY", {"830799", "430047", "832566"}, {"艾融软件", "诺思兰德", "梓橦宫"}, kCnFeeKeys},
};

const int kHistoryOrderTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 31, 32, 33, 34, 35, 41, 42, 43, 44, 45, 46, 47, 48};
// 5, 6, 7 mostly; now and then 15 and 16.
const int kHistoryProductTypes[] = {5, 6, 7, 5, 6, 7, 5, 15, 6, 16};

// Hundredths (or ten-thousandths, by `places`) as a decimal text.
QString orderHistoryMoney(qint64 units, int places = 2)
{
    qint64 scale = 1;
    for (int i = 0; i < places; ++i)
        scale *= 10;
    const QString sign = units < 0 ? QStringLiteral("-") : QString();
    const qint64 a = units < 0 ? -units : units;
    return sign + QString::number(a / scale) + QLatin1Char('.')
           + QStringLiteral("%1").arg(a % scale, places, 10, QLatin1Char('0'));
}

QString orderHistoryStamp(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

namespace ZRTestOrderHistory {

QList<QJsonObject> securitiesOrders(quint32 seed, const QDate &newest, int count, qint64 firstId,
                                    const Account &account)
{
    QRandomGenerator random(seed);
    const QList<int> &statuses = ZRTestBrokerage::allStatuses();
    const QList<int> &open = ZRTestBrokerage::openStatuses();
    QList<QJsonObject> out;
    out.reserve(count);
    QDate day = newest;
    int onDay = 0;
    for (int i = 0; i < count; ++i) {
        if (onDay >= 1 + int(random.bounded(3))) {
            day = day.addDays(-1);
            onDay = 0;
        }
        ++onDay;
        const HistoryMarket &m = kHistoryMarkets[i % 5];
        const bool us = i % 5 == 1;
        const int stock = int(random.bounded(3));
        // Past orders: the open statuses are left to today's book.
        int status = statuses[i % statuses.size()];
        if (open.contains(status))
            status = 50;
        const bool filled = status == 50 || status == 80;
        const qint64 id = firstId + i;
        // Prices in ten-thousandths; US prices below one dollar now and then.
        const qint64 price = us && i % 11 == 0 ? 4000 + random.bounded(6000) : 10000 + random.bounded(5000000);
        // Quantities in ten-thousandths: whole lots, fractional US shares.
        const qint64 quantity = us && i % 4 == 0 ? 1234 + random.bounded(20000) : 1000000 * (1 + random.bounded(9));
        // Half of a partly filled order, in whole shares unless fractional.
        const qint64 wholeUnit = quantity % 10000 == 0 ? 10000 : 1;
        const qint64 filledQty = status == 80 ? quantity / 2 / wholeUnit * wholeUnit : filled ? quantity : 0;
        const QDateTime at(day, QTime(9 + int(random.bounded(6)), int(random.bounded(60)), int(random.bounded(60))),
                           QTimeZone(m.zoneId));
        QJsonObject o{{"orderId", QString::number(id)},
                      {"orderNumber", QStringLiteral("H%1").arg(id)},
                      {"counterOrderId", QStringLiteral("C%1").arg(id % 100000000, 8, 10, QLatin1Char('0'))},
                      {"orderType", kHistoryOrderTypes[i % std::size(kHistoryOrderTypes)]},
                      {"productType", kHistoryProductTypes[(i / 5) % std::size(kHistoryProductTypes)]},
                      {"direction", 1 + (i / 3) % 2},
                      {"marketCode", QString::fromLatin1(m.code)},
                      {"stockCode", QString::fromLatin1(m.stocks[stock])},
                      {"name", QString::fromUtf8(m.names[stock])},
                      {"currency", QString::fromLatin1(m.currency)},
                      {"price", orderHistoryMoney(price, 4)},
                      {"quantity", orderHistoryMoney(quantity, 4)},
                      {"filledQuantity", orderHistoryMoney(filledQty, 4)},
                      {"orderAmount", orderHistoryMoney(qint64((__int128(price) * quantity + 500000) / 1000000))},
                      {"orderStatus", status},
                      {"isOpenOrder", 0},
                      {"timeZone", QString::fromLatin1(m.zoneCode)},
                      {"submittedTimestamp", at.toSecsSinceEpoch()},
                      {"submittedTime", orderHistoryStamp(at)},
                      {"source", 1 + i % 2},
                      {"power", 3},
                      {"clientId", account.clientId},
                      {"accountId", account.accountId},
                      {"subAccountId", account.subAccountId}};
        if (i % 9 == 0)
            o.insert("expType", 2), o.insert("expiry", orderHistoryStamp(at.addDays(30)));
        if (filled) {
            // One to three fills at the order price, the last one taking the rest.
            const int fills = 1 + int(random.bounded(3));
            QJsonArray list;
            qint64 left = filledQty;
            for (int f = 0; f < fills; ++f) {
                const qint64 part = f + 1 == fills ? left : left / (fills - f) / wholeUnit * wholeUnit;
                left -= part;
                list.append(QJsonObject{{"currency", QString::fromLatin1(m.currency)},
                                        {"filledPrice", orderHistoryMoney(price, 4)},
                                        {"filledQuantity", orderHistoryMoney(part, 4)},
                                        {"filledTime", orderHistoryStamp(at.addSecs(37 * (f + 1)))}});
            }
            o.insert("transactionList", list);
            // price × quantity, both in ten-thousandths, to hundredths.
            const qint64 amount = qint64((__int128(price) * filledQty + 500000) / 1000000);
            o.insert("filledPrice", orderHistoryMoney(price, 4));
            o.insert("filledAmount", orderHistoryMoney(amount));
            o.insert("averageCost", orderHistoryMoney(price, 4));
            o.insert("filledTime", orderHistoryStamp(at.addSecs(37 * fills)));
            const int feeStatus = i % 3;
            o.insert("feeStatus", feeStatus);
            QJsonObject fees;
            qint64 total = 0;
            for (const char *const *key = m.feeKeys; *key; ++key) {
                const qint64 fee = 1 + random.bounded(amount / 1000 + 2);
                fees.insert(QLatin1String(*key), orderHistoryMoney(fee));
                total += fee;
            }
            fees.insert("total", orderHistoryMoney(total));
            o.insert("feeDetail", fees);
            if (feeStatus == 2 && i % 7 == 0) {
                const qint64 refund = total / 4;
                o.insert("refundedFeeDetail", QJsonObject{{"refundedTotal", orderHistoryMoney(refund)},
                                                          {"refundedCommission", orderHistoryMoney(refund)},
                                                          {"refundedPlatformFee", "0.00"}});
            }
            if (i % 13 == 0)
                o.insert("noloadCoupon", QJsonObject{{"noloadType", 1 + i % 2}, {"range", 1}});
        }
        out.append(o);
    }
    return out;
}

QList<QJsonObject> wealthOrders(quint32 seed, const QDate &today, const QString &subAccountId)
{
    QRandomGenerator random(seed ^ 0x5eed);
    struct Product
    {
        int type;
        const char *symbol;
        const char *name;
        const char *currency;
    };
    const Product products[] = {{9, "SN20260117", "Equity Linked Note", "HKD"},
                                {1, "HK0000447943", "Global Equity Fund A", "USD"},
                                {2, "LU1234567890", "Asia Bond Fund", "USD"},
                                {3, "HK0000718251", "CNH Money Market Fund", "CNH"},
                                {4, "PE-GROWTH-II", "Private Equity Growth II", "EUR"}};
    QList<QJsonObject> out;
    int n = 0;
    for (const Product &p : products) {
        for (int status = -1; status <= 10; ++status, ++n) {
            const QDateTime at(today.addDays(-(3 + n * 4)), QTime(9 + n % 7, (n * 13) % 60, n % 60));
            const qint64 gross = 100000 + random.bounded(50000000); // hundredths
            const int direction = 1 + n % 2;
            QJsonObject o{{"orderId", QString::number(8800000000000100000LL + n)},
                          {"orderNumber", QStringLiteral("WH%1").arg(200000 + n)},
                          {"productType", p.type},
                          {"productSymbol", QString::fromLatin1(p.symbol)},
                          {"productCode", QString::fromLatin1(p.symbol)},
                          {"productName", QString::fromLatin1(p.name)},
                          {"currency", QString::fromLatin1(p.currency)},
                          {"applyCurrency", QString::fromLatin1(p.currency)},
                          {"orderDirection", direction},
                          {"orderStatus", status},
                          {"applyQuantity", orderHistoryMoney(gross * 100 / 9987, 4)},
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
        }
    }
    std::sort(out.begin(), out.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("submitTime").toString() > b.value("submitTime").toString();
    });
    return out;
}

void addWealthAmounts(QJsonObject &order, qint64 grossHundredths)
{
    const qint64 fee = grossHundredths * 15 / 1000;
    const qint64 net = order.value("orderDirection").toInt() == 2 ? grossHundredths + fee : grossHundredths - fee;
    if (!order.contains("applyAmount"))
        order.insert("applyAmount", orderHistoryMoney(grossHundredths));
    order.insert("applyGrossAmount", orderHistoryMoney(grossHundredths));
    order.insert("applyFeeAmount", orderHistoryMoney(fee));
    order.insert("applyNetAmount", orderHistoryMoney(net));
    static const QList<int> settling = {2, 3, 5, 6, 7, 9, 10};
    if (!settling.contains(order.value("orderStatus").toInt()))
        return;
    const QJsonValue currency = order.value(order.contains("applyCurrency") ? "applyCurrency" : "currency");
    order.insert("filledQuantity", order.value("applyQuantity"));
    order.insert("filledCurrency", currency);
    order.insert("filledGrossAmount", orderHistoryMoney(grossHundredths));
    order.insert("filledFeeAmount", orderHistoryMoney(fee));
    order.insert("filledFeeAmountCurrency", currency);
    order.insert("filledNetAmount", orderHistoryMoney(net));
}

} // namespace ZRTestOrderHistory
