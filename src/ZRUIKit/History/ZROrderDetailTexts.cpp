/*
 * Turns order fields into the strings, fee rows and base heights of the order detail. Numbers
 * arrive as text and are formatted through ZRTradeListSupport; zero prices, quantities and filled
 * amounts become the missing-value text, which zrAppendCurrencyUnit() recognises and leaves
 * without a currency. For fees, zrOrderDetailFeeKind() decides whether there are lines to list,
 * zrOrderDetailFeeRow() converts one line, and the total row is built separately. No state is kept
 * here: accounts and translations are looked up on each call.
 */
#include "ZRUIKit/History/ZROrderDetailTexts.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"

#include <QDateTime>

#include <cmath>
#include <iterator>

namespace {

constexpr unsigned int kDetailCashAccountText = 60057;
constexpr unsigned int kDetailMarginAccountText = 60056;
constexpr unsigned int kDetailFeeTotalText = 60686;
constexpr unsigned int kDetailFeeSettlingText = 60687;
constexpr unsigned int kDetailFeeFinalNote = 60688;
constexpr unsigned int kDetailFeeSettlingNote = 60689;
constexpr unsigned int kDetailRefundedTag = 60690;
constexpr unsigned int kDetailRefundedTotalTag = 60691;
constexpr unsigned int kDetailWaivedTag = 60692;

// By fee kind; kind 6 names the levy by the upstream broker.
constexpr int kDetailFeeTextIds[] = {60199, 60214, 60681, 60264, 60201, 60202, 60203, 60204, 60279, 60683, 60684, 60280};
constexpr int kDetailBtLevyText = 60682;

QString orderDetailText(const std::string &text)
{
    return QString::fromStdString(text);
}

// Compares the parsed number, not the text, so "0" and "0.00" are treated alike.
bool detailReadsZero(const std::string &value)
{
    return ZRTradeListSupport::toDouble(value) == 0.0;
}

} // namespace

// Picks the decimals by product, market and size: 2 for product types 15 and 16, 4 for a US price
// between 0 and 1, otherwise 3. A US price of "0.5" thus asks for 4 decimals, "1" or "12.5" for 3.
QString zrOrderDetailPriceText(const std::string &price, const ZROrder &order)
{
    if (detailReadsZero(price))
        return kZRMissingValueText;
    int decimals = 3;
    if (order.productType == 15 || order.productType == 16) {
        decimals = 2;
    } else {
        // Only the first two letters count here, so a longer code that starts with "us" also
        // qualifies, unlike in zrIsUsSessionOrder().
        const QString market = orderDetailText(order.marketCode).left(2).toLower();
        const double value = std::fabs(ZRTradeListSupport::toDouble(price));
        if (market == QLatin1String("us") && value > 0.0 && value < 1.0)
            decimals = 4;
    }
    return orderDetailText(ZRTradeListSupport::formatNumber(price, false, decimals));
}

QString zrOrderDetailQuantityText(const std::string &quantity)
{
    return detailReadsZero(quantity) ? kZRMissingValueText : orderDetailText(ZRTradeListSupport::formatQuantity(quantity));
}

// Zero is formatted like any other amount, so a fee of nothing still shows as a number.
QString zrOrderDetailAmountText(const std::string &amount)
{
    return orderDetailText(ZRTradeListSupport::formatNumber(amount, false, 2));
}

// Keeps the precision of the input instead of a fixed one: "12.50" gives 2 decimals, "12" and
// "12." give 0.
QString zrOrderDetailFilledAmountText(const std::string &amount)
{
    if (detailReadsZero(amount))
        return kZRMissingValueText;
    const size_t point = amount.find('.');
    int decimals = 0;
    if (point != std::string::npos) {
        // The digits the gateway sent after the point, nothing after them.
        size_t end = point + 1;
        while (end < amount.size() && amount[end] >= '0' && amount[end] <= '9')
            ++end;
        // For "12.50" the point is at 2 and end stops at 5, so 5 - 2 - 1 = 2.
        decimals = int(end - point - 1);
    }
    return orderDetailText(ZRTradeListSupport::formatNumber(amount, false, decimals));
}

// The placeholder is recognised by its text, so callers can pass a formatted value on without
// testing for it first.
QString zrAppendCurrencyUnit(const QString &text, const std::string &currency)
{
    if (text == kZRMissingValueText || currency.empty())
        return text;
    return text + QLatin1Char(' ') + orderDetailText(currency);
}

// Type 1 takes the cash text and type 2 the margin text, with the account in brackets after it;
// other types return the bare account.
QString zrAccountWithTypeText(const QString &account, int type)
{
    if (type != 1 && type != 2)
        return account;
    const unsigned int id = type == 1 ? kDetailCashAccountText : kDetailMarginAccountText;
    return IZRLang::tr(id) + QStringLiteral(" (") + account + QLatin1Char(')');
}

QString zrOrderDetailAccountText(const ZROrder &order)
{
    if (IZRUserDataService *users = IZRUserDataService::instance()) {
        for (const ZRUserAccount &account : users->userInfo().accounts) {
            // A sub-account id on the order decides alone; the numeric account id is compared only
            // when that is empty, and only if positive. In that case the first matching account
            // with a sub-account id supplies the text.
            const bool matches = !order.subAccountId.empty()
                                     ? account.subAcctId == order.subAccountId
                                     : order.accountId > 0 && account.acctId == order.accountId;
            if (matches && !account.subAcctId.empty())
                return zrAccountWithTypeText(orderDetailText(account.subAcctId), account.type);
        }
    }
    // Without a match the order's own ids are shown without a type, the sub-account id before the
    // number.
    if (!order.subAccountId.empty())
        return orderDetailText(order.subAccountId);
    if (order.accountId > 0)
        return QString::number(order.accountId);
    return kZRMissingValueText;
}

QString zrOrderDetailSubmittedText(const ZROrder &order)
{
    return zrOrderSubmittedTimeText(order, true);
}

// "2024-01-02 03:04:05" becomes "2024/01/02 03:04:05". Text in another form, a bare date or an
// empty string included, gives the missing-value text.
QString zrOrderDetailWealthTimeText(const std::string &time)
{
    const QDateTime parsed = QDateTime::fromString(orderDetailText(time), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return parsed.isValid() ? parsed.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : kZRMissingValueText;
}

bool zrIsUsSessionOrder(const ZROrder &order)
{
    // Tested before the market, so these product types are excluded even when their market code is
    // "us".
    if (order.productType == 15 || order.productType == 16)
        return false;
    return orderDetailText(order.marketCode).compare(QLatin1String("us"), Qt::CaseInsensitive) == 0;
}

// One condition is enough. The order type test has no upper bound, so types numbered above 31
// qualify too.
bool zrOrderDetailHasExpiry(const ZROrder &order)
{
    return order.orderType >= 31 || order.timeInForce == 4 || order.timeInForce == 5 || order.productType == 15
           || order.productType == 16;
}

int zrOrderDetailPopupHeight(bool compact)
{
    return compact ? 406 : 528;
}

// Folds unknown statuses to 0, leaving callers three cases: 1 is settling, 2 has fee lines, 0 has
// neither.
int zrOrderDetailFeeKind(const ZROrder &order)
{
    return order.feeStatus == 1 || order.feeStatus == 2 ? order.feeStatus : 0;
}

std::vector<ZROrderFeeRow> zrOrderDetailFeeLines(const ZROrder &order, const std::string &upstream)
{
    return zrOrderDetailFeeKind(order) == 2 ? zrOrderFeeRows(order, upstream) : std::vector<ZROrderFeeRow>();
}

ZROrderDetailFeeRow zrOrderDetailFeeRow(const ZROrderFeeRow &row, const ZROrder &order, const std::string &upstream)
{
    ZROrderDetailFeeRow line;
    // Must come before the table lookup, because kind 6 is also a valid index there. A kind
    // outside the table leaves textId at its default.
    if (row.kind == 6 && zrIsBtUpstream(upstream))
        line.textId = kDetailBtLevyText;
    else if (row.kind >= 0 && row.kind < int(std::size(kDetailFeeTextIds)))
        line.textId = kDetailFeeTextIds[row.kind];
    line.value = zrAppendCurrencyUnit(zrOrderDetailAmountText(row.amount), order.currency);
    // Waived wins over refunded, so a waived row gets neither the highlight nor a struck amount,
    // even with a refund amount set.
    if (row.waived) {
        line.tag = IZRLang::tr(kDetailWaivedTag);
    } else if (!row.refundAmount.empty()) {
        line.tag = IZRLang::tr(kDetailRefundedTag);
        line.highlight = true;
        if (!row.grossAmount.empty())
            line.struckValue = zrOrderDetailAmountText(row.grossAmount);
    }
    return line;
}

ZROrderDetailFeeRow zrOrderDetailFeeTotalRow(const ZROrder &order)
{
    ZROrderDetailFeeRow line;
    line.textId = kDetailFeeTotalText;
    line.bold = true;
    // While fees settle, the text stands in for the amount, and the early return skips the refund
    // tag and struck total below.
    if (zrOrderDetailFeeKind(order) == 1) {
        line.value = IZRLang::tr(kDetailFeeSettlingText);
        line.note = IZRLang::tr(kDetailFeeSettlingNote);
        return line;
    }
    const ZROrderAmountBreakdown breakdown = zrOrderAmountBreakdown(order);
    line.value = breakdown.total.empty()
                     ? kZRMissingValueText
                     : zrAppendCurrencyUnit(zrOrderDetailAmountText(breakdown.total), order.currency);
    line.note = IZRLang::tr(kDetailFeeFinalNote);
    if (order.hasRefundedFeeDetail) {
        line.highlight = true;
        // The tag depends on whether the breakdown reports its refund total as missing; the
        // highlight is set either way.
        line.tag = IZRLang::tr(breakdown.refundTotalMissing ? kDetailWaivedTag : kDetailRefundedTotalTag);
        if (!breakdown.grossTotal.empty())
            line.struckValue = zrOrderDetailAmountText(breakdown.grossTotal);
    }
    return line;
}
