/*
 * Keeps one process-wide cache of cash movements and the filtered copy that views read. Pushes,
 * refresh calls and filter changes beyond the loaded range all end in fetch, whose reply replaces
 * the cache, refilters it and emits changed. Filter changes inside the loaded range are answered
 * from the cache without a request. Two sequence numbers, one for rows and one for option lists,
 * are copied into each request, so a reply whose number no longer matches is dropped. Loading
 * needs an attached view, and attaching does not load by itself: the view calls refresh
 * afterwards.
 */
#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"

#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kCashFlowRefreshDelayMs = 800;

std::string cashFlowStoreDate(const QDate &date)
{
    // Gives year-month-day text; an invalid date gives an empty string.
    return date.toString(Qt::ISODate).toStdString();
}

void appendCashFlowCurrency(std::vector<std::string> &list, const std::string &code, bool &added)
{
    // The comparison is exact, so callers settle case and blanks first. The flag is only ever
    // raised here, which lets a caller run a whole loop and then ask once whether anything was
    // new.
    if (code.empty() || std::find(list.begin(), list.end(), code) != list.end())
        return;
    list.push_back(code);
    added = true;
}

} // namespace

ZRCashFlowStore *ZRCashFlowStore::instance()
{
    // Built on the first call. The constructor can hook aboutToQuit only if the application object
    // exists by then.
    static ZRCashFlowStore store;
    return &store;
}

ZRCashFlowStore::ZRCashFlowStore()
    : m_refreshTimer(new QTimer(this))
{
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(kCashFlowRefreshDelayMs);
    connect(m_refreshTimer, &QTimer::timeout, this, &ZRCashFlowStore::fetch);
    // A trade push, or the push channel back after an outage (pushes were missed).
    for (ZRMsgId id : {kZRMsg_TradePush, kZRMsg_PushConnected}) {
        IZRMessageDispatch::bind(
            id,
            [this](ZRMsgId msg, std::shared_ptr<ZRMessageBody>) {
                // A push without a view is dropped, not remembered for the next attach.
                if (m_attachedViews <= 0)
                    return;
                ZRLOG_INFO(Trade, "[cash-flow-store] {} -> schedule refresh",
                           msg == kZRMsg_TradePush ? "trade push" : "push channel back");
                // Starting a running timer begins the wait again: pushes at 0, 300 and 600 ms give
                // one fetch at 1400 ms.
                m_refreshTimer->start();
            },
            this);
    }
    IZRMessageDispatch::bind(
        kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { clearRows("logout"); }, this);
    // The store outlives the application object: it lets go of the bus and
    // the event loop while both still exist.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ZRCashFlowStore::shutDown);
}

ZRCashFlowStore::~ZRCashFlowStore()
{
    // Also covers a store built before any application object, for which shutDown was never
    // connected.
    IZRMessageDispatch::unBind(this);
}

void ZRCashFlowStore::shutDown()
{
    IZRMessageDispatch::unBind(this);
    m_refreshTimer->stop();
}

void ZRCashFlowStore::attach()
{
    if (m_attachedViews++ == 0)
        ZRLOG_INFO(Trade, "[cash-flow-store] first view attached -> push refresh enabled");
}

void ZRCashFlowStore::detach()
{
    // An unmatched detach leaves the count at 0, so the next attach counts as the first again.
    if (m_attachedViews > 0)
        --m_attachedViews;
    if (m_attachedViews == 0)
        ZRLOG_INFO(Trade, "[cash-flow-store] no view attached -> push refresh suspended");
}

void ZRCashFlowStore::refresh()
{
    fetch();
}

void ZRCashFlowStore::fetch()
{
    // Checked here as well as on the push, because the last view can detach while the timer is
    // running.
    if (m_attachedViews <= 0) {
        ZRLOG_INFO(Trade, "[cash-flow-store] skip fetch: no view attached");
        return;
    }
    // However many refreshes arrive while a request is out, one follow-up fetch serves them all.
    if (m_inFlight) {
        ZRLOG_INFO(Trade, "[cash-flow-store] refresh merged into in-flight request");
        m_refetchAfterReply = true;
        return;
    }
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service || !service->isReady()) {
        ZRLOG_WARN(Trade, "[cash-flow-store] trade data service not ready, skip fetch");
        // Cached rows stay; just the load state falls back, and listeners hear of it only if it
        // really changes.
        if (m_loadState != ZRCashFlowLoadState::kIdle) {
            m_loadState = ZRCashFlowLoadState::kIdle;
            Q_EMIT changed();
        }
        return;
    }
    // Number and flags are set before the signal and the request, so a listener that calls refresh
    // from changed is merged instead of sending a second request.
    const quint64 seq = ++m_requestSeq;
    m_inFlight = true;
    m_refetchAfterReply = false;
    m_loadState = ZRCashFlowLoadState::kLoading;
    Q_EMIT changed();

    const QDate from = zrCashFlowFirstDay();
    const QDate to = QDate::currentDate();
    // The callback may outlive the store; the QPointer turns null once the store is destroyed.
    const QPointer<ZRCashFlowStore> guard(this);
    service->fetchCashFlow(
        [guard, seq, from, to](bool ok, const ZRCashFlowResult &result) {
            if (guard)
                guard->onCashFlowReply(seq, from, to, ok, result);
        },
        cashFlowStoreDate(from), cashFlowStoreDate(to), 0, 0, {}, false, 0, {}, {}, {}, {});
}

void ZRCashFlowStore::onCashFlowReply(quint64 seq, const QDate &from, const QDate &to, bool ok,
                                      const ZRCashFlowResult &result)
{
    // A stale reply leaves the newer request outstanding.
    if (seq != m_requestSeq)
        return;
    m_inFlight = false;
    if (ok) {
        m_allRows.clear();
        for (const ZRCashFlowRecord &group : result.records) {
            for (const ZRCashFlowItem &item : group.list) {
                m_allRows.append(item);
                // An item without its own currency takes that of its group, so filtering and
                // collectCurrencies see a filled code.
                if (item.currency.empty())
                    m_allRows.last().currency = group.currency;
            }
        }
        // The scope is the range that was asked for, not today's: a reply arriving after midnight
        // does not claim the new day.
        m_scopeFrom = from;
        m_scopeTo = to;
        // Uses the filters as they are now, which may have changed since the request left.
        filterRows();
        // May emit optionsChanged while the load state still says loading.
        collectCurrencies();
        m_loadState = ZRCashFlowLoadState::kLoaded;
        ZRLOG_INFO(Trade, "[cash-flow-store] fetchCashFlow: groups={}, cached={}, visible={}, scope=[{}, {}]",
                   result.records.size(), m_allRows.size(), m_visibleRows.size(), cashFlowStoreDate(from),
                   cashFlowStoreDate(to));
    } else {
        // A failure keeps the old rows and their scope.
        m_loadState = ZRCashFlowLoadState::kFailed;
        ZRLOG_WARN(Trade, "[cash-flow-store] fetchCashFlow failed, keep {} rows", m_visibleRows.size());
    }
    Q_EMIT changed();
    if (m_refetchAfterReply) {
        // Lowered first because fetch can return early, which would leave the flag standing.
        m_refetchAfterReply = false;
        fetch();
    }
}

void ZRCashFlowStore::setFilters(const ZRCashFlowFilters &filters)
{
    if (filters == m_filters)
        return;
    // With data loaded up to the 10th, an end date of the 11th refetches, while the 9th only
    // refilters. Until a load succeeds the scope is invalid, so any changed filter refetches.
    const bool refetch = !m_scopeFrom.isValid() || !m_scopeTo.isValid() || filters.fromDate < m_scopeFrom
                         || filters.toDate > m_scopeTo;
    m_filters = filters;
    filterRows();
    Q_EMIT changed();
    ZRLOG_INFO(Trade,
               "[cash-flow-store] filters changed -> local refilter: flowType={}, direction={}, currency='{}', "
               "range=[{}, {}], keyword='{}'",
               filters.flowType, filters.direction, filters.currency.toStdString(),
               cashFlowStoreDate(filters.fromDate), cashFlowStoreDate(filters.toDate),
               filters.keyword.toStdString());
    if (refetch) {
        // The outstanding reply, if any, is for the old scope.
        ++m_requestSeq;
        // Otherwise fetch would merge into the abandoned request, whose reply is now ignored.
        m_inFlight = false;
        fetch();
    }
}

void ZRCashFlowStore::fetchOptionLists()
{
    // After a failed reply only m_optionsRequested is still set, and it blocks another try until
    // clearRows. A service that is not ready sets no flag, so a later call tries again.
    if (m_optionsInFlight || m_optionsLoaded || m_optionsRequested)
        return;
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service || !service->isReady()) {
        ZRLOG_WARN(Trade, "[cash-flow-store] skip option lists: trade data service not ready");
        return;
    }
    m_optionsRequested = true;
    m_optionsInFlight = true;
    // Copied, not raised: at most one request goes out per clear, so the clear count identifies
    // it.
    const quint64 seq = m_optionsSeq;
    const QPointer<ZRCashFlowStore> guard(this);
    service->fetchCashFlowTypeList(
        [guard, seq](bool ok, const ZRCashFlowTypeListResult &result) {
            if (guard)
                guard->onTypeListReply(seq, ok, result);
        },
        true);
}

void ZRCashFlowStore::onTypeListReply(quint64 seq, bool ok, const ZRCashFlowTypeListResult &result)
{
    // The options of a session that has been cleared since.
    if (seq != m_optionsSeq)
        return;
    m_optionsInFlight = false;
    if (!ok) {
        ZRLOG_WARN(Trade, "[cash-flow-store] fetchCashFlowTypeList failed, keep {} types / {} currencies",
                   m_flowTypes.size(), m_currencies.size());
        return;
    }
    // Types are replaced, but currencies are merged, since loaded rows may already have added
    // some.
    m_flowTypes = result.flowTypeList;
    bool added = false;
    for (const std::string &code : result.multiCurrencyList)
        appendCashFlowCurrency(m_currencies, code, added);
    m_optionsLoaded = true;
    ZRLOG_INFO(Trade, "[cash-flow-store] fetchCashFlowTypeList: types={}, extraCurrencies={}", m_flowTypes.size(),
               m_currencies.size());
    Q_EMIT optionsChanged();
}

QList<ZRListSearchCandidate> ZRCashFlowStore::searchCandidates(const QString &text) const
{
    QList<ZRListSearchCandidate> candidates;
    const QString needle = text.trimmed();
    if (needle.isEmpty())
        return candidates;
    ZRCashFlowFilters others = m_filters;
    // The typed text stands in for the active keyword; with "abc" still applied, typing "xyz"
    // would find only rows matching both.
    others.keyword.clear();
    const ZRCashFlowRowTest passes(others);
    const ZRCashFlowKeywordTest contains(needle);
    for (const ZRCashFlowItem &row : m_allRows) {
        if (!passes.matches(row) || !contains.matches(row))
            continue;
        zrAppendSearchCandidate(candidates, QString::fromStdString(row.marketCode),
                                QString::fromStdString(row.stockCode), QString::fromStdString(row.stockName));
    }
    return candidates;
}

void ZRCashFlowStore::clearRows(const char *reason)
{
    // Raising both numbers disowns outstanding replies. Attached views stay counted, so a later
    // push can load again.
    ++m_requestSeq;
    m_inFlight = false;
    m_refetchAfterReply = false;
    m_allRows.clear();
    m_visibleRows.clear();
    m_scopeFrom = QDate();
    m_scopeTo = QDate();
    m_loadState = ZRCashFlowLoadState::kIdle;
    m_filters = ZRCashFlowFilters();
    m_flowTypes.clear();
    m_currencies.clear();
    ++m_optionsSeq;
    m_optionsInFlight = false;
    m_optionsLoaded = false;
    m_optionsRequested = false;
    ZRLOG_INFO(Trade, "[cash-flow-store] rows cleared ({})", reason);
    // Signals go out last, when every field is already reset.
    Q_EMIT changed();
    Q_EMIT optionsChanged();
}

void ZRCashFlowStore::filterRows()
{
    // Emits nothing; callers run it after changing the cache or the filters and then signal.
    m_visibleRows.clear();
    const ZRCashFlowRowTest passes(m_filters);
    for (const ZRCashFlowItem &row : std::as_const(m_allRows))
        if (passes.matches(row))
            m_visibleRows.append(row);
}

void ZRCashFlowStore::collectCurrencies()
{
    bool added = false;
    // " usd" and "USD" become one entry. Codes accumulate over reloads and go away only in
    // clearRows.
    for (const ZRCashFlowItem &row : std::as_const(m_allRows))
        appendCashFlowCurrency(m_currencies, QString::fromStdString(row.currency).trimmed().toUpper().toStdString(),
                               added);
    if (added)
        Q_EMIT optionsChanged();
}
