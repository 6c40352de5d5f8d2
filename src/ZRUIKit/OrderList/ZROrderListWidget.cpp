/*
 * Shows the open orders and today's finished orders in two tables under one toolbar, and lets the
 * user cancel or modify the open ones. Rows arrive in two ways: a fetch from the trade data
 * service replaces a segment's whole list, and the order service's row callback patches single
 * open orders in between. Both change the segment's orders first and then call its rebuild(). A
 * cancel passes an unlock check and a question before it reaches the order service, whose callback
 * reports the outcome. start() and stop() bracket a run, and counters raised in between let late
 * answers be told from current ones.
 */
#include "ZRUIKit/OrderList/ZROrderListWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRMenu.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTradeListCellRenderer.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"
#include "ZRUIKit/List/ZRTradeListState.h"
#include "ZRUIKit/List/ZRTradeListTable.h"
#include "ZRUIKit/Order/ZROrderActionConfirm.h"
#include "ZRUIKit/Order/ZRTradeUnlock.h"
#include "ZRUIKit/OrderList/ZROrderListAdapter.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"

#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

// Text ids, looked up with IZRLang::tr at the point of use rather than kept as strings, so that
// asking again after a language change gives the new wording.
constexpr unsigned int kOrderListOpenTitle = 60092;
constexpr unsigned int kOrderListDoneTitle = 60093;
constexpr unsigned int kOrderListCancelAll = 60090;
constexpr unsigned int kOrderListCancelAllQuestion = 60091;
constexpr unsigned int kOrderListCancelFailed = 60097;
constexpr unsigned int kOrderListNothingToCancel = 60099;
// Takes two arguments, succeeded and failed; the text below it takes the unknown count as a third.
constexpr unsigned int kOrderListCancelAllTally = 60100;
constexpr unsigned int kOrderListCancelAllTallyUnknown = 60787;
constexpr unsigned int kCancelUnknownHeading = 60784;
constexpr unsigned int kCancelUnknownText = 60785;
// Placeholder of a table with nothing loaded: the data service was not ready, or the user logged
// out. The next two stand for a failed first load and for a load that came back.
constexpr unsigned int kOrderListIdleText = 60076;
constexpr unsigned int kOrderListFailedText = 60075;
constexpr unsigned int kOrderListNoOrdersText = 60482;
// Open rows the list shows before it scrolls.
constexpr int kOrderListOpenRowsShown = 3;
// Quiet time before a pushed change is fetched. Each further push restarts it, so pushes at 0, 300
// and 600 ms lead to one refresh at 1400 ms.
constexpr int kOrderListRefreshDelayMs = 800;
// Shared by both fetches; neither asks for a second page.
constexpr int kOrderListFetchCount = 999;
constexpr int kOrderListOpenType = 1;

// Outcome counts of one cancel-all, shared by the callbacks of its orders; the last to answer
// reports them.
struct CancelTally
{
    int succeeded = 0;
    int failed = 0;
    int unknown = 0; // no verdict: the order may be cancelled
    // Starts at the number of orders sent and drops by one per answer; 0 means the counts above
    // are final.
    int pending = 0;
};

} // namespace

struct ZROrderListWidget::Private
{
    // Index 0 is the open table and 1 the done table; titles, loadSerial and releasePos use the
    // same index.
    ZROrderSegment segments[2];
    ZRTradeListSupport::Toolbar toolbar;
    QPushButton *cancelAllButton = nullptr;
    QLabel *titles[2] = {nullptr, nullptr};
    QTimer *refreshTimer = nullptr;
    // Guarded pointers, because a popup may delete itself on closing; the pointer then reads null
    // instead of dangling.
    QPointer<CZRQuestionPopup> confirmPopup;
    QPointer<CZRNotificationPopup> resultPopup;
    // Ids of orders whose single cancel was sent and not yet answered. submitCancelOne() refuses a
    // second cancel for an id in here; start() and stop() empty it.
    std::set<std::string> cancelsInFlight;
    // What the last restoreState() read. saveState() doesn't use these four: it reads the live
    // search box, segment and header.
    QString savedSearch;
    QString savedSortKey;
    int savedSortOrder = 0;
    QList<ZRTradeListSupport::ColumnState> savedColumns;
    // True only while order tracking is held, so it stays false when start() finds no order
    // service. It decides whether stop() has tracking to release and whether the delayed refresh
    // runs.
    bool started = false;
    // Whether a load has succeeded since construction or the last logout. Once it has, a failed or
    // skipped fetch leaves both the rows and the placeholder text alone.
    bool openLoaded = false;
    bool doneLoaded = false;
    // -1 can't be a real count, so the first one is announced even when it is 0.
    int lastOpenCount = -1;
    // The newest load of each table; an older answer is dropped.
    quint64 loadSerial[2] = {0, 0};
    // Raised by stop(): cancel answers of an earlier run show nothing.
    quint64 runEpoch = 0;
    // Where the last click in each table was let go, in viewport coordinates.
    QPoint releasePos[2];

    ZROrderSegment &open() { return segments[0]; }
    ZROrderSegment &done() { return segments[1]; }
};

// Builds and wires everything but fetches nothing; the first load waits for start() or a refresh
// by the user.
ZROrderListWidget::ZROrderListWidget(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrOrderListWidget"));
    CZRToastManager::instance().registerPanel(this);
    const auto columns = std::span<const ZRTradeListSupport::ColumnDef>(ZROrderListColumns::table());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    d->toolbar = ZRTradeListSupport::makeListToolbar(this);
    d->cancelAllButton = new QPushButton(d->toolbar.bar);
    d->cancelAllButton->setObjectName(QStringLiteral("zrOrderCancelAllButton"));
    d->cancelAllButton->setFlat(true);
    // Inserting at the columns button's own index puts cancel-all just before it.
    d->toolbar.layout->insertWidget(d->toolbar.layout->indexOf(d->toolbar.columnsButton), d->cancelAllButton);
    layout->addWidget(d->toolbar.bar);

    const unsigned int titleIds[2] = {kOrderListOpenTitle, kOrderListDoneTitle};
    for (int which = 0; which < 2; ++which) {
        ZROrderSegment &s = d->segments[which];
        s.titleTextId = titleIds[which];
        s.table = new ZRTableView(this);
        ZRTradeListSupport::styleListTable(s.table);
        s.emptyState = new ZREmptyState(s.table);
        s.emptyState->setKind(FEmptyStateKind::NoOrder);
        s.emptyState->setText(IZRLang::tr(kOrderListNoOrdersText));
        s.table->setEmptyState(s.emptyState);
        s.renderer = new ZRTradeListCellRenderer(s.table);
        s.table->setColumns(ZRTradeListSupport::listColumns(columns, s.renderer));
        d->titles[which] = new QLabel(IZRLang::tr(s.titleTextId), this);
        d->titles[which]->setObjectName(QStringLiteral("zrOrderSegmentTitle"));
        layout->addWidget(d->titles[which]);
        // Open orders are the ones acted on: their table shows a few rows
        // before it scrolls, and takes the larger share of the height; the
        // done table keeps room for a row, or for its placeholder's text.
        layout->addWidget(s.table, which == 0 ? 3 : 2);
        // Header, rows, horizontal scroll bar and both frame edges. With a header of 28, rows of
        // 30, a scroll bar of 12 and a frame of 1, the open table needs 28 + 90 + 12 + 2 = 132
        // pixels and the done table 28 + 30 + 12 + 2 = 72.
        s.table->setMinimumHeight(s.table->headerHeight()
                                  + (which == 0 ? kOrderListOpenRowsShown : 1)
                                        * s.table->verticalHeader()->defaultSectionSize()
                                  + s.table->horizontalScrollBar()->sizeHint().height() + 2 * s.table->frameWidth());
        // The raw pointer has to be taken before the move: afterwards the table owns the adapter
        // and the local unique_ptr is null.
        std::unique_ptr<ZROrderListAdapter> adapter = makeAdapter(s);
        s.adapter = adapter.get();
        s.table->setAdapter(std::move(adapter));
        // The clicked signal below carries an index but no position, so the filter notes where the
        // button was released for actionClick() to use.
        s.table->viewport()->installEventFilter(this);
        connect(s.table->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this, which](int section) { headerClicked(which, section); });
        connect(s.table, &QAbstractItemView::clicked, this,
                [this, which](const QModelIndex &index) { actionClick(which, index); });
    }

    // One search box filters both tables. Trimming makes a text of blanks count as no search.
    connect(d->toolbar.search, &ZRSearchEdit::textChanged, this, [this](const QString &text) {
        for (ZROrderSegment &s : d->segments) {
            s.searchText = text.trimmed();
            s.rebuild();
        }
        Q_EMIT viewStateChanged();
    });
    connect(d->toolbar.refreshButton, &ZRIconButton::clicked, this, &ZROrderListWidget::refresh);
    connect(d->cancelAllButton, &QPushButton::clicked, this, &ZROrderListWidget::cancelAll);
    connect(d->toolbar.columnsButton, &ZRIconButton::clicked, this, &ZROrderListWidget::showColumnMenu);

    // A single-shot timer, since start() on a running one begins the wait again; that is what
    // merges a burst of pushes into one refresh.
    d->refreshTimer = new QTimer(this);
    d->refreshTimer->setObjectName(QStringLiteral("zrOrderListRefreshTimer"));
    d->refreshTimer->setSingleShot(true);
    d->refreshTimer->setInterval(kOrderListRefreshDelayMs);
    // The message bindings below start the timer whether or not the widget is started, so the
    // check has to be made here, when it fires.
    connect(d->refreshTimer, &QTimer::timeout, this, [this] {
        if (d->started)
            refresh();
    });
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_OrderUpdate,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            // A write just placed or of unknown result: the list shows it at
            // once, beside the outcome the ticket tells.
            const uint64_t kind = body && body->has_p2() ? body->p2() : 0;
            // A message without a body or without p2 gives kind 0 and normally takes the delayed
            // path.
            if ((kind == ZROrderSubmitter::kOrderUpdateWriteAccepted
                 || kind == ZROrderSubmitter::kOrderUpdateResultUnknown)
                && d->started) {
                // This refresh covers whatever the pending timer was waiting for; left running, it
                // would fetch the same lists again.
                d->refreshTimer->stop();
                refresh();
                return;
            }
            d->refreshTimer->start();
        },
        this);
    // The servers back after an outage: what changed meanwhile.
    IZRMessageDispatch::bind(
        kZRMsg_PushConnected, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { d->refreshTimer->start(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { clearAfterLogout(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            // A colour change alters no cell value, so a repaint is enough and the rows need no
            // rebuild.
            for (ZROrderSegment &s : d->segments)
                s.table->viewport()->update();
        },
        this);
    // Names in the client's language come in after the rows: they may move a row in a name sort.
    connect(ZRSecurityNames::instance(), &ZRSecurityNames::changed, this, [this] {
        for (ZROrderSegment &s : d->segments)
            s.rebuild();
    });
    // Fills in the texts the construction left out, such as the cancel-all button's, through the
    // same path a language change takes.
    retranslate();
}

// Goes from the outside in: first the service's callback and tracking, then the message bindings,
// then the tables, so that nothing calls into a half-destroyed widget.
ZROrderListWidget::~ZROrderListWidget()
{
    stop();
    IZRMessageDispatch::unBind(this);
    // The adapters read the segments: the tables go while the segments live.
    for (ZROrderSegment &s : d->segments) {
        // Removed before the delete, so that events sent while the table is torn down don't come
        // back to eventFilter().
        s.table->viewport()->removeEventFilter(this);
        // Left to the QWidget destructor, the child tables would go only after d and its segments
        // were destroyed. Deleting a child here also takes it off the parent's list, so it isn't
        // deleted twice.
        delete s.table;
        s.table = nullptr;
        s.adapter = nullptr;
    }
}

// Loads the lists first and then follows row changes. Without an order service the lists still
// load, but nothing is tracked and started stays false.
void ZROrderListWidget::start()
{
    d->cancelsInFlight.clear();
    refresh();
    IZRTradeOrderService *service = IZRTradeOrderService::instance();
    if (!service)
        return;
    // The service holds the callback beyond this call; the guard turns it into a no-op once the
    // widget is gone.
    const QPointer<ZROrderListWidget> guard(this);
    service->setOrderChangedCallback(this, [guard](EnZROrderEvent event, const ZROrder &order, EnZROrderStatus) {
        if (!guard)
            return;
        // A removed order leaves the open table at once. The refresh then fetches both lists,
        // which is how it can turn up among the done orders. Any other event inserts or replaces
        // the row.
        if (event == EnZROrderEvent::Removed) {
            guard->eraseOpenOrder(order.orderId);
            guard->refresh();
            return;
        }
        guard->upsertOpenOrder(order);
    });
    // Comes after the callback is registered, so that changes reported once tracking begins have
    // somewhere to go.
    service->acquireTracking(this);
    d->started = true;
    ZRLOG_INFO(Trade, "[order-list] tracking acquired (row-level callback registered)");
}

// Ends a run. The part before the started check applies even when tracking was never acquired,
// because popups, fetches and cancels can exist without it.
void ZROrderListWidget::stop()
{
    if (d->confirmPopup)
        d->confirmPopup->close();
    if (d->resultPopup)
        d->resultPopup->close();
    d->refreshTimer->stop();
    // Makes fetches still under way stale: their callbacks compare serials and drop the answer.
    ++d->loadSerial[0];
    ++d->loadSerial[1];
    // Separate from the load serials, which each new fetch raises too: a cancel must still report
    // after an ordinary refresh, and be ignored only after a stop.
    ++d->runEpoch;
    d->cancelsInFlight.clear();
    if (!d->started)
        return;
    if (IZRTradeOrderService *service = IZRTradeOrderService::instance()) {
        service->setOrderChangedCallback(this, {});
        service->releaseTracking(this);
    }
    d->started = false;
    ZRLOG_INFO(Trade, "[order-list] tracking released (row-level callback cleared)");
}

// stop() has to come first: it makes outstanding fetches stale, so a late answer can't refill the
// tables just cleared. It also ends tracking, which only another start() takes up again.
void ZROrderListWidget::clearAfterLogout()
{
    stop();
    for (ZROrderSegment &segment : d->segments) {
        segment.orders.clear();
        segment.emptyState->setText(IZRLang::tr(kOrderListIdleText));
        segment.rebuild();
    }
    // With the flags down, a failed load after the next login shows its text again instead of
    // being treated as a failed update of existing rows.
    d->openLoaded = d->doneLoaded = false;
    notifyOpenOrderCount();
}

void ZROrderListWidget::refresh()
{
    requestOpenOrders();
    requestDoneOrders();
}

// Counts the loaded orders, not the rows displayed, so a search doesn't change it.
int ZROrderListWidget::openOrderCount() const
{
    return int(d->segments[0].orders.size());
}

// Any index other than 0 gives the done segment, so no value reads out of bounds.
const ZROrderSegment &ZROrderListWidget::segment(int which) const
{
    return d->segments[which == 0 ? 0 : 1];
}

// Fetches the open list and replaces the rows if this is still the newest request when the answer
// comes. A service that isn't ready leaves existing rows in place.
void ZROrderListWidget::requestOpenOrders()
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service || !service->isReady()) {
        ZRLOG_WARN(Trade, "[order-list] trade data service not ready, skip open orders fetch");
        if (!d->openLoaded)
            d->open().emptyState->setText(IZRLang::tr(kOrderListIdleText));
        return;
    }
    // If load 5 is still out when a refresh starts load 6, answer 5 finds 6 in loadSerial and is
    // dropped, whichever of the two arrives first.
    const quint64 serial = ++d->loadSerial[0];
    const QPointer<ZROrderListWidget> guard(this);
    service->fetchOpenOrders(
        [guard, serial](bool ok, const ZRListBase<ZROrder> &page) {
            if (!guard || serial != guard->d->loadSerial[0])
                return;
            Private &p = *guard->d;
            // Old rows are better than none: a failure keeps them, and the failure text is set
            // only if nothing was ever loaded.
            if (!ok) {
                ZRLOG_WARN(Trade, "[order-list] fetchOpenOrders failed, keep {} rows", p.open().orders.size());
                if (!p.openLoaded)
                    p.open().emptyState->setText(IZRLang::tr(kOrderListFailedText));
                return;
            }
            p.open().orders = page.list;
            p.openLoaded = true;
            p.open().emptyState->setText(IZRLang::tr(kOrderListNoOrdersText));
            p.open().rebuild();
            guard->notifyOpenOrderCount();
        },
        false, kOrderListOpenType, {}, 0, 0, kOrderListFetchCount, "desc");
}

// Works like requestOpenOrders(), with its own serial, but asks for a time range and announces no
// count.
void ZROrderListWidget::requestDoneOrders()
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service || !service->isReady()) {
        if (!d->doneLoaded)
            d->done().emptyState->setText(IZRLang::tr(kOrderListIdleText));
        return;
    }
    // Read once, so both ends of the range belong to the same day even if midnight passes in
    // between.
    const QDateTime now = QDateTime::currentDateTime();
    // Midnight in local time: at 14:30 the fetch covers 00:00 to 14:30 of the current day.
    const qint64 fromMs = QDateTime(now.date(), QTime(0, 0)).toMSecsSinceEpoch();
    const quint64 serial = ++d->loadSerial[1];
    const QPointer<ZROrderListWidget> guard(this);
    service->fetchDoneOrders(
        [guard, serial](bool ok, const ZRListBase<ZROrder> &page) {
            if (!guard || serial != guard->d->loadSerial[1])
                return;
            Private &p = *guard->d;
            if (!ok) {
                ZRLOG_WARN(Trade, "[order-list] fetchDoneOrders failed, keep {} rows", p.done().orders.size());
                if (!p.doneLoaded)
                    p.done().emptyState->setText(IZRLang::tr(kOrderListFailedText));
                return;
            }
            p.done().orders = page.list;
            p.doneLoaded = true;
            p.done().emptyState->setText(IZRLang::tr(kOrderListNoOrdersText));
            p.done().rebuild();
        },
        fromMs, now.toMSecsSinceEpoch(), false, {}, 0, 0, kOrderListFetchCount);
}

// Called after each change to the open list; comparing with the last count keeps a refresh that
// changed nothing from emitting.
void ZROrderListWidget::notifyOpenOrderCount()
{
    const int count = openOrderCount();
    if (count == d->lastOpenCount)
        return;
    d->lastOpenCount = count;
    Q_EMIT openOrderCountChanged(count);
}

// Applies one pushed order to the open list. A known id is overwritten where it stands, so its
// place in the list holds; an unknown one is inserted by submission time.
void ZROrderListWidget::upsertOpenOrder(const ZROrder &order)
{
    std::vector<ZROrder> &orders = d->open().orders;
    const auto it = std::find_if(orders.begin(), orders.end(),
                                 [&order](const ZROrder &o) { return o.orderId == order.orderId; });
    if (it != orders.end()) {
        *it = order;
    } else {
        // Newest first, as the gateway lists them: a new order is seen at the top.
        const auto later = std::find_if(orders.begin(), orders.end(), [&order](const ZROrder &o) {
            // Finds the first order older than the new one. With times 900, 700 and 500, a new 800
            // goes before 700; an equal time goes after its equals, and an order older than all
            // goes last.
            return o.submittedTimeMs < order.submittedTimeMs;
        });
        // With time 0 no order counts as older, so the search would put the order at the bottom;
        // it goes to the top instead.
        orders.insert(order.submittedTimeMs == 0 ? orders.begin() : later, order);
    }
    notifyOpenOrderCount();
    d->open().rebuild();
}

// An id not in the list removes nothing, so a repeated removal does no harm.
void ZROrderListWidget::eraseOpenOrder(const std::string &orderId)
{
    std::vector<ZROrder> &orders = d->open().orders;
    std::erase_if(orders, [&orderId](const ZROrder &o) { return o.orderId == orderId; });
    d->open().rebuild();
    notifyOpenOrderCount();
}

void ZROrderListWidget::headerClicked(int which, int section)
{
    // The table has already sorted through the adapter; a sort it accepted is
    // a change of the view state.
    if (d->segments[which].sortColumn == section)
        Q_EMIT viewStateChanged();
}

// Sees the release before the view does, so releasePos is up to date when the view emits clicked.
// The event is passed on, not consumed.
bool ZROrderListWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        for (int which = 0; which < 2; ++which)
            if (d->segments[which].table && watched == d->segments[which].table->viewport())
                d->releasePos[which] = static_cast<QMouseEvent *>(event)->position().toPoint();
    return QWidget::eventFilter(watched, event);
}

// Turns a click in the action column of the open table into a cancel or a modify request. The
// links are no widgets of their own, so the hit is worked out from their rectangles and the stored
// release position.
void ZROrderListWidget::actionClick(int which, const QModelIndex &index)
{
    if (which != 0 || !index.isValid() || !index.model() || index.column() != ZROrderListColumns::kAction)
        return;
    ZROrderSegment &s = d->open();
    const QVariantMap cell = s.cellValue(index.row(), index.column());
    const QStringList links = cell.value(QStringLiteral("a")).toStringList();
    // The cell without its padding, in viewport coordinates like releasePos, so the two can be
    // compared directly.
    const QRect rect = s.table->visualRect(index).marginsRemoved(s.table->cellPadding(index.column()));
    int hit = -1;
    for (const ZRTradeListSupport::ActionRect &link : ZRTradeListSupport::actionRects(s.table->font(), rect, links))
        if (link.rect.contains(d->releasePos[0])) {
            hit = link.index;
            break;
        }
    const ZROrder *found = s.orderAt(index.row());
    if (hit < 0 || !found)
        return;
    // A copy, because found points into the segment, whose orders a push or a load may replace
    // while the action runs.
    const ZROrder order = *found;
    // The link's index picks the action at the same place in this list; the size check below
    // covers a list shorter than the links.
    const QList<int> actions = zrOrderListActions(order);
    if (hit >= actions.size())
        return;
    // Action 1 cancels; any other is handed to the modifyRequested listeners.
    if (actions.at(hit) == 1)
        cancelOne(index.row());
    else
        Q_EMIT modifyRequested(order);
}

// Asks before cancelling the order in a displayed row. The row number is good only until the next
// rebuild, so everything after the lookup works on a copy of the order or on its id.
void ZROrderListWidget::cancelOne(int row)
{
    const ZROrder *found = d->open().orderAt(row);
    if (!found)
        return;
    const ZROrder order = *found;
    const QPointer<ZROrderListWidget> guard(this);
    // When the callback runs, rows may have moved. It looks the order up again by id among the
    // displayed rows and starts over with the row found; if the order is no longer there, nothing
    // happens.
    const bool unlocked = zrEnsureTradeUnlocked(this, [guard, orderId = order.orderId] {
        if (!guard || !guard->isVisible())
            return;
        const ZROrderSegment &open = guard->d->open();
        for (size_t r = 0; r < open.visibleRows.size(); ++r)
            if (const ZROrder *o = open.orderAt(qint64(r)); o && o->orderId == orderId) {
                guard->cancelOne(int(r));
                return;
            }
    });
    if (!unlocked || !IZRTradeOrderService::instance())
        return;
    if (d->confirmPopup)
        d->confirmPopup->close();
    // The answer submits the order as it was when the question opened, whatever has happened to
    // its row since.
    d->confirmPopup = ZROrderActionConfirm::confirmCancel(this, window(), order, [guard, order] {
        if (guard && guard->isVisible())
            guard->submitCancelOne(order);
    });
}

// Sends one confirmed cancel. The unlock is checked again because the question may have stood open
// for any length of time.
void ZROrderListWidget::submitCancelOne(const ZROrder &order)
{
    const QPointer<ZROrderListWidget> guard(this);
    const bool unlocked = zrEnsureTradeUnlocked(this, [guard, order] {
        if (guard && guard->isVisible())
            guard->submitCancelOne(order);
    });
    IZRTradeOrderService *service = IZRTradeOrderService::instance();
    if (!unlocked || !service)
        return;
    if (d->cancelsInFlight.count(order.orderId)) {
        ZRLOG_INFO(Trade, "[order-list] cancel skipped: already in flight, orderId='{}'", order.orderId);
        return;
    }
    // Entered before the call, so that even an answer delivered inside cancel() finds the id to
    // erase.
    d->cancelsInFlight.insert(order.orderId);
    service->cancel(order, [guard, epoch = d->runEpoch, orderId = order.orderId](const ZROrderSubmitResult &result) {
        // After a stop() the answer is ignored; the id needs no erasing, since stop() emptied the
        // set.
        if (!guard || epoch != guard->d->runEpoch)
            return;
        guard->d->cancelsInFlight.erase(orderId);
        if (result.status == EnZROrderSubmitStatus::Submitted) {
            ZRLOG_INFO(Trade, "[order-list] cancel OK: orderId='{}'", result.orderId);
            guard->requestOpenOrders();
            return;
        }
        // No verdict is not a failure: the order may be cancelled after all, so the popup says so
        // and the open list is fetched to show what became of it.
        if (result.status == EnZROrderSubmitStatus::ResultUnknown) {
            ZRLOG_WARN(Trade, "[order-list] cancel result unknown: orderId='{}'", orderId);
            guard->openResult("zrOrderListCancelUnknown", kCancelUnknownHeading, IZRLang::tr(kCancelUnknownText),
                              CZRNotificationPopup::kNotificationWarn);
            guard->requestOpenOrders();
            return;
        }
        // The message of the result is shown as it came, not looked up by text id.
        ZRLOG_WARN(Trade, "[order-list] cancel failed: msg={}", result.message);
        guard->openResult("zrOrderListCancelFailed", kOrderListCancelFailed, QString::fromStdString(result.message),
                          CZRNotificationPopup::kNotificationWarn);
    });
}

// Collects the open orders the service would cancel, then asks once for all of them. It goes
// through the loaded orders, not the displayed rows, so orders hidden by a search are included.
void ZROrderListWidget::cancelAll()
{
    IZRTradeOrderService *service = IZRTradeOrderService::instance();
    if (!service)
        return;
    std::vector<ZROrder> cancellable;
    for (const ZROrder &order : d->open().orders)
        if (service->canCancelOrder(order))
            cancellable.push_back(order);
    if (cancellable.empty()) {
        openResult("zrOrderListNoCancelable", kOrderListCancelAll, IZRLang::tr(kOrderListNothingToCancel),
                   CZRNotificationPopup::kNotificationWarn);
        return;
    }
    const QPointer<ZROrderListWidget> guard(this);
    // The callback runs the whole method again, so the orders are collected anew after the unlock
    // rather than taken from before it.
    const bool unlocked = zrEnsureTradeUnlocked(this, [guard] {
        if (guard && guard->isVisible())
            guard->cancelAll();
    });
    if (!unlocked)
        return;
    // One question at a time: two confirmed would cancel every order twice.
    if (d->confirmPopup)
        d->confirmPopup->close();
    auto *popup = new CZRQuestionPopup(this);
    popup->setObjectName(QStringLiteral("zrOrderListCancelAllConfirmation"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setMessage(IZRLang::tr(kOrderListCancelAllQuestion));
    // Holds the list collected above: an order that arrives while the question is open is not
    // cancelled by the answer.
    connect(popup, &CZRQuestionPopup::confirmed, this, [guard, cancellable] {
        if (guard)
            guard->submitCancelAll(cancellable);
    });
    d->confirmPopup = popup;
    popup->openFor(window());
}

// Sends one cancel per order and shows a single result once all have answered.
void ZROrderListWidget::submitCancelAll(const std::vector<ZROrder> &orders)
{
    const QPointer<ZROrderListWidget> guard(this);
    const bool unlocked = zrEnsureTradeUnlocked(this, [guard, orders] {
        if (guard && guard->isVisible())
            guard->submitCancelAll(orders);
    });
    IZRTradeOrderService *service = IZRTradeOrderService::instance();
    if (!unlocked || !service || orders.empty())
        return;
    auto tally = std::make_shared<CancelTally>();
    // Set to the full number before the loop. Counting up while sending would let an answer that
    // comes back inside cancel() reach 0 and report too early.
    tally->pending = int(orders.size());
    for (const ZROrder &order : orders)
        service->cancel(order, [guard, tally, epoch = d->runEpoch](const ZROrderSubmitResult &result) {
            // Counted before the guard and epoch checks, so the tally stays right whatever has
            // become of the widget.
            if (result.status == EnZROrderSubmitStatus::Submitted)
                ++tally->succeeded;
            else if (result.status == EnZROrderSubmitStatus::ResultUnknown)
                ++tally->unknown;
            else
                ++tally->failed;
            // With three orders, the first two answers leave 2 and 1 pending and return; the third
            // leaves 0 and goes on to report.
            if (--tally->pending > 0 || !guard || epoch != guard->d->runEpoch)
                return;
            ZRLOG_INFO(Trade, "[order-list] cancel-all finished: success={}, failed={}, unknown={}", tally->succeeded,
                       tally->failed, tally->unknown);
            const QString succeeded = QString::number(tally->succeeded);
            const QString failed = QString::number(tally->failed);
            // Two cancelled and one failed use the two-number text; one more without a verdict
            // switches to the text with three.
            const QString text = tally->unknown == 0
                                     ? IZRLang::tr(kOrderListCancelAllTally).arg(succeeded, failed)
                                     : IZRLang::tr(kOrderListCancelAllTallyUnknown)
                                           .arg(succeeded, failed, QString::number(tally->unknown));
            // One failed or unknown cancel is enough to turn the result into a warning.
            guard->openResult("zrOrderListCancelAllResult", kOrderListCancelAll, text,
                              tally->failed == 0 && tally->unknown == 0 ? CZRNotificationPopup::kNotificationSuccess
                                                                        : CZRNotificationPopup::kNotificationWarn);
            guard->requestOpenOrders();
        });
}

// Shows one result at a time: an earlier popup still open is closed first. The status is one of
// CZRNotificationPopup's values, passed as an int.
void ZROrderListWidget::openResult(const char *objectName, unsigned int headingId, const QString &message, int status)
{
    if (d->resultPopup)
        d->resultPopup->close();
    auto *popup = new CZRNotificationPopup(this);
    popup->setObjectName(QLatin1String(objectName));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setHeading(IZRLang::tr(headingId));
    popup->setMessage(message);
    popup->setStatus(CZRNotificationPopup::EnZRNotificationStatus(status));
    d->resultPopup = popup;
    popup->openFor(window());
}

// Both tables have the same columns, so hiding one is applied to both; that is why the column menu
// and saveState() can read the open table alone.
void ZROrderListWidget::setColumnVisible(int column, bool visible)
{
    for (ZROrderSegment &s : d->segments)
        s.table->horizontalHeader()->setSectionHidden(column, !visible);
}

void ZROrderListWidget::showColumnMenu()
{
    const auto columns = std::span<const ZRTradeListSupport::ColumnDef>(ZROrderListColumns::table());
    QHeaderView *header = d->open().table->horizontalHeader();
    ZRMenu *menu = ZRTradeListSupport::newColumnMenu(
        this, columns, [header](int column) { return !header->isSectionHidden(column); },
        [this](int column, bool visible) {
            setColumnVisible(column, visible);
            Q_EMIT viewStateChanged();
        },
        [this, columns] {
            for (int c = 0; c < ZROrderListColumns::kCount; ++c) {
                setColumnVisible(c, true);
                for (ZROrderSegment &s : d->segments)
                    s.table->horizontalHeader()->resizeSection(c, columns[size_t(c)].defaultWidth);
            }
            Q_EMIT viewStateChanged();
        });
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->exec(QCursor::pos());
}

// Reads search, sort and columns from the live widgets. Sort and columns are those of the open
// table.
QJsonObject ZROrderListWidget::saveState() const
{
    ZRTradeListSupport::ListState state;
    state.search = d->toolbar.search ? d->toolbar.search->text().trimmed() : QString();
    const ZROrderSegment &open = d->segments[0];
    const auto &columns = ZROrderListColumns::table();
    // Outside this range there is no sort, and the key stays empty.
    if (open.sortColumn >= 0 && open.sortColumn < ZROrderListColumns::kCount) {
        state.sortKey = QLatin1String(columns[size_t(open.sortColumn)].key);
        state.sortOrder = open.sortOrder == Qt::DescendingOrder ? 1 : 0;
    }
    const QHeaderView *header = open.table->horizontalHeader();
    // Stored under the column's key, not its position, so saved settings still find their column
    // if the order of the table changes.
    for (int c = 0; c < ZROrderListColumns::kCount; ++c)
        state.columns.append(
            {QLatin1String(columns[size_t(c)].key), !header->isSectionHidden(c), header->sectionSize(c)});
    return ZRTradeListSupport::writeListState(state);
}

// Applies a saved state on top of defaults in which each column is visible at its default width.
void ZROrderListWidget::restoreState(const QJsonObject &json)
{
    const auto columns = std::span<const ZRTradeListSupport::ColumnDef>(ZROrderListColumns::table());
    QList<ZRTradeListSupport::ColumnState> defaults;
    for (const ZRTradeListSupport::ColumnDef &def : columns)
        defaults.append({QLatin1String(def.key), true, def.defaultWidth});
    const ZRTradeListSupport::ListState state = ZRTradeListSupport::readListState(json, defaults);
    d->savedSearch = state.search;
    d->savedSortKey = state.sortKey;
    d->savedSortOrder = state.sortOrder;
    d->savedColumns = state.columns;

    // Setting the text fires textChanged, which filters both segments and emits viewStateChanged
    // as typing does. An empty saved search leaves the box as it is.
    if (!d->savedSearch.isEmpty())
        d->toolbar.search->setText(d->savedSearch);
    for (const ZRTradeListSupport::ColumnState &column : d->savedColumns) {
        const int c = ZRTradeListSupport::columnOfKey(columns, column.key);
        // A key that matches no column is skipped, and the rest of the state still applies.
        if (c < 0)
            continue;
        setColumnVisible(c, column.visible);
        // A width of 0 or less keeps the present one, since a section resized to it would not be
        // seen.
        if (column.width > 0)
            for (ZROrderSegment &s : d->segments)
                s.table->horizontalHeader()->resizeSection(c, column.width);
    }
    const int sortColumn = ZRTradeListSupport::columnOfKey(columns, d->savedSortKey);
    if (sortColumn >= 0 && columns[size_t(sortColumn)].sortable) {
        const Qt::SortOrder order = d->savedSortOrder == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
        // The arrow is shown only if the segment accepted the sort, so the header doesn't claim an
        // order the rows lack.
        if (d->open().sort(sortColumn, order)) {
            QHeaderView *header = d->open().table->horizontalHeader();
            header->setSortIndicator(sortColumn, order);
            header->setSortIndicatorShown(true);
        }
    }
}

// Qt's own language event leads to the same place as the kZRMsg_LanguageChanged message.
void ZROrderListWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Runs at the end of construction and after each language change, so it has to work before any
// order is loaded and bear being repeated.
void ZROrderListWidget::retranslate()
{
    const auto columns = std::span<const ZRTradeListSupport::ColumnDef>(ZROrderListColumns::table());
    ZRTradeListSupport::retranslateToolbar(d->toolbar);
    d->cancelAllButton->setText(IZRLang::tr(kOrderListCancelAll));
    for (int which = 0; which < 2; ++which) {
        ZROrderSegment &s = d->segments[which];
        s.emptyState->setText(IZRLang::tr(kOrderListNoOrdersText));
        d->titles[which]->setText(IZRLang::tr(s.titleTextId));
        ZRTradeListSupport::retranslateHeader(s.table, columns);
        s.rebuild();
    }
}
