#include "Keystone/Demo/ZRPositionPanelDemoData.h"

#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/Position/ZRPositionPanelRows.h"

#include <QByteArray>
#include <QDateTime>
#include <QRandomGenerator>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct PositionDemoSecurity
{
    const char *market;
    const char *code;
    const char *name;
    const char *currency;
};

// The gateway names most of them in the client's language; a few it names in
// English, as the directory then renames them.
constexpr std::array<PositionDemoSecurity, 12> kPositionDemoSecurities{{
    {"HK", "00700", "Tencent Holdings", "HKD"},
    {"HK", "09988", "Alibaba Group Holding Limited - SW", "HKD"},
    {"HK", "03690", "美团-W", "HKD"},
    {"US", "AAPL", "Apple Inc.", "USD"},
    {"US", "NVDA", "英伟达", "USD"},
    {"US", "BRK.B", "伯克希尔·哈撒韦公司B类普通股", "USD"},
    {"US", "TSLA", "Tesla, Inc.", "USD"},
    {"SH", "600519", "贵州茅台", "CNY"},
    {"SH", "601318", "中国平安保险(集团)股份有限公司", "CNY"},
    {"SZ", "000858", "五粮液", "CNY"},
    {"SZ", "300750", "宁德时代新能源科技股份有限公司", "CNY"},
    {"SZ", "002594", "比亚迪", "CNY"},
}};

// A market's clock as the gateway names it on an order, and where it runs.
struct PositionDemoZone
{
    const char *market;
    const char *code;
    const char *id;
};

constexpr std::array<PositionDemoZone, 4> kPositionDemoZones{{
    {"HK", "HKT", "Asia/Hong_Kong"},
    {"US", "EST", "America/New_York"},
    {"SH", "CST", "Asia/Shanghai"},
    {"SZ", "CST", "Asia/Shanghai"},
}};

const PositionDemoZone &positionDemoZoneOf(std::string_view market)
{
    for (const PositionDemoZone &zone : kPositionDemoZones)
        if (market == zone.market)
            return zone;
    return kPositionDemoZones.front();
}

// The code of the nth listing made from a security (0: the security itself):
// every holding is of a code of its own, at a price of its own.
std::string positionDemoCode(const PositionDemoSecurity &security, int round)
{
    if (round == 0)
        return security.code;
    const std::string_view market(security.market);
    if (market == "US")
        return std::string(security.code) + char('A' + (round - 1) % 26);
    const qint64 number = QByteArray(security.code).toLongLong();
    const int digits = int(std::string_view(security.code).size());
    // Hong Kong codes step by thousands, the mainland's by one.
    const qint64 step = market == "HK" ? 1000 : 1;
    return QStringLiteral("%1").arg(number + step * round, digits, 10, QLatin1Char('0')).toStdString();
}

// The last price of each security, in cents: one price a code, in every tab.
std::array<qint64, kPositionDemoSecurities.size()> positionDemoPrices()
{
    QRandomGenerator random(72);
    std::array<qint64, kPositionDemoSecurities.size()> prices{};
    for (qint64 &price : prices)
        price = 100 + random.bounded(40000);
    return prices;
}

// Scaled integers to decimal text: never through a double.
std::string positionDemoScaled(qint64 value, int decimals)
{
    qint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const qint64 magnitude = value < 0 ? -value : value;
    QString text = QString::number(magnitude / scale);
    if (decimals > 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % scale, decimals, 10, QLatin1Char('0'));
    return (value < 0 ? QStringLiteral("-") + text : text).toStdString();
}

// A part of a whole in hundredths of a per cent; 0 of nothing.
qint64 positionDemoBasisPoints(qint64 part, qint64 whole)
{
    return whole == 0 ? 0 : part * 10000 / whole;
}

// Today's orders by status, with what that status has filled and what the
// gateway lets the trader do with it.
struct OrderDemoStatus
{
    int32_t status;
    int filledEighths; // of the quantity
    bool cancel;
    bool modify;
};

constexpr std::array<OrderDemoStatus, 9> kOrderDemoStatuses{{
    {20, 0, true, true},   // submitted
    {50, 8, false, false}, // filled
    {70, 0, false, false}, // cancelled
    {90, 0, false, false}, // rejected
    {60, 4, true, false},  // partly filled
    {40, 0, true, true},   // waiting
    {80, 3, false, false}, // partly filled, the rest cancelled
    {22, 0, false, false}, // being modified
    {23, 0, false, false}, // being cancelled
}};

// Today's orders came in this far apart, the newest a little before now.
constexpr qint64 kOrderDemoSpacingMs = 97000;

} // namespace

namespace zr_position_demo {

ZRListBase<ZRHoldPosition> holdings(int count)
{
    QRandomGenerator random(70);
    const auto lastPrices = positionDemoPrices();
    ZRListBase<ZRHoldPosition> page;
    page.list.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const size_t kind = size_t(i) % kPositionDemoSecurities.size();
        const int round = i / int(kPositionDemoSecurities.size());
        const PositionDemoSecurity &security = kPositionDemoSecurities[kind];
        ZRHoldPosition hold;
        hold.marketCode = security.market;
        hold.stockCode = positionDemoCode(security, round);
        // A listing made from a security is named after it, in the name the
        // directory gives that security once it is known.
        hold.name = round == 0 ? std::string(security.name)
                               : ZRSecurityNames::instance()
                                         ->nameOf(security.market, security.code, QString::fromUtf8(security.name))
                                         .toStdString()
                                     + ' ' + std::to_string(round + 1);
        hold.currency = security.currency;
        hold.productType = 5;
        const bool shortSide = i % 6 == 2;
        const qint64 quantity = 100 * (1 + random.bounded(50)) * (shortSide ? -1 : 1);
        const qint64 drawn = 100 + random.bounded(40000);
        const qint64 price = round == 0 ? lastPrices[kind] : drawn; // cents
        const qint64 cost = std::max<qint64>(1, price + random.bounded(-8000, 8000)); // cents
        const qint64 change = random.bounded(-price / 10, price / 10 + 1); // today, cents a share
        const qint64 holdingPl = (price - cost) * quantity;
        const qint64 todayPl = change * quantity;
        hold.quantity = std::to_string(quantity);
        hold.price = positionDemoScaled(price, 2);
        hold.cost = positionDemoScaled(cost, 2);
        hold.marketValue = positionDemoScaled(price * quantity, 2);
        hold.holdingProfitLoss = positionDemoScaled(holdingPl, 2);
        hold.holdingPlPercentage = positionDemoScaled(positionDemoBasisPoints(holdingPl, cost * quantity), 2);
        hold.todayProfitLoss = positionDemoScaled(todayPl, 2);
        hold.todayProfitLossPercentage = positionDemoScaled(positionDemoBasisPoints(change, price - change), 2);
        hold.unrealizedProfitLoss = hold.holdingProfitLoss;
        // Some cells stay empty: they paint "--".
        if (i % 7 != 3)
            hold.realizedProfitLoss = positionDemoScaled(random.bounded(-90000, 90000), 2);
        hold.positionRatio = positionDemoScaled(random.bounded(1, 2500), 2);
        if (shortSide)
            hold.maintenanceMargin = positionDemoScaled(price * -quantity / 2, 2);
        hold.delay = std::string_view(security.market) == "US" && i % 3 == 0;
        page.list.push_back(std::move(hold));
    }
    page.total = int32_t(page.list.size());
    return page;
}

std::vector<ZROrder> orders(int count)
{
    QRandomGenerator random(71);
    const auto lastPrices = positionDemoPrices();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::vector<ZROrder> list;
    list.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const size_t kind = size_t(i * 5) % kPositionDemoSecurities.size();
        const PositionDemoSecurity &security = kPositionDemoSecurities[kind];
        const OrderDemoStatus &state = kOrderDemoStatuses[size_t(i) % kOrderDemoStatuses.size()];
        ZROrder order;
        order.orderId = std::to_string(880000001 + i);
        order.marketCode = security.market;
        order.stockCode = security.code;
        order.name = security.name;
        order.currency = security.currency;
        order.productType = 5;
        order.direction = i % 3 != 1 ? 1 : 2;
        // Market orders carry no price; an at-auction limit order gets its chip.
        order.orderType = i % 7 == 5 ? 2 : (i % 11 == 6 ? 8 : 3);
        order.timeInForce = i % 5 == 3 ? 4 : 0;
        const qint64 quantity = 100 * (1 + random.bounded(20));
        // A limit a little off the security's last price; a market order fills at it.
        const qint64 last = lastPrices[kind];
        const qint64 price = std::max<qint64>(1, last + random.bounded(-last / 50, last / 50 + 1)); // cents
        if (order.orderType != 2)
            order.price = positionDemoScaled(price, 2);
        order.quantity = std::to_string(quantity);
        const qint64 filled = quantity * state.filledEighths / 8;
        order.filledQuantity = std::to_string(filled);
        if (filled > 0)
            order.filledPrice = positionDemoScaled(order.orderType == 2 ? last : price, 2);
        order.orderStatus = state.status;
        order.canCancel = state.cancel ? 1 : 0;
        order.canModify = state.modify ? 1 : 0;
        order.hasCanCancel = order.hasCanModify = true;
        // On its market's clock, as the gateway sends it, and of that market's today.
        const PositionDemoZone &zone = positionDemoZoneOf(security.market);
        const QTimeZone clock(zone.id);
        QDateTime at = QDateTime::fromMSecsSinceEpoch(now - (count - i) * kOrderDemoSpacingMs, clock);
        const QDateTime startOfToday = QDateTime::fromMSecsSinceEpoch(now, clock).date().startOfDay(clock);
        if (at < startOfToday)
            at = startOfToday.addSecs(i);
        order.timeZone = zone.code;
        order.submittedTimeMs = at.toMSecsSinceEpoch();
        order.submittedTime = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        list.push_back(std::move(order));
    }
    return list;
}

QList<ZRPositionPanelView::Row> positionRows(int count)
{
    return zrPositionHoldingRows(holdings(count)).rows;
}

QList<ZRPositionPanelView::Row> orderRows(int count)
{
    QList<ZRPositionPanelView::Row> rows;
    for (const ZROrder &order : orders(count))
        rows.append(zrPositionOrderRow(order, false));
    return rows;
}

ZRPositionPanelSummary summary()
{
    ZRPositionPanelSummary s;
    s.text1 = QStringLiteral("1,284,566.20");
    s.text2 = QStringLiteral("+12,480.36");
    s.text3 = QStringLiteral("-3,205.10");
    s.trend2 = kZRTrendUp;
    s.trend3 = kZRTrendDown;
    return s;
}

} // namespace zr_position_demo
