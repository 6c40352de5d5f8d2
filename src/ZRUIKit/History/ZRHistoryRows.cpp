/*
 * Turns order records into what the history table shows: column titles, cell texts and the maps
 * built from them. Wealth orders are first converted to `ZROrder`, so both kinds pass through the
 * same cell code, and a `wealth` flag tells it how to read the fields. In a converted row `price`
 * holds the gross amount and `quantity` the units, a convention that the titles, cell texts and
 * conversion must share. The functions keep no state of their own.
 */
#include "ZRUIKit/History/ZRHistoryRows.h"

#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/List/ZRListFilters.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"

#include <QDateTime>

#include <cstring>

namespace {

constexpr unsigned int kHistoryWealthAmountTitle = 60149;
constexpr unsigned int kHistoryWealthUnitsTitle = 60524;
// These two positions must match the "qty" and "price" entries of `kColumns`: titles are swapped
// by index but cell texts are chosen by key, so reordering the table alone would put the wealth
// titles over the wrong columns.
constexpr int kHistoryQtyColumn = 5;
constexpr int kHistoryPriceColumn = 6;

// Statuses whose amounts and units are final.
bool historyWealthSettled(const ZRAccountOrder &order)
{
    const int status = order.orderStatus;
    return status == 5 || status == 7 || status == 9 || status == 10;
}

// Returns a reference to one of its arguments, so they must outlive the result; do not pass
// temporaries and keep the reference. With all three empty the result is `c`, itself empty.
const std::string &historyFirstNonEmpty(const std::string &a, const std::string &b, const std::string &c)
{
    return !a.empty() ? a : !b.empty() ? b : c;
}

QString historyText(const std::string &text)
{
    return QString::fromStdString(text);
}

void historyTakeIfSet(std::string &field, const std::string &value)
{
    if (!value.empty())
        field = value;
}

} // namespace

unsigned int zrHistoryColumnTitleId(int column, const ZRListFilters &filters)
{
    if (column < 0 || column >= zr_history_row::kColumnCount)
        return 0;
    if (zrListFiltersWealthOnly(filters)) {
        if (column == kHistoryQtyColumn)
            return kHistoryWealthAmountTitle;
        if (column == kHistoryPriceColumn)
            return kHistoryWealthUnitsTitle;
    }
    return zr_history_row::kColumns[column].titleId;
}

// Exact, case-sensitive match; null and unknown keys both give -1, which `zrHistoryColumnTitleId`
// answers with 0.
int zrHistoryColumnIndex(const char *key)
{
    if (!key)
        return -1;
    for (int i = 0; i < zr_history_row::kColumnCount; ++i) {
        if (std::strcmp(zr_history_row::kColumns[i].key, key) == 0)
            return i;
    }
    return -1;
}

ZRHistoryCellTexts zrHistoryCellTexts(const ZROrder &row, int column, bool wealth)
{
    ZRHistoryCellTexts texts;
    // The range tests must stay ahead of the kind test, which indexes the table.
    if (column < 0 || column >= zr_history_row::kColumnCount || zr_history_row::isWidgetKind(zr_history_row::kColumns[column].kind))
        return texts;
    texts.alignRight = zr_history_row::kColumns[column].kind == zr_history_row::kNumber;
    const std::string key = zr_history_row::kColumns[column].key;
    if (key == "direction") {
        texts.primary = wealth ? zrOrderSideText(row.direction) : zrOrderDirectionText(row.direction);
        texts.direction = wealth ? zrOrderSideKey(row.direction) : zrOrderDirectionKey(row.direction);
    } else if (key == "name") {
        // Rows converted from wealth orders carry no market code, so they show their own name;
        // securities are looked up by market and code.
        const QString name = historyText(ZRTradeListSupport::textOrDash(row.name));
        texts.primary = wealth ? name : ZRSecurityNames::instance()->nameOf(row.marketCode, row.stockCode, name);
    } else if (key == "qty") {
        // For wealth the two number columns cross over: an unsettled order with gross amount
        // "1000" and 50 units has `price` "1000" and `quantity` "50", so this column formats 1000
        // and the "price" column formats 50.
        texts.primary = historyText(wealth ? ZRTradeListSupport::formatNumber(row.price, false, -1)
                                           : ZRTradeListSupport::formatQuantity(row.quantity));
    } else if (key == "price") {
        texts.primary = wealth ? historyText(ZRTradeListSupport::formatNumber(row.quantity, false, -1))
                               : zrOrderPriceText(row, false);
    } else if (key == "time") {
        texts.primary = zrOrderSubmittedTimeText(row, false);
    } else if (key == "type") {
        texts.primary = wealth ? zrProductTypeText(row.productType) : zrOrderTypeText(row);
    }
    return texts;
}

QVariantMap zrHistoryCellValue(const ZROrder &row, int column, bool wealth)
{
    const ZRHistoryCellTexts texts = zrHistoryCellTexts(row, column, wealth);
    QVariantMap cell;
    // Alignment alone does not make a cell: a number column without text yields an empty map, not
    // one holding just "align".
    if (texts.primary.isEmpty() && texts.direction.isEmpty())
        return cell;
    if (!texts.primary.isEmpty())
        cell.insert(QStringLiteral("p"), texts.primary);
    if (!texts.secondary.isEmpty())
        cell.insert(QStringLiteral("s"), texts.secondary);
    if (!texts.direction.isEmpty())
        cell.insert(QStringLiteral("direction"), texts.direction);
    if (texts.alignRight)
        cell.insert(QStringLiteral("align"), QStringLiteral("right"));
    return cell;
}

ZROrder zrAccountOrderToOrder(const ZRAccountOrder &order)
{
    ZROrder row;
    row.orderId = order.orderId;
    row.counterOrderId = order.orderNumber;
    row.stockCode = !order.productCode.empty() ? order.productCode : order.productSymbol;
    row.name = order.productName;
    row.direction = zrEffectiveOrderSide(order.orderDirection, order.sourceType);
    row.orderStatus = order.orderStatus;
    row.productType = order.productType;
    // Needs both conditions: status 5 with an empty filled quantity still shows the applied units.
    row.quantity = historyWealthSettled(order) && !order.filledQuantity.empty() ? order.filledQuantity
                                                                                : order.applyQuantity;
    row.price = zrAccountOrderGrossAmount(order);
    row.currency = zrAccountOrderCurrency(order);
    row.submittedTime = order.submitTime;
    // The text is read as local time and must fit this pattern exactly; otherwise the milliseconds
    // become 0 while `submittedTime` keeps the raw text.
    const QDateTime submitted =
        QDateTime::fromString(historyText(order.submitTime), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    row.submittedTimeMs = submitted.isValid() ? submitted.toMSecsSinceEpoch() : 0;
    return row;
}

// The status only sets the order of preference: a settled order with just an apply currency still
// returns that one.
std::string zrAccountOrderCurrency(const ZRAccountOrder &order)
{
    return historyWealthSettled(order)
               ? historyFirstNonEmpty(order.filledCurrency, order.currency, order.applyCurrency)
               : historyFirstNonEmpty(order.applyCurrency, order.currency, order.filledCurrency);
}

std::string zrAccountOrderGrossAmount(const ZRAccountOrder &order)
{
    if (historyWealthSettled(order) && !order.filledGrossAmount.empty())
        return order.filledGrossAmount;
    return !order.applyGrossAmount.empty() ? order.applyGrossAmount : order.applyAmount;
}

// Unlike the gross amount there is no further fallback, so the result can be empty.
std::string zrAccountOrderNetAmount(const ZRAccountOrder &order)
{
    return historyWealthSettled(order) && !order.filledNetAmount.empty() ? order.filledNetAmount
                                                                         : order.applyNetAmount;
}

// Status plays no part here: a filled fee wins as soon as it is present.
std::string zrAccountOrderFeeAmount(const ZRAccountOrder &order)
{
    return !order.filledFeeAmount.empty() ? order.filledFeeAmount : order.applyFeeAmount;
}

// Only sides 1 and 2 from source type 1 are remapped, to 5 and 6; applying it twice changes
// nothing more.
int zrEffectiveOrderSide(int side, int sourceType)
{
    if (sourceType == 1 && side == 1)
        return 5;
    if (sourceType == 1 && side == 2)
        return 6;
    return side;
}

// Starts from the snapshot and lets non-empty detail fields replace it, so a sparse detail cannot
// blank known values. Fields not listed, such as the status and currencies, stay as in the
// snapshot, and the amount helpers therefore judge the merged order by the snapshot's status.
ZRAccountOrder zrMergeAccountOrderDetail(const ZRAccountOrder &snapshot, const ZRAccountOrder &detail)
{
    ZRAccountOrder merged = snapshot;
    historyTakeIfSet(merged.productName, detail.productName);
    historyTakeIfSet(merged.orderNumber, detail.orderNumber);
    historyTakeIfSet(merged.applyQuantity, detail.applyQuantity);
    historyTakeIfSet(merged.applyNetAmount, detail.applyNetAmount);
    historyTakeIfSet(merged.applyGrossAmount, detail.applyGrossAmount);
    historyTakeIfSet(merged.applyFeeAmount, detail.applyFeeAmount);
    historyTakeIfSet(merged.filledQuantity, detail.filledQuantity);
    historyTakeIfSet(merged.filledNetAmount, detail.filledNetAmount);
    historyTakeIfSet(merged.filledGrossAmount, detail.filledGrossAmount);
    historyTakeIfSet(merged.filledFeeAmount, detail.filledFeeAmount);
    historyTakeIfSet(merged.submitTime, detail.submitTime);
    historyTakeIfSet(merged.account, detail.account);
    historyTakeIfSet(merged.cancelBeforeTime, detail.cancelBeforeTime);
    // Zero or a negative number counts as not supplied, as an empty string does above.
    if (detail.accountType > 0)
        merged.accountType = detail.accountType;
    return merged;
}
