#include "Keystone/Demo/ZRPositionPanelDemoData.h"

#include "ZRUIKit/Position/ZRPositionPanelRows.h"

#include <QDate>
#include <QRandomGenerator>

#include <array>

namespace {

struct PositionDemoSecurity
{
    const char *market;
    const char *code;
    const char *name;
    const char *currency;
};

constexpr std::array<PositionDemoSecurity, 12> kPositionDemoSecurities{{
    {"HK", "00700", "Tencent Holdings", "HKD"},
    {"HK", "09988", "Alibaba Group Holding Limited - SW", "HKD"},
    {"HK", "03690", "Meituan - W", "HKD"},
    {"US", "AAPL", "Apple Inc.", "USD"},
    {"US", "NVDA", "NVIDIA Corporation", "USD"},
    {"US", "BRK.B", "Berkshire Hathaway Inc. Class B Common Stock", "USD"},
    {"US", "TSLA", "Tesla, Inc.", "USD"},
    {"SH", "600519", "Kweichow Moutai", "CNY"},
    {"SH", "601318", "Ping An Insurance (Group) Company of China", "CNY"},
    {"SZ", "000858", "Wuliangye Yibin", "CNY"},
    {"SZ", "300750", "Contemporary Amperex Technology", "CNY"},
    {"SZ", "002594", "BYD Company Limited", "CNY"},
}};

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
    {71, 3, false, false}, // partly filled, rest cancelled
    {22, 0, false, false}, // being modified
    {23, 0, false, false}, // being cancelled
}};

} // namespace

namespace zr_position_demo {

ZRListBase<ZRHoldPosition> holdings(int count)
{
    QRandomGenerator random(70);
    ZRListBase<ZRHoldPosition> page;
    page.list.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const PositionDemoSecurity &security = kPositionDemoSecurities[size_t(i) % kPositionDemoSecurities.size()];
        ZRHoldPosition hold;
        hold.marketCode = security.market;
        hold.stockCode = security.code;
        hold.name = security.name;
        if (i >= int(kPositionDemoSecurities.size()))
            hold.name += ' ' + std::to_string(i / int(kPositionDemoSecurities.size()) + 1);
        hold.currency = security.currency;
        hold.productType = 5;
        const bool shortSide = i % 6 == 2;
        const qint64 quantity = 100 * (1 + random.bounded(50)) * (shortSide ? -1 : 1);
        const qint64 price = 100 + random.bounded(40000);               // cents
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
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    std::vector<ZROrder> list;
    list.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        const PositionDemoSecurity &security = kPositionDemoSecurities[size_t(i * 5) % kPositionDemoSecurities.size()];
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
        const qint64 price = 100 + random.bounded(40000); // cents
        if (order.orderType != 2)
            order.price = positionDemoScaled(price, 2);
        order.quantity = std::to_string(quantity);
        const qint64 filled = quantity * state.filledEighths / 8;
        order.filledQuantity = std::to_string(filled);
        if (filled > 0)
            order.filledPrice = positionDemoScaled(price, 2);
        order.orderStatus = state.status;
        order.canCancel = state.cancel ? 1 : 0;
        order.canModify = state.modify ? 1 : 0;
        order.hasCanCancel = order.hasCanModify = true;
        order.submittedTime = QStringLiteral("%1 %2:%3:%4")
                                  .arg(today)
                                  .arg(9 + i / 4, 2, 10, QLatin1Char('0'))
                                  .arg(i * 7 % 60, 2, 10, QLatin1Char('0'))
                                  .arg(i * 13 % 60, 2, 10, QLatin1Char('0'))
                                  .toStdString();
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
