/*
 * Turns the raw fields of a cash-flow movement into display texts. The name, amount and time
 * functions each settle their own fallback to "--"; zrCashFlowCellText picks one of them by
 * column, and zrCashFlowCellValue wraps that text with alignment and colour for the table.
 * zrCashFlowDetailValues calls the same three functions, so list and detail agree on a movement.
 */
#include "ZRUIKit/CashFlow/ZRCashFlowTexts.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/CashFlow/ZRCashFlowFilters.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"

namespace {

constexpr unsigned int kCashFlowMoneyInText = 60474;
constexpr unsigned int kCashFlowMoneyOutText = 60475;

QString cashFlowTrimmed(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size())).trimmed();
}

QString cashFlowOrDash(const std::string &text)
{
    return text.empty() ? kZRMissingValueText : QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QString zrCashFlowAmountText(const ZRCashFlowItem &row)
{
    const QString amount = QString::fromStdString(ZRTradeListSupport::formatNumber(row.amount, true, 2));
    const QString currency = cashFlowTrimmed(row.currency);
    // Returning the placeholder alone keeps a currency from being hung on it, as in "-- HKD".
    if (amount == kZRMissingValueText || currency.isEmpty())
        return amount;
    return amount + QLatin1Char(' ') + currency;
}

QString zrCashFlowTimeText(const std::string &tradeDate)
{
    const QString trimmed = cashFlowTrimmed(tradeDate);
    if (trimmed.isEmpty())
        return kZRMissingValueText;
    const QString stamp = QString::fromStdString(ZRTradeListSupport::formatDateTime(tradeDate, 0));
    // The placeholder is swapped for the trimmed input before the replacement below, which would
    // otherwise turn "--" into "//". A date that does not format, such as "2024-03-05", thus still
    // shows as "2024/03/05".
    QString out = stamp == kZRMissingValueText ? trimmed : stamp;
    return out.replace(QLatin1Char('-'), QLatin1Char('/'));
}

QString zrCashFlowNameText(const ZRCashFlowItem &row)
{
    QString name = cashFlowTrimmed(row.stockName);
    // Only a row that carries a name is looked up. A row without one, or a lookup that gives an
    // empty name, goes on to the business type.
    if (!name.isEmpty())
        name = ZRSecurityNames::instance()->nameOf(row.marketCode, cashFlowTrimmed(row.stockCode).toStdString(), name);
    if (name.isEmpty())
        name = cashFlowTrimmed(row.businessType);
    return name.isEmpty() ? kZRMissingValueText : name;
}

QString zrCashFlowCellText(const ZRCashFlowItem &row, int column)
{
    switch (column) {
    case kZRCashFlowNameColumn:
        return zrCashFlowNameText(row);
    case kZRCashFlowAmountColumn:
        return zrCashFlowAmountText(row);
    case kZRCashFlowTimeColumn:
        return zrCashFlowTimeText(row.tradeDate);
    default:
        return {};
    }
}

QVariantMap zrCashFlowCellValue(const ZRCashFlowItem &row, int column)
{
    QVariantMap cell;
    // The action and symbol columns leave here with an empty map, as does an index outside the
    // list, so the code below deals with three columns only.
    if (column != kZRCashFlowNameColumn && column != kZRCashFlowAmountColumn && column != kZRCashFlowTimeColumn)
        return cell;
    cell.insert(QStringLiteral("p"), zrCashFlowCellText(row, column));
    // The amount and the time are the list's number columns.
    if (column != kZRCashFlowNameColumn)
        cell.insert(QStringLiteral("align"), QStringLiteral("right"));
    // The test that picks the colour here also picks the direction text in zrCashFlowDetailValues,
    // so the two cannot disagree.
    if (column == kZRCashFlowAmountColumn)
        cell.insert(QStringLiteral("color"),
                    zrCashFlowIsMoneyOut(row) ? QStringLiteral("ct-text-highlight") : QStringLiteral("ct-text-h1"));
    return cell;
}

ZRCashFlowDetailValues zrCashFlowDetailValues(const ZRCashFlowItem &row)
{
    ZRCashFlowDetailValues values;
    values.title = zrCashFlowNameText(row);
    const QString business = cashFlowTrimmed(row.businessType);
    values.amountLabel = business.isEmpty() ? kZRMissingValueText : business;
    values.amount = zrCashFlowAmountText(row);
    values.businessType = cashFlowOrDash(row.businessType);
    values.direction = IZRLang::tr(zrCashFlowIsMoneyOut(row) ? kCashFlowMoneyOutText : kCashFlowMoneyInText);
    values.currency = cashFlowOrDash(row.currency);
    const QString counter = cashFlowTrimmed(row.counterNo);
    // The counter number wins over the flow id, and an id counts only when positive: a blank
    // counterNo with flowId 42 shows "42", with flowId 0 it shows "--".
    values.serialNumber = !counter.isEmpty() ? counter
                          : row.flowId > 0   ? QString::number(row.flowId)
                                             : kZRMissingValueText;
    values.time = zrCashFlowTimeText(row.tradeDate);
    values.remark = cashFlowOrDash(row.remark);
    return values;
}
