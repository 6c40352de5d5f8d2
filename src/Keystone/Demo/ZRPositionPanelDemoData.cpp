#include "Keystone/Demo/ZRPositionPanelDemoData.h"

#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"
#include "ZRUIKit/Chart/ZRTimeShareSeries.h"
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
    qint64 price; // the last price, in cents
};

// Real securities, one holding each. The gateway names most of them in the
// client's language; a few it names in English, as the directory then
// renames them. Mainland shares trade in offshore yuan, as every other
// screen says.
constexpr std::array<PositionDemoSecurity, 30> kPositionDemoSecurities{{
    {"HK", "00700", "Tencent Holdings", "HKD", 62800},
    {"HK", "09988", "Alibaba Group Holding Limited - SW", "HKD", 15840},
    {"HK", "03690", "美团-W", "HKD", 11860},
    {"US", "AAPL", "Apple Inc.", "USD", 27845},
    {"US", "NVDA", "英伟达", "USD", 19620},
    {"US", "BRK.B", "伯克希尔·哈撒韦公司B类普通股", "USD", 49850},
    {"US", "TSLA", "Tesla, Inc.", "USD", 41230},
    {"SH", "600519", "贵州茅台", "CNH", 148600},
    {"SH", "601318", "中国平安保险(集团)股份有限公司", "CNH", 5672},
    {"SZ", "000858", "五粮液", "CNH", 12460},
    {"SZ", "300750", "宁德时代新能源科技股份有限公司", "CNH", 36850},
    {"SZ", "002594", "比亚迪", "CNH", 10480},
    {"HK", "00005", "汇丰控股", "HKD", 11230},
    {"HK", "01810", "小米集团-W", "HKD", 4436},
    {"HK", "02318", "中国平安", "HKD", 5845},
    {"HK", "00388", "香港交易所", "HKD", 42840},
    {"HK", "00941", "中国移动", "HKD", 8625},
    {"HK", "01299", "友邦保险", "HKD", 7680},
    {"HK", "09618", "京东集团-SW", "HKD", 12870},
    {"US", "MSFT", "微软", "USD", 51280},
    {"US", "AMZN", "亚马逊", "USD", 23865},
    {"US", "GOOGL", "谷歌-A", "USD", 29240},
    {"US", "META", "Meta Platforms", "USD", 71690},
    {"US", "AMD", "超威半导体", "USD", 21840},
    {"US", "NIO", "蔚来", "USD", 586},
    {"SH", "600036", "招商银行", "CNH", 4218},
    {"SH", "601012", "隆基绿能", "CNH", 1936},
    {"SH", "600000", "浦发银行", "CNH", 1286},
    {"SZ", "000333", "美的集团", "CNH", 7645},
    {"SZ", "000001", "平安银行", "CNH", 1142},
}};

// A market's clock as the gateway names it on an order, where it runs and
// the code its trading hours are read for.
struct PositionDemoZone
{
    const char *market;
    const char *code;
    const char *id;
    const char *hoursOf;
};

constexpr std::array<PositionDemoZone, 4> kPositionDemoZones{{
    {"HK", "HKT", "Asia/Hong_Kong", "hk"},
    {"US", "EST", "America/New_York", "us"},
    {"SH", "CST", "Asia/Shanghai", "sh"},
    {"SZ", "CST", "Asia/Shanghai", "sz"},
}};

const PositionDemoZone &positionDemoZoneOf(std::string_view market)
{
    for (const PositionDemoZone &zone : kPositionDemoZones)
        if (market == zone.market)
            return zone;
    return kPositionDemoZones.front();
}

// The trading sessions of a day on the market's clock, latest first.
QList<std::pair<QDateTime, QDateTime>> positionDemoSessions(const PositionDemoZone &zone, QDate day)
{
    QList<std::pair<QDateTime, QDateTime>> sessions;
    if (day.dayOfWeek() > 5)
        return sessions;
    const ZRTradingHours hours = zrtimeshare::tradingHours(QLatin1String(zone.hoursOf));
    const QTimeZone clock(zone.id);
    const auto at = [&](int minute) { return QDateTime(day, QTime(minute / 60, minute % 60), clock); };
    if (hours.afternoonStart > 0)
        sessions.append({at(hours.afternoonStart), at(hours.afternoonEnd)});
    sessions.append({at(hours.morningStart), at(hours.morningEnd)});
    return sessions;
}

// The demo's clock of a market: the latest moment by `now` inside one of its
// sessions (the close of the last one while the market is shut).
QDateTime positionDemoSessionClock(const PositionDemoZone &zone, qint64 now)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(now, QTimeZone(zone.id));
    for (int back = 0; back < 7; ++back) {
        for (const auto &[open, close] : positionDemoSessions(zone, local.date().addDays(-back))) {
            if (open <= local)
                return std::min(local, close);
        }
    }
    return local;
}

// `spanMs` of trading before the clock, within the clock's day, so an order
// placed then traded in a session; past the day's first open, `fallback`
// seconds after it.
QDateTime positionDemoPlacedAt(const PositionDemoZone &zone, const QDateTime &clock, qint64 spanMs, int fallback)
{
    const QList<std::pair<QDateTime, QDateTime>> sessions = positionDemoSessions(zone, clock.date());
    qint64 left = spanMs;
    for (const auto &[open, close] : sessions) {
        if (open > clock)
            continue;
        const QDateTime end = std::min(clock, close);
        const qint64 traded = open.msecsTo(end);
        if (left <= traded)
            return end.addMSecs(-left);
        left -= traded;
    }
    return sessions.isEmpty() ? clock : sessions.last().first.addSecs(fallback);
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

// Decimal text with two decimals ("-1234.50", as positionDemoScaled writes
// them) to hundredths.
qint64 positionDemoCents(const std::string &text)
{
    QString digits = QString::fromStdString(text);
    digits.remove(QLatin1Char('.'));
    return digits.toLongLong();
}

// Each currency's value in Hong Kong dollars, in ten-thousandths: the rates
// the platform quotes.
struct PositionDemoRate
{
    const char *currency;
    std::string ZRCurrencyAmounts::*amount;
    qint64 hkdPerUnit;
};

constexpr std::array<PositionDemoRate, 3> kPositionDemoRates{{
    {"HKD", &ZRCurrencyAmounts::HKD, 10000},
    {"USD", &ZRCurrencyAmounts::USD, 78000},
    {"CNH", &ZRCurrencyAmounts::CNH, 10800},
}};

qint64 positionDemoHkdPerUnit(std::string_view currency)
{
    for (const PositionDemoRate &rate : kPositionDemoRates)
        if (currency == rate.currency)
            return rate.hkdPerUnit;
    return 0;
}

// Amounts in hundredths of their currencies taken together, in hundredths
// of each currency with a rate (half away from zero), as decimal texts.
ZRCurrencyAmounts positionDemoInEveryCurrency(const std::vector<std::pair<std::string, qint64>> &amounts)
{
    qint64 hkd = 0; // hundredths of a Hong Kong dollar, times ten thousand
    for (const auto &[currency, cents] : amounts)
        hkd += cents * positionDemoHkdPerUnit(currency);
    ZRCurrencyAmounts out;
    for (const PositionDemoRate &rate : kPositionDemoRates) {
        const qint64 half = rate.hkdPerUnit / 2;
        out.*rate.amount = positionDemoScaled((hkd + (hkd < 0 ? -half : half)) / rate.hkdPerUnit, 2);
    }
    return out;
}

// The currency the summary strip names.
constexpr const char *kPositionDemoSummaryCurrency = "HKD";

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

// Today's orders came in this far apart in trading time, the newest a little
// before the market's clock.
constexpr qint64 kOrderDemoSpacingMs = 97000;

} // namespace

namespace zr_position_demo {

ZRListBase<ZRHoldPosition> holdings()
{
    QRandomGenerator random(70);
    ZRListBase<ZRHoldPosition> page;
    page.list.reserve(kPositionDemoSecurities.size());
    for (size_t i = 0; i < kPositionDemoSecurities.size(); ++i) {
        const PositionDemoSecurity &security = kPositionDemoSecurities[i];
        ZRHoldPosition hold;
        hold.marketCode = security.market;
        hold.stockCode = security.code;
        hold.name = security.name;
        hold.currency = security.currency;
        hold.productType = 5;
        // Short positions where the account may sell short: not on the mainland.
        const bool mainland = std::string_view(security.market) == "SH" || std::string_view(security.market) == "SZ";
        const bool shortSide = i % 6 == 2 && !mainland;
        const qint64 quantity = 100 * (1 + random.bounded(50)) * (shortSide ? -1 : 1);
        const qint64 price = security.price; // cents
        // Bought within a quarter of today's price.
        const qint64 cost = price * (100 + random.bounded(-25, 26)) / 100; // cents
        const qint64 change = random.bounded(-price / 20, price / 20 + 1); // today, cents a share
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
    return orders(count, QDateTime::currentMSecsSinceEpoch());
}

std::vector<ZROrder> orders(int count, qint64 now)
{
    QRandomGenerator random(71);
    std::vector<ZROrder> list;
    list.reserve(size_t(std::max(0, count)));
    for (int i = 0; i < count; ++i) {
        // A step prime to the list's length, so the orders go over every security.
        const size_t kind = size_t(i * 7) % kPositionDemoSecurities.size();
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
        // Only New York trades at night: only its orders carry the night session.
        order.timeInForce = std::string_view(security.market) == "US" && i % 5 == 3 ? 4 : 0;
        const qint64 quantity = 100 * (1 + random.bounded(20));
        // A limit a little off the security's last price; a market order fills at it.
        const qint64 last = security.price;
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
        // On its market's clock, as the gateway sends it: placed in a session
        // of its market's day, so what filled traded then.
        const PositionDemoZone &zone = positionDemoZoneOf(security.market);
        const QDateTime at = positionDemoPlacedAt(zone, positionDemoSessionClock(zone, now),
                                                  (count - i) * kOrderDemoSpacingMs, i);
        order.timeZone = zone.code;
        order.submittedTimeMs = at.toMSecsSinceEpoch();
        order.submittedTime = at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
        list.push_back(std::move(order));
    }
    return list;
}

QList<ZRPositionPanelView::Row> positionRows()
{
    return zrPositionHoldingRows(holdings()).rows;
}

QList<ZRPositionPanelView::Row> orderRows(int count)
{
    QList<ZRPositionPanelView::Row> rows;
    for (const ZROrder &order : orders(count))
        rows.append(zrPositionOrderRow(order, false));
    return rows;
}

ZRPositionSummaryResult summary()
{
    // The assets the holdings add up to, in every currency, as the gateway
    // sends them; the strip is the card's, in the currency it names.
    std::vector<std::pair<std::string, qint64>> values;
    std::vector<std::pair<std::string, qint64>> holdingPl;
    std::vector<std::pair<std::string, qint64>> todayPl;
    for (const ZRHoldPosition &hold : holdings().list) {
        values.emplace_back(hold.currency, positionDemoCents(hold.marketValue));
        holdingPl.emplace_back(hold.currency, positionDemoCents(hold.holdingProfitLoss));
        todayPl.emplace_back(hold.currency, positionDemoCents(hold.todayProfitLoss));
    }
    ZRAssetsDetail assets;
    assets.summary.stockMarketValue = positionDemoInEveryCurrency(values);
    assets.summary.holdingProfitLoss = positionDemoInEveryCurrency(holdingPl);
    assets.summary.todayProfitLoss = positionDemoInEveryCurrency(todayPl);
    return zrPositionSummaryOf(assets, {}, QLatin1String(kPositionDemoSummaryCurrency));
}

} // namespace zr_position_demo
