/*
 * Builds the drop-down menus that edit a ZRListFilters record and the texts of their buttons.
 * zrShowListFilterMenu picks a menu by kind and by wealth mode: status, and direction in wealth
 * mode, go to showMultiSelectMenu, the rest to a popup filled by singleSelectRows. Clicks arrive
 * after the opening call has returned, so the handlers hold copies of the record and the callback
 * and hand back a changed copy. The row values link a click to the filter field; except for
 * product types, 0 or an empty string stands for no restriction.
 */
#include "ZRUIKit/List/ZRListFilterMenus.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRUIKit/List/ZRFilterMenuSupport.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"

#include <QWidget>

#include <algorithm>

namespace {

// Resolved by IZRLang::tr each time a menu or a text is built, so no translated string is kept.
constexpr unsigned int kFilterTextAll = 60023;
constexpr unsigned int kFilterTextSecurities = 60408;
constexpr unsigned int kFilterTextWealth = 60409;
constexpr unsigned int kFilterTextAllMarkets = 60194;
constexpr unsigned int kFilterTextAllCurrencies = 60195;
constexpr unsigned int kFilterTextDirection = 60170;
constexpr unsigned int kFilterTextAllStatuses = 60417;

// The key goes into ZRListFilters::markets; the text id is only for display.
struct MarketRow
{
    const char *key;
    unsigned int textId;
};
// The keys have to match what zrListMarketKey returns: lower case, with the mainland exchanges
// folded into "a". An "A" here would never match an order.
constexpr MarketRow kFilterMarkets[] = {{"hk", 30072}, {"us", 30073}, {"a", 30074}};
// Upper case, because zrListFilterMatchesCurrency upper-cases the order's currency before the
// lookup.
constexpr const char *kFilterCurrencies[] = {"HKD", "USD", "CNH", "EUR", "GBP"};
// The order here is the order of the menu rows and of the names on the button.
constexpr int kWealthSides[] = {1, 2, 5, 6};
// The two counts must equal the lengths of the category tables behind zrStatusCategoryText. A
// higher count would add rows that read as the all text.
constexpr int kSecurityCategoryCount = 8;
constexpr int kWealthCategoryCount = 7;

const QString kListFilterMenuName = QStringLiteral("zrListFilterMenu");

using FilterChoice = std::pair<int, QString>;

// Every toggle reports the whole set at once. The all row stands for the
// empty set: checking it clears the values, and it cannot be unchecked.
void showMultiSelectMenu(QWidget *anchor, const QString &objectName, const QList<FilterChoice> &choices,
                         const QSet<int> &selected, const std::function<void(const QSet<int> &)> &callback)
{
    ZRMenuPopup *menu = zrNewFilterMenu(anchor, objectName, ZRMenuPopup::ZRMenuPopupStyle::functionCaliber());
    QList<ZRMenuPopup::Item> items;
    // Value 0 is taken by this row, so no choice may use it.
    items.append(zrFilterMenuRow(IZRLang::tr(kFilterTextAll), 0, selected.isEmpty(), true));
    QList<int> values;
    for (const FilterChoice &choice : choices) {
        items.append(zrFilterMenuRow(choice.second, choice.first, selected.contains(choice.first), true));
        values.append(choice.first);
    }
    // The working set lives in the handler and starts from the selection at opening. From an empty
    // set, checking 2 makes it {2}, clears the all row and reports {2}; unchecking 2 empties it,
    // checks the all row again and reports the empty set. The menu is also the context object, so
    // the connection ends with it.
    QObject::connect(menu, &ZRMenuPopup::itemToggled, menu,
                     [menu, values, callback, working = selected](const QVariant &data, bool checked) mutable {
                         const int value = data.toInt();
                         if (value != 0) {
                             if (checked)
                                 working.insert(value);
                             else
                                 working.remove(value);
                         } else if (!checked) {
                             // The all row is checked only while the set is empty, so unchecking
                             // it changes nothing: the mark is put back and nothing is reported.
                             menu->setItemChecked(0, true);
                             return;
                         } else {
                             working.clear();
                             // Rows are unchecked by their values, which need not be their
                             // positions: the wealth sides are 1, 2, 5 and 6.
                             for (const int each : values)
                                 menu->setItemChecked(each, false);
                         }
                         menu->setItemChecked(0, working.isEmpty());
                         callback(working);
                     });
    menu->popupUnder(anchor, items, ZRMenuPopup::kLeft, kZRFilterMenuGap);
}

// Categories are numbered from 1, which keeps 0 free for the all row.
QList<FilterChoice> statusChoices(bool wealth, bool alternativeLabel)
{
    QList<FilterChoice> choices;
    const int count = wealth ? kWealthCategoryCount : kSecurityCategoryCount;
    for (int category = 1; category <= count; ++category)
        choices.append({category, zrStatusCategoryText(wealth, category, alternativeLabel)});
    return choices;
}

QString statusFilterText(const QSet<int> &selected, bool wealth, bool alternativeLabel)
{
    QStringList parts;
    const int count = wealth ? kWealthCategoryCount : kSecurityCategoryCount;
    // Walks the categories instead of the set, as a QSet has no fixed order. The set {3, 1} gives
    // category 1, then 3; a value outside the range adds nothing, so {9} alone reads as all
    // statuses.
    for (int category = 1; category <= count; ++category)
        if (selected.contains(category))
            parts.append(zrStatusCategoryText(wealth, category, alternativeLabel));
    if (parts.isEmpty())
        return IZRLang::tr(kFilterTextAllStatuses);
    return parts.join(IZRLang::currentLanguage() == kZRLangEn ? QStringLiteral(", ") : QStringLiteral("\u3001"));
}

// The single-select rows of a kind; empty for the kinds that have none.
QList<ZRMenuPopup::Item> singleSelectRows(ZRListFilterKind kind, const ZRListFilters &filters)
{
    QList<ZRMenuPopup::Item> rows;
    switch (kind) {
    case kZRListFilterProductType:
        // There is no all row here: with an empty set neither row is checked.
        rows.append(zrFilterMenuRow(IZRLang::tr(kFilterTextSecurities), 0, filters.productTypes.contains(0), false));
        rows.append(zrFilterMenuRow(IZRLang::tr(kFilterTextWealth), 1, filters.productTypes.contains(1), false));
        break;
    case kZRListFilterMarket:
        // The empty string is the value that withChoice turns back into an empty set.
        rows.append(zrFilterMenuRow(IZRLang::tr(kFilterTextAllMarkets), QString(), filters.markets.isEmpty(), false));
        for (const MarketRow &market : kFilterMarkets) {
            const QString key = QLatin1String(market.key);
            rows.append(zrFilterMenuRow(IZRLang::tr(market.textId), key, filters.markets.contains(key), false));
        }
        break;
    case kZRListFilterCurrency:
        rows.append(
            zrFilterMenuRow(IZRLang::tr(kFilterTextAllCurrencies), QString(), filters.currencies.isEmpty(), false));
        for (const char *code : kFilterCurrencies) {
            const QString currency = QLatin1String(code);
            rows.append(zrFilterMenuRow(currency, currency, filters.currencies.contains(currency), false));
        }
        break;
    case kZRListFilterDirection:
        rows.append(zrFilterMenuRow(IZRLang::tr(kFilterTextAll), 0, filters.directions.isEmpty(), false));
        // Wealth mode has its own multi-select menu, so only buy and sell are listed.
        for (const int side : {1, 2})
            rows.append(zrFilterMenuRow(zrOrderDirectionText(side), side, filters.directions.contains(side), false));
        break;
    default:
        break;
    }
    return rows;
}

// Works on its own copy of the record and replaces the set of one kind, so at most one value is
// left in it. For the market, "us" gives {"us"} and an empty string gives {}; a kind without
// single-select rows returns the record unchanged.
ZRListFilters withChoice(ZRListFilterKind kind, ZRListFilters filters, const QVariant &value)
{
    switch (kind) {
    case kZRListFilterProductType:
        // 0 is a real value here, securities, and not a sign for all.
        filters.productTypes = {value.toInt()};
        break;
    case kZRListFilterMarket:
        filters.markets = value.toString().isEmpty() ? QSet<QString>() : QSet<QString>{value.toString()};
        break;
    case kZRListFilterCurrency:
        filters.currencies = value.toString().isEmpty() ? QSet<QString>() : QSet<QString>{value.toString()};
        break;
    case kZRListFilterDirection:
        filters.directions = value.toInt() == 0 ? QSet<int>() : QSet<int>{value.toInt()};
        break;
    default:
        break;
    }
    return filters;
}

} // namespace

void zrShowSecurityStatusMenu(QWidget *anchor, const QSet<int> &selected,
                              const std::function<void(const QSet<int> &)> &callback)
{
    // Calling an empty std::function would throw, and only later, at the first toggle.
    if (!anchor || !callback)
        return;
    showMultiSelectMenu(anchor, QStringLiteral("zrSecurityStatusMenu"), statusChoices(false, false), selected,
                        callback);
}

void zrShowWealthStatusMenu(QWidget *anchor, const QSet<int> &selected, bool alternativeLabel,
                            const std::function<void(const QSet<int> &)> &callback)
{
    if (!anchor || !callback)
        return;
    showMultiSelectMenu(anchor, QStringLiteral("zrWealthStatusMenu"), statusChoices(true, alternativeLabel),
                        selected, callback);
}

// The order of the tests matters: status is settled first, then direction in wealth mode, and what
// is left is single-select. Direction outside wealth mode is part of that rest.
void zrShowListFilterMenu(QWidget *anchor, ZRListFilterKind kind, const ZRListFilters &filters,
                          const std::function<void(const ZRListFilters &)> &callback)
{
    if (!anchor || !callback)
        return;
    const bool wealth = zrListFiltersWealthOnly(filters);
    if (kind == kZRListFilterStatus && wealth) {
        // Captured by value, since the references given to this call may be gone when a row is
        // toggled. Each report starts from the record at opening and replaces one set with the
        // full working set, so the last report holds every toggle of this menu.
        zrShowWealthStatusMenu(anchor, filters.wealthStatuses, false, [filters, callback](const QSet<int> &set) {
            ZRListFilters next = filters;
            next.wealthStatuses = set;
            callback(next);
        });
        return;
    }
    if (kind == kZRListFilterStatus) {
        zrShowSecurityStatusMenu(anchor, filters.securityStatuses, [filters, callback](const QSet<int> &set) {
            ZRListFilters next = filters;
            next.securityStatuses = set;
            callback(next);
        });
        return;
    }
    if (kind == kZRListFilterDirection && wealth) {
        QList<FilterChoice> sides;
        for (const int side : kWealthSides)
            sides.append({side, zrOrderSideText(side)});
        showMultiSelectMenu(anchor, kListFilterMenuName, sides, filters.directions,
                            [filters, callback](const QSet<int> &set) {
                                ZRListFilters next = filters;
                                next.directions = set;
                                callback(next);
                            });
        return;
    }
    const QList<ZRMenuPopup::Item> rows = singleSelectRows(kind, filters);
    // Tested before the popup is made, so a kind without rows leaves no unused child on the
    // anchor.
    if (rows.isEmpty())
        return;
    ZRMenuPopup *menu = zrNewFilterMenu(anchor, kListFilterMenuName, ZRMenuPopup::ZRMenuPopupStyle::selectCaliber());
    QList<QVariant> values;
    for (const ZRMenuPopup::Item &row : rows)
        values.append(row.data);
    // The record as it was when the menu opened; the choice replaces one field.
    QObject::connect(menu, &ZRMenuPopup::itemChosen, menu, [kind, filters, values, callback](const QVariant &data) {
        // Only the values of this menu's rows are accepted; other data is dropped without a
        // callback.
        if (values.contains(data))
            callback(withChoice(kind, filters, data));
    });
    menu->popupUnder(anchor, rows, ZRMenuPopup::kLeft, kZRFilterMenuGap);
}

QString zrListFilterButtonText(ZRListFilterKind kind, const ZRListFilters &filters)
{
    const bool wealth = zrListFiltersWealthOnly(filters);
    switch (kind) {
    case kZRListFilterProductType:
        // Wealth needs 1 without 0; an empty set and {0, 1} both read as securities.
        return IZRLang::tr(filters.productTypes.contains(1) && !filters.productTypes.contains(0)
                               ? kFilterTextWealth
                               : kFilterTextSecurities);
    case kZRListFilterMarket: {
        QStringList parts;
        // Follows the table and not the set: {"us", "hk"} shows the "hk" text first.
        for (const MarketRow &market : kFilterMarkets)
            if (filters.markets.contains(QLatin1String(market.key)))
                parts.append(IZRLang::tr(market.textId));
        return parts.isEmpty() ? IZRLang::tr(kFilterTextAllMarkets) : parts.join(QStringLiteral(", "));
    }
    case kZRListFilterCurrency: {
        QStringList codes(filters.currencies.cbegin(), filters.currencies.cend());
        if (codes.isEmpty())
            return IZRLang::tr(kFilterTextAllCurrencies);
        // Without the sort the same set could read differently from one call to the next, because
        // QSet order is arbitrary. {"USD", "HKD"} reads "HKD, USD".
        std::sort(codes.begin(), codes.end());
        return codes.join(QStringLiteral(", "));
    }
    case kZRListFilterStatus:
        return wealth ? zrWealthStatusFilterText(filters.wealthStatuses, false)
                      : zrSecurityStatusFilterText(filters.securityStatuses);
    case kZRListFilterDirection: {
        QStringList parts;
        for (const int side : kWealthSides) {
            if (!filters.directions.contains(side))
                continue;
            // Sides 5 and 6 get a text only in wealth mode; outside it {1, 5} shows the buy text
            // alone.
            if (wealth)
                parts.append(zrOrderSideText(side));
            else if (side == 1 || side == 2)
                parts.append(zrOrderDirectionText(side));
        }
        return parts.isEmpty() ? IZRLang::tr(kFilterTextDirection) : parts.join(QStringLiteral("\u3001"));
    }
    }
    // Reached only by a value outside the enum.
    return {};
}

QString zrSecurityStatusFilterText(const QSet<int> &selected)
{
    return statusFilterText(selected, false, false);
}

QString zrWealthStatusFilterText(const QSet<int> &selected, bool alternativeLabel)
{
    return statusFilterText(selected, true, alternativeLabel);
}
