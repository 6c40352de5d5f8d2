#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <string>

struct ZROrder;

// The filter record the trade lists share, the tests that decide whether an
// order passes it, and the search suggestions built from list rows. An empty
// set never restricts: a default record lets everything pass.
struct ZRListFilters
{
    QString keyword;         // matched against the security code and name
    QSet<QString> markets;   // "hk", "us", "a"
    QSet<QString> currencies; // "HKD", "USD", "CNH", "EUR", "GBP"
    QSet<int> productTypes;  // buckets: 0 securities, 1 wealth
    QSet<int> securityStatuses; // security order status categories 1-8
    QSet<int> wealthStatuses;   // wealth order status categories 1-7
    QSet<int> directions;       // sides: 1 buy, 2 sell; wealth orders also 5 and 6
};

// The filter a menu or a button edits.
enum ZRListFilterKind : int {
    kZRListFilterProductType = 0,
    kZRListFilterMarket = 1,
    kZRListFilterCurrency = 2,
    kZRListFilterStatus = 3,
    kZRListFilterDirection = 4,
};

// The gateway's product type of a holding or an order, passed through as it
// comes.
enum EnZRHoldProductType : int32_t {
    kZRHoldProductUnknown = 0,
};

// One search suggestion: market key (lower case, may be empty), code, name.
struct ZRListSearchCandidate
{
    QString market;
    QString code;
    QString name;
};

// Wealth mode: the product types are exactly {1}. It picks the status filter
// (wealth or security categories) and the sides offered.
ZRUIKIT_EXPORT bool zrListFiltersWealthOnly(const ZRListFilters &filters);

// Each test passes when its filter is empty.
// A time of 0 or less always passes; bounds are inclusive, a bound of 0 or less is open.
ZRUIKIT_EXPORT bool zrListFilterMatchesTimeRange(qint64 time, qint64 start, qint64 end);
ZRUIKIT_EXPORT bool zrListFilterMatchesDirection(const ZRListFilters &filters, int side);
// The trimmed keyword in the code or the name, case-insensitive.
ZRUIKIT_EXPORT bool zrListFilterMatchesKeyword(const ZRListFilters &filters, const std::string &code,
                                               const std::string &name);
// By market key: "sh", "sz" and "bj" are "a".
ZRUIKIT_EXPORT bool zrListFilterMatchesMarket(const ZRListFilters &filters, const std::string &marketCode);
ZRUIKIT_EXPORT bool zrListFilterMatchesCurrency(const ZRListFilters &filters, const std::string &currency);
// A negative bucket (a product without one) always passes.
ZRUIKIT_EXPORT bool zrListFilterMatchesProductType(const ZRListFilters &filters, int bucket);
ZRUIKIT_EXPORT bool zrListFilterMatchesStatusGroup(const ZRListFilters &filters, const ZROrder &order, bool wealth);
// The order's status category, wealth or security; 0 for none.
ZRUIKIT_EXPORT int zrListFilterStatusCategory(const ZROrder &order, bool wealth);
// 1 wealth, 0 securities, -1 none.
ZRUIKIT_EXPORT int zrHoldProductBucket(EnZRHoldProductType type);
// The market key of a market code: trimmed, lower case, "sh"/"sz"/"bj" as "a".
ZRUIKIT_EXPORT QString zrListMarketKey(const std::string &marketCode);

// Unlike the filter, a blank keyword suggests nothing.
ZRUIKIT_EXPORT bool zrSearchCandidateMatches(const QString &keyword, const QString &code, const QString &name);
// Appends the suggestion unless its code is blank or the list holds it
// already (same market and code, any case).
ZRUIKIT_EXPORT void zrAppendSearchCandidate(QList<ZRListSearchCandidate> &list, const QString &market,
                                            const QString &code, const QString &name);
// The same for long lists: `seen` holds the keys of what the list holds (it
// starts empty with an empty list), so each append costs one lookup.
ZRUIKIT_EXPORT void zrAppendSearchCandidate(QList<ZRListSearchCandidate> &list, QSet<QString> &seen,
                                            const QString &market, const QString &code, const QString &name);
