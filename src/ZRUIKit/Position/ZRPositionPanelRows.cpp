/*
 * Formats trade data into panel rows and summary figures. Rows are built in layers:
 * zrPositionBaseRow fills identity, quantity and price, and the holding and order functions then
 * add or overwrite cells. A wealth order is first converted to a ZROrder, sent through the order
 * path and then given its own amounts, status and currency. The base row also keeps the raw codes
 * and the gateway's name, from which the rename functions ask for the name again later. The
 * summary takes either one market's group or the totals in one currency.
 */
#include "ZRUIKit/Position/ZRPositionPanelRows.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRUIKit/Account/ZRCurrencyAmountLookup.h"
#include "ZRUIKit/History/ZRHistoryRows.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"

namespace {

QString positionRowText(const std::string &text)
{
    return QString::fromStdString(text);
}

QString positionAmount(const std::string &value, bool plus)
{
    return positionRowText(ZRTradeListSupport::formatNumber(value, plus, -1));
}

QString positionPercent(const std::string &value)
{
    return positionRowText(ZRTradeListSupport::formatSignedNumber(value));
}

QString positionQuantity(const std::string &value)
{
    return positionRowText(ZRTradeListSupport::formatQuantity(value));
}

// The sign of a decimal text: 1, -1, 0 for zero, nullopt when it is no number.
std::optional<int> positionSignOf(const std::string &value)
{
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
    if (!ZRTradeListSupport::parseDecimal(value, negative, integerDigits, fractionDigits))
        return std::nullopt;
    // Zero counts as zero in any spelling and with any sign: "-0.00" gives 0 rather than -1, so it
    // is not coloured as a fall.
    const bool zero = integerDigits.find_first_not_of('0') == std::string::npos &&
                      fractionDigits.find_first_not_of('0') == std::string::npos;
    if (zero)
        return 0;
    return negative ? -1 : 1;
}

// The statuses whose row shows the filled amount instead of the applied one; a status not listed
// reads as not filled.
bool positionWealthFilled(int32_t status)
{
    switch (status) {
    case 2: case 5: case 6: case 7: case 9: case 10:
        return true;
    default:
        return false;
    }
}

// Lets a wealth order run through the order formatting. The status text is replaced afterwards in
// zrPositionWealthOrderRow, but the status icon and its colour token still come from the number
// chosen here. A status not listed, such as 4, becomes 0.
int32_t positionWealthStatusAsOrderStatus(int32_t status)
{
    switch (status) {
    case 2: return 70;
    case 6: return 100;
    case 7: return 50;
    case 0: case 1: return 20;
    case 3: case 5: case 9: case 10: return 40;
    default: return 0;
    }
}

} // namespace

// Adding rows through here keeps the three lists in step. zrPositionRenameRows depends on that, as
// it reads the flags by row index without a bounds check.
void ZRPositionRowSet::append(ZRPositionPanelView::Row row, QString key, bool securities)
{
    rows.append(std::move(row));
    keys.append(std::move(key));
    securitiesFlags.append(securities);
}

// An empty market code gives an empty prefix, so a key built from it is the bare stock code.
QString zrPositionMarketPrefix(const std::string &marketCode)
{
    const QString prefix = QString::fromStdString(marketCode).toLower();
    return prefix == QLatin1String("a") ? QStringLiteral("sh") : prefix;
}

int32_t zrPositionMarketTagOf(const std::string &marketCode)
{
    const QString market = QString::fromStdString(marketCode).toLower();
    if (market == QLatin1String("sh") || market == QLatin1String("a") || market == QLatin1String("bj"))
        return 0;
    if (market == QLatin1String("sz"))
        return 1;
    if (market == QLatin1String("hk"))
        return 4;
    if (market == QLatin1String("us"))
        return 5;
    // Empty and unknown codes end here; zrPositionFilterMarketKey has no key for this number.
    return 7;
}

uint8_t zrPositionTrendOf(const std::string &value)
{
    const std::optional<int> sign = positionSignOf(value);
    if (!sign || *sign == 0)
        return kZRTrendFlat;
    return *sign > 0 ? kZRTrendUp : kZRTrendDown;
}

bool zrPositionIsSecurities(int32_t productType, const std::string &marketCode)
{
    switch (productType) {
    case 5: case 6: case 7: case 15: case 16:
        return true;
    case 0:
        return !marketCode.empty();
    default:
        return false;
    }
}

// Keeps the raw codes and the gateway's name beside the shown texts, because zrPositionRenameRow
// needs all three. The text in cell0 is a default that zrPositionOrderRow replaces.
ZRPositionPanelView::Row zrPositionBaseRow(const std::string &marketCode, const std::string &stockCode,
                                           const std::string &name, const std::string &quantity,
                                           const std::string &price)
{
    ZRPositionPanelView::Row row;
    row.cell0 = IZRLang::tr(60469);
    row.market = zrPositionMarketTagOf(marketCode);
    row.cell1 = positionRowText(stockCode);
    row.marketCode = marketCode;
    row.stockCode = stockCode;
    row.gatewayName = positionRowText(name);
    row.cell2 = ZRSecurityNames::instance()->nameOf(marketCode, stockCode, row.gatewayName);
    row.cell3 = positionQuantity(quantity);
    row.cell4 = positionAmount(price, false);
    return row;
}

bool zrPositionRenameRow(ZRPositionPanelView::Row &row)
{
    if (row.stockCode.empty())
        return false;
    // Passes the gateway's name, not the present cell2, so one rename does not build on the result
    // of an earlier one.
    const QString name = ZRSecurityNames::instance()->nameOf(row.marketCode, row.stockCode, row.gatewayName);
    if (name == row.cell2)
        return false;
    row.cell2 = name;
    return true;
}

// Goes on after the first change, since each securities row needs its own lookup; the result
// merely tells the caller whether a repaint is worth it.
bool zrPositionRenameRows(ZRPositionRowSet &set)
{
    bool renamed = false;
    for (qsizetype i = 0; i < set.rows.size(); ++i) {
        if (set.securitiesFlags.at(i) && zrPositionRenameRow(set.rows[i]))
            renamed = true;
    }
    return renamed;
}

ZRPositionRowSet zrPositionHoldingRows(const ZRListBase<ZRHoldPosition> &page)
{
    ZRPositionRowSet set;
    set.rows.reserve(qsizetype(page.list.size()));
    set.keys.reserve(qsizetype(page.list.size()));
    set.securitiesFlags.reserve(qsizetype(page.list.size()));
    for (const ZRHoldPosition &hold : page.list) {
        ZRPositionPanelView::Row row =
            zrPositionBaseRow(hold.marketCode, hold.stockCode, hold.name, hold.quantity, hold.price);
        row.cell5 = positionAmount(hold.cost, false);
        row.cell6 = positionAmount(hold.marketValue, false);
        row.cell7 = positionPercent(hold.holdingPlPercentage);
        row.cell8 = positionAmount(hold.holdingProfitLoss, true);
        row.cell9 = positionAmount(hold.todayProfitLoss, true);
        row.cell22 = positionPercent(hold.todayProfitLossPercentage);
        row.cell20 = positionAmount(hold.unrealizedProfitLoss, true);
        row.cell21 = positionAmount(hold.realizedProfitLoss, true);
        row.cell10 = positionPercent(hold.positionRatio);
        // The signed format can put a plus in front, which a share of the portfolio should not
        // carry: "+12.5%" becomes "12.5%", and a text without a plus stays as it is.
        if (row.cell10.startsWith(QLatin1Char('+')))
            row.cell10.remove(0, 1);
        row.cell11 = positionAmount(hold.maintenanceMargin, false);
        row.cell12 = positionRowText(hold.currency);
        row.trend8 = zrPositionTrendOf(hold.holdingProfitLoss);
        row.trend9 = zrPositionTrendOf(hold.todayProfitLoss);
        row.trend22 = zrPositionTrendOf(hold.todayProfitLossPercentage);
        row.trend20 = zrPositionTrendOf(hold.unrealizedProfitLoss);
        row.trend21 = zrPositionTrendOf(hold.realizedProfitLoss);
        row.quoteDelayed = hold.delay;
        // A quantity of "-200" gives side 2 and "200" gives 1; zero and unreadable text both give
        // 0.
        const std::optional<int> side = positionSignOf(hold.quantity);
        row.side = !side || *side == 0 ? 0 : (*side > 0 ? 1 : 2);
        // The capability check is reached only with a readable quantity and product type 5 or 6.
        // Zero is readable, so a row can be tradable with side 0.
        row.tradable = side.has_value() && (hold.productType == 5 || hold.productType == 6) &&
                       CZRTradeCapability::check(hold.marketCode, hold.stockCode) ==
                           EnZRTradeCapabilityReason::Tradable;
        // The symbol wins over prefix and code. zrPositionHoldingFigures must choose the same way,
        // or the ratio and profit will not be found for this row.
        QString key = hold.symbol.empty() ? zrPositionMarketPrefix(hold.marketCode) + positionRowText(hold.stockCode)
                                          : positionRowText(hold.symbol);
        set.append(std::move(row), std::move(key), zrPositionIsSecurities(hold.productType, hold.marketCode));
    }
    return set;
}

// Fills only what the order formatting can use. The market code and the filled quantity stay
// unset, so the row gets market tag 7 and the missing-value text for its fill.
ZROrder zrWealthOrderAsOrder(const ZRAccountOrder &wealth)
{
    ZROrder order;
    order.orderId = wealth.orderId;
    order.orderNumber = wealth.orderNumber;
    order.stockCode = wealth.productCode;
    order.name = wealth.productName;
    order.productType = wealth.productType;
    // Folds 5 into 1 and 6 into 2, and makes the rest 0, so a converted order can be tested
    // against the same direction filter as a securities order.
    order.direction = (wealth.orderDirection == 1 || wealth.orderDirection == 5)   ? 1
                      : (wealth.orderDirection == 2 || wealth.orderDirection == 6) ? 2
                                                                                   : 0;
    order.price = wealth.applyPrice;
    order.quantity = wealth.applyQuantity;
    order.currency = wealth.applyCurrency.empty() ? wealth.currency : wealth.applyCurrency;
    order.orderStatus = positionWealthStatusAsOrderStatus(wealth.orderStatus);
    return order;
}

QString zrPositionOrderKey(const ZROrder &order)
{
    return zrPositionMarketPrefix(order.marketCode) + positionRowText(order.stockCode);
}

// The card offers what the order lists offer for the order, and only on a
// securities order it can trade.
bool zrPositionOrderCancellable(const ZROrder &order)
{
    // The action list is read last, only for a securities order that can be traded. Action 1 is
    // looked for here, action 0 in zrPositionOrderModifiable.
    return zrPositionIsSecurities(order.productType, order.marketCode) && zrOrderTradeCapable(order)
           && zrOrderListActions(order).contains(1);
}

bool zrPositionOrderModifiable(const ZROrder &order)
{
    return zrPositionIsSecurities(order.productType, order.marketCode) && zrOrderTradeCapable(order)
           && zrOrderListActions(order).contains(0);
}

ZRPositionPanelView::Row zrPositionOrderRow(const ZROrder &order, bool history)
{
    ZRPositionPanelView::Row row =
        zrPositionBaseRow(order.marketCode, order.stockCode, order.name, order.quantity, order.price);
    row.cell0 = IZRLang::tr(60089);
    row.cell4 = zrOrderPriceText(order, false);
    row.cell12 = positionRowText(order.currency);
    row.cell13 = zrOrderStatusText(EnZROrderStatus(order.orderStatus));
    row.cell14 = zrOrderDirectionText(order.direction);
    row.trend14 = uint8_t(zrOrderDirectionOf(order.direction));
    const std::optional<int> filled = positionSignOf(order.filledQuantity);
    row.cell15 = filled && *filled != 0
                     ? positionQuantity(order.filledQuantity) + QLatin1Char('@')
                           + positionAmount(zrOrderAverageFillPrice(order), false)
                     : kZRMissingValueText;
    row.cell16 = zrOrderSubmittedTimeText(order, !history);
    row.cell17 = zrOrderTypeText(order);
    // The two tests exclude each other: an order of type 8 gets the accent tag, another one at
    // most the plain tag.
    if (order.orderType != 8 && order.timeInForce == 4)
        row.tagText = IZRLang::tr(30136);
    if (order.orderType == 8)
        row.accentTagText = IZRLang::tr(60548);
    row.hasDetail = zrOrderCanModify(order);
    // What the row offers is what its action will do.
    row.canCancel = !history && zrPositionOrderCancellable(order);
    // History rows offer neither action. The history test stands first in both lines, so the
    // action list is not even asked for.
    row.canModify = !history && zrPositionOrderModifiable(order);
    row.statusIcon = zrOrderStatusIconName(order.orderStatus);
    row.statusIconToken = zrOrderStatusIconToken(order.orderStatus);
    return row;
}

// The order path runs first and the wealth values then overwrite its cells, so these assignments
// must stay after the call. The status icon and its token remain as the order path set them.
ZRPositionPanelView::Row zrPositionWealthOrderRow(const ZRAccountOrder &wealth, bool history)
{
    ZRPositionPanelView::Row row = zrPositionOrderRow(zrWealthOrderAsOrder(wealth), history);
    const bool filled = positionWealthFilled(wealth.orderStatus);
    // For a wealth order this cell carries a gross amount, not a price.
    row.cell4 = positionQuantity(filled ? wealth.filledGrossAmount : wealth.applyGrossAmount);
    // The applied quantity is shown when nothing is filled, when direction 2 meets status 6, or
    // when the filled quantity is empty. With status 6 and 30 of 50 filled, direction 1 shows 30
    // and direction 2 shows 50.
    const bool applied =
        !filled || (wealth.orderDirection == 2 && wealth.orderStatus == 6) || wealth.filledQuantity.empty();
    row.cell3 = positionQuantity(applied ? wealth.applyQuantity : wealth.filledQuantity);
    row.cell13 = zrWealthOrderStatusText(wealth.orderStatus, wealth.productType);
    row.cell14 = zrOrderSideText(zrEffectiveOrderSide(wealth.orderDirection, wealth.sourceType));
    row.cell16 = positionRowText(wealth.submitTime).replace(QLatin1Char('-'), QLatin1Char('/'));
    // Replaces the currency the order path took over and puts it in the upper case that the
    // currency filter compares with.
    row.cell12 = zrAccountOrderDisplayName(wealth).toUpper();
    row.hasDetail = false;
    return row;
}

QString zrAccountOrderDisplayName(const ZRAccountOrder &order)
{
    return positionRowText(order.applyCurrency.empty() ? order.currency : order.applyCurrency);
}

namespace {

// Whatever is not "us" or "a" ends at the Hong Kong group, the same fallback the caller uses for
// its currency, so label and figures agree.
const ZRAssetsMarketGroup &positionSummaryGroup(const ZRAssetsPositions &positions, const QString &market)
{
    if (market == QLatin1String("us"))
        return positions.groupUS;
    if (market == QLatin1String("a"))
        return positions.groupA;
    return positions.groupHK;
}

// The trends are read from the raw texts, not from the formatted ones. The market value gets no
// trend, as it is not a gain or loss.
void positionSummaryFigures(ZRPositionPanelSummary &summary, const std::string &value, const std::string &holding,
                            const std::string &today)
{
    summary.text1 = positionAmount(value, false);
    summary.text2 = positionAmount(holding, true);
    summary.trend2 = zrPositionTrendOf(holding);
    summary.text3 = positionAmount(today, true);
    summary.trend3 = zrPositionTrendOf(today);
}

} // namespace

ZRPositionSummaryResult zrPositionSummaryOf(const std::optional<ZRAssetsDetail> &detail, const QSet<QString> &markets,
                                            const QString &displayCurrency)
{
    ZRPositionSummaryResult result;
    // If the set holds several markets, "us" wins over "a" and "a" over "hk".
    if (!markets.isEmpty()) {
        const QString market = markets.contains(QStringLiteral("us"))  ? QStringLiteral("us")
                               : markets.contains(QStringLiteral("a")) ? QStringLiteral("a")
                                                                       : QStringLiteral("hk");
        // A default that stays when there is no detail yet or the group names no currency;
        // otherwise the group's own currency replaces it below.
        result.currency = market == QLatin1String("us")  ? QStringLiteral("USD")
                          : market == QLatin1String("a") ? QStringLiteral("CNH")
                                                         : QStringLiteral("HKD");
        if (detail) {
            const ZRAssetsMarketGroup &group = positionSummaryGroup(detail->positions, market);
            if (!group.currency.empty())
                result.currency = positionRowText(group.currency).toUpper();
            positionSummaryFigures(result.summary, group.marketValue, group.holdingProfitLoss,
                                   group.todayProfitLoss);
        }
        return result;
    }
    const QString display = displayCurrency.trimmed().toUpper();
    // Settles just the currency label, so the strip has one before any figures arrive.
    if (!detail) {
        result.currency = display.isEmpty() ? QStringLiteral("HKD") : display;
        return result;
    }
    const ZRAssetsDetailSummary &assets = detail->summary;
    std::string currency = display.toStdString();
    if (currency.empty()) {
        // The first currency with a text for any of the three figures wins: if the HKD texts are
        // all empty and only today's USD profit is there, USD is taken. An amount of "0" counts as
        // present.
        for (const char *candidate : {"HKD", "USD", "CNH"}) {
            if (!amountForCurrency(assets.stockMarketValue, candidate).empty() ||
                !amountForCurrency(assets.holdingProfitLoss, candidate).empty() ||
                !amountForCurrency(assets.todayProfitLoss, candidate).empty()) {
                currency = candidate;
                break;
            }
        }
    }
    if (currency.empty()) {
        result.currency = QStringLiteral("HKD");
        result.summary.text1 = result.summary.text2 = result.summary.text3 = kZRMissingValueText;
        return result;
    }
    // No other currency is tried when the display currency has no amount.
    positionSummaryFigures(result.summary, amountForCurrency(assets.stockMarketValue, currency),
                           amountForCurrency(assets.holdingProfitLoss, currency),
                           amountForCurrency(assets.todayProfitLoss, currency));
    result.currency = QString::fromStdString(currency);
    return result;
}

// The sum is made in 64 bits, as two large ints could overflow. With start 100, page size 50 and
// total 200, a page of 50 gives next 150 and true; a page of 49 is short and gives false. Start
// 99850 with 50 rows reaches 99900, which is the limit, so that is false too.
bool zrPositionHasNextPage(int start, int size, qint64 total, int pageSize)
{
    const qint64 next = qint64(start) + size;
    return pageSize > 0 && size >= pageSize && next < total && next < kZRPositionMaxOrderRows;
}
