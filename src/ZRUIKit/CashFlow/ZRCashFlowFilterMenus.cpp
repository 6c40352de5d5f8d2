/*
 * Builds the popup menus of the currency, direction and type filters and the texts of the buttons
 * that open them. zrShowCashFlowFilterMenu turns the filter record into rows, opens the menu and
 * returns; a later choice goes into a copy of that record, which is handed to the callback. Each
 * row carries its filter value as data, and the value for no filter is an empty string for the
 * currency and 0 for direction and type.
 */
#include "ZRUIKit/CashFlow/ZRCashFlowFilterMenus.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/List/ZRFilterMenuSupport.h"

#include <QWidget>

#include <algorithm>

namespace {

constexpr unsigned int kCashFlowTextAll = 60023;
constexpr unsigned int kCashFlowTextCurrency = 60195;
constexpr unsigned int kCashFlowTextDirection = 60601;
constexpr unsigned int kCashFlowTextMoneyIn = 60474;
constexpr unsigned int kCashFlowTextMoneyOut = 60475;
constexpr unsigned int kCashFlowTextType = 60483;

QString cashFlowTypeName(const ZRCashFlowTypeItem &type)
{
    // flowTypeNameCn serves every language but kZRLangZhTc, and that one too when flowTypeNameTc
    // is empty.
    if (IZRLang::currentLanguage() == kZRLangZhTc && !type.flowTypeNameTc.empty())
        return QString::fromStdString(type.flowTypeNameTc);
    return QString::fromStdString(type.flowTypeNameCn);
}

QList<ZRMenuPopup::Item> cashFlowMenuRows(ZRCashFlowFilterKind kind, const ZRCashFlowFilters &filters,
                                          const std::vector<ZRCashFlowTypeItem> &types,
                                          const std::vector<std::string> &currencies)
{
    QList<ZRMenuPopup::Item> rows;
    switch (kind) {
    case ZRCashFlowFilterKind::kCurrency:
        rows.append(zrFilterMenuRow(IZRLang::tr(kCashFlowTextAll), QString(), filters.currency.isEmpty(), false));
        // Letter case is ignored here, so a filter holding "usd" still marks the USD row.
        for (const QString &code : zrCashFlowCurrencyOptions(currencies))
            rows.append(zrFilterMenuRow(code, code, filters.currency.compare(code, Qt::CaseInsensitive) == 0, false));
        break;
    case ZRCashFlowFilterKind::kDirection:
        rows.append(zrFilterMenuRow(IZRLang::tr(kCashFlowTextAll), 0, filters.direction == 0, false));
        rows.append(zrFilterMenuRow(IZRLang::tr(kCashFlowTextMoneyIn), 1, filters.direction == 1, false));
        rows.append(zrFilterMenuRow(IZRLang::tr(kCashFlowTextMoneyOut), 2, filters.direction == 2, false));
        break;
    case ZRCashFlowFilterKind::kFlowType: {
        rows.append(zrFilterMenuRow(IZRLang::tr(kCashFlowTextAll), 0, filters.flowType == 0, false));
        QList<int> seen;
        for (const ZRCashFlowTypeItem &type : types) {
            // 0 is already the data of the first row, where it means no filter. Of repeated ids
            // the first one wins: the ids 100, 110, 100 give two rows after the first.
            if (type.flowTypeId == 0 || seen.contains(type.flowTypeId))
                continue;
            seen.append(type.flowTypeId);
            rows.append(zrFilterMenuRow(cashFlowTypeName(type), type.flowTypeId, filters.flowType == type.flowTypeId,
                                        false));
        }
        break;
    }
    }
    // A kind outside the enum leaves the list empty, and the caller then opens no menu.
    return rows;
}

// The record comes by value, so the fields of the other filters pass through unchanged and the
// menu's own copy stays as it was.
ZRCashFlowFilters cashFlowWithChoice(ZRCashFlowFilterKind kind, ZRCashFlowFilters filters, const QVariant &value)
{
    switch (kind) {
    case ZRCashFlowFilterKind::kCurrency:
        filters.currency = value.toString();
        break;
    case ZRCashFlowFilterKind::kDirection:
        filters.direction = value.toInt();
        break;
    case ZRCashFlowFilterKind::kFlowType:
        filters.flowType = value.toInt();
        break;
    }
    return filters;
}

} // namespace

std::vector<QString> zrCashFlowCurrencyOptions(const std::vector<std::string> &currencies)
{
    std::vector<QString> options = {QStringLiteral("USD"), QStringLiteral("HKD"), QStringLiteral("CNH")};
    for (const std::string &currency : currencies) {
        // Trimming and upper-casing come before the search, or " hkd " would be added next to HKD.
        // The codes " hkd ", "eur", "EUR" and "" give USD, HKD, CNH, EUR.
        const QString code = QString::fromStdString(currency).trimmed().toUpper();
        if (!code.isEmpty() && std::find(options.begin(), options.end(), code) == options.end())
            options.push_back(code);
    }
    return options;
}

void zrShowCashFlowFilterMenu(QWidget *anchor, ZRCashFlowFilterKind kind, const ZRCashFlowFilters &filters,
                              const std::vector<ZRCashFlowTypeItem> &types, const std::vector<std::string> &currencies,
                              const std::function<void(const ZRCashFlowFilters &)> &callback)
{
    if (!anchor || !callback)
        return;
    const QList<ZRMenuPopup::Item> rows = cashFlowMenuRows(kind, filters, types, currencies);
    if (rows.isEmpty())
        return;
    ZRMenuPopup *menu = zrNewFilterMenu(anchor, QStringLiteral("zrCashFlowFilterMenu"),
                                        ZRMenuPopup::ZRMenuPopupStyle::selectCaliber());
    // The handler runs after this function has returned, so it captures copies of the filters,
    // these values and the callback; references to the parameters would dangle by then.
    QList<QVariant> values;
    for (const ZRMenuPopup::Item &row : rows)
        values.append(row.data);
    // The record as it was when the menu opened; the choice replaces one field.
    QObject::connect(menu, &ZRMenuPopup::itemChosen, menu, [kind, filters, values, callback](const QVariant &data) {
        // Data that belongs to none of the rows built above is ignored.
        if (values.contains(data))
            callback(cashFlowWithChoice(kind, filters, data));
    });
    menu->popupUnder(anchor, rows, ZRMenuPopup::kLeft, kZRFilterMenuGap);
}

QString zrCashFlowFilterButtonText(ZRCashFlowFilterKind kind, const ZRCashFlowFilters &filters,
                                   const std::vector<ZRCashFlowTypeItem> &types)
{
    switch (kind) {
    case ZRCashFlowFilterKind::kCurrency:
        return filters.currency.isEmpty() ? IZRLang::tr(kCashFlowTextCurrency) : filters.currency;
    case ZRCashFlowFilterKind::kDirection:
        // At 0 the button names the filter itself, where the menu row says all; a direction
        // outside 0 to 2 gets the text for all.
        switch (filters.direction) {
        case 0:
            return IZRLang::tr(kCashFlowTextDirection);
        case 1:
            return IZRLang::tr(kCashFlowTextMoneyIn);
        case 2:
            return IZRLang::tr(kCashFlowTextMoneyOut);
        default:
            return IZRLang::tr(kCashFlowTextAll);
        }
    case ZRCashFlowFilterKind::kFlowType:
        // A code the type list does not hold, for instance while the list is still empty, falls
        // through to the filter's name although the filter stays set.
        if (filters.flowType != 0) {
            const auto it = std::find_if(types.begin(), types.end(), [&filters](const ZRCashFlowTypeItem &type) {
                return type.flowTypeId == filters.flowType;
            });
            if (it != types.end())
                return cashFlowTypeName(*it);
        }
        return IZRLang::tr(kCashFlowTextType);
    }
    return {};
}
