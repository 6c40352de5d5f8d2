#include "platform/Trade/ZRTestTodayOrders.h"

#include "platform/Trade/ZRTestBrokerage.h"

#include <QDateTime>
#include <QJsonObject>

#include <algorithm>

namespace {

struct TodayOrder
{
    const char *market;
    const char *code;
    const char *name;
    int direction;
    int orderType;
    const char *price;
    const char *quantity;
    const char *filled;
    int status;
    int minutesAgo;
};

// Ids above the generated history's.
constexpr qint64 kTodayFirstId = 9007199254760000LL;

constexpr TodayOrder kTodayOrders[] = {
    // done
    {"hk", "00700", "腾讯控股", 1, 3, "385.200", "200", "200", 50, 95},
    {"hk", "09988", "阿里巴巴-W", 2, 3, "72.350", "500", "200", 71, 80},
    {"us", "AAPL", "Apple", 1, 3, "198.16", "1.5", "0", 70, 70},
    {"us", "TSLA", "Tesla", 2, 9, "", "0.25", "0.25", 50, 60},
    // working
    {"hk", "03690", "美团-W", 1, 2, "", "300", "0", 20, 40},
    {"hk", "01810", "小米集团-W", 2, 9, "", "1000", "0", 20, 30},
    {"hk", "00005", "汇丰控股", 1, 3, "60.500", "800", "0", 20, 20},
    {"us", "NVDA", "NVIDIA", 1, 9, "", "2.5", "0", 20, 15},
    {"us", "MSFT", "Microsoft", 2, 3, "420.10", "0.75", "0", 20, 10},
    {"us", "AAPL", "Apple", 1, 3, "150.00", "10", "4", 60, 5},
};

// A decimal text in thousandths; 0 for an empty one.
qint64 todayThousandths(const char *text)
{
    const QString t = QString::fromLatin1(text);
    const QString fraction = QString(t.section(QLatin1Char('.'), 1, 1) + QStringLiteral("000")).left(3);
    return t.section(QLatin1Char('.'), 0, 0).toLongLong() * 1000 + fraction.toLongLong();
}

// Price times a quantity with two decimals, cut; empty for a market order.
QString todayAmount(const TodayOrder &t, const char *quantity)
{
    if (!*t.price)
        return {};
    const qint64 cents = todayThousandths(t.price) * todayThousandths(quantity) / 10000;
    return QStringLiteral("%1.%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

void zrAddTodaysOrders(ZRTestBrokerage &brokerage, qint64 uin)
{
    const qint64 nowSecs = QDateTime::currentSecsSinceEpoch();
    qint64 id = kTodayFirstId;
    for (const TodayOrder &t : kTodayOrders) {
        const bool hk = QLatin1String(t.market) == QLatin1String("hk");
        const bool open = t.status == 20 || t.status == 60;
        // Never before the local midnight, so they stay today's.
        const qint64 midnight = QDateTime(QDate::currentDate(), QTime(0, 0)).toSecsSinceEpoch();
        const qint64 at = std::max(midnight + 1, nowSecs - 60 * qint64(t.minutesAgo));
        brokerage.addOrder(uin, QJsonObject{{"orderId", QString::number(id++)},
                                            {"direction", t.direction},
                                            {"orderType", t.orderType},
                                            {"marketCode", QString::fromLatin1(t.market).toUpper()},
                                            {"stockCode", QString::fromLatin1(t.code)},
                                            {"name", QString::fromUtf8(t.name)},
                                            {"currency", hk ? "HKD" : "USD"},
                                            {"price", QString::fromLatin1(t.price)},
                                            {"quantity", QString::fromLatin1(t.quantity)},
                                            {"filledQuantity", QString::fromLatin1(t.filled)},
                                            {"orderAmount", todayAmount(t, t.quantity)},
                                            {"filledAmount", todayAmount(t, t.filled)},
                                            {"filledPrice", todayThousandths(t.filled) > 0 ? QString::fromLatin1(t.price) : QString()},
                                            {"orderStatus", t.status},
                                            {"isOpenOrder", open ? 1 : 0},
                                            {"canCancel", open ? 1 : 0},
                                            {"canModify", open ? 1 : 0},
                                            {"timeZone", hk ? "HKT" : "EST"},
                                            {"submittedTimestamp", double(at)}});
    }
}
