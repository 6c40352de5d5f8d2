/*
 * Connects the widget's requests, the shared store's signals and the quote repository, and keeps
 * the state from which the page is drawn. A snapshot is normalised into groups, codes and names,
 * then drawn, subscribed and, while the page is active, followed by a first-screen quote request.
 * Edits travel the other way as mutations, and their result is seen when the store publishes its
 * next snapshot. The load state is derived from a few flags in updateLoadState(), so code that
 * changes one of them has to call it afterwards. activate() must run before snapshots are adopted.
 */
#include "ZRQuote/WatchList/Presenter/ZRWatchListPresenter.h"

#include "ZRBizData/WatchList/ZRWatchListGroups.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRQuote/WatchList/Repository/ZRWatchListRepository.h"
#include "ZRQuote/WatchList/Service/ZRWatchListService.h"
#include "ZRQuote/WatchList/Store/ZRWatchListStore.h"
#include "ZRQuote/WatchList/Widget/ZRWatchListWidget.h"
#include "ZRQuote/ZRQuoteTradeRequest.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"

#include <QCursor>
#include <QRect>
#include <QSet>
#include <QToolTip>

#include <memory>

namespace {

// Id 0 supplies m_allCodes, which the quote requests cover, and is the tab to fall back to when
// the selected one goes away.
constexpr int kZRPresenterAllGroup = 0;

std::shared_ptr<ZRMessageBody> zrPresenterSymbolBody(const QString &symbol)
{
    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(symbol.toStdString());
    return body;
}

} // namespace

ZRWatchListPresenter::ZRWatchListPresenter(ZRWatchListWidget *widget, QObject *parent)
    : QObject(parent)
    , m_widget(widget)
    , m_repository(new ZRWatchListRepository)
    , m_sparklines([this] { return now(); })
{
    // Only the intervals are set here. activate() starts the tick; refreshSnapshot() starts and
    // stops the other two, depending on the codes on show.
    m_subRowTimer.setInterval(kSubRowIntervalMs);
    m_tickTimer.setInterval(kTickIntervalMs);
    m_marketTimer.setInterval(kMarketIntervalMs);
    // now() reads this timer when no clock is injected, so it has to be running before any quote
    // work begins.
    m_elapsed.start();

    connect(m_repository, &ZRWatchListRepository::briefQuotesUpdated, this,
            &ZRWatchListPresenter::onBriefQuotesUpdated);
    connect(m_repository, &ZRWatchListRepository::marketStatusUpdated, this,
            &ZRWatchListPresenter::onMarketStatusUpdated);
    connect(&m_subRowTimer, &QTimer::timeout, this, &ZRWatchListPresenter::refreshSubRows);
    connect(&m_marketTimer, &QTimer::timeout, this, &ZRWatchListPresenter::refreshUsMarketStatus);
    connect(&m_tickTimer, &QTimer::timeout, this, &ZRWatchListPresenter::onQuoteTick);
    connect(&m_sparklines, &ZRWatchListSparklines::courseArrived, this, &ZRWatchListPresenter::refreshSnapshot);
    // Cached row texts carry translated units; the next rows are formatted anew.
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            // quoteTextsOf() returns the cached texts as long as the quote is equal, so without
            // this clearing the old language would stay until a quote moved.
            m_quoteTexts.clear();
            refreshSnapshot();
        },
        this);
    // A list that failed while the servers were away loads again once the
    // push channel is back, as a press of its retry button would.
    IZRMessageDispatch::bind(
        kZRMsg_PushConnected,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            // m_started stays set after deactivate(), so a hidden page whose failure is still
            // flagged retries as well.
            if (m_started && m_failureShown) {
                ZRLOG_INFO(Quote, "[watchlist-load] push channel back: retrying the failed load");
                onRetryRequested();
            }
        },
        this);
    ZRWatchListStore &store = ZRWatchListStore::instance();
    // Snapshots before the first activate() are ignored; activate() then adopts whatever the store
    // holds. The clear and failure signals below have no such check.
    connect(&store, &ZRWatchListStore::snapshotChanged, this, [this](const ZRWatchListGroups &snapshot) {
        if (m_started)
            onSnapshotChanged(snapshot);
    });
    connect(&store, &ZRWatchListStore::snapshotCleared, this, &ZRWatchListPresenter::onSnapshotCleared);
    connect(&store, &ZRWatchListStore::syncFailed, this, &ZRWatchListPresenter::onSyncFailed);
    if (m_widget)
        connectWidget();
}

ZRWatchListPresenter::~ZRWatchListPresenter()
{
    // Releases the brief-quote subscription; late quote callbacks see it gone.
    delete m_repository;
}

void ZRWatchListPresenter::connectWidget()
{
    ZRWatchListWidget *w = m_widget;
    connect(w, &ZRWatchListWidget::groupSelected, this, &ZRWatchListPresenter::onGroupSelected);
    connect(w, &ZRWatchListWidget::retryRequested, this, &ZRWatchListPresenter::onRetryRequested);
    connect(w, &ZRWatchListWidget::createGroupRequested, this,
            [this](const QString &name) { submitKind(kZRWatchListCreateGroup, 0, {}, name); });
    connect(w, &ZRWatchListWidget::renameGroupRequested, this,
            [this](int id, const QString &name) { submitKind(kZRWatchListRenameGroup, id, {}, name); });
    connect(w, &ZRWatchListWidget::deleteGroupRequested, this,
            [this](int id) { submitKind(kZRWatchListDeleteGroup, id); });
    connect(w, &ZRWatchListWidget::toggleGroupHiddenRequested, this,
            [this](int id) { submitKind(kZRWatchListToggleGroupHidden, id); });
    connect(w, &ZRWatchListWidget::groupsReordered, this, [this](const QList<int> &ids) {
        ZRWatchListMutation m;
        m.kind = kZRWatchListReorderGroups;
        m.groupIds = ids;
        submit(m);
    });
    // The tab open when the request arrives decides: on tab 0 it becomes
    // kZRWatchListRemoveFromAll, on tab 12 kZRWatchListRemoveFromGroup with id 12.
    connect(w, &ZRWatchListWidget::removeRequested, this, [this](const QString &symbol) {
        submitKind(m_currentGroupId != kZRPresenterAllGroup ? kZRWatchListRemoveFromGroup : kZRWatchListRemoveFromAll,
                   m_currentGroupId, symbol);
    });
    connect(w, &ZRWatchListWidget::groupToggledRequested, this, &ZRWatchListPresenter::toggleGroup);
    connect(w, &ZRWatchListWidget::pinRequested, this,
            [this](const QString &symbol) { submitKind(kZRWatchListPinStock, m_currentGroupId, symbol); });
    connect(w, &ZRWatchListWidget::unpinRequested, this,
            [this](const QString &symbol) { submitKind(kZRWatchListUnpinStock, m_currentGroupId, symbol); });
    connect(w, &ZRWatchListWidget::orderRequested, this, &ZRWatchListPresenter::reorderStocks);
    connect(w, &ZRWatchListWidget::tradeRequested, this, &ZRWatchListPresenter::requestTrade);
    connect(w, &ZRWatchListWidget::symbolActivated, this, &ZRWatchListPresenter::openDetail);
    connect(w, &ZRWatchListWidget::sortRequested, this, &ZRWatchListPresenter::changeSort);
}

qint64 ZRWatchListPresenter::now() const
{
    // Milliseconds from a running timer, not the time of day: only differences between two
    // readings mean anything.
    return m_clock ? m_clock() : m_elapsed.elapsed();
}

// ---- life cycle and load state

void ZRWatchListPresenter::activate()
{
    // Set before the store is asked, so a snapshot published during refreshNow() passes the
    // m_started check of the signal handler.
    m_started = true;
    m_active = true;
    m_tickTimer.start();
    ZRWatchListStore &store = ZRWatchListStore::instance();
    if (store.isReady())
        onSnapshotChanged(store.snapshot());
    else
        store.refreshNow();
    updateLoadState();
}

void ZRWatchListPresenter::deactivate()
{
    m_active = false;
    m_tickTimer.stop();
    m_subRowTimer.stop();
    // Cleared with its timer, so the next showing starts with no pull counted as already made.
    m_subRowLatch = false;
    m_marketTimer.stop();
    updateLoadState();
}

void ZRWatchListPresenter::updateLoadState()
{
    if (!m_widget)
        return;
    // A failed group sync counts only until a first snapshot has arrived; from then on only a
    // failed first screen does. Loading needs an active page with no quote at all: if pushes have
    // filled three rows while the first screen is pending, neither state is shown.
    const bool failed = (m_syncFailed && !m_groupsReady) || (m_firstScreenFailed && m_groupsReady);
    const bool loading = !failed && m_active && !m_firstScreenDone && m_quotes.isEmpty();
    if (loading == m_loadingShown && failed == m_failureShown)
        return;
    m_loadingShown = loading;
    m_failureShown = failed;
    m_widget->setLoadState(ZRWatchListWidget::Feature::kWatchList, loading, failed);
}

void ZRWatchListPresenter::onSnapshotChanged(const ZRWatchListGroups &snapshot)
{
    m_groupsReady = true;
    m_syncFailed = false;
    m_groups = ZRWatchListService::normalizeGroups(snapshot.parsedGroups);
    const ZRSecuGroup *all = ZRWatchListService::findGroup(m_groups, kZRPresenterAllGroup);
    m_allCodes = all ? ZRWatchListService::groupSymbols(*all) : QStringList();
    m_displayNames = ZRWatchListService::displayNames(m_groups);
    // Needs the new m_groups and has to precede refreshSnapshot(), which reads the counts,
    // memberships and index codes built here.
    indexGroups();
    const QSet<QString> listed(m_allCodes.cbegin(), m_allCodes.cend());
    for (auto it = m_quotes.begin(); it != m_quotes.end();) {
        if (listed.contains(it.key())) {
            ++it;
        } else {
            // The key is read before erase() invalidates the iterator. erase() returns the next
            // entry, so this branch must not advance again.
            m_quoteTexts.remove(it.key());
            it = m_quotes.erase(it);
        }
    }
    // The selected tab may have been deleted or hidden by this snapshot.
    const QList<ZRSecuGroup> visible = ZRWatchListService::visibleGroups(m_groups);
    if (!ZRWatchListService::findGroup(visible, m_currentGroupId))
        m_currentGroupId = kZRPresenterAllGroup;
    refreshSnapshot();
    updateLoadState();
    m_repository->setBriefCodes(m_allCodes);
    if (m_allCodes.isEmpty()) {
        // An empty list sends no quote request, so no reply would ever end the loading state; it
        // is ended here. A hidden page leaves this to its next activate().
        if (m_active) {
            m_firstScreenDone = true;
            updateLoadState();
        }
    } else if (m_active) {
        // Runs for every snapshot adopted while active. m_firstScreenDone keeps its value from an
        // earlier reply, so a later snapshot does not bring the loading state back.
        fetchFirstScreenQuotes();
    }
}

void ZRWatchListPresenter::onSnapshotCleared()
{
    // Quote replies under way carry the old number and are dropped when they arrive, so they
    // cannot refill the rows cleared below.
    ++m_quoteGeneration;
    // -1 stands for no session, so the next US market status pulls the rows again.
    m_usSessionPulled = -1;
    m_usSessionPulling = -1;
    m_repository->clearBriefCodes();
    m_groups.clear();
    indexGroups();
    m_allCodes.clear();
    m_displayNames.clear();
    m_quotes.clear();
    m_quoteTexts.clear();
    m_lastQtTime.clear();
    m_lastChangeAt.clear();
    m_sparklines.clear();
    m_currentGroupId = kZRPresenterAllGroup;
    m_groupsReady = false;
    m_syncFailed = false;
    m_firstScreenFailed = false;
    m_firstScreenDone = false;
    refreshSnapshot();
    updateLoadState();
}

void ZRWatchListPresenter::onSyncFailed(const QString &error)
{
    // With groups already held the failure is only remembered: updateLoadState() ignores it and
    // the rows stay up.
    m_syncFailed = true;
    if (!m_groupsReady)
        m_firstScreenDone = true;
    ZRLOG_WARN(Quote, "[watchlist-load] group sync failed: {}", error);
    updateLoadState();
}

void ZRWatchListPresenter::onRetryRequested()
{
    ZRLOG_INFO(Quote, "[watchlist-load] retry requested (groupsReady={})", m_groupsReady);
    ZRWatchListStore &store = ZRWatchListStore::instance();
    if (!m_groupsReady) {
        m_syncFailed = false;
        m_firstScreenDone = false;
        store.refreshNow();
        // Neither a snapshot nor a running fetch means no answer will follow, so the failure is
        // restored; otherwise the page would go on loading for good.
        if (!m_groupsReady && !store.isFetching()) {
            m_syncFailed = true;
            m_firstScreenDone = true;
        }
    } else if (m_active && !m_allCodes.isEmpty()) {
        // m_firstScreenFailed is not reset here, so a failure on show stays until the new reply
        // decides. An empty list or a hidden page only syncs the groups.
        store.refreshNow();
        fetchFirstScreenQuotes();
    } else {
        store.refreshNow();
    }
    updateLoadState();
}

// ---- requests

void ZRWatchListPresenter::submit(const ZRWatchListMutation &mutation, std::function<void()> onFailure)
{
    // The reply may come after the widget or this presenter is gone. The callback therefore holds
    // a guarded widget pointer and never this, and an onFailure passed in must do likewise.
    // Without a widget neither the tip nor onFailure runs.
    QPointer<ZRWatchListWidget> widget = m_widget;
    ZRWatchListStore::instance().submitMutation(
        mutation, [widget, onFailure = std::move(onFailure)](bool ok, const QString &error) {
            if (ok || !widget)
                return;
            const QString text = error.isEmpty() ? QStringLiteral("分组保存失败") : error;
            // The server's words, shown as written.
            QToolTip::showText(QCursor::pos(), zrPlainToolTip(text), widget, QRect());
            if (onFailure)
                onFailure();
        });
}

void ZRWatchListPresenter::submitKind(int kind, int groupId, const QString &symbol, const QString &name)
{
    ZRWatchListMutation m;
    m.kind = EnZRWatchListMutationKind(kind);
    m.groupId = groupId;
    m.secu.symbol = symbol;
    m.groupName = name;
    submit(m);
}

void ZRWatchListPresenter::toggleGroup(const QString &symbol, int groupId, bool joined)
{
    ZRWatchListMutation m;
    // joined is the state the user asked for, not the one held. On failure the same three values
    // go back to the widget, which takes its toggle back.
    m.kind = joined ? kZRWatchListAddToGroup : kZRWatchListRemoveFromGroup;
    m.groupId = groupId;
    m.secu.symbol = symbol;
    QPointer<ZRWatchListWidget> widget = m_widget;
    submit(m, [widget, symbol, groupId, joined] {
        if (widget)
            widget->revertGroupToggle(symbol, groupId, joined);
    });
}

void ZRWatchListPresenter::reorderStocks(const QStringList &symbols)
{
    // An active metric sort would override the order just chosen by hand, so sorting is switched
    // off. The rows are not refreshed here.
    m_sortMetric = -1;
    ZRWatchListMutation m;
    m.kind = kZRWatchListReorderStocks;
    m.groupId = m_currentGroupId;
    m.symbols = symbols;
    submit(m);
}

void ZRWatchListPresenter::changeSort(int metric, bool ascending)
{
    // Valid values are -1 for no sorting and 0 up to kZRWatchListMetricCount - 1; anything else
    // leaves the sort as it was.
    if (metric < -1 || metric >= kZRWatchListMetricCount)
        return;
    m_sortMetric = metric;
    m_sortAscending = ascending;
    refreshSnapshot();
}

void ZRWatchListPresenter::onGroupSelected(int groupId)
{
    // A request can name a tab that is no longer visible. That, or the tab already open, changes
    // nothing and rebuilds no rows.
    const QList<ZRSecuGroup> visible = ZRWatchListService::visibleGroups(m_groups);
    if (!ZRWatchListService::findGroup(visible, groupId) || groupId == m_currentGroupId)
        return;
    m_currentGroupId = groupId;
    refreshSnapshot();
}

void ZRWatchListPresenter::openDetail(const QString &symbol)
{
    if (!symbol.isEmpty())
        IZRMessageDispatch::postAsync(kZRMsg_OpenStockDetail, zrPresenterSymbolBody(symbol));
}

void ZRWatchListPresenter::requestTrade(const QString &symbol)
{
    zrPostTradeRequest(symbol, m_widget.data());
}
