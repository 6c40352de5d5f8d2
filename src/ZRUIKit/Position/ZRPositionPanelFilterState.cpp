/*
 * Decides which source rows a tab shows, and turns the stored market setting into a filter set and
 * back. zrPositionFilterRows walks the source once and uses the row's index for the orders list
 * too, so both must be in the same order. A row has to pass zrPositionRowPassesFilters, then the
 * keyword, then on tab 2 the direction and status tests. Search suggestions go through the same
 * first test. The functions keep no state of their own between calls.
 */
#include "ZRUIKit/Position/ZRPositionPanelFilterState.h"

#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"

namespace {

bool isPositionMarketKey(const QString &key)
{
    return key == QLatin1String("hk") || key == QLatin1String("us") || key == QLatin1String("a");
}

} // namespace

// The keys are built the way zrPositionHoldingRows builds its row keys and then lower-cased, or
// the lookup in zrPositionFilterRows would miss: market "A" and code "600001" without a symbol
// give "sh600001". When two groups hold the same key, the later group's text replaces the earlier
// one.
ZRPositionHoldingFigures zrPositionHoldingFigures(const ZRAssetsDetail &assets)
{
    ZRPositionHoldingFigures figures;
    const ZRAssetsPositions &p = assets.positions;
    for (const ZRAssetsMarketGroup *group : {&p.groupA, &p.groupHK, &p.groupUS, &p.groupUSPro, &p.groupVirtual}) {
        for (const ZRHoldPosition &holding : group->holdings) {
            const QString key = (holding.symbol.empty()
                                     ? zrPositionMarketPrefix(holding.marketCode) + QString::fromStdString(holding.stockCode)
                                     : QString::fromStdString(holding.symbol))
                                    .toLower();
            // An empty figure gets no entry, so the row keeps the text it came with.
            if (!holding.positionRatio.empty())
                figures.ratios.insert(key,
                                      QString::fromStdString(ZRTradeListSupport::formatSignedNumber(holding.positionRatio)));
            if (!holding.holdingPlPercentage.empty())
                figures.profits.insert(
                    key, QString::fromStdString(ZRTradeListSupport::formatSignedNumber(holding.holdingPlPercentage)));
        }
    }
    return figures;
}

QSet<QString> zrParsePositionMarketSetting(const QString &text)
{
    const QString key = text.trimmed().toLower();
    if (isPositionMarketKey(key))
        return {key};
    return {};
}

QString zrPositionMarketSettingText(const QSet<QString> &markets)
{
    // A set of two markets is written as "all" too; parsing that text back gives every market, not
    // the two.
    if (markets.size() == 1) {
        const QString key = markets.begin()->trimmed().toLower();
        if (isPositionMarketKey(key))
            return key;
    }
    return QStringLiteral("all");
}

QString zrPositionFilterMarketKey(int32_t market)
{
    switch (market) {
    case 0:
    case 1:
        return QStringLiteral("a");
    case 4:
        return QStringLiteral("hk");
    case 5:
        return QStringLiteral("us");
    default:
        return {};
    }
}

// Keeps 0 and 1 apart where the filter key folds both into "a", so the same code on the two
// markets can stand as two suggestions.
QString zrPositionSuggestionMarketKey(int32_t market)
{
    switch (market) {
    case 0:
        return QStringLiteral("sh");
    case 1:
        return QStringLiteral("sz");
    case 4:
        return QStringLiteral("hk");
    case 5:
        return QStringLiteral("us");
    default:
        return {};
    }
}

bool zrPositionRowPassesFilters(const ZRPositionPanelFilterState &state, int tab, const ZRPositionPanelView::Row &row,
                                bool securities)
{
    // On tab 2 the chosen product types decide, and an empty set there lets neither kind through.
    // On the other tabs a wealth row fails here.
    const bool productPasses =
        tab == 2 ? state.productTypes.contains(securities ? 0 : 1) : securities; // other tabs: {0}
    if (!productPasses)
        return false;
    // Tab 4 skips the market test. A market without a filter key, such as 7, is looked up as an
    // empty text, so the row drops out once "hk", "us" or "a" is chosen.
    if (tab != 4 && securities) {
        const QSet<QString> &markets = tab == 2 ? state.orderMarkets : state.positionMarkets;
        if (!markets.isEmpty() && !markets.contains(zrPositionFilterMarketKey(row.market)))
            return false;
    }
    // The row's currency is upper-cased before the lookup, so the set must hold upper-case codes:
    // with "USD" chosen, "usd" passes and an empty currency does not.
    if (!securities && (tab == 1 || tab == 2)) {
        const QSet<QString> &currencies = tab == 1 ? state.positionCurrencies : state.orderCurrencies;
        if (!currencies.isEmpty())
            return currencies.contains(row.cell12.toUpper());
    }
    return true;
}

ZRPositionFilteredRows zrPositionFilterRows(const ZRPositionPanelFilterState &state, const ZRPositionFilterInput &input)
{
    ZRPositionFilteredRows result;
    if (!input.source)
        return result;
    const ZRPositionRowSet &source = *input.source;
    const int tab = input.tab;
    const QString keyword = state.searchTexts.value(tab);

    if (tab == 1 && input.assets)
        result.figures = zrPositionHoldingFigures(*input.assets);
    // These refer into the result, so the figures handed back are the very ones the rows are
    // filled from.
    const QHash<QString, QString> &ratios = result.figures.ratios;
    const QHash<QString, QString> &profits = result.figures.profits;

    // Without an orders list the count is 0: no row is treated as an order, the direction and
    // status tests are skipped and no index is recorded.
    const qsizetype orderCount = input.orders ? input.orders->size() : 0;
    bool keptCategory4 = false;
    bool keptCategory4OtherKind = false;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const ZRPositionPanelView::Row &row = source.rows.at(i);
        // A row without a flag counts as a securities row.
        const bool securities = i < source.securitiesFlags.size() ? source.securitiesFlags.at(i) : true;
        if (!zrPositionRowPassesFilters(state, tab, row, securities))
            continue;
        if ((tab == 1 || tab == 2) && !keyword.isEmpty() && !row.cell1.contains(keyword, Qt::CaseInsensitive) &&
            !row.cell2.contains(keyword, Qt::CaseInsensitive))
            continue;
        const bool isOrder = tab != 1 && i < orderCount;
        if (isOrder && tab == 2) {
            const ZROrder &order = input.orders->at(i);
            if (state.orderDirection != 0 && order.direction != state.orderDirection)
                continue;
            if (securities) {
                if (!state.securityStatusCategories.isEmpty() &&
                    !state.securityStatusCategories.contains(
                        int(IZRTradeOrderService::securityOrderStatusCategory(order))))
                    continue;
            } else {
                // A wealth order missing from the map keeps category 0, which passes only if no
                // category is chosen or the set itself holds 0.
                const ZRAccountOrder *wealth = nullptr;
                if (input.wealthOrders) {
                    const auto found = input.wealthOrders->constFind(QString::fromStdString(order.orderId));
                    if (found != input.wealthOrders->constEnd())
                        wealth = &*found;
                }
                int category = 0;
                if (wealth) {
                    ZROrder probe; // the list filters' wealth table reads the status alone
                    probe.orderStatus = wealth->orderStatus;
                    category = zrListFilterStatusCategory(probe, true);
                }
                if (!state.wealthStatusCategories.isEmpty() && !state.wealthStatusCategories.contains(category))
                    continue;
                // Counts rows that passed the tests above. Two kept rows of category 4 with
                // product types 3 and 5 set both flags, so the result flag ends false; with no
                // such row kept it is false as well.
                if (category == 4) {
                    keptCategory4 = true;
                    keptCategory4OtherKind = keptCategory4OtherKind || !wealth || wealth->productType != 3;
                }
            }
        }
        // Recorded after the last test, so entry k names the order behind shown row k as long as
        // the orders list covers every source row.
        if (isOrder)
            result.orderIndices.append(int(i));
        // The figures go into a copy, so the source keeps its own texts for the next run.
        ZRPositionPanelView::Row shown = row;
        const QString key = i < source.keys.size() ? source.keys.at(i) : QString();
        if (tab == 1) {
            const QString lookup = key.toLower();
            const auto ratio = ratios.constFind(lookup);
            // The ratio replaces whatever the row had, while the profit only fills a cell that
            // reads "--".
            if (ratio != ratios.constEnd())
                shown.cell10 = *ratio;
            const auto profit = profits.constFind(lookup);
            if (profit != profits.constEnd() && shown.cell7 == QLatin1String("--"))
                shown.cell7 = *profit;
        }
        result.shown.append(std::move(shown), key, securities);
    }
    result.wealthCategory4AllKind3 = tab == 2 && keptCategory4 && !keptCategory4OtherKind;
    return result;
}

// Uses the keyword passed in, not the stored search text, and leaves out direction and status, so
// a suggestion can name an order that the full filter then hides.
QList<ZRListSearchCandidate> zrPositionLocalSearchCandidates(const ZRPositionPanelFilterState &state, int tab,
                                                             const ZRPositionRowSet &source, const QString &keyword)
{
    QList<ZRListSearchCandidate> candidates;
    QSet<QString> seen;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const ZRPositionPanelView::Row &row = source.rows.at(i);
        const bool securities = i < source.securitiesFlags.size() ? source.securitiesFlags.at(i) : true;
        if (!zrPositionRowPassesFilters(state, tab, row, securities) ||
            !zrSearchCandidateMatches(keyword, row.cell1, row.cell2))
            continue;
        zrAppendSearchCandidate(candidates, seen, securities ? zrPositionSuggestionMarketKey(row.market) : QString(),
                                row.cell1, row.cell2);
    }
    return candidates;
}
