/*
 * Holds one account's portfolio in memory and answers the gateway's portfolio and wealth queries
 * from it as JSON. State comes from generate() or the setters, and applyFill() then moves cash, a
 * holding row and the cash-flow list together. Rows keep money as text; sums are made in whole
 * hundredths and prices in thousandths, and go back to text on the way out. Stock rows are stored
 * without a price: valuedHoldings() prices them at each query, and the summaries, details and
 * holdings list read through it. Cash flows and wealth orders are kept newest first, an order that
 * cashFlow() and cashStatistics() depend on.
 */
#include "platform/Trade/ZRTestPortfolio.h"

#include "platform/Market/ZRTestDecimal.h"
#include "platform/Market/ZRTestExchangeRates.h"
#include "platform/Market/ZRTestListedSecurities.h"
#include "platform/Market/ZRTestPriceWalk.h"
#include "platform/Market/ZRTestRounding.h"
#include "platform/Trade/ZRTestAccountOverviewData.h"
#include "platform/Trade/ZRTestCashFlowHistory.h"
#include "platform/Trade/ZRTestFees.h"
#include "platform/Trade/ZRTestOrderHistory.h"
#include "platform/Trade/ZRTestWealthProducts.h"

#include <QJsonArray>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

// Each of these paths appears twice more, in paths() and as a branch of answer(); a new one needs
// both. They are compared whole, so "/portfolio/v6/Holdings" does not catch
// "/portfolio/v6/Holdings/CombosMode".
const QByteArray kAssetsSummary = "/portfolio/v6/AssetsSummary";
const QByteArray kTotalAssets = "/portfolio/v6/TotalAssets";
const QByteArray kAssetsDetail = "/portfolio/v6/AssetsDetail";
const QByteArray kAssetsCurrencies = "/portfolio/v6/AssetsCurrencies";
const QByteArray kProfitLossTrend = "/portfolio/v6/ProfitLossTrend";
const QByteArray kTodayStatistics = "/portfolio/v6/TodayStatistics";
const QByteArray kWithdrawalBalance = "/portfolio/v3/WithdrawalBalance";
const QByteArray kHoldings = "/portfolio/v6/Holdings";
const QByteArray kCombosMode = "/portfolio/v6/Holdings/CombosMode";
const QByteArray kSimpleHoldings = "/portfolio/v5/SimpleHoldings";
const QByteArray kRecentStocks = "/portfolio/v1/RecentStocks";
const QByteArray kCashFlow = "/portfolio/v6/CashFlow";
const QByteArray kCashFlowTypeList = "/portfolio/v6/CashFlowTypeList";
const QByteArray kCashStatistics = "/portfolio/v3/CashStatistics";
const QByteArray kWealthOrderList = "/wealth/v2/OrderList";
const QByteArray kWealthOrderCount = "/wealth/v2/OrderCount";
const QByteArray kWealthOrderDetail = "/wealth/v2/OrderDetail";

// Cuts one page out of rows already filtered and ordered. "total" counts the rows before the cut.
// A start past the end or a count of 0, which is also what a missing parameter reads as, gives an
// empty list with the full total. A negative start still bounds the end: start -2 with count 5
// lists rows 0 to 2.
QJsonObject pageOf(const QList<QJsonObject> &rows, int start, int count)
{
    QJsonArray list;
    for (int i = std::max(0, start); i < rows.size() && i < start + count; ++i)
        list.append(rows.at(i));
    return {{"start", start}, {"count", int(list.size())}, {"total", int(rows.size())}, {"list", list}};
}

// Reads an array parameter as integers. A missing key or a value that is not an array gives an
// empty list, which the callers take as "no filter". QJsonValue::toInt does not parse text, so an
// element "5" sent as a string reads as 0.
QList<int> numbers(const QJsonObject &params, const char *key)
{
    QList<int> out;
    for (const QJsonValue &v : params.value(QLatin1String(key)).toArray())
        out.append(v.toInt());
    return out;
}

QJsonObject localized(const char *en, const char *cn, const char *tc)
{
    return {{"en", en}, {"zhCn", QString::fromUtf8(cn)}, {"zhTc", QString::fromUtf8(tc)}};
}

// Builds one node of the flow type tree; nesting calls gives the deeper levels, as 3, 32, 321 in
// answer(). A leaf has no "subFlowTypeList" key at all, rather than an empty array.
QJsonObject flowType(int id, const char *cn, const char *tc, const QJsonArray &subTypes = {})
{
    QJsonObject t{{"flowTypeId", id}, {"flowTypeNameCn", QString::fromUtf8(cn)}, {"flowTypeNameTc", QString::fromUtf8(tc)}};
    if (!subTypes.isEmpty())
        t.insert("subFlowTypeList", subTypes);
    return t;
}

// Market code to position group, for assetsDetail(). Shanghai and Shenzhen share the group "A", so
// the loop over this table meets that group twice and has to add to it the second time.
const char *const kGroupKeys[][2] = {{"hk", "HK"}, {"us", "US"}, {"sh", "A"}, {"sz", "A"}};

// Sums per currency as one total expressed in every currency, at the platform's rates.
QJsonObject inEveryCurrency(const QMap<QString, qint64> &sums)
{
    // The sums are in hundredths. Each entry of the result is the whole total, not the part held
    // in that currency, so the entries must not be added to each other.
    QJsonObject out;
    const QMap<QString, qint64> total = ZRTestExchangeRates::inEveryCurrency(sums);
    for (auto it = total.begin(); it != total.end(); ++it)
        out.insert(it.key(), ZRTestFees::money(it.value()));
    return out;
}

// A currency as rows may spell it: any case, blanks around, "CNY" for "CNH".
QString currencyKey(const QString &currency)
{
    // A key for comparing only; the rows and the cash map keep the spelling they were given.
    const QString c = currency.trimmed().toUpper();
    return c == QLatin1String("CNY") ? QStringLiteral("CNH") : c;
}

// The gateway's product type of a stock holding: 5 HK, 6 US, 7 mainland.
bool isStockHolding(const QJsonObject &row)
{
    // Type 1 is a stock in any market, while 5, 6 and 7 must fit the row's own market: a 5 on a US
    // row is not one. An option (2) fails, and so does a row without a type, which reads as 0.
    const int type = row.value("productType").toInt();
    return type == 1 || type == ZRTestPortfolio::stockProductType(row.value("marketCode").toString());
}

// A stock row at a price and a previous close (thousandths): value, profit and the day's.
QJsonObject valuedAt(QJsonObject row, qint64 price, qint64 close)
{
    const qint64 quantity = row.value("quantity").toVariant().toLongLong();
    const qint64 costCents = ZRTestDecimal::hundredths(row.value("cost"));
    // Thousandths times quantity, divided by 10, gives hundredths. Division truncates toward zero,
    // so 5 is added with the sign of the product to round halves away from zero. AAPL at 198.160
    // for 50 shares: 198160 * 50 = 9908000, which gives 990800, or 9908.00.
    const qint64 value = (price * quantity + (price * quantity >= 0 ? 5 : -5)) / 10;
    // A short position has a negative quantity, so both value and paid are negative and their
    // difference is still the profit. Short 300 at 6.10, now 4.85: value -1455.00, paid -1830.00,
    // profit 375.00.
    const qint64 paid = costCents * quantity;
    const qint64 profit = value - paid;
    row.insert("price", ZRTestDecimal::text(price, 3));
    row.insert("closePrice", ZRTestDecimal::text(close, 3));
    row.insert("marketValue", ZRTestFees::money(value));
    row.insert("holdingProfitLoss", ZRTestFees::money(profit));
    row.insert("unrealizedProfitLoss", ZRTestFees::money(profit));
    // Divided by the size of the cost, not the signed cost, so the percentage has the sign of the
    // profit for shorts too: 375.00 over 1830.00 is 20.49. A zero cost has no percentage and shows
    // "--" instead of dividing by zero.
    row.insert("holdingPlPercentage",
               paid != 0 ? QString::number(double(profit) * 100 / std::abs(double(paid)), 'f', 2) : QStringLiteral("--"));
    // Counts the whole present quantity from the previous close, shares bought during the day
    // included. Rounded like the value above.
    row.insert("todayProfitLoss", ZRTestFees::money(((price - close) * quantity + ((price - close) * quantity >= 0 ? 5 : -5)) / 10));
    return row;
}

// Finds the stock row of a security and passes over options and other products, whose type
// differs. The market is compared in any case, the stock code exactly.
bool isPlainHoldingOf(const QJsonObject &row, const QString &marketCode, const QString &stockCode)
{
    const int type = row.value("productType").toInt();
    return (type == 1 || type == ZRTestPortfolio::stockProductType(marketCode))
           && row.value("stockCode").toString() == stockCode && row.value("marketCode").toString().compare(marketCode, Qt::CaseInsensitive) == 0;
}

} // namespace

// Scales a sample cost to the security's anchor price, so the ratio of cost to price survives
// whatever the anchor is. A sample of 320.40 against 385.20 with an anchor of 770.40 costs 640.80.
// The sample price must not be zero.
QString ZRTestPortfolio::costNear(const QString &marketCode, const QString &stockCode, double cost, double price)
{
    const double anchor = double(ZRTestPriceWalk::anchorPrice(marketCode.toLower() + stockCode)) / 1000;
    return ZRTestFees::money(std::llround(anchor * cost / price * 100));
}

// Works on copies, so a price never gets into m_holdings and each call values afresh. Every query
// that needs a market value or a profit goes through here; the order of the rows is that of the
// book.
QList<QJsonObject> ZRTestPortfolio::valuedHoldings() const
{
    QList<QJsonObject> rows;
    rows.reserve(m_holdings.size());
    for (const QJsonObject &h : m_holdings) {
        // Options carry fixed figures of their own, and a row without a quantity or a cost cannot
        // be valued, so both pass through as stored. They still take part in the weights below if
        // they have a market value.
        if (!isStockHolding(h) || !h.contains("quantity") || !h.contains("cost")) {
            rows.append(h);
            continue;
        }
        const QString code = h.value("marketCode").toString().toLower() + h.value("stockCode").toString();
        const ZRTestPriceWalk walk(code);
        const qint64 now = m_quoteClock.nowMs(code);
        const QDate day = walk.currentDay(now);
        // The previous close is that of the trading day before the walk's current one. Without a
        // valid day or a bar the price stands in for it below, which makes the day's profit zero
        // rather than the whole value.
        const std::optional<ZRTestBar> before =
            day.isValid() ? walk.dayBar(ZRTestMarketClock::tradingDayBefore(walk.market(), day), now, ZRTestAdjust::None) : std::nullopt;
        const qint64 price = std::llround(walk.livePrice(now) * 1000);
        QJsonObject row = valuedAt(h, price, before ? std::llround(before->close * 1000) : price);
        // Delayed where the security's quote is.
        const ZRTestListedSecurity *listed = ZRTestListedSecurities::find(code);
        row.insert("delay", listed && listed->delayed);
        rows.append(row);
    }
    // Each holding's weight: its value over all the holdings' (in Hong Kong dollars), in per cent.
    qint64 total = 0;
    // The weights need the complete total first, hence a second pass over the rows. Values are
    // converted before adding because the rows are in different currencies; a short position
    // lowers the total.
    for (const QJsonObject &row : rows)
        total += ZRTestDecimal::hundredths(row.value("marketValue")) * ZRTestExchangeRates::hkdPerUnit(row.value("currency").toString());
    for (QJsonObject &row : rows) {
        // A row without a value gets no weight, and a total of zero, as in an empty or fully
        // offset book, would be a division by zero.
        if (!row.contains("marketValue") || total == 0)
            continue;
        const qint64 value = ZRTestDecimal::hundredths(row.value("marketValue")) * ZRTestExchangeRates::hkdPerUnit(row.value("currency").toString());
        // The factor 10000 gives hundredths of a per cent: a holding worth a quarter of the total
        // comes to 2500, written 25.00.
        row.insert("positionRatio", ZRTestFees::money(zrTestRounded(value, 10000, total)));
    }
    return rows;
}

// Adds up every cash entry whose key means the same currency, so "CNY" and "CNH" balances count
// together. A currency without cash gives 0.
qint64 ZRTestPortfolio::cashHundredths(const QString &currency) const
{
    qint64 sum = 0;
    for (auto it = m_cash.begin(); it != m_cash.end(); ++it)
        if (currencyKey(it.key()) == currencyKey(currency))
            sum += ZRTestDecimal::hundredths(it.value());
    return sum;
}

// Stock rows alone: options are left out here, while amountsByCurrency() counts them. Nothing is
// converted, rows in other currencies are skipped. Each call values the whole book again.
qint64 ZRTestPortfolio::holdingsValue(const QString &currency) const
{
    qint64 sum = 0;
    for (const QJsonObject &h : valuedHoldings())
        if (isStockHolding(h) && currencyKey(h.value("currency").toString()) == currencyKey(currency))
            sum += ZRTestDecimal::hundredths(h.value("marketValue"));
    return sum;
}

// Replaces the balance of this exact key and adds nothing to it. No cash flow is booked.
void ZRTestPortfolio::setCash(const QString &currency, const QString &amount)
{
    m_cash.insert(currency, amount);
}

// Appends without looking for a row of the same security. Lookups stop at the first match, so a
// second row of one stock would not be seen by holding() or applyFill().
void ZRTestPortfolio::addHolding(const QJsonObject &holding)
{
    m_holdings.append(holding);
}

void ZRTestPortfolio::addCombo(const QJsonObject &combo)
{
    m_combos.append(combo);
}

// Keeps the list newest first by inserting before the first older item. ISO dates sort as text, so
// comparing strings is enough. An item of a date already there goes after the others of that date:
// a new 05-02 lands between the old 05-02 and 05-01.
void ZRTestPortfolio::addCashFlow(const QJsonObject &item)
{
    const QString date = item.value("tradeDate").toString();
    const auto at = std::find_if(m_cashFlows.begin(), m_cashFlows.end(),
                                 [&date](const QJsonObject &o) { return o.value("tradeDate").toString() < date; });
    m_cashFlows.insert(at, item);
}

// Replaces the whole list and tells cashStatistics() which flow types are deposits and
// withdrawals. The sort makes any input newest first; being stable, it leaves items of equal date
// in the order given.
void ZRTestPortfolio::setCashFlows(QList<QJsonObject> items, int depositType, int withdrawalType)
{
    std::stable_sort(items.begin(), items.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("tradeDate").toString() > b.value("tradeDate").toString();
    });
    m_cashFlows = std::move(items);
    m_depositType = depositType;
    m_withdrawalType = withdrawalType;
}

// Once set to a non-empty object this is answered as it is; an empty one brings back the list
// built into answer().
void ZRTestPortfolio::setCashFlowTypeList(const QJsonObject &typeList)
{
    m_cashFlowTypeList = typeList;
}

// Records the movement of a fill and returns it, but changes neither cash nor holdings:
// applyFill() does that with the returned amount. The id counter goes up with each call, so
// movements of one portfolio do not share an id.
QJsonObject ZRTestPortfolio::bookFill(const QJsonObject &order, const QString &quantity, const QString &price,
                                      const QDateTime &at)
{
    const QJsonObject movement = ZRTestCashFlowHistory::fillMovement(order, quantity, price, at, m_nextFillFlowId++);
    addCashFlow(movement);
    return movement;
}

// Gives the stored row, without live price, market value or weight; valuedHoldings() has those.
// Nullopt if no stock row matches.
std::optional<QJsonObject> ZRTestPortfolio::holding(const QString &marketCode, const QString &stockCode) const
{
    for (const QJsonObject &h : m_holdings)
        if (isPlainHoldingOf(h, marketCode, stockCode))
            return h;
    return std::nullopt;
}

// Every market other than HK and US, an empty one included, counts as mainland and gives 7.
int ZRTestPortfolio::stockProductType(const QString &marketCode)
{
    const QString market = marketCode.toUpper();
    return market == QLatin1String("HK") ? 5 : market == QLatin1String("US") ? 6 : 7;
}

// Carries out one fill: books the movement, moves the cash by it, then changes the holding row.
// `quantity` is the positive size of the fill; the order's direction gives its sign.
void ZRTestPortfolio::applyFill(const QJsonObject &order, qint64 quantity, const QString &price,
                                const QDateTime &at)
{
    const QJsonObject movement = bookFill(order, QString::number(quantity), price, at);
    const QString currency = order.value("currency").toString();
    // The movement's amount is signed, so adding it serves buys and sells alike. The cash entry is
    // found by the order's exact currency text, and starts from 0 if there is none.
    m_cash.insert(currency, ZRTestFees::money(ZRTestDecimal::hundredths(m_cash.value(currency, QStringLiteral("0"))) + ZRTestDecimal::hundredths(movement.value("amount"))));

    const QString code = order.value("stockCode").toString();
    const QString market = order.value("marketCode").toString();
    // Direction 2 is a sell; any other value, a missing one included, counts as a buy.
    const qint64 change = order.value("direction").toInt() == 2 ? -quantity : quantity;
    // Looked up after the booking, which touches the cash flows alone, so the iterator stays valid
    // until the row is changed or erased below.
    const auto row = std::find_if(m_holdings.begin(), m_holdings.end(),
                                  [&](const QJsonObject &h) { return isPlainHoldingOf(h, market, code); });
    const qint64 held = (row == m_holdings.end() ? 0 : row->value("quantity").toVariant().toLongLong()) + change;
    if (row == m_holdings.end()) {
        // A sell of a stock without a row moves the cash but opens no holding. A new row takes the
        // fill price as its cost and, as stored rows do, no market price.
        if (held > 0)
            addHolding({{"stockCode", code}, {"marketCode", market}, {"currency", currency},
                        {"productType", stockProductType(market)},
                        {"name", order.value("name")}, {"quantity", held}, {"quantityAvail", held},
                        {"cost", price}, {"subAccountId", order.value("subAccountId")},
                        {"buyAble", true}, {"sellAble", true}, {"multiplier", 1}, {"type", 1}});
    } else if (held <= 0) {
        m_holdings.erase(row);
    } else {
        // A buy averages the cost; the row is valued at the last price when answered.
        const qint64 fillCents = ZRTestDecimal::hundredths(QJsonValue(price));
        // A sell leaves the average cost as it was. In the average, held - change is the quantity
        // before the fill: 400 at 320.40 plus 100 at 400.00 is (32040 * 400 + 40000 * 100) / 500 =
        // 33632, so 336.32. The division drops fractions of a cent.
        qint64 costCents = ZRTestDecimal::hundredths(row->value("cost"));
        if (change > 0)
            costCents = (costCents * (held - change) + fillCents * change) / held;
        row->insert("quantity", held);
        row->insert("quantityAvail", held);
        row->insert("cost", ZRTestFees::money(costCents));
    }
}

// Keeps the orders newest first by submit time, as addCashFlow() does by date. The text comparison
// works because the times are written from year down to second. wealthOrders() pages in this order
// without sorting.
void ZRTestPortfolio::addWealthOrder(const QJsonObject &order)
{
    const QString time = order.value("submitTime").toString();
    const auto at = std::find_if(m_wealthOrders.begin(), m_wealthOrders.end(),
                                 [&time](const QJsonObject &o) { return o.value("submitTime").toString() < time; });
    m_wealthOrders.insert(at, order);
}

// Fills the portfolio with sample data that follows from the arguments: the draws come from a
// generator seeded with `seed`, so an extra draw changes everything drawn after it. Rows are
// appended to what is there, so a second call would double the holdings. Wealth order ids run from
// idOffset to idOffset + 59 above a common base, so portfolios whose ids must differ need offsets
// at least 60 apart.
void ZRTestPortfolio::generate(quint32 seed, const QDate &today, const QString &subAccountId, qint64 idOffset)
{
    QRandomGenerator random(seed);
    setCash("HKD", "250000.00");
    setCash("USD", "31250.75");
    setCash("CNH", "88000.00");
    setCash("EUR", "12500.00");
    // Samples of cost and price: each holding costs against its security's
    // anchor price what its sample cost against the sample's price.
    struct Stock
    {
        const char *market, *code, *currency;
        int quantity;
        double cost, price;
    };
    // The sample price is used just for the ratio to the cost, never shown. The rows cover gains,
    // losses, a break-even (02318), a very large price (BRK.A), and a short position (NIO, -300).
    const Stock stocks[] = {
        {"HK", "00700", "HKD", 400, 320.40, 385.20},
        {"HK", "09988", "HKD", 1000, 88.10, 72.35},
        {"HK", "03690", "HKD", 300, 120.00, 131.70},
        {"US", "AAPL", "USD", 50, 150.25, 198.16},
        {"US", "TSLA", "USD", 20, 260.00, 241.05},
        {"US", "BRK.A", "USD", 1, 520000.00, 1234567.50},
        {"SH", "600519", "CNH", 100, 1650.00, 1712.30},
        {"SZ", "000858", "CNH", 200, 150.00, 142.80},
        {"HK", "00005", "HKD", 2000, 58.30, 63.15},
        {"HK", "00941", "HKD", 500, 70.00, 81.25},
        {"HK", "01299", "HKD", 1200, 75.40, 58.90},
        {"HK", "02318", "HKD", 1000, 45.00, 45.00},
        {"HK", "01810", "HKD", 4000, 12.80, 16.42},
        {"HK", "00388", "HKD", 200, 310.00, 262.40},
        {"HK", "02800", "HKD", 3000, 17.50, 18.32},
        {"US", "MSFT", "USD", 30, 280.00, 415.60},
        {"US", "NVDA", "USD", 80, 42.10, 121.44},
        {"US", "AMZN", "USD", 40, 128.00, 182.30},
        {"US", "GOOGL", "USD", 25, 101.50, 164.20},
        {"US", "NIO", "USD", -300, 6.10, 4.85},
        {"US", "QQQ", "USD", 15, 440.00, 480.12},
        {"SH", "601318", "CNH", 500, 48.20, 51.66},
        {"SH", "600036", "CNH", 1000, 32.00, 35.41},
        {"SH", "601012", "CNH", 800, 38.50, 17.92},
        {"SH", "510300", "CNH", 5000, 3.95, 3.87},
        {"SZ", "300750", "CNH", 100, 210.00, 188.60},
        {"SZ", "002594", "CNH", 100, 250.00, 268.80},
        {"SZ", "000333", "CNH", 300, 55.00, 64.37},
    };
    for (const Stock &s : stocks) {
        addHolding({{"stockCode", s.code},
                    {"symbol", QStringLiteral("%1.%2").arg(QLatin1String(s.code), QLatin1String(s.market))},
                    {"name", ZRTestListedSecurities::name(QString::fromLatin1(s.market).toLower() + QLatin1String(s.code), QStringLiteral("zhCn"))},
                    {"marketCode", s.market},
                    {"currency", s.currency},
                    {"productType", stockProductType(QLatin1String(s.market))},
                    {"quantity", s.quantity},
                    {"quantityAvail", s.quantity},
                    {"quantityOnway", 0},
                    {"cost", costNear(QLatin1String(s.market), QLatin1String(s.code), s.cost, s.price)},
                    {"subAccountId", subAccountId},
                    {"buyAble", true},
                    {"sellAble", true},
                    {"multiplier", 1},
                    {"type", 1}});
    }
    // An option holding and a vertical spread of two legs, expiring on the
    // third Friday two months on, as listed options do.
    QDate expiry(today.addMonths(2).year(), today.addMonths(2).month(), 1);
    // Steps from the first of the month to its first Friday (5 in Qt's dayOfWeek). With the first
    // on a Wednesday that is the 3rd, and the two weeks added below give the 17th.
    while (expiry.dayOfWeek() != 5)
        expiry = expiry.addDays(1);
    expiry = expiry.addDays(14);
    const QString yymmdd = expiry.toString(QStringLiteral("yyMMdd"));
    // Writes underlying, expiry, C for a call and the strike times 1000: a 200 strike ends in
    // C200000.
    const auto option = [&yymmdd](const char *underlying, int strike) {
        return QStringLiteral("%1%2C%3").arg(QLatin1String(underlying), yymmdd).arg(strike * 1000);
    };
    const auto optionName = [&yymmdd](const char *underlying, int strike) {
        return QStringLiteral("%1 %2 %3.0C").arg(QLatin1String(underlying), yymmdd).arg(strike);
    };
    // Type 2 keeps this row out of live valuation, so its figures have to agree by themselves: 2
    // contracts * 100 * 6.35 = 1270.00, cost 2 * 100 * 5.10 = 1020.00, profit 250.00, which is
    // 24.51 per cent. assetsSummary() repeats the 1270.00 and 250.00 in its "option" block; change
    // them together.
    addHolding({{"stockCode", option("AAPL", 200)}, {"name", optionName("AAPL", 200)}, {"marketCode", "US"},
                {"currency", "USD"}, {"productType", 2}, {"quantity", 2}, {"cost", "5.10"}, {"price", "6.35"},
                {"marketValue", "1270.00"}, {"holdingProfitLoss", "250.00"}, {"holdingPlPercentage", "--"},
                {"unrealizedPlPercentage", "24.51"}, {"expiry", expiry.toString(Qt::ISODate)}, {"strike", "200"},
                {"right", "CALL"}, {"multiplier", 100}, {"subAccountId", subAccountId}, {"type", 2}});
    const QJsonObject legBuy{{"stockCode", option("TSLA", 250)}, {"name", optionName("TSLA", 250)}, {"marketCode", "US"},
                             {"direction", "BUY"}, {"quantity", 1}, {"price", "12.40"}, {"ratio", 1},
                             {"productType", 2}};
    const QJsonObject legSell{{"stockCode", option("TSLA", 270)}, {"name", optionName("TSLA", 270)}, {"marketCode", "US"},
                              {"direction", "SELL"}, {"quantity", -1}, {"price", "6.10"}, {"ratio", 1},
                              {"productType", 2}};
    // Worth the difference of its legs: (12.40 - 6.10) * 100 = 630.00. Combos are a list of their
    // own and add nothing to the asset totals.
    addCombo({{"name", "TSLA Bull Call Spread"}, {"marketCode", "US"}, {"currency", "USD"}, {"combosType", "VERTICAL"},
              {"combosName", "牛市看涨价差"}, {"marketValue", "630.00"}, {"quantity", 1}, {"count", 2}, {"size", 1},
              {"subList", QJsonArray{legBuy, legSell}},
              {"positions", QJsonArray{QJsonObject{{"name", "TSLA"}, {"subList", QJsonArray{legBuy}}}}}});
    addCombo({{"name", "AAPL Covered Call"}, {"marketCode", "US"}, {"currency", "USD"}, {"combosType", "COVERED"},
              {"marketValue", "9270.00"}, {"quantity", 1}, {"count", 2}, {"size", 1},
              {"subList", QJsonArray{QJsonObject{{"stockCode", "AAPL"}, {"quantity", 100}, {"productType", 1}},
                                     QJsonObject{{"stockCode", option("AAPL", 220)}, {"quantity", -1},
                                                 {"productType", 2}}}}});

    // A year of money movements, one to three a week.
    const char *const currencies[] = {"HKD", "USD", "CNH"};
    qint64 flowId = 7000000000000000001LL;
    // Steps of two to five days, oldest first, so no two of these movements share a date and each
    // goes to the front of the list. They are history only: the cash balances set above are not
    // derived from them.
    for (QDate day = today.addYears(-1); day <= today; day = day.addDays(2 + int(random.bounded(4)))) {
        const int type = 1 + int(random.bounded(5));
        const char *ccy = currencies[random.bounded(3)];
        // In hundredths. Types 2 and 5 take money out and are negative, the rest positive;
        // cashFlow() and cashStatistics() rely on that sign.
        const qint64 amount = (type == 2 || type == 5 ? -1 : 1) * (100 + qint64(random.bounded(500000))) * 100
                              + random.bounded(100);
        // The braces are evaluated left to right, so the counter number already sees the raised
        // id: flow 7000000000000000001 gets "C2".
        QJsonObject item{{"flowId", flowId++},
                         {"counterNo", QStringLiteral("C%1").arg(flowId % 100000)},
                         {"subAccountId", subAccountId},
                         {"currency", ccy},
                         {"amount", ZRTestFees::money(amount)},
                         {"tradeDate", day.toString(Qt::ISODate)},
                         {"flowType", type},
                         {"businessType", type == 3 ? "TRADE" : "CASH"},
                         {"remark", type == 1 ? "Deposit" : type == 2 ? "Withdrawal" : "Trade settlement"}};
        if (type == 3)
            item.insert("stockCode", "00700"), item.insert("marketCode", "HK"), item.insert("stockName", "腾讯控股");
        addCashFlow(item);
    }

    // Wealth orders of the funds (1, 2, 3) on business days, the newest on the last one before today.
    for (int i = 0; i < 60; ++i) {
        const ZRTestWealthProduct &p = kZRTestWealthProducts[1 + i % 3];
        // Goes back 1, 6, 11 and so on up to 296 days, and from a day without trading further back
        // to the last one with it. So no order is dated today or later.
        const QDate day = ZRTestMarketClock::tradingDayOnOrBefore(QStringLiteral("hk"), today.addDays(-(i * 5 + 1)));
        // Each user's at seconds of their own.
        const QDateTime at(day, QTime(10 + i % 6, (i * 7) % 60, int(seed % 60)));
        // The first three orders have status 1 and are the ones with a cancel deadline, a day
        // after submission. Of the rest, every seventh has status 2 and the others 10: 3, 8 and 49
        // orders of the 60. The order number has no offset, so it repeats from one portfolio to
        // the next; the id is what tells them apart.
        QJsonObject order{{"orderId", QString::number(8800000000000000000LL + idOffset + i)},
                          {"orderNumber", QStringLiteral("W%1").arg(100000 + i)},
                          {"productType", p.type},
                          {"productCode", QString::fromLatin1(p.code)},
                          {"productName", QString::fromUtf8(p.zhCn)},
                          {"currency", QString::fromLatin1(p.currency)},
                          {"orderDirection", 1 + i % 2},
                          {"applyCurrency", QString::fromLatin1(p.currency)},
                          {"orderStatus", i < 3 ? 1 : i % 7 == 0 ? 2 : 10},
                          {"applyPrice", "99.8750"},
                          {"feeRate", "0.015"},
                          {"submitTime", at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                          {"account", subAccountId},
                          {"cancelBeforeTime", i < 3 ? at.addDays(1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                                   : QString()}};
        // Between 5000.00 and 102500.00 in steps of 2500.00, passed in hundredths. The amounts are
        // written into the order, so this comes before the order is stored.
        ZRTestOrderHistory::addWealthAmounts(order, (5000 + 2500 * qint64(random.bounded(40))) * 100);
        addWealthOrder(order);
    }
}

// The paths answer() knows, for a caller to register. A path left out here has a branch that such
// a caller would not learn of.
const QList<QByteArray> &ZRTestPortfolio::paths()
{
    static const QList<QByteArray> all = {
        kAssetsSummary,  kTotalAssets,   kAssetsDetail,     kAssetsCurrencies, kProfitLossTrend,  kTodayStatistics,
        kWithdrawalBalance, kHoldings,   kCombosMode,       kSimpleHoldings,   kRecentStocks,     kCashFlow,
        kCashFlowTypeList, kCashStatistics, kWealthOrderList, kWealthOrderCount, kWealthOrderDetail};
    return all;
}

// Adds cash, holdings or both by currency and converts the sum. Options count with their stored
// value, unlike in holdingsValue(). Only a call with holdings set pays for a valuation of the
// book.
QJsonObject ZRTestPortfolio::amountsByCurrency(bool cash, bool holdings) const
{
    QMap<QString, qint64> sums;
    if (cash)
        for (auto it = m_cash.begin(); it != m_cash.end(); ++it)
            sums[it.key()] += ZRTestDecimal::hundredths(it.value());
    if (holdings)
        for (const QJsonObject &h : valuedHoldings())
            sums[h.value("currency").toString()] += ZRTestDecimal::hundredths(h.value("marketValue"));
    return inEveryCurrency(sums);
}

// Totals over all holdings, options included, each expressed in every currency. The book is valued
// three times here: for the profits, for the total and for the stock value. The total covers cash
// and holdings alone; answer() puts another in its place for the summary path.
QJsonObject ZRTestPortfolio::assetsSummary() const
{
    QMap<QString, qint64> pl;
    QMap<QString, qint64> today;
    for (const QJsonObject &h : valuedHoldings()) {
        pl[h.value("currency").toString()] += ZRTestDecimal::hundredths(h.value("holdingProfitLoss"));
        today[h.value("currency").toString()] += ZRTestDecimal::hundredths(h.value("todayProfitLoss"));
    }
    const auto amounts = inEveryCurrency;
    const QJsonObject total = amountsByCurrency(true, true);
    const QJsonObject cash = amountsByCurrency(true, false);
    return {{"totalAssets", total},
            {"stockMarketValue", amountsByCurrency(false, true)},
            {"holdingProfitLoss", amounts(pl)},
            {"todayProfitLoss", amounts(today)},
            {"totalProfitLoss", amounts(pl)},
            {"cashPurchasingPower", cash},
            {"availableBalance", cash},
            {"frozenBalance", QJsonObject{{"HKD", "0.00"}, {"USD", "0.00"}}},
            {"riskStatus", 1},
            {"option", QJsonObject{{"stockMarketValue", QJsonObject{{"USD", "1270.00"}}},
                                   {"holdingProfitLoss", QJsonObject{{"USD", "250.00"}}},
                                   {"riskStatus", 1}}}};
}

// The summary together with the cash list and the holdings grouped by market. The figures are the
// whole portfolio's: subAccountId is echoed and decides the account type, but does not filter
// rows.
QJsonObject ZRTestPortfolio::assetsDetail(const QString &subAccountId) const
{
    QJsonObject summary = assetsSummary();
    summary.insert("riskStatus", 0); // the gateway sends it under "assetDetail"
    QJsonArray cashList;
    for (auto it = m_cash.begin(); it != m_cash.end(); ++it)
        cashList.append(QJsonObject{{"currency", it.key()},
                                    {"totalCash", it.value()},
                                    {"availableWithdraw", it.value()},
                                    {"cashPurchasingPower", it.value()}});
    summary.insert("cashCurrencyList", cashList);
    zrTestAddBuyingPowerFigures(summary, zrTestAccountTypeOf(subAccountId) == 2);
    summary.insert("hasCompleteRecord", true);
    QJsonObject positions;
    const QList<QJsonObject> valued = valuedHoldings();
    for (const auto &[market, group] : kGroupKeys) {
        // Carries on from the group as left by an earlier market. Starting from an empty one would
        // let the Shenzhen rows replace the Shanghai ones: the generated book has 5 and 4 of them,
        // and "A" must list 9.
        QJsonObject g = positions.value(QLatin1String(group)).toObject();
        QJsonArray rows = g.value("holdings").toArray();
        qint64 value = ZRTestDecimal::hundredths(g.value("marketValue"));
        for (const QJsonObject &h : valued) {
            if (h.value("marketCode").toString().toLower() != QLatin1String(market))
                continue;
            rows.append(h);
            value += ZRTestDecimal::hundredths(h.value("marketValue"));
            // The last row names the group's currency, and the values are added without
            // conversion, so the rows of one group have to share a currency.
            g.insert("currency", h.value("currency"));
        }
        // A market without holdings adds no group, so its key is absent from "positions" instead
        // of holding an empty list.
        if (rows.isEmpty())
            continue;
        g.insert("holdings", rows);
        g.insert("holdingCount", int(rows.size()));
        g.insert("marketValue", ZRTestFees::money(value));
        g.insert("totalAssets", QJsonObject{{g.value("currency").toString(), ZRTestFees::money(value)}});
        positions.insert(QLatin1String(group), g);
    }
    return {{"accountType", zrTestAccountTypeOf(subAccountId)},
            {"subAccountId", subAccountId},
            {"assetsView", QJsonObject{{"totalAssets", amountsByCurrency(true, true)}}},
            {"assetsSummary", summary},
            {"assetDetail", QJsonObject{{"riskStatus", 1}}},
            {"positions", positions}};
}

// Makes up a curve around the present total instead of reading a history. It depends on the dates
// and the current total alone, so repeated calls give the same profit for a day.
QJsonObject ZRTestPortfolio::profitLossTrend(const QJsonObject &params, QByteArray &error) const
{
    const QDate from = QDate::fromString(params.value("fromDate").toString(), Qt::ISODate);
    const QDate to = QDate::fromString(params.value("toDate").toString(), Qt::ISODate);
    // Refuses a missing or malformed date, a reversed period and one over 3660 days. A single day,
    // from equal to to, is allowed.
    if (!from.isValid() || !to.isValid() || from > to || from.daysTo(to) > 3660) {
        error = "fromDate and toDate must name a period";
        return {};
    }
    const qint64 total = ZRTestDecimal::hundredths(amountsByCurrency(true, true).value("HKD"));
    QJsonArray points;
    // Thins long periods: 365 days step by 6 and give 61 points, the last one 360 days on and not
    // on toDate itself. Under 60 days the division gives 0, and without the floor of 1 the loop
    // would never advance.
    for (QDate d = from; d <= to; d = d.addDays(std::max<qint64>(1, from.daysTo(to) / 60))) {
        // Between -8 and 8 times 1234.56 by day of the year, in hundredths. January 1st: (1 - 8) *
        // 123456 = -864192, or -8641.92, and a rate of -0.8642.
        const qint64 offset = (d.dayOfYear() % 17 - 8) * 123456;
        points.append(QJsonObject{{"date", d.toString(Qt::ISODate)},
                                  {"totalAssets", QJsonObject{{"HKD", ZRTestFees::money(total + offset)}}},
                                  {"profitLoss", QJsonObject{{"HKD", ZRTestFees::money(offset)}}},
                                  {"profitLossRate", QJsonObject{{"HKD", QString::number(offset / 1e6, 'f', 4)}}}});
    }
    // The check above ensures at least one point, so the selected index, the last point, is never
    // -1.
    return {{"total", int(points.size())},
            {"selectedIndex", int(points.size()) - 1},
            {"record", points},
            {"todayProfitDetail", QJsonObject{{"closeAssets", amountsByCurrency(true, true)},
                                              {"netInflow", QJsonObject{{"HKD", "0.00"}}}}}};
}

// Filters the movements and folds them into one record a day in a single pass. That works because
// the list is newest first: in an unsorted list a day could come up again and get a second record.
QJsonObject ZRTestPortfolio::cashFlow(const QJsonObject &params, const QString &language) const
{
    const QString from = params.value("fromDate").toString();
    const QString to = params.value("toDate").toString();
    const int type = params.value("flowType").toInt();
    const QString currency = params.value("currency").toString();
    QJsonArray records;
    QJsonObject record;
    QJsonArray items;
    qint64 in = 0;
    qint64 out = 0;
    // Closes the day being collected. It does nothing without items, which covers the first
    // movement, when no day has been started, and a result without matches. The sums go back to
    // zero for the next day.
    const auto flush = [&] {
        if (items.isEmpty())
            return;
        record.insert("list", items);
        record.insert("accumCashIn", ZRTestFees::money(in));
        record.insert("accumCashOut", ZRTestFees::money(out));
        records.append(record);
        items = {};
        in = out = 0;
    };
    for (const QJsonObject &f : m_cashFlows) {
        // Movements are grouped by their day; the group's currency is that of
        // its first movement that names one.
        const QString date = f.value("tradeDate").toString().left(10);
        // The dates are compared as text after cutting off any time of day, so both ends are
        // inclusive. An empty bound is open.
        if ((!from.isEmpty() && date < from) || (!to.isEmpty() && date > to))
            continue;
        // A flow type of 0 or a missing one means every type. The currency must match the stored
        // text exactly.
        if ((type > 0 && f.value("flowType").toInt() != type)
            || (!currency.isEmpty() && f.value("currency").toString() != currency))
            continue;
        if (record.value("date").toString() != date) {
            // The finished day must be written before its record is replaced.
            flush();
            record = {{"date", date}};
        }
        if (record.value("currency").toString().trimmed().isEmpty())
            record.insert("currency", f.value("currency").toString().trimmed());
        // Money out keeps its minus sign: 100.00, -30.00 and -20.00 on one day give 100.00 in and
        // -50.00 out.
        const qint64 amount = ZRTestDecimal::hundredths(f.value("amount"));
        (amount < 0 ? out : in) += amount;
        items.append(ZRTestCashFlowHistory::inLanguage(f, language));
    }
    // No later date follows the last day to close it, so without this call the oldest record would
    // be lost.
    flush();
    return {{"records", records}};
}

// Counts over the whole list without a period. The types to count are those last given to
// setCashFlows(); subAccountId is only echoed.
QJsonObject ZRTestPortfolio::cashStatistics(const QString &subAccountId) const
{
    qint64 deposits = 0, withdrawals = 0, depositTimes = 0, withdrawTimes = 0;
    QJsonObject first;
    for (const QJsonObject &f : m_cashFlows) {
        if (f.value("flowType").toInt() == m_depositType) {
            ++depositTimes;
            deposits += ZRTestDecimal::hundredths(f.value("amount"));
            first = f; // the list is newest first: the last deposit seen is the first made
        } else if (f.value("flowType").toInt() == m_withdrawalType) {
            ++withdrawTimes;
            // Withdrawals are stored negative, so subtracting makes the sum positive: one of
            // -200.00 counts as 200.00, and against deposits of 500.00 the net below is 300.00.
            withdrawals -= ZRTestDecimal::hundredths(f.value("amount"));
        }
    }
    // Without any deposit the three "firstCashDeposit" values are undefined, and QJsonObject
    // leaves undefined values out, so those keys are absent.
    return {{"subAccountId", subAccountId},
            {"channelCode", "web"},
            {"firstCashDepositTime", first.value("tradeDate")},
            {"firstCashDepositCurrency", first.value("currency")},
            {"firstCashDepositAmount", first.value("amount")},
            {"totalCashDepositTimes", depositTimes},
            {"totalCashDepositAmountHKD", ZRTestFees::money(deposits)},
            {"totalCashWithdrawTimes", withdrawTimes},
            {"totalCashWithdrawAmountHKD", ZRTestFees::money(withdrawals)},
            {"totalCashNetDepositAmountHKD", ZRTestFees::money(deposits - withdrawals)}};
}

// Filters by type, status and an inclusive range of submit days; an empty filter lets everything
// through. Names are put in the asked language on the copies that are returned.
QJsonObject ZRTestPortfolio::wealthOrders(const QJsonObject &params, const QString &language) const
{
    QList<int> types = numbers(params, "productTypes");
    // With this switch on, a request for several product types is answered for the first one
    // alone.
    if (m_collapseTypes && types.size() > 1)
        types = {types.first()};
    const QList<int> statuses = numbers(params, "orderStatus");
    const QString from = params.value("fromDate").toString();
    const QString to = params.value("toDate").toString();
    QList<QJsonObject> rows;
    for (const QJsonObject &o : m_wealthOrders) {
        const QString day = o.value("submitTime").toString().left(10);
        if ((!types.isEmpty() && !types.contains(o.value("productType").toInt()))
            || (!statuses.isEmpty() && !statuses.contains(o.value("orderStatus").toInt()))
            || (!from.isEmpty() && day < from) || (!to.isEmpty() && day > to))
            continue;
        rows.append(wealthOrderIn(o, language));
    }
    return pageOf(rows, params.value("start").toInt(), params.value("count").toInt());
}

// Filters after the valuation, so a row's "positionRatio" stays its share of the whole portfolio
// and the rows of one market need not add up to 100. The asked markets are put in upper case but
// the rows' are not, so a holding has to be stored with an upper-case market code to be found.
QList<QJsonObject> ZRTestPortfolio::holdings(const QJsonObject &params) const
{
    QList<QString> markets;
    for (const QJsonValue &m : params.value("market").toArray())
        markets.append(m.toString().toUpper());
    const QList<int> types = numbers(params, "productTypes");
    QList<QJsonObject> rows;
    for (const QJsonObject &h : valuedHoldings())
        if ((markets.isEmpty() || markets.contains(h.value("marketCode").toString()))
            && (types.isEmpty() || types.contains(h.value("productType").toInt())))
            rows.append(h);
    return rows;
}

// Takes the order by value and so leaves the stored one alone. A product without a name in the
// table keeps the name stored with the order.
QJsonObject ZRTestPortfolio::wealthOrderIn(QJsonObject order, const QString &language)
{
    if (const std::optional<QString> name = zrTestWealthProductName(order.value("productCode").toString(), language))
        order.insert("productName", *name);
    return order;
}

// Picks the answer by path. `error` is written on failure only (an unknown path, an unknown order,
// a bad trend period) and otherwise left as it came in, so pass it empty. A failure returns an
// empty object.
QJsonObject ZRTestPortfolio::answer(const QByteArray &path, const QJsonObject &params, const QString &subAccountId,
                                   QByteArray &error, const QString &language) const
{
    if (path == kAssetsSummary) {
        // The total is the sum of the cards: the universal account's and the other two.
        QJsonObject summary = assetsSummary();
        // The breakdown is made from the summary first, then its total goes back into the summary,
        // so the headline figure equals the sum of the cards shown with it. The TotalAssets path
        // below answers with cash and holdings alone.
        const QJsonObject breakdown = zrTestAssetsBreakdown(summary);
        summary.insert("totalAssets", zrTestBreakdownTotal(breakdown));
        return {{"accountType", zrTestAccountTypeOf(subAccountId)}, {"assetsSummary", summary}, {"assetsBreakdown", breakdown}};
    }
    if (path == kTotalAssets)
        return {{"totalAssets", amountsByCurrency(true, true)}};
    if (path == kAssetsDetail)
        return assetsDetail(subAccountId);
    if (path == kAssetsCurrencies) {
        QJsonArray list;
        list.append(QJsonObject{{"currency", "HKD"}, {"desc", localized("Hong Kong Dollar", "港币", "港幣")}});
        list.append(QJsonObject{{"currency", "USD"}, {"desc", localized("US Dollar", "美元", "美元")}});
        list.append(QJsonObject{{"currency", "CNH"}, {"desc", localized("Offshore Yuan", "离岸人民币", "離岸人民幣")}});
        zrTestAppendCurrencyNames(list);
        return {{"list", list}};
    }
    if (path == kProfitLossTrend)
        return profitLossTrend(params, error);
    if (path == kTodayStatistics) {
        const QString market = params.value("market").toString();
        // Any market other than US, a missing one included, is answered as Hong Kong. The market
        // picks the clock and the currency, not the holdings: value and profit are the whole
        // portfolio's, expressed in that currency. The filled amount, order count and percentage
        // are fixed.
        const bool us = market.compare("US", Qt::CaseInsensitive) == 0;
        const QString ccy = us ? "USD" : "HKD";
        // Today on the market's own clock.
        const QString clock = us ? QStringLiteral("us") : QStringLiteral("hk");
        return {{"date", ZRTestMarketClock::marketTime(clock, m_quoteClock.nowMs(clock)).date().toString(Qt::ISODate)},
                {"timeZone", us ? "EST" : "HKT"},
                {"currency", ccy},
                {"openBalance", m_cash.value(ccy)},
                {"openMarketValue", amountsByCurrency(false, true).value(ccy)},
                {"todayFilledAmount", "38520.00"},
                {"todayFilledOrderCount", 3},
                {"todayProfitLoss", assetsSummary().value("todayProfitLoss").toObject().value(ccy)},
                {"todayProfitLossPercentage", "0.85"}};
    }
    if (path == kWithdrawalBalance) {
        const QString ccy = params.value("currency").toString();
        // Looked up by the exact currency text; a currency without an entry has 0.00 to withdraw.
        const QString cash = m_cash.value(ccy, QStringLiteral("0.00"));
        return {{"currency", ccy},          {"summaryWithdrawBalance", cash}, {"singleWithdrawBalance", cash},
                {"exchangeBalance", cash},  {"summaryAvailableBalance", cash}, {"singleAvailableBalance", cash},
                {"purchasingPower", cash},  {"creditLimit", "0.00"},           {"marginValue", "0.00"}};
    }
    if (path == kHoldings)
        return pageOf(holdings(params), params.value("start").toInt(), params.value("count").toInt());
    if (path == kCombosMode)
        return pageOf(m_combos, 0, 999);
    if (path == kSimpleHoldings) {
        QList<QJsonObject> rows;
        // Read from the stored rows, since none of these fields needs a price. All rows come as
        // one page, whatever start and count ask for.
        for (const QJsonObject &h : m_holdings)
            rows.append({{"name", h.value("name")},
                         {"stockCode", h.value("stockCode")},
                         {"marketCode", h.value("marketCode")},
                         {"quantity", h.value("quantity")},
                         {"productType", h.value("productType")},
                         {"subAccountId", h.value("subAccountId")}});
        return pageOf(rows, 0, int(rows.size()));
    }
    if (path == kRecentStocks) {
        QJsonArray list;
        // The first holdings in book order, up to the count asked for; without a count the list is
        // empty.
        for (const QJsonObject &h : m_holdings)
            if (list.size() < params.value("count").toInt())
                list.append(QJsonObject{
                    {"marketCode", h.value("marketCode")}, {"stockCode", h.value("stockCode")}, {"name", h.value("name")}});
        return {{"list", list}};
    }
    if (path == kCashFlow)
        return cashFlow(params, language);
    // A list that was set goes first; an empty one falls through to the built-in tree just below,
    // so the order of these two tests matters.
    if (path == kCashFlowTypeList && !m_cashFlowTypeList.isEmpty())
        return m_cashFlowTypeList;
    if (path == kCashFlowTypeList)
        return {{"flowTypeList",
                 QJsonArray{flowType(1, "存入资金", "存入資金"), flowType(2, "提取资金", "提取資金"),
                            flowType(3, "交易", "交易",
                                     QJsonArray{flowType(31, "买入", "買入"),
                                                flowType(32, "卖出", "賣出",
                                                         QJsonArray{flowType(321, "卖空", "賣空")})}),
                            flowType(4, "股息", "股息"), flowType(5, "费用", "費用")}},
                {"multiCurrencyList", QJsonArray{"HKD", "USD", "CNH"}}};
    // The account echoed is the one named in the query, not the session's subAccountId.
    if (path == kCashStatistics)
        return cashStatistics(params.value("queryAccountId").toString());
    if (path == kWealthOrderList)
        return wealthOrders(params, language);
    if (path == kWealthOrderCount) {
        // Counts all orders without the list's filters. QMap sorts its keys, so the statuses come
        // out ascending: the generated book gives 1, 2, 10 with 3, 8 and 49.
        QMap<int, int> counts;
        for (const QJsonObject &o : m_wealthOrders)
            ++counts[o.value("orderStatus").toInt()];
        QJsonArray list;
        for (auto it = counts.begin(); it != counts.end(); ++it)
            list.append(QJsonObject{{"status", it.key()}, {"count", it.value()}});
        return {{"total", int(m_wealthOrders.size())}, {"statusCounts", list}};
    }
    if (path == kWealthOrderDetail) {
        const QString id = params.value("orderId").toString();
        const QString number = params.value("orderNumber").toString();
        // The id decides when it is given; the order number is tried only without one, so a wrong
        // id with a right number finds nothing. With neither, no order matches and the error below
        // is returned.
        for (const QJsonObject &o : m_wealthOrders)
            if ((!id.isEmpty() && o.value("orderId").toString() == id)
                || (id.isEmpty() && !number.isEmpty() && o.value("orderNumber").toString() == number))
                return wealthOrderIn(o, language);
        error = "order not found";
        return {};
    }
    error = "unknown method";
    return {};
}
