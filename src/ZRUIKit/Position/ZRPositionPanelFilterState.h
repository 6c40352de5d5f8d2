#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRUIKit/CashFlow/ZRCashFlowFilters.h"
#include "ZRUIKit/List/ZRListFilters.h"
#include "ZRUIKit/Position/ZRPositionPanelRows.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// What narrows the position panel's tabs. Sets that are empty restrict
// nothing. Only `positionMarkets` outlives the card (a setting).
struct ZRPositionPanelFilterState
{
    QSet<int> productTypes{0};          // orders tab: 0 securities, 1 wealth
    QSet<QString> positionMarkets;      // "hk", "us", "a"
    QSet<QString> positionCurrencies;   // upper-case codes
    QSet<QString> orderMarkets;
    QSet<QString> orderCurrencies;      // wealth orders
    QSet<int> securityStatusCategories; // EnZRSecurityOrderStatusCategory
    QSet<int> wealthStatusCategories;   // 1-7
    bool wealthCategory4AllKind3 = false;
    int orderDirection = 0;             // 0 all, 1 buy, 2 sell
    QDate historyFrom;
    QDate historyTo;
    ZRListFilters historyFilters{.productTypes = {0}};
    ZRCashFlowFilters cashFlowFilters;
    QHash<int, QString> searchTexts;    // tabs 1 and 2, trimmed
};

// The stored market text, trimmed and lower-cased: "hk", "us" or "a" is that
// market; anything else (also "all" and nothing) is every market.
ZRUIKIT_EXPORT QSet<QString> zrParsePositionMarketSetting(const QString &text);
// One of "hk", "us", "a" when the set holds exactly that one, else "all".
ZRUIKIT_EXPORT QString zrPositionMarketSettingText(const QSet<QString> &markets);
// Filter key of a row's ZRMarketTag::Market: 4 "hk", 5 "us", 0 and 1 "a", else empty.
ZRUIKIT_EXPORT QString zrPositionFilterMarketKey(int32_t market);
// Suggestion key of a row's market: 0 "sh", 1 "sz", 4 "hk", 5 "us", else empty.
ZRUIKIT_EXPORT QString zrPositionSuggestionMarketKey(int32_t market);

// Product, market and currency test of one source row on a tab.
ZRUIKIT_EXPORT bool zrPositionRowPassesFilters(const ZRPositionPanelFilterState &state, int tab,
                                               const ZRPositionPanelView::Row &row, bool securities);

// The position ratio and holding profit texts of an assets detail, by
// holding key in lower case, for the holdings that carry them.
struct ZRPositionHoldingFigures
{
    QHash<QString, QString> ratios;
    QHash<QString, QString> profits;

    bool operator==(const ZRPositionHoldingFigures &) const = default;
};
ZRUIKIT_EXPORT ZRPositionHoldingFigures zrPositionHoldingFigures(const ZRAssetsDetail &assets);

// The rows a tab shows, with the order index of each shown order row.
struct ZRPositionFilteredRows
{
    ZRPositionRowSet shown;
    QList<int> orderIndices;
    bool wealthCategory4AllKind3 = false;
    ZRPositionHoldingFigures figures; // tab 1: what the rows' ratio and profit cells took
};

// What one filter run reads besides the state.
struct ZRPositionFilterInput
{
    int tab = 1;
    const ZRPositionRowSet *source = nullptr;
    const QList<ZROrder> *orders = nullptr;
    const QHash<QString, ZRAccountOrder> *wealthOrders = nullptr;
    const ZRAssetsDetail *assets = nullptr; // tab 1: fills holding ratio and profit
};

ZRUIKIT_EXPORT ZRPositionFilteredRows zrPositionFilterRows(const ZRPositionPanelFilterState &state,
                                                           const ZRPositionFilterInput &input);

// Suggestions from a tab's own rows (tabs 1 and 2): rows passing the
// product, market and currency filters whose code or name holds the keyword,
// one per market and code.
ZRUIKIT_EXPORT QList<ZRListSearchCandidate> zrPositionLocalSearchCandidates(const ZRPositionPanelFilterState &state,
                                                                            int tab, const ZRPositionRowSet &source,
                                                                            const QString &keyword);
