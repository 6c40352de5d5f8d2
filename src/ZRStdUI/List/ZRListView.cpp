/*
 * Shows an adapter's items with holders for the visible range. Edits and resizes raise the
 * revision and end in relayout; scroll bar movement arrives in scrollContentsBy and ends in
 * refillVisible. Both ask the layout manager for the range, bind and measure missing holders, ask
 * again while sizes change, then place the rows and update scroll bars and labels. m_active maps
 * positions to live holders and must shift together with the measured size lists. Wheel and fling
 * input work by moving the scroll bars, while pull-to-refresh and load-more keep their own state
 * beside them.
 */
#include "ZRStdUI/List/ZRListView.h"

#include "ZRStdUI/List/ZRLinearLayoutManager.h"
#include "ZRStdUI/List/ZRListAdapter.h"
#include "ZRStdUI/List/ZRListDataSource.h"
#include "ZRStdUI/List/ZRListRecycler.h"
#include "ZRStdUI/List/ZRListReorderHelper.h"
#include "ZRStdUI/List/ZRListViewHolder.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"

#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Limits the rounds of measuring and asking for the range again, since newly measured sizes can
// bring in further unmeasured rows.
constexpr int kMaxMeasurePasses = 4;
constexpr double kMinVelocity = 0.06;
// Velocities are in pixels per millisecond on each axis: at 6, a step of 16 ms covers 96 pixels.
constexpr double kMaxVelocity = 6.0;
constexpr int kWheelStep = 60;

QLabel *makeDecorationLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(false);
    // Stays hidden until updateDecorationViews gives it a text and a place.
    label->hide();
    QColor color = zrColorOf(QStringLiteral("ct-text-h2"));
    if (!color.isValid())
        color = Qt::black;
    QPalette palette = label->palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Both axes must be below the minimum, so a fling along one axis goes on while the other rests.
bool slow(QPointF v)
{
    return std::abs(v.x()) < kMinVelocity && std::abs(v.y()) < kMinVelocity;
}

// Integer part (towards zero) of value + remainder; the rest stays in remainder.
int takeWhole(double value, double &remainder)
{
    // 0.7 with a remainder of 0.6 yields 1 and keeps 0.3; -1.5 yields -1 and keeps -0.5.
    const double total = value + remainder;
    const double whole = std::trunc(total);
    remainder = total - whole;
    return int(whole);
}

} // namespace

int ZRListView::Metrics::itemCount() const
{
    return m_view->m_adapter ? m_view->m_adapter->itemCount() : 0;
}

int ZRListView::Metrics::itemHeight(int index) const
{
    return m_view->effectiveHeight(index);
}

int ZRListView::Metrics::itemWidth(int index) const
{
    // A stored 0 means not measured yet, in which case the default width stands in.
    if (index >= 0 && index < m_view->m_measuredWidths.size() && m_view->m_measuredWidths[index] > 0)
        return m_view->m_measuredWidths[index];
    return m_view->m_defaultItemWidth;
}

int ZRListView::Metrics::viewportWidth() const
{
    return m_view->viewport()->width();
}

int ZRListView::Metrics::viewportHeight() const
{
    return m_view->viewport()->height();
}

int ZRListView::Metrics::revision() const
{
    return m_view->m_revision;
}

ZRListView::ZRListView(QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_layoutManager(std::make_unique<ZRLinearLayoutManager>())
    , m_recycler(std::make_unique<ZRListRecycler>(this))
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBar(new ZRScrollBar(Qt::Vertical, this));
    setHorizontalScrollBar(new ZRScrollBar(Qt::Horizontal, this));
    viewport()->setAutoFillBackground(false);

    m_reorder = new ZRListReorderHelper(this);
    // Forwarded signal to signal: the view's rows stay as they are until the adapter announces a
    // change.
    connect(m_reorder, &ZRListReorderHelper::itemsMoved, this, &ZRListView::itemsMoved);

    m_flingTimer = new QTimer(this);
    // About 60 steps a second; stepFling measures the time really elapsed, so a late tick moves
    // further instead of slowing the fling.
    m_flingTimer->setInterval(16);
    connect(m_flingTimer, &QTimer::timeout, this, &ZRListView::stepFling);

    // Children of the view rather than of the viewport, so they are placed by the viewport's
    // geometry within the view.
    m_headerLabel = makeDecorationLabel(this, "zrListHeader");
    m_footerLabel = makeDecorationLabel(this, "zrListFooter");
}

ZRListView::~ZRListView()
{
    // Live holders go through the recycler first so that an adapter can unbind them; clear then
    // deletes what was pooled. Both need the recycler, which is therefore released afterwards.
    recycleActive();
    m_recycler->clear();
    delete m_reorder;
    m_reorder = nullptr;
    m_recycler.reset();
    m_layoutManager.reset();
}

void ZRListView::setAdapter(ZRListAdapter *adapter)
{
    // Setting the current adapter again keeps its live rows and measured sizes.
    if (m_adapter && m_adapter == adapter)
        return;
    if (m_adapter)
        disconnect(m_adapter, nullptr, this, nullptr);
    // The old adapter unbinds its own rows, and its holders serve no other.
    recycleActive();
    m_recycler->clear();
    // Swapped after the recycling above, because the recycler asks the view for the adapter that
    // is to unbind the rows.
    m_adapter = adapter;
    if (adapter) {
        connect(adapter, &ZRListAdapter::itemsInserted, this, &ZRListView::onItemsInserted);
        connect(adapter, &ZRListAdapter::itemsRemoved, this, &ZRListView::onItemsRemoved);
        connect(adapter, &ZRListAdapter::itemsUpdated, this, &ZRListView::onItemsUpdated);
        connect(adapter, &ZRListAdapter::itemsMoved, this, &ZRListView::onItemsMoved);
    }
    notifyDataSetChanged();
}

ZRListAdapter *ZRListView::adapter() const
{
    return m_adapter;
}

void ZRListView::setDataSource(ZRListDataSource *source)
{
    m_dataSource = source;
}

ZRListDataSource *ZRListView::dataSource() const
{
    return m_dataSource;
}

void ZRListView::setLayoutManager(std::unique_ptr<ZRListLayoutManager> manager)
{
    // The view takes ownership, and null selects the linear layout, so a layout manager remains in
    // place.
    m_layoutManager = manager ? std::move(manager) : std::make_unique<ZRLinearLayoutManager>();
    invalidateMetrics();
    relayout();
}

ZRListLayoutManager *ZRListView::layoutManager() const
{
    return m_layoutManager.get();
}

void ZRListView::setDefaultItemHeight(int height)
{
    // Cached offsets contain the old default for unmeasured rows; without a new revision the
    // layout manager would go on using them.
    invalidateMetrics();
    m_defaultItemHeight = std::max(1, height);
    relayout();
}

int ZRListView::defaultItemHeight() const
{
    return m_defaultItemHeight;
}

void ZRListView::setDefaultItemWidth(int width)
{
    invalidateMetrics();
    m_defaultItemWidth = std::max(1, width);
    relayout();
}

int ZRListView::defaultItemWidth() const
{
    return m_defaultItemWidth;
}

void ZRListView::setRecycleSuspended(bool on)
{
    // Just stores the flag: rows kept during a suspension are recycled by the next relayout or
    // refill, not here.
    m_recycleSuspended = on;
}

void ZRListView::notifyDataSetChanged()
{
    // Forgets whatever was tied to a position: live holders and measured sizes. The scroll value
    // is not reset, though a shorter range set in relayout can clamp it.
    recycleActive();
    m_measuredHeights.clear();
    m_measuredWidths.clear();
    invalidateMetrics();
    relayout();
}

void ZRListView::setPullMode(PullMode mode)
{
    m_pullMode = mode;
}

ZRListView::PullMode ZRListView::pullMode() const
{
    return m_pullMode;
}

void ZRListView::setPullToRefreshEnabled(bool on)
{
    m_pullToRefreshEnabled = on;
}

bool ZRListView::pullToRefreshEnabled() const
{
    return m_pullToRefreshEnabled;
}

void ZRListView::setLoadMoreEnabled(bool on)
{
    m_loadMoreEnabled = on;
}

bool ZRListView::loadMoreEnabled() const
{
    return m_loadMoreEnabled;
}

void ZRListView::setDragReorderEnabled(bool on)
{
    m_dragReorderEnabled = on;
}

bool ZRListView::dragReorderEnabled() const
{
    return m_dragReorderEnabled;
}

void ZRListView::finishRefresh()
{
    m_refreshing = false;
    m_pullDistance = 0;
    // A refreshed list starts over: whatever "no more data" said of the old
    // list no longer holds, so the end may load again. A load-more still
    // running stays so until its owner finishes it: another must not start.
    if (m_loadMoreState == kNoMoreData) {
        m_loadMoreState = kLoadIdle;
        // The range included room for the footer in that state, and this takes it away.
        updateScrollBars();
    }
    updateDecorationViews();
}

void ZRListView::finishLoadMore(bool hasMore)
{
    // Idle lets the next arrival at the end load again; kNoMoreData blocks maybeTriggerLoadMore
    // and keeps the footer and its room.
    m_loadMoreState = hasMore ? kLoadIdle : kNoMoreData;
    updateScrollBars();
    updateDecorationViews();
}

bool ZRListView::isRefreshing() const
{
    return m_refreshing;
}

int ZRListView::loadMoreState() const
{
    return m_loadMoreState;
}

int ZRListView::liveHolderCount() const
{
    return int(m_active.size());
}

ZRListViewHolder *ZRListView::holderAt(int position) const
{
    return m_active.value(position, nullptr);
}

int ZRListView::pooledHolderCount() const
{
    return m_recycler->pooledCount();
}

QPointF ZRListView::flingVelocity() const
{
    return m_velocity;
}

bool ZRListView::isFlinging() const
{
    return m_flingTimer->isActive();
}

void ZRListView::onItemsInserted(ZRListChangeSet change)
{
    applyChangeSet(change);
}

void ZRListView::onItemsRemoved(ZRListChangeSet change)
{
    applyChangeSet(change);
}

void ZRListView::onItemsUpdated(ZRListChangeSet change)
{
    applyChangeSet(change);
}

void ZRListView::onItemsMoved(ZRListChangeSet change)
{
    applyChangeSet(change);
}

// Shifts the measured sizes and live holders to match the adapter's edit, then lays out again. The
// adapter must already hold the edited items, because relayout reads its count and binds rows from
// it. Holders that merely shift are not bound again.
void ZRListView::applyChangeSet(const ZRListChangeSet &change)
{
    if (change.count <= 0)
        return;
    const int start = change.start;
    const int count = change.count;
    switch (change.type) {
    case ZRListChangeSet::kInserted: {
        const int at = std::clamp(start, 0, int(m_measuredHeights.size()));
        // The zeros mark the new items as unmeasured.
        m_measuredHeights.insert(at, count, 0);
        m_measuredWidths.insert(std::clamp(start, 0, int(m_measuredWidths.size())), count, 0);
        // Built as a second hash, since shifting keys in place could overwrite a neighbour's
        // entry. Inserting 2 items at 3 turns keys 2, 3, 4 into 2, 5, 6.
        QHash<int, ZRListViewHolder *> rekeyed;
        for (auto it = m_active.cbegin(); it != m_active.cend(); ++it)
            rekeyed.insert(it.key() >= start ? it.key() + count : it.key(), it.value());
        m_active = rekeyed;
        break;
    }
    case ZRListChangeSet::kRemoved: {
        for (int p = start; p < start + count; ++p) {
            // Taken out before the keys shift, so a later row cannot collide with a removed one:
            // after removing 2 items at 3, row 5 becomes 3.
            if (ZRListViewHolder *holder = m_active.take(p))
                m_recycler->recycle(holder);
        }
        const int from = std::clamp(start, 0, int(m_measuredHeights.size()));
        // A count that runs past the end is cut to the entries that exist.
        const int n = std::clamp(count, 0, int(m_measuredHeights.size()) - from);
        m_measuredHeights.remove(from, n);
        m_measuredWidths.remove(std::min(from, int(m_measuredWidths.size())),
                                std::clamp(count, 0, int(m_measuredWidths.size()) - std::min(from, int(m_measuredWidths.size()))));
        QHash<int, ZRListViewHolder *> rekeyed;
        for (auto it = m_active.cbegin(); it != m_active.cend(); ++it)
            rekeyed.insert(it.key() >= start + count ? it.key() - count : it.key(), it.value());
        m_active = rekeyed;
        break;
    }
    case ZRListChangeSet::kUpdated:
        for (int p = start; p < start + count; ++p) {
            if (p >= 0 && p < m_measuredHeights.size()) {
                // Zero makes the row count as unmeasured, so relayout measures it with its new
                // content.
                m_measuredHeights[p] = 0;
                m_measuredWidths[p] = 0;
            }
            // Rows without a live holder need nothing here: they are bound when they come into
            // view.
            if (ZRListViewHolder *holder = m_active.value(p, nullptr); holder && m_adapter)
                m_adapter->bindViewHolder(holder, p);
        }
        break;
    default:
        // Moves arrive here as well: all rows are unbound and measured afresh rather than rekeyed.
        notifyDataSetChanged();
        return;
    }
    invalidateMetrics();
    relayout();
}

void ZRListView::invalidateMetrics()
{
    // The linear and grid managers compare this with their cached number, and any difference makes
    // them rebuild their offsets.
    ++m_revision;
}

int ZRListView::itemRowAt(QPoint viewportPoint) const
{
    if (!m_layoutManager)
        return -1;
    const QPoint content(viewportPoint.x() + horizontalScrollBar()->value(),
                         viewportPoint.y() + verticalScrollBar()->value());
    return m_layoutManager->indexAtPoint(content, Metrics(this));
}

// The adapter's fixed height comes first, then the measured one, then the default. Rows not yet
// seen count with the default, so the content height can change as scrolling measures them.
int ZRListView::effectiveHeight(int index) const
{
    if (m_adapter) {
        const int fixed = m_adapter->itemHeight(index);
        if (fixed > 0)
            return fixed;
    }
    if (index >= 0 && index < m_measuredHeights.size() && m_measuredHeights[index] > 0)
        return m_measuredHeights[index];
    return m_defaultItemHeight;
}

void ZRListView::ensureCaches(int count)
{
    // One length check serves both lists, so they must be resized, extended and cut together. It
    // grows them and does not shorten them.
    if (m_measuredHeights.size() < count) {
        m_measuredHeights.resize(count, 0);
        m_measuredWidths.resize(count, 0);
    }
}

// Returns true when a size was newly stored, which tells the caller that cached layouts are stale.
// Sizes already stored are kept until an update or reset clears them.
bool ZRListView::measureHolder(ZRListViewHolder *holder, int position)
{
    if (!holder || position < 0 || position >= m_measuredHeights.size())
        return false;
    const bool needHeight = (!m_adapter || m_adapter->itemHeight(position) <= 0) && m_measuredHeights[position] <= 0;
    const bool needWidth = m_measuredWidths[position] <= 0;
    if (!needHeight && !needWidth)
        return false;
    if (needHeight) {
        const int height = holder->itemHeight();
        // A result below 1 is replaced by the default, as storing 0 would leave the row marked as
        // unmeasured.
        m_measuredHeights[position] = height >= 1 ? height : m_defaultItemHeight;
    }
    if (needWidth) {
        const int width = (holder->itemView() ? holder->itemView() : holder)->sizeHint().width();
        m_measuredWidths[position] = width >= 1 ? width : m_defaultItemWidth;
    }
    return true;
}

// Needs an adapter and a position with no live holder, since inserting over an entry would lose
// the old holder. When the adapter supplies none, the position gets no entry and is tried again on
// the next pass.
ZRListViewHolder *ZRListView::bindNewHolder(int position)
{
    ZRListViewHolder *holder = m_recycler->obtain(m_adapter->viewType(position));
    if (!holder)
        return nullptr;
    // Covers an adapter that created the holder without using the given parent.
    holder->setParent(viewport());
    m_adapter->bindViewHolder(holder, position);
    m_active.insert(position, holder);
    return holder;
}

void ZRListView::recycleActive()
{
    for (ZRListViewHolder *holder : std::as_const(m_active))
        m_recycler->recycle(holder);
    // Cleared after the loop, because recycle does not touch this map.
    m_active.clear();
}

void ZRListView::recycleOutside(int first, int last, int count)
{
    if (m_recycleSuspended)
        return;
    for (auto it = m_active.begin(); it != m_active.end();) {
        // An empty range of (0, -1) matches each key here, so all live rows are recycled.
        if (it.key() < first || it.key() > last || it.key() >= count) {
            m_recycler->recycle(it.value());
            it = m_active.erase(it);
        } else {
            ++it;
        }
    }
}

void ZRListView::placeHolders(int first, int last, int count)
{
    const Metrics metrics(this);
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (int p = std::max(first, 0); p <= last && p < count; ++p) {
        if (ZRListViewHolder *holder = m_active.value(p, nullptr)) {
            // Item rectangles are in content coordinates: a row at 500 with the bar at 300 is
            // placed at 200 in the viewport.
            holder->setGeometry(m_layoutManager->itemRect(p, metrics).translated(-scroll));
            // Holders from the pool are still hidden at this point.
            holder->show();
        }
    }
}

void ZRListView::relayout()
{
    if (!m_adapter || !m_layoutManager)
        return;
    const int n = m_adapter->itemCount();
    ensureCaches(n);
    // Holds back painting while rows are bound and moved, so half-finished layouts do not show.
    viewport()->setUpdatesEnabled(false);
    int first = 0;
    int last = -1;
    // Unmeasured rows count with the default height, so measuring can widen the range. In a linear
    // layout 400 pixels high with a default of 40, the first pass finds rows 0 to 10; if they
    // measure 20 each, the next pass finds 0 to 15.
    for (int pass = 0; pass < kMaxMeasurePasses; ++pass) {
        const Metrics metrics(this);
        std::tie(first, last) = m_layoutManager->visibleRange(horizontalScrollBar()->value(),
                                                             verticalScrollBar()->value(), metrics);
        if (last < first)
            break;
        for (int p = std::max(first, 0); p <= last && p < n; ++p) {
            if (!m_active.contains(p))
                bindNewHolder(p);
        }
        bool measured = false;
        for (int p = std::max(first, 0); p <= last && p < n; ++p) {
            ZRListViewHolder *holder = m_active.value(p, nullptr);
            if (!holder)
                continue;
            if (m_adapter->itemHeight(p) <= 0 && m_measuredHeights[p] < 1)
                measured |= measureHolder(holder, p);
            else if (m_measuredWidths[p] < 1)
                measured |= measureHolder(holder, p);
        }
        if (!measured)
            break;
        // The new sizes move the offsets, so the next pass must not use the cached ones.
        invalidateMetrics();
    }
    // Done after the passes, so a row that drops out in one pass and returns in the next keeps its
    // holder.
    recycleOutside(first, last, n);
    placeHolders(first, last, n);
    updateScrollBars();
    updateDecorationViews();
    // Comes after updateScrollBars because it compares the bar's value with the new maximum.
    maybeTriggerLoadMore();
    viewport()->setUpdatesEnabled(true);
    viewport()->update();
}

// The scrolling counterpart of relayout: it measures just the rows it newly binds, and corrects
// the scroll value when their sizes would shift the rows already on screen.
void ZRListView::refillVisible()
{
    if (!m_adapter || !m_layoutManager)
        return;
    const int n = m_adapter->itemCount();
    ensureCaches(n);
    const int x = horizontalScrollBar()->value();
    int y = verticalScrollBar()->value();
    int first = 0;
    int last = -1;
    for (int pass = 0; pass < kMaxMeasurePasses; ++pass) {
        std::tie(first, last) = m_layoutManager->visibleRange(x, y, Metrics(this));
        int anchor = -1;
        int anchorTop = 0;
        for (int p = std::max(first, 0); p <= last && p < n; ++p) {
            if (m_active.contains(p)) {
                anchor = p;
                // The first visible row that is already live serves as anchor; its top is noted
                // before new rows are measured.
                anchorTop = m_layoutManager->itemRect(p, Metrics(this)).top();
                break;
            }
        }
        // Recycled before binding, so holders leaving the viewport can serve the rows entering it
        // in the same pass.
        recycleOutside(first, last, n);
        if (last < first)
            break;
        bool measured = false;
        bool heightChanged = false;
        for (int p = std::max(first, 0); p <= last && p < n; ++p) {
            if (m_active.contains(p))
                continue;
            ZRListViewHolder *holder = bindNewHolder(p);
            if (!holder)
                continue;
            const int before = m_measuredHeights[p];
            measured |= measureHolder(holder, p);
            // The stored height was 0 before, so even a result equal to the default counts as a
            // change and costs one more pass.
            if (m_adapter->itemHeight(p) <= 0 && m_measuredHeights[p] != before)
                heightChanged = true;
        }
        // A measured width alone moves items of a flow layout.
        if (measured)
            invalidateMetrics();
        if (!heightChanged)
            break;
        // Keeps the anchor still on screen. If row 10 has its top at 400 and row 9 enters
        // measuring 60 instead of 40, the top becomes 420 and the scroll value rises by 20.
        if (anchor >= 0) {
            const int newTop = m_layoutManager->itemRect(anchor, Metrics(this)).top();
            if (newTop != anchorTop) {
                // The range must grow first, or the old maximum could clamp the corrected value.
                updateScrollBars();
                // Without the blocker the value change would call scrollContentsBy and enter this
                // method again.
                const QSignalBlocker blocker(verticalScrollBar());
                verticalScrollBar()->setValue(y + (newTop - anchorTop));
                // Read back, because the bar may have clamped the value.
                y = verticalScrollBar()->value();
            }
        }
    }
    viewport()->setUpdatesEnabled(false);
    placeHolders(first, last, n);
    viewport()->setUpdatesEnabled(true);
    viewport()->update();
    updateScrollBars();
    updateDecorationViews();
    maybeTriggerLoadMore();
}

void ZRListView::updateScrollBars()
{
    if (!m_layoutManager)
        return;
    const QSize content = m_layoutManager->totalContentSize(Metrics(this));
    const QSize view = viewport()->size();
    const int extra = m_loadMoreState != kLoadIdle ? kDecorationHeight : 0;
    // Setting a shorter range can clamp the value, which itself scrolls the content and leads to a
    // refill.
    verticalScrollBar()->setRange(0, std::max(0, content.height() + extra - view.height()));
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    verticalScrollBar()->setPageStep(std::max(1, view.height()));
    horizontalScrollBar()->setPageStep(std::max(1, view.width()));
    verticalScrollBar()->setSingleStep(kWheelStep);
    horizontalScrollBar()->setSingleStep(kWheelStep);
}

int ZRListView::dampenPullDistance(int distance)
{
    // Resistance that grows with the pull: 160 gives 80 and 480 gives 120, and the formula stays
    // below 160.
    return distance > 0 ? int(distance * 160.0 / (distance + 160.0)) : 0;
}

void ZRListView::updateDecorationViews()
{
    const QRect r = viewport()->geometry();
    if (m_refreshing) {
        m_headerLabel->setText(tr("刷新中..."));
        m_headerLabel->setGeometry(r.left(), r.top(), r.width(), kDecorationHeight);
        m_headerLabel->show();
        m_headerLabel->raise();
    } else if (m_pullDistance < 1) {
        m_headerLabel->hide();
    } else {
        // The text follows the raw distance, as the release check does; the damped one affects
        // just the position.
        m_headerLabel->setText(m_pullDistance < kRefreshDistance ? tr("下拉刷新") : tr("松开刷新"));
        // Subtracting the label's own height starts it just above the viewport, from where the
        // pull slides it in.
        m_headerLabel->setGeometry(r.left(), r.top() + dampenPullDistance(m_pullDistance) - kDecorationHeight,
                                   r.width(), kDecorationHeight);
        m_headerLabel->show();
        m_headerLabel->raise();
    }

    if (m_loadMoreState != kLoadIdle && m_layoutManager) {
        // The footer sits directly below the last row and scrolls with it; it stays hidden until
        // its top is above the viewport's bottom edge.
        const int y = r.top() + m_layoutManager->totalContentSize(Metrics(this)).height() - verticalScrollBar()->value();
        if (y < r.bottom()) {
            m_footerLabel->setText(m_loadMoreState == kLoading ? tr("加载中...") : tr("没有更多数据"));
            m_footerLabel->setGeometry(r.left(), y, r.width(), kDecorationHeight);
            m_footerLabel->show();
            m_footerLabel->raise();
            return;
        }
    }
    m_footerLabel->hide();
}

void ZRListView::maybeTriggerLoadMore()
{
    if (!m_loadMoreEnabled || !m_dataSource || m_loadMoreState != kLoadIdle)
        return;
    QScrollBar *bar = verticalScrollBar();
    // Content that fits the viewport has a maximum of 0 and does not load more by itself.
    if (bar->maximum() <= 0 || bar->value() < bar->maximum())
        return;
    // Set before anything below can scroll or call out, so a nested call returns at the first
    // check.
    m_loadMoreState = kLoading;
    updateScrollBars();
    // Rows follow the footer's room (the refill this causes finds the state busy).
    bar->setValue(bar->maximum());
    updateDecorationViews();
    // The source may finish within this call, which is why state, range and labels are settled
    // beforehand.
    m_dataSource->loadMore();
    Q_EMIT loadMoreTriggered();
}

void ZRListView::triggerRefresh()
{
    // Set before the source is asked, so one that calls finishRefresh at once leaves the flag
    // cleared.
    m_refreshing = true;
    if (m_dataSource)
        m_dataSource->refresh();
    Q_EMIT refreshTriggered();
}

void ZRListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The viewport is part of the metrics: layouts cached on it are stale.
    invalidateMetrics();
    relayout();
}

// The deltas are ignored: the bars already hold the new values, and rows are placed from those
// instead of shifting the viewport's contents.
void ZRListView::scrollContentsBy(int, int)
{
    if (m_adapter && m_layoutManager)
        refillVisible();
    else
        viewport()->update();
}

void ZRListView::scrollBy(QPointF delta)
{
    // Fractions carry over between calls: three deltas of 0.4 move nothing twice and then one
    // pixel. A positive delta moves the content down, so it is subtracted from the bar's value.
    const int dy = takeWhole(delta.y(), m_scrollRemainderY);
    const int dx = takeWhole(delta.x(), m_scrollRemainderX);
    if (dy != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - dy);
    if (dx != 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - dx);
}

void ZRListView::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (m_dragReorderEnabled && m_reorder->isDragging())
        return;
    const Qt::ScrollPhase phase = event->phase();
    const QPoint pixel = event->pixelDelta();

    if (m_pullToRefreshEnabled && m_pullMode == kWheel && !m_refreshing) {
        if (phase == Qt::ScrollBegin || phase == Qt::ScrollUpdate) {
            // Pixel deltas that pull down at the top feed the refresh distance instead of
            // scrolling. Here reaching the threshold triggers at once, whereas a mouse pull waits
            // for the release.
            if (!pixel.isNull() && pixel.y() > 0 && verticalScrollBar()->value() <= 0) {
                m_pullDistance += pixel.y();
                if (m_pullDistance >= kRefreshDistance) {
                    m_pullDistance = 0;
                    triggerRefresh();
                }
                updateDecorationViews();
                return;
            }
        } else if (m_pullDistance > 0) {
            // The gesture ended or changed phase short of the threshold, so the pull is dropped.
            m_pullDistance = 0;
            updateDecorationViews();
        }
    }

    if (!pixel.isNull() && phase != Qt::NoScrollPhase) {
        switch (phase) {
        case Qt::ScrollBegin:
            stopFling();
            // Started here so that the first update already has an interval to divide by.
            m_wheelClock.start();
            break;
        case Qt::ScrollUpdate:
            accumulateWheelVelocity(QPointF(pixel));
            break;
        case Qt::ScrollEnd:
            startFling();
            return;
        case Qt::ScrollMomentum:
            // Momentum events feed the velocity and the fling timer does the moving; scrolling by
            // them too would count the distance twice.
            accumulateWheelVelocity(QPointF(pixel));
            if (!m_flingTimer->isActive())
                startFling();
            return;
        default:
            break;
        }
    }

    // Without pixel deltas, an angle of 120 becomes 120 * 60 / 120 = 60 pixels.
    const QPointF delta = !pixel.isNull() ? QPointF(pixel) : QPointF(event->angleDelta()) * (double(kWheelStep) / 120.0);
    scrollBy(delta);
}

void ZRListView::accumulateWheelVelocity(QPointF delta)
{
    if (!m_wheelClock.isValid()) {
        m_wheelClock.start();
        return;
    }
    const qint64 dt = m_wheelClock.restart();
    // A gap of 200 ms or more is a pause, not a speed, and a gap of 0 cannot be divided by; such
    // samples are skipped.
    if (dt <= 0 || dt >= 200)
        return;
    const QPointF sample = delta / double(dt);
    // Smooths the samples: an old velocity of 1 and a sample of 2 give 0.4 + 1.2 = 1.6. From near
    // rest the sample is taken whole, so the start is not held back.
    m_velocity = slow(m_velocity) ? sample : 0.4 * m_velocity + 0.6 * sample;
}

void ZRListView::startFling()
{
    if (slow(m_velocity)) {
        stopFling();
        return;
    }
    m_velocity = QPointF(std::clamp(m_velocity.x(), -kMaxVelocity, kMaxVelocity),
                         std::clamp(m_velocity.y(), -kMaxVelocity, kMaxVelocity));
    m_flingRemainderX = 0;
    m_flingRemainderY = 0;
    m_flingClock.restart();
    if (!m_flingTimer->isActive())
        m_flingTimer->start();
}

void ZRListView::stepFling()
{
    const qint64 dt = m_flingClock.restart();
    if (dt <= 0)
        return;
    const int dy = takeWhole(double(dt) * m_velocity.y(), m_flingRemainderY);
    const int dx = takeWhole(double(dt) * m_velocity.x(), m_flingRemainderX);
    QScrollBar *vbar = verticalScrollBar();
    QScrollBar *hbar = horizontalScrollBar();
    const int oldY = vbar->value();
    const int oldX = hbar->value();
    if (dy != 0)
        vbar->setValue(oldY - dy);
    if (dx != 0)
        hbar->setValue(oldX - dx);
    // The factor 0.0625 is 1/16, so the loss is 5 percent per 16 ms however long the tick was: 32
    // ms leave 0.95 * 0.95 = 0.9025.
    m_velocity *= std::pow(0.95, double(dt) * 0.0625);
    // The bar was asked to move and did not, so it is at its end and this axis stops.
    if (dy != 0 && vbar->value() == oldY)
        m_velocity.setY(0);
    if (dx != 0 && hbar->value() == oldX)
        m_velocity.setX(0);
    if (slow(m_velocity))
        stopFling();
}

void ZRListView::stopFling()
{
    m_flingTimer->stop();
    m_velocity = QPointF();
    m_flingRemainderX = 0;
    m_flingRemainderY = 0;
}

void ZRListView::mousePressEvent(QMouseEvent *event)
{
    // A press catches a running fling, so the rows rest under the pointer before a row is looked
    // up.
    stopFling();
    if (m_pullToRefreshEnabled && m_pullMode == kDrag && !m_refreshing && verticalScrollBar()->value() <= 0) {
        m_pulling = true;
        m_pullStart = event->position().toPoint();
    }
    // A press that may become a pull is kept from the reorder helper.
    if (m_dragReorderEnabled && !m_pulling)
        m_reorder->handlePress(event);
    QAbstractScrollArea::mousePressEvent(event);
}

void ZRListView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pulling) {
        const int dy = event->position().toPoint().y() - m_pullStart.y();
        if (dy > 0) {
            m_pullDistance = dy;
            updateDecorationViews();
            event->accept();
            return;
        }
    }
    if (m_dragReorderEnabled) {
        m_reorder->handleMove(event);
        if (m_reorder->isDragging())
            return;
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void ZRListView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_pulling) {
        m_pulling = false;
        // Saved and zeroed first, so the header drawn below reflects the refresh state and not the
        // finished pull.
        const int distance = m_pullDistance;
        m_pullDistance = 0;
        if (distance >= kRefreshDistance)
            triggerRefresh();
        updateDecorationViews();
        event->accept();
        return;
    }
    if (m_dragReorderEnabled && m_reorder->isDragging()) {
        // The helper ends the drag here and may emit itemsMoved, which the view passes on.
        m_reorder->handleRelease(event);
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}
