// The presenter's rows and quote refresh: intake of brief quotes, the view
// model, and the timers that pull extended-session data, the US market status
// and stale markets.
#include "ZRQuote/WatchList/Presenter/ZRWatchListPresenter.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Quote/ZRSessionType.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRQuote/WatchList/Presenter/ZRWatchListRowTexts.h"
#include "ZRQuote/WatchList/Repository/ZRWatchListRepository.h"
#include "ZRQuote/WatchList/Service/ZRWatchListService.h"
#include "ZRQuote/WatchList/Table/ZRWatchListViewModel.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr quint32 kZRRowsDelistedText = 30201;
constexpr int kZRRowsTradeStatusDelisted = 3;
// Milliseconds that must pass since the last extended pull of any cause, not just a stale one,
// before a stale market may force another.
constexpr qint64 kZRRowsStaleRefreshGapMs = 60000;

// A NaN sorts as the lowest value, so the order stays a strict weak order.
double zrRowsSortKey(double value)
{
    // Among quoted rows a NaN therefore comes first when ascending and last when descending.
    return std::isnan(value) ? -HUGE_VAL : value;
}

ZRWatchListGroupTab zrRowsTab(const ZRSecuGroup &group, const QHash<int, int> &counts, bool selected)
{
    ZRWatchListGroupTab tab;
    tab.id = group.group_id;
    tab.name = zrWatchListGroupTitle(group);
    // A group missing from counts shows 0, the default of QHash::value().
    tab.count = counts.value(group.group_id);
    tab.selected = selected;
    tab.isDefault = group.group_id == 0;
    // Ids 0 to 8 are system groups and 9 is the first that is not, the same bound the brief card's
    // adapter uses. Id 0 is both default and system.
    tab.isSystem = group.group_id <= 8;
    return tab;
}

} // namespace

QStringList ZRWatchListPresenter::currentCodes() const
{
    // Tab 0 uses the list kept from the snapshot. Other tabs are looked up on each call, and an id
    // that is no longer there gives no codes.
    if (m_currentGroupId == 0)
        return m_allCodes;
    const ZRSecuGroup *group = ZRWatchListService::findGroup(m_groups, m_currentGroupId);
    return group ? ZRWatchListService::groupSymbols(*group) : QStringList();
}

int ZRWatchListPresenter::marketSessionKindOf(const QString &code) const
{
    // 0 means unknown here: the code has no market key, or no status has arrived for its market.
    // Callers cannot tell this from a status that reports 0.
    const QString key = zrWatchListMarketKey(code);
    if (key.isEmpty() || !m_repository)
        return 0;
    const std::optional<ZRMarketStatus> status = m_repository->marketStatus(key);
    return status ? status->newSession : 0;
}

double ZRWatchListPresenter::sortValue(const QString &code) const
{
    const auto found = m_quotes.constFind(code);
    // The 0.0 of an unquoted code never competes with a real value, because the comparison in
    // refreshSnapshot() first separates quoted from unquoted codes.
    return found == m_quotes.cend() ? 0.0 : zrWatchListSortValue(*found, m_sortMetric);
}

bool ZRWatchListPresenter::needsSubRowRefresh() const
{
    if (!m_repository)
        return false;
    // Only the open tab decides whether a pull is needed, and one code is enough; the pull itself
    // covers all codes of the list.
    const QStringList codes = currentCodes();
    for (const QString &code : codes) {
        if (zrNeedsSessionRefresh(code, m_repository->sessionSlice(code), marketSessionKindOf(code)))
            return true;
    }
    return false;
}

bool ZRWatchListPresenter::currentGroupHasUsSecurity() const
{
    const QStringList codes = currentCodes();
    return std::any_of(codes.cbegin(), codes.cend(),
                       [](const QString &c) { return zrWatchListMarketCode(c) == 7; });
}

// ---- intake

void ZRWatchListPresenter::applyFetchedQuotes(const QList<ZRBriefQuote> &quotes)
{
    int filled = 0;
    int skipped = 0;
    std::optional<ZRBriefQuote> first;
    for (const ZRBriefQuote &incoming : quotes) {
        const auto held = m_quotes.constFind(incoming.code);
        const bool hasHeld = held != m_quotes.cend();
        // A reply can be older than a push already held. With date 5, time 1600 held, date 6, time
        // 930 is taken, date 5, time 1559 is skipped and an equal time is taken. If either date is
        // 0 the time alone decides; if either time is 0 the reply is taken.
        if (hasHeld && incoming.qtTime != 0 && held->qtTime != 0) {
            const bool accepted = (incoming.qtDate != 0 && held->qtDate != 0 && incoming.qtDate != held->qtDate)
                                      ? incoming.qtDate > held->qtDate
                                      : incoming.qtTime >= held->qtTime;
            if (!accepted) {
                ++skipped;
                continue;
            }
        }
        ZRBriefQuote quote = incoming;
        // A reply without a name keeps the known one. It is copied before storeQuote(), whose
        // insert may invalidate the held iterator.
        if (quote.name.isEmpty())
            quote.name = hasHeld ? held->name : QString();
        storeQuote(quote.code, quote);
        ++filled;
        if (!first)
            first = std::move(quote);
    }
    logRowFill("http", int(quotes.size()), filled, first ? &*first : nullptr, skipped);
    refreshSnapshot();
    // Rows may fill before the first screen answers (a refresh, a push).
    updateLoadState();
}

void ZRWatchListPresenter::applyCachedQuotes(const QList<QString> &codes, const char *tag)
{
    if (!m_repository)
        return;
    int filled = 0;
    std::optional<ZRBriefQuote> first;
    for (const QString &code : codes) {
        // No age check is made here: what the repository holds replaces the stored quote. A code
        // it has no quote for keeps the old one.
        std::optional<ZRBriefQuote> quote = m_repository->briefQuote(code);
        if (!quote)
            continue;
        if (quote->name.isEmpty()) {
            const auto held = m_quotes.constFind(code);
            if (held != m_quotes.cend())
                quote->name = held->name;
        }
        storeQuote(code, *quote);
        ++filled;
        if (!first)
            first = std::move(quote);
    }
    logRowFill(tag, int(codes.size()), filled, first ? &*first : nullptr, 0);
    refreshSnapshot();
    updateLoadState();
}

void ZRWatchListPresenter::onBriefQuotesUpdated(const QStringList &codes)
{
    // The refreshSnapshot() at the end of this call takes the flag back. The tick does not set it,
    // so once a second all rows are built anew and pick up what a push leaves alone.
    m_rowsOfStoredOnly = true;
    applyCachedQuotes(codes, "push");
}

void ZRWatchListPresenter::logRowFill(const char *tag, int received, int filled, const ZRBriefQuote *first,
                                      int skipped)
{
    // Per tag, and apart for a fill that received quotes and used none, at
    // most a line a second with the count of the fills left out.
    const bool noteworthy = received > 0 && filled == 0 && skipped == 0;
    // Five quotes received with none filled or skipped under "push" are limited as "push-unused",
    // so ordinary fills cannot crowd that line out. If all five were skipped as older, the cause
    // stays the plain tag.
    const std::string cause = noteworthy ? std::string(tag) + "-unused" : std::string(tag);
    ZRLOG_INFO_LIMITED(Quote, cause, "[watchlist-row] {} fill received={} filled={} skippedOlder={}{}", tag, received,
                       filled, skipped,
                       first ? fmt::format(" first={} price={} pwr={} qt={}/{}", first->code, first->price,
                                           first->power, first->qtDate, first->qtTime)
                             : std::string());
}

// ---- the view model

void ZRWatchListPresenter::refreshSnapshot()
{
    // A push changes nothing but its codes' quotes: only their rows take the
    // new quotes, the rest of every row stays as built. Every other cause
    // builds every row (sessions, groups, names, sparklines read again).
    const bool storedOnly = std::exchange(m_rowsOfStoredOnly, false);
    // Quotes are still stored while hidden, but no row is built. Emptying m_rowOrder keeps a later
    // push from taking old rows for current ones: a non-empty order no longer matches and
    // everything is rebuilt.
    if (!m_active || !m_widget) {
        m_rowOrder.clear();
        m_storedSinceRows.clear();
        return;
    }
    QList<ZRWatchListGroupTab> managed;
    QList<bool> hidden;
    for (const ZRSecuGroup &group : std::as_const(m_groups)) {
        // Ids 3 to 8 are left out of the management list, while 0 to 2 and 9 upwards go in.
        // managed and hidden are parallel lists, so both must be appended together.
        if (group.group_id < 3 || group.group_id > 8) {
            managed.append(zrRowsTab(group, m_groupCounts, false));
            hidden.append(group.group_hidden);
        }
    }
    m_widget->setGroupList(ZRWatchListWidget::Feature::kWatchList, managed, hidden);

    ZRWatchListViewModel model;
    for (const ZRSecuGroup &group : ZRWatchListService::visibleGroups(m_groups))
        model.groups.append(zrRowsTab(group, m_groupCounts, group.group_id == m_currentGroupId));

    QSet<QString> pinned;
    // A pin belongs to one group: a symbol pinned in another tab is not pinned here.
    if (const ZRSecuGroup *current = ZRWatchListService::findGroup(m_groups, m_currentGroupId)) {
        for (const ZRSecuId &stock : current->stocks) {
            if (stock.isFixedTop)
                pinned.insert(stock.symbol);
        }
    }

    QStringList order = currentCodes();
    std::function<bool(const QString &, const QString &)> less;
    if (m_sortMetric >= 0) {
        less = [this](const QString &a, const QString &b) {
            const bool ha = m_quotes.contains(a);
            const bool hb = m_quotes.contains(b);
            // Quoted codes come before unquoted ones in both directions, so m_sortAscending is not
            // applied to this test.
            if (ha != hb)
                return ha;
            const double va = zrRowsSortKey(sortValue(a));
            const double vb = zrRowsSortKey(sortValue(b));
            // Descending swaps the comparison instead of negating it: a negated one would call
            // equal values less than each other and break the sort's ordering rule.
            return m_sortAscending ? va < vb : va > vb;
        };
    }
    zrSortSymbols(order, less, [&pinned](const QString &c) { return pinned.contains(c); });
    if (m_widget->showsSparklines()) {
        // A delisted security has no day to draw.
        QStringList traded = order;
        // Filtered on a copy, so the delisted codes keep their place in the rows.
        traded.removeIf([this](const QString &code) { return isDelisted(code); });
        m_sparklines.follow(traded);
    }

    // A new quote can move its row under a metric sort, so old rows are reused only if the order
    // is unchanged. With A, B, C on show, a push for B refills B alone; if B overtakes A, all
    // three are built again.
    if (storedOnly && order == m_rowOrder) {
        for (ZRWatchListRowSnapshot &row : m_rows) {
            if (m_storedSinceRows.contains(row.code)) {
                fillQuoteFields(row);
            } else {
                // Built again it would show the same price: its flash is over.
                row.flashPending = false;
            }
        }
    } else {
        m_rows.clear();
        m_rows.reserve(order.size());
        for (const QString &code : std::as_const(order))
            m_rows.append(buildRow(code, pinned));
        m_rowOrder = order;
    }
    m_storedSinceRows.clear();
    // m_rows is kept after being handed over, since the next push may edit those rows in place.
    model.rows = m_rows;
    m_widget->setViewModel(ZRWatchListWidget::Feature::kWatchList, model);

    if (m_active && !m_allCodes.isEmpty()) {
        // The latch allows one immediate pull per spell of need; after that the 60 s timer carries
        // on. A pull's reply comes back through this method, so without the latch a need that
        // persists would start pull after pull. It is set before the call so that a reply arriving
        // within it already finds it set.
        const bool needs = needsSubRowRefresh();
        if (!m_subRowTimer.isActive()) {
            m_subRowTimer.start();
            if (needs) {
                m_subRowLatch = true;
                refreshSubRows();
            }
        } else if (needs && !m_subRowLatch) {
            m_subRowLatch = true;
            refreshSubRows();
        } else if (!needs) {
            // The need has ended, so the next one may pull at once again.
            m_subRowLatch = false;
        }
    } else {
        m_subRowTimer.stop();
        m_subRowLatch = false;
    }

    if (m_active && currentGroupHasUsSecurity()) {
        if (!m_marketTimer.isActive()) {
            // Started before the request, so a status that arrives and re-enters this method finds
            // the timer running and does not ask again.
            m_marketTimer.start();
            refreshUsMarketStatus();
        }
    } else {
        m_marketTimer.stop();
    }
}

// Has to run after every change of m_groups, including clearing it, or rows would show counts,
// memberships and badges of the previous list.
void ZRWatchListPresenter::indexGroups()
{
    m_memberships = ZRWatchListMembershipIndex(m_groups);
    m_indexCodes.clear();
    m_heldCodes.clear();
    m_groupCounts.clear();
    for (const ZRSecuGroup &group : std::as_const(m_groups)) {
        m_groupCounts.insert(group.group_id, ZRWatchListService::uniqueSymbolCount(group));
        for (const ZRSecuId &stock : group.stocks) {
            // No quote is at hand, so the market argument is 0 and the stock's type3 decides.
            // quoteTextsOf() asks again with the quote's own flag; either answer makes the row
            // untradable.
            if (CZRTradeCapability::isHongKongIndex(stock.symbol.toStdString(), stock.type3, 0))
                m_indexCodes.insert(stock.symbol);
            // Membership of group 8 is what sets the held badge in fillQuoteFields().
            if (group.group_id == 8)
                m_heldCodes.insert(stock.symbol);
        }
    }
}

// Quotes must be stored through here: one written straight into m_quotes would not be marked, and
// a push refresh would leave its row with the old texts.
void ZRWatchListPresenter::storeQuote(const QString &code, const ZRBriefQuote &quote)
{
    m_quotes.insert(code, quote);
    m_storedSinceRows.insert(code);
}

// The reference points into m_quoteTexts and holds only until that table next changes, so the
// caller copies what it needs at once.
const ZRWatchListPresenter::QuoteTexts &ZRWatchListPresenter::quoteTextsOf(const QString &code,
                                                                           const ZRBriefQuote &q)
{
    auto found = m_quoteTexts.find(code);
    if (found != m_quoteTexts.end() && found->from == q)
        return *found;
    QuoteTexts texts;
    texts.from = q;
    // The index test depends on the code and the quote's market flag, so it is repeated only when
    // that flag differs from the cached one.
    texts.hongKongIndex = found != m_quoteTexts.end() && found->from.first == q.first
                              ? found->hongKongIndex
                              : CZRTradeCapability::isHongKongIndex(code.toStdString(), 0, q.first);
    if (q.tradeStatus == kZRRowsTradeStatusDelisted) {
        texts.priceText = QStringLiteral("--");
        texts.changeText = IZRLang::tr(kZRRowsDelistedText);
        for (int i = 0; i < kZRWatchListMetricCount; ++i) {
            texts.metricTexts.append(QStringLiteral("--"));
            texts.metricTrends.append(std::nullopt);
        }
    } else {
        // The price and change columns are metrics 0 and 1: one text each.
        const ZRWatchListMarket market = zrWatchListMarketOf(code);
        // The cached texts of a delisted quote are all dashes and cannot serve as a base once the
        // security trades again, so everything is then formatted afresh.
        const bool reuse = found != m_quoteTexts.end() && found->from.tradeStatus != kZRRowsTradeStatusDelisted;
        texts.metricTexts = reuse ? zrWatchListMetricTexts(q, market, found->from, found->metricTexts)
                                  : zrWatchListMetricTexts(q, market);
        texts.priceText = texts.metricTexts.at(0);
        texts.changeText = texts.metricTexts.at(1);
        texts.metricTrends = zrWatchListMetricTrends(q.chgVal, q.chgPctYtd, q.chgPct5d, q.chgPct20d);
        // A list too short for index 2, or an empty entry there, gives 0.
        texts.trend = texts.metricTrends.value(2).value_or(0);
    }
    if (found != m_quoteTexts.end()) {
        *found = std::move(texts);
        return *found;
    }
    return *m_quoteTexts.insert(code, std::move(texts));
}

bool ZRWatchListPresenter::isDelisted(const QString &code) const
{
    // A code without a quote counts as not delisted.
    const auto found = m_quotes.constFind(code);
    return found != m_quotes.cend() && found->tradeStatus == kZRRowsTradeStatusDelisted;
}

// Sets the parts a push refresh leaves alone (pin, groups, market, sparkline) and leaves the rest
// to fillQuoteFields(). A field that depends on the quote belongs there, or pushes will not update
// it.
ZRWatchListRowSnapshot ZRWatchListPresenter::buildRow(const QString &code, const QSet<QString> &pinned)
{
    ZRWatchListRowSnapshot row;
    row.code = code;
    row.pinned = pinned.contains(code);
    row.groupEntries = m_memberships.groupsOf(code);
    row.marketKind = quint32(zrWatchListMarketCode(code));
    if (!isDelisted(code)) {
        const ZRWatchListSparklines::Course course = m_sparklines.courseOf(code);
        row.sparkSeries = course.prices;
        row.sparkBase = course.previousClose;
    }
    fillQuoteFields(row);
    return row;
}

// The row may be new or one already shown, so both branches must write every quote field; one left
// out would keep its earlier value. row.code has to be set beforehand.
void ZRWatchListPresenter::fillQuoteFields(ZRWatchListRowSnapshot &row)
{
    const QString &code = row.code;
    // A push of the code may have brought its session quotes too.
    const ZRWatchListSessionPrice session =
        zrSessionPriceOf(code, m_repository->sessionSlice(code), marketSessionKindOf(code));
    row.extPriceText = session.valid ? session.priceText : QString();
    row.extChangeText = session.valid ? session.changeText : QString();
    row.extSessionKind = session.valid ? session.sessionType : 0;
    row.tradable = !m_indexCodes.contains(code);
    const auto name = m_displayNames.constFind(code);
    // Order of preference for the name: the quote's own, then the groups' display name, then the
    // code in display form.
    row.name = name != m_displayNames.cend() ? *name : zrWatchListDisplayCode(code);
    const auto found = m_quotes.constFind(code);
    if (found != m_quotes.cend()) {
        const ZRBriefQuote &q = *found;
        const QuoteTexts &texts = quoteTextsOf(code, q);
        if (texts.hongKongIndex)
            row.tradable = false;
        row.priceText = texts.priceText;
        row.changeText = texts.changeText;
        row.metricTexts = texts.metricTexts;
        row.metricTrends = texts.metricTrends;
        row.trend = texts.trend;
        // A price of 12345 with power 2 becomes 123.45; with power 0 or less the number is used as
        // it stands. Comparing scaled values keeps a mere change of power from looking like a
        // price move.
        const double price = q.power > 0 ? double(q.price) / std::pow(10.0, q.power) : double(q.price);
        row.flashPending = zrPriceChanged(m_lastPrices, code, price);
        if (!q.name.isEmpty())
            row.name = q.name;
    } else {
        row.priceText.clear();
        row.changeText.clear();
        row.metricTexts.clear();
        row.metricTrends.clear();
        row.trend = 0;
        row.flashPending = false;
    }
    row.status = zrWatchListBadgeKind(m_heldCodes.contains(code), found != m_quotes.cend() && found->delay);
}

// ---- requests for quotes

void ZRWatchListPresenter::fetchFirstScreenQuotes()
{
    QPointer<ZRWatchListPresenter> self(this);
    const quint64 generation = m_quoteGeneration;
    // Two snapshots in quick succession send requests 1 and 2. Whichever reply comes first, only
    // that of request 2 is used.
    const quint64 request = ++m_firstScreenRequest;
    m_repository->requestBriefQuotes(
        m_allCodes,
        [self, generation, request](bool ok, QList<ZRBriefQuote> quotes) {
            if (!self || self->m_quoteGeneration != generation || self->m_firstScreenRequest != request)
                return;
            // Both flags are set before the quotes are applied, because applyFetchedQuotes()
            // updates the load state itself and would otherwise judge by the previous result. The
            // call at the end serves the failed reply.
            self->m_firstScreenDone = true;
            self->m_firstScreenFailed = !ok;
            if (ok)
                self->applyFetchedQuotes(quotes);
            self->updateLoadState();
        },
        false);
}

void ZRWatchListPresenter::refreshSubRows()
{
    // Without a session the reply leaves the two US session marks untouched.
    pullSubRows(std::nullopt);
}

void ZRWatchListPresenter::pullSubRows(std::optional<int> usSession)
{
    if (!m_repository || !m_active || m_allCodes.isEmpty())
        return;
    // Stamped when the request is sent, not when it is answered, so a slow reply does not invite a
    // stale pull meanwhile.
    m_lastSubRowRefreshAt = now();
    // Recorded before the request, so the same status repeated during the pull does not start a
    // second one.
    if (usSession)
        m_usSessionPulling = *usSession;
    QPointer<ZRWatchListPresenter> self(this);
    const quint64 generation = m_quoteGeneration;
    m_repository->requestBriefQuotes(
        m_allCodes,
        [self, generation, usSession](bool ok, QList<ZRBriefQuote> quotes) {
            if (!self || self->m_quoteGeneration != generation)
                return;
            // Only the latest session's pull may settle the mark. If kind 1 is being pulled and
            // the status moves to 2, the late reply for 1 still fills rows but neither clears the
            // mark nor counts as pulled.
            if (usSession && self->m_usSessionPulling == *usSession) {
                // A failed pull leaves the session to the next status.
                self->m_usSessionPulling = -1;
                if (ok)
                    self->m_usSessionPulled = *usSession;
            }
            if (ok)
                self->applyFetchedQuotes(quotes);
        },
        true);
}

void ZRWatchListPresenter::refreshUsMarketStatus()
{
    if (m_repository && m_active && currentGroupHasUsSecurity())
        m_repository->refreshMarketStatus({QStringLiteral("us")});
}

void ZRWatchListPresenter::onMarketStatusUpdated()
{
    // The extended-session rows follow the US session: a status pushed again
    // unchanged pulls nothing (the server repeats it every few seconds, and a
    // pull of every code races the pushes).
    if (m_active && std::any_of(m_allCodes.cbegin(), m_allCodes.cend(),
                                [](const QString &c) { return zrWatchListMarketCode(c) == 7; })) {
        const std::optional<ZRMarketStatus> us =
            m_repository ? m_repository->marketStatus(QStringLiteral("us")) : std::nullopt;
        // A missing status counts as 0, which differs from the initial -1 marks, so the first call
        // pulls even then. The whole list is checked for US codes, not just the open tab, since
        // the pull covers it all.
        const int usSession = us ? us->newSession : 0;
        if (usSession != m_usSessionPulled && usSession != m_usSessionPulling)
            pullSubRows(usSession);
    }
    // Runs even when nothing is pulled, because the rows' extended prices are chosen by the
    // session kind of their market.
    refreshSnapshot();
}

void ZRWatchListPresenter::onQuoteTick()
{
    if (!m_active || !m_repository)
        return;
    const QStringList codes = currentCodes();
    if (codes.isEmpty())
        return;
    // The rows are filled from the cache first; the rest of the tick only looks for markets whose
    // quotes have stopped moving.
    applyCachedQuotes(codes, "tick");
    const qint64 at = now();

    struct MarketRecord
    {
        QString key;
        int count = 0;
        int changed = 0;
        bool open = false;
        QString firstStale;
    };
    std::vector<MarketRecord> records; // in order of first appearance
    for (const QString &code : codes) {
        const std::optional<ZRBriefQuote> quote = m_repository->briefQuote(code);
        const QString key = zrWatchListMarketKey(code);
        if (!quote || key.isEmpty())
            continue;
        auto record = std::find_if(records.begin(), records.end(), [&key](const MarketRecord &r) { return r.key == key; });
        if (record == records.end()) {
            records.push_back(MarketRecord{key, 0, 0, false, {}});
            // push_back() may move the records, so the iterator is taken again.
            record = records.end() - 1;
        }
        ++record->count;
        const int session = marketSessionKindOf(code);
        // Rewritten for each code, but the session is looked up by market key, so all codes of one
        // record give the same answer.
        record->open = session == ZRSessionTrading || session == ZRSessionCallAuction;
        const auto seen = m_lastQtTime.constFind(code);
        if (seen != m_lastQtTime.cend() && *seen == quote->qtTime) {
            // A time last seen to change at 10000 is stale from 55000 on (45000 ms); at 54000 it
            // is not yet. Only the first such code is kept, for the log.
            if (at - m_lastChangeAt.value(code, at) >= kStaleAfterMs && record->firstStale.isEmpty())
                record->firstStale = code;
        } else {
            // A code seen for the first time also counts as changed, so a newly added market is
            // not taken for stale on its first tick.
            m_lastQtTime.insert(code, quote->qtTime);
            m_lastChangeAt.insert(code, at);
            ++record->changed;
        }
    }
    const auto stale = std::find_if(records.cbegin(), records.cend(), [](const MarketRecord &r) {
        // One code that moved in this tick vouches for its whole market, so a few thinly traded
        // codes do not force a pull. Closed markets are expected to stand still and are passed
        // over.
        return r.open && r.count > 0 && r.changed == 0 && !r.firstStale.isEmpty();
    });
    if (stale == records.cend())
        return;
    // -1 means nothing has been pulled yet. After a pull at 100000, a stale market found at 130000
    // waits, while one found at 160000 pulls.
    if (m_lastSubRowRefreshAt >= 0 && at - m_lastSubRowRefreshAt < kZRRowsStaleRefreshGapMs)
        return;
    m_lastSubRowRefreshAt = at;
    ZRLOG_WARN(Quote, "[watchlist-row] stale market={} codes={} first={} thresholdMs={} -> force pull", stale->key,
               stale->count, stale->firstStale, kStaleAfterMs);
    // Pulls every code of the list, not just those of the stale market.
    refreshSubRows();
}
