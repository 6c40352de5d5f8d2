/*
 * Decides whether an order passes a ZRListFilters record and gathers search suggestions. Market
 * codes, currencies and order statuses are first brought to the form the filter sets use, then
 * looked up; each test stands alone, and combining them is up to the caller. The functions keep no
 * state, so the suggestion list and the set of keys beside it belong to the caller.
 */
#include "ZRUIKit/List/ZRListFilters.h"

#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"

namespace {

QString listFilterText(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Category numbers follow the category texts, not the status values: status 2 becomes category 5.
// The menus offer no category 0, so an order with an unlisted status is left out as soon as a
// status is chosen.
int wealthStatusCategoryOf(int orderStatus)
{
    switch (orderStatus) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 5;
    case 3: return 3;
    case 5: return 4;
    case 6: return 7;
    case 7: case 9: case 10: return 6;
    default: return 0;
    }
}

} // namespace

bool zrListFiltersWealthOnly(const ZRListFilters &filters)
{
    return filters.productTypes.size() == 1 && filters.productTypes.contains(1);
}

bool zrListFilterMatchesTimeRange(qint64 time, qint64 start, qint64 end)
{
    if (time <= 0)
        return true;
    // With start 100 and end 200, the times 100 and 200 pass and 201 does not.
    return !(start > 0 && time < start) && !(end > 0 && time > end);
}

bool zrListFilterMatchesDirection(const ZRListFilters &filters, int side)
{
    return filters.directions.isEmpty() || filters.directions.contains(side);
}

bool zrListFilterMatchesKeyword(const ZRListFilters &filters, const std::string &code, const std::string &name)
{
    const QString keyword = filters.keyword.trimmed();
    return keyword.isEmpty() || listFilterText(code).contains(keyword, Qt::CaseInsensitive)
           || listFilterText(name).contains(keyword, Qt::CaseInsensitive);
}

QString zrListMarketKey(const std::string &marketCode)
{
    const QString key = listFilterText(marketCode).trimmed().toLower();
    // So " SZ " ends as "a", the form in which the filter menu stores these markets.
    if (key == QLatin1String("sh") || key == QLatin1String("sz") || key == QLatin1String("bj"))
        return QStringLiteral("a");
    return key;
}

bool zrListFilterMatchesMarket(const ZRListFilters &filters, const std::string &marketCode)
{
    return filters.markets.isEmpty() || filters.markets.contains(zrListMarketKey(marketCode));
}

bool zrListFilterMatchesCurrency(const ZRListFilters &filters, const std::string &currency)
{
    return filters.currencies.isEmpty() || filters.currencies.contains(listFilterText(currency).trimmed().toUpper());
}

bool zrListFilterMatchesProductType(const ZRListFilters &filters, int bucket)
{
    return filters.productTypes.isEmpty() || bucket < 0 || filters.productTypes.contains(bucket);
}

int zrListFilterStatusCategory(const ZROrder &order, bool wealth)
{
    if (wealth)
        return wealthStatusCategoryOf(order.orderStatus);
    return int(IZRTradeOrderService::securityOrderStatusCategory(order));
}

bool zrListFilterMatchesStatusGroup(const ZRListFilters &filters, const ZROrder &order, bool wealth)
{
    const QSet<int> &statuses = wealth ? filters.wealthStatuses : filters.securityStatuses;
    return statuses.isEmpty() || statuses.contains(zrListFilterStatusCategory(order, wealth));
}

int zrHoldProductBucket(EnZRHoldProductType type)
{
    switch (int(type)) {
    // Unlisted types, such as 8, get -1 and so pass the product type filter whatever is chosen.
    case 1: case 2: case 3: case 4: case 9: case 10: case 12: return 1;
    case 5: case 6: case 7: return 0;
    default: return -1;
    }
}

bool zrSearchCandidateMatches(const QString &keyword, const QString &code, const QString &name)
{
    const QString needle = keyword.trimmed();
    if (needle.isEmpty())
        return false;
    return code.trimmed().contains(needle, Qt::CaseInsensitive) || name.contains(needle, Qt::CaseInsensitive);
}

void zrAppendSearchCandidate(QList<ZRListSearchCandidate> &list, const QString &market, const QString &code,
                             const QString &name)
{
    const QString trimmedCode = code.trimmed();
    if (trimmedCode.isEmpty())
        return;
    // Stored markets are trimmed, so the new one is compared trimmed too.
    const QString trimmedMarket = market.trimmed();
    // The first entry wins: a later one with another name is dropped. The scan grows with the
    // list.
    for (const ZRListSearchCandidate &candidate : list)
        if (candidate.code.compare(trimmedCode, Qt::CaseInsensitive) == 0
            && candidate.market.compare(trimmedMarket, Qt::CaseInsensitive) == 0)
            return;
    list.append({trimmedMarket.toLower(), trimmedCode, name.trimmed()});
}

void zrAppendSearchCandidate(QList<ZRListSearchCandidate> &list, QSet<QString> &seen, const QString &market,
                             const QString &code, const QString &name)
{
    const QString trimmedCode = code.trimmed();
    if (trimmedCode.isEmpty())
        return;
    const QString trimmedMarket = market.trimmed();
    // Case-folded, as the case-insensitive comparison of the plain form.
    const qsizetype before = seen.size();
    // The line break keeps the pair apart: without it, market "h" with code "k1" and market "hk"
    // with code "1" would share a key.
    seen.insert(trimmedMarket.toCaseFolded() + QChar(u'\n') + trimmedCode.toCaseFolded());
    // An unchanged size means the key was there. The set must be filled together with the list,
    // since an entry added without its key is not noticed.
    if (seen.size() == before)
        return;
    list.append({trimmedMarket.toLower(), trimmedCode, name.trimmed()});
}
