/*
 * Fetches the order history, filters it and shows it in a table, with a loading or error view and
 * a detail popup. Rows travel from the trade service through refresh or refreshWealth into the
 * segment, which the adapter, the delegates and fitColumns read. Answers arrive asynchronously, so
 * each fetch carries a generation number and an outdated answer is dropped. Two row sets exist,
 * ordinary and wealth orders; the filters decide which one is live and the other waits in a stash.
 * Fetching and order tracking run between start and stop, while filters, date range and widths can
 * change at any time.
 */
#include "ZRUIKit/History/ZRHistoryOrderWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Feedback/CZRLoadingIndicator.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRStdUI/StdUI/IZRTableAdapter.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/History/ZRHistoryCellDelegate.h"
#include "ZRUIKit/History/ZRHistorySegment.h"
#include "ZRUIKit/History/ZRHistoryTable.h"
#include "ZRUIKit/History/ZROrderDetailPopup.h"
#include "ZRUIKit/History/ZROrderDetailTexts.h"
#include "ZRUIKit/List/ZRDetailPopupSupport.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"
#include "ZRUIKit/List/ZRTradeListState.h"

#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

constexpr unsigned int kHistoryIdleText = 60076;
constexpr unsigned int kHistoryFailedText = 60075;
constexpr unsigned int kHistoryNoOrdersText = 60482;
constexpr unsigned int kHistoryLoadingText = 31079;
constexpr unsigned int kHistoryErrorText = 60267;
constexpr unsigned int kHistoryRetryText = 31045;
constexpr unsigned int kHistoryArrowTip = 60417;
constexpr unsigned int kHistoryNoQuoteText = 60540;
// Order updates restart this wait, so a burst costs one fetch: updates at 0, 300 and 700 ms give a
// single refresh at 1500 ms.
constexpr int kHistoryRefreshDelayMs = 800;
// Dragging a column edge reports many sizes; viewStateChanged goes out once, 300 ms after the last
// of them.
constexpr int kHistoryViewStateDelayMs = 300;
// Upper limit of rows measured per column, which keeps fitColumns bounded on a long history. A
// wider text further down does not widen its column.
constexpr int kHistoryMeasuredRows = 200;
// Pixels kept free at the right when the columns are spread over the width.
constexpr int kHistoryFitReserve = 16;
// How far back the fetch reaches until the service has told the real start date of trading.
constexpr int kHistoryYearsBack = 10;
const QString kHistoryDateFormat = QStringLiteral("yyyy-MM-dd");
// The page the list lies on, as the table's own surface.
const QString kHistoryPageSurface = QStringLiteral("ct-block-card");

// Midnight in local time. The wealth query turns these milliseconds back into a local date, so
// both directions must use the same zone or the day could shift.
qint64 historyDayStartMs(const QDate &day)
{
    return QDateTime(day, QTime(0, 0)).toMSecsSinceEpoch();
}

qint64 historyDayEndMs(const QDate &day)
{
    return QDateTime(day, QTime(23, 59, 59)).toMSecsSinceEpoch();
}

int historyStatusColumn()
{
    return zrHistoryColumnIndex("status");
}

} // namespace

// The toast is tied to the window of the anchor: scope, window and both generation numbers come
// from the toast manager's context for it, and only the level, text and dedupe key are set here.
void zrShowFeedbackToast(QWidget *anchor, unsigned int textId, const QString &dedupe)
{
    const ZRFeedbackContext context = CZRToastManager::instance().contextFor(anchor);
    ZRFeedbackRequest request;
    request.scope = context.scope;
    request.window = context.window;
    request.windowGeneration = context.windowGeneration;
    request.sessionGeneration = context.sessionGeneration;
    request.operation = context.operation;
    request.level = kZRFeedbackWarning;
    request.key = textId;
    request.dedupe = dedupe;
    CZRUserFeedback::post(std::move(request));
}

ZRHistoryOrderWidget::ZRHistoryOrderWidget(QWidget *parent)
    : QWidget(parent)
    , m_segment(std::make_unique<ZRHistorySegment>())
{
    setObjectName(QStringLiteral("zrHistoryOrderWidget"));
    ZRHistorySegment &s = *m_segment;
    // Start widths, one per column, so that fitColumns can write its results by column index.
    for (const zr_history_row::Column &column : zr_history_row::kColumns)
        s.idealWidths.append(column.width);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Builds the table into the segment first; the adapter, header and delegate code below works
    // on what it has stored there.
    zr_history_row::buildHistoryTable(s, this);
    layout->addWidget(s.table, 1);
    std::unique_ptr<IZRTableAdapter> adapter = zr_history_row::makeAdapter(s);
    // Ownership goes to the table with the move, so the plain pointer has to be taken before it.
    // It may be used only while the table lives.
    s.adapter = adapter.get();
    s.table->setAdapter(std::move(adapter));

    QHeaderView *header = s.table->horizontalHeader();
    s.statusArrow = new ZRSvgWidget(header);
    s.statusArrow->setObjectName(QStringLiteral("zrHistoryStatusFilterArrow"));
    s.statusArrow->setSvgName(QStringLiteral("icon_arrow_down_f_8.svg"));
    s.statusArrow->setIconColorToken(QStringLiteral("ct-icon-h2"));
    s.statusArrow->setIconSize(8);
    s.statusArrow->setCursor(Qt::PointingHandCursor);
    s.statusArrow->setToolTip(IZRLang::tr(kHistoryArrowTip));
    s.statusArrow->installEventFilter(this);
    s.statusArrow->hide();

    s.viewStateTimer = new QTimer(this);
    s.viewStateTimer->setSingleShot(true);
    s.viewStateTimer->setInterval(kHistoryViewStateDelayMs);
    connect(s.viewStateTimer, &QTimer::timeout, this, &ZRHistoryOrderWidget::viewStateChanged);
    connect(header, &QHeaderView::sectionResized, this, [this] {
        layoutStatusArrow();
        // fitColumns and restoreState resize sections too, and the header reports those the same
        // way. Without this flag the first automatic fit would count as the user's choice and end
        // all later fitting.
        if (m_segment->applyingWidths)
            return;
        m_segment->widthsUserSet = true;
        m_segment->viewStateTimer->start();
    });
    connect(header, &QHeaderView::sectionMoved, this, [this] {
        layoutStatusArrow();
        m_segment->viewStateTimer->start();
    });
    if (QScrollBar *bar = s.table->horizontalScrollBar()) {
        connect(bar, &QScrollBar::valueChanged, this, [this](int value) {
            layoutStatusArrow();
            Q_EMIT horizontalOffsetChanged(value);
        });
        if (auto *own = qobject_cast<ZRScrollBar *>(bar))
            own->setAutoHide(false);
    }

    s.actionDelegate->setDetailCallback([this](const ZROrder &row) { showOrderDetail(row); });
    connect(s.table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) { openQuote(index.row()); });

    // The indicator is a child outside the layout: syncLoadingState places it over the whole
    // widget and swaps it with the table.
    s.loadingIndicator = new CZRLoadingIndicator(this);
    s.loadingIndicator->setPresentation(CZRLoadingIndicator::kVertical, 28);
    s.loadingIndicator->hide();
    connect(s.loadingIndicator, &CZRLoadingIndicator::retryRequested, this, [this] {
        if (m_segment->started)
            refresh();
    });

    s.refreshTimer = new QTimer(this);
    s.refreshTimer->setSingleShot(true);
    s.refreshTimer->setInterval(kHistoryRefreshDelayMs);
    // The list may have been stopped between the push and the timeout.
    connect(s.refreshTimer, &QTimer::timeout, this, [this] {
        if (m_segment->started)
            refresh();
    });
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_OrderUpdate,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            // A stopped list ignores the push; start fetches again anyway.
            if (!m_segment->started)
                return;
            const std::string orderId = body && body->has_exdata() ? body->exdata() : std::string();
            ZRLOG_INFO(Trade, "[history-orders] order update broadcast -> schedule refresh (orderId='{}')", orderId);
            m_segment->refreshTimer->start();
        },
        this);
    // The push channel back after an outage: orders may have changed meanwhile.
    IZRMessageDispatch::bind(
        kZRMsg_PushConnected,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            if (m_segment->started)
                m_segment->refreshTimer->start();
        },
        this);
    // Only colors change, so a repaint is enough and neither rows nor widths are touched.
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { m_segment->table->viewport()->update(); }, this);
    // Names in the client's language come in after the rows.
    connect(ZRSecurityNames::instance(), &ZRSecurityNames::changed, this, [this] {
        ZRHistorySegment &segment = *m_segment;
        // The name texts have changed in place while the rows stayed, so the measured widths no
        // longer fit and both levels of the cache are emptied.
        segment.widthsCached = false;
        segment.textWidths.clear();
        if (segment.adapter)
            segment.adapter->notifyAllChanged();
        fitColumns();
    });

    // Fills in the header titles and the empty text. It uses the table, the arrow and the
    // indicator, so it has to run after all of them exist.
    retranslate();
    const QDate today = QDate::currentDate();
    // A provisional range. requestEarliestDate replaces the lower end, and refresh moves the upper
    // end to the current day.
    s.fetchFromMs = historyDayStartMs(today.addYears(-kHistoryYearsBack));
    s.fetchToMs = historyDayEndMs(today);
}

ZRHistoryOrderWidget::~ZRHistoryOrderWidget()
{
    // Message handlers capture this widget, so they are detached before anything they use is taken
    // apart.
    IZRMessageDispatch::unBind(this);
    ZRHistorySegment &s = *m_segment;
    s.statusArrow->removeEventFilter(this);
    if (s.detailPopup) {
        s.detailPopup->hide();
        // The popup was created without a parent, so no parent's destructor deletes it.
        delete s.detailPopup;
    }
    // After stop the tracking has already been released, so only a list that is still running
    // gives it back here.
    if (s.started)
        if (IZRTradeOrderService *orders = IZRTradeOrderService::instance())
            orders->releaseTracking(this);
    // The table's adapter and delegates read the segment: the table goes while
    // the segment is alive, not among the children ~QWidget hides and deletes.
    delete s.table;
    s.table = nullptr;
}

// The start date is asked for first, but its answer is asynchronous and the first fetch may still
// use the ten-year range. A later refresh then uses the narrower one.
void ZRHistoryOrderWidget::start()
{
    m_segment->started = true;
    requestEarliestDate();
    refresh();
    if (IZRTradeOrderService *orders = IZRTradeOrderService::instance())
        orders->acquireTracking(this);
}

void ZRHistoryOrderWidget::stop()
{
    ZRHistorySegment &s = *m_segment;
    // Raising both counters makes answers still under way fail their comparison, so they cannot
    // change a stopped list. The rows stay and are there when start is called again.
    ++s.fetchGeneration;
    ++s.detailGeneration;
    s.started = false;
    // The dropped answer can no longer clear this flag.
    s.loading = false;
    if (s.detailPopup)
        s.detailPopup->hide();
    if (IZRTradeOrderService *orders = IZRTradeOrderService::instance())
        orders->releaseTracking(this);
    s.refreshTimer->stop();
}

void ZRHistoryOrderWidget::setEmptyText(unsigned int id)
{
    m_segment->emptyState->setText(IZRLang::tr(id));
}

// Ends a refresh that could not be sent. Rows from an earlier fetch stay visible; only a list that
// never loaded gets the idle text.
void ZRHistoryOrderWidget::serviceNotReady(const char *what)
{
    ZRHistorySegment &s = *m_segment;
    ZRLOG_WARN(Trade, "[history-orders] trade data service not ready, skip {}", what);
    if (!s.loadedOnce)
        setEmptyText(kHistoryIdleText);
    // An answer this refresh dropped will never come: no spinner may stay.
    s.loading = false;
    syncLoadingState();
}

void ZRHistoryOrderWidget::refresh()
{
    ZRHistorySegment &s = *m_segment;
    // The newest number wins. If fetch 4 is pending when refresh takes 5, the answer to 4 is
    // ignored even if it comes in last, so old rows cannot replace newer ones.
    const qint64 generation = ++s.fetchGeneration;
    // Today moves on: a list left open over midnight must ask for the new day.
    s.fetchToMs = historyDayEndMs(QDate::currentDate());
    // Wealth orders come from another request with its own result type. refreshWealth raises the
    // counter once more, which does no harm since only equality with the latest number counts.
    if (zrListFiltersWealthOnly(s.filters)) {
        refreshWealth();
        return;
    }
    s.wealthMode = false;
    IZRTradeDataService *trade = IZRTradeDataService::instance();
    if (!trade || !trade->isReady()) {
        serviceNotReady("fetch");
        return;
    }
    s.loading = true;
    s.failed = false;
    syncLoadingState();
    const QPointer<ZRHistoryOrderWidget> self(this);
    const qint64 fromMs = s.fetchFromMs;
    const qint64 toMs = s.fetchToMs;
    trade->fetchOrdersAll(
        [self, generation, fromMs, toMs](bool ok, const ZRListBase<ZROrder> &page) {
            // The widget may have been destroyed, or a newer fetch or stop has taken over. In the
            // latter case the loading flag belongs to that newer state and must not be cleared by
            // this answer.
            if (!self || self->m_segment->fetchGeneration != generation)
                return;
            ZRHistorySegment &seg = *self->m_segment;
            seg.loading = false;
            if (!ok) {
                self->fetchFailed("fetchOrdersAll");
                return;
            }
            // This replaces the objects that visibleRow points to, so a row pointer must not be
            // kept across a fetch. The detail path copies its row for that reason.
            seg.rows = page.list;
            seg.loadedOnce = true;
            seg.failed = false;
            ZRLOG_INFO(Trade, "[history-orders] fetchOrdersAll: rows={}, total={}, fromMs={}, toMs={}", seg.rows.size(),
                       page.total, fromMs, toMs);
            self->setEmptyText(kHistoryNoOrdersText);
            seg.widthsCached = false;
            // The measured widths are stored by row index. A new list with the same number of rows
            // would pass the size check in fitColumns and take over the widths of other orders.
            seg.textWidths.clear();
            // The visible rows are worked out anew before fitColumns measures them.
            seg.rebuild();
            self->syncLoadingState();
            self->fitColumns();
        },
        fromMs, toMs, {}, 0);
}

// Expects the caller to have cleared the loading flag, as syncLoadingState shows the error view
// only when nothing is loading.
void ZRHistoryOrderWidget::fetchFailed(const char *what)
{
    ZRHistorySegment &s = *m_segment;
    s.failed = true;
    ZRLOG_WARN(Trade, "[history-orders] {} failed, keep {} rows", what, s.rows.size());
    // Rows already shown stay; only an empty list says it failed.
    if (!s.loadedOnce)
        setEmptyText(kHistoryFailedText);
    syncLoadingState();
}

void ZRHistoryOrderWidget::refreshWealth()
{
    ZRHistorySegment &s = *m_segment;
    const qint64 generation = ++s.fetchGeneration;
    IZRTradeDataService *trade = IZRTradeDataService::instance();
    if (!trade || !trade->isReady()) {
        serviceNotReady("wealth fetch");
        return;
    }
    ZRAccountOrderQuery query;
    query.productTypes = {9, 1, 2, 3, 4};
    // The range is kept in milliseconds but this query takes days: local midnight of 1 March 2015
    // becomes 2015-03-01, and the last second of a day gives that same day.
    query.fromDate = QDateTime::fromMSecsSinceEpoch(s.fetchFromMs).date().toString(kHistoryDateFormat).toStdString();
    query.toDate = QDateTime::fromMSecsSinceEpoch(s.fetchToMs).date().toString(kHistoryDateFormat).toStdString();
    query.within24Hours = 0;
    query.start = 0;
    query.count = 50;
    s.loading = true;
    s.failed = false;
    syncLoadingState();
    const QPointer<ZRHistoryOrderWidget> self(this);
    trade->fetchAccountOrdersAll(
        [self, generation](bool ok, const ZRAccountOrderResult &result) {
            if (!self || self->m_segment->fetchGeneration != generation)
                return;
            ZRHistorySegment &seg = *self->m_segment;
            seg.loading = false;
            if (!ok) {
                self->fetchFailed("fetchAccountOrdersAll");
                return;
            }
            // The mode is set together with the rows, since the cell texts, the delegates and the
            // detail view read a row differently depending on it.
            seg.wealthMode = true;
            seg.rows.clear();
            seg.rows.reserve(result.list.size());
            for (const ZRAccountOrder &order : result.list)
                seg.rows.push_back(zrAccountOrderToOrder(order));
            // The full wealth orders are kept beside the converted rows; showWealthOrderDetail
            // finds the clicked one by its order id.
            seg.wealthRows = result.list;
            seg.loadedOnce = true;
            seg.failed = false;
            ZRLOG_INFO(Trade, "[history-orders] fetchAccountOrdersAll: rows={}, total={}", seg.rows.size(), result.total);
            self->setEmptyText(kHistoryNoOrdersText);
            seg.widthsCached = false;
            seg.textWidths.clear();
            seg.rebuild();
            self->syncLoadingState();
            self->fitColumns();
        },
        query);
}

// Sends at most one request in the widget's life. A service that is not ready does not use up that
// one, so the next start tries again.
void ZRHistoryOrderWidget::requestEarliestDate()
{
    ZRHistorySegment &s = *m_segment;
    IZRTradeDataService *trade = IZRTradeDataService::instance();
    if (s.earliestRequested || !trade || !trade->isReady())
        return;
    s.earliestRequested = true;
    const QPointer<ZRHistoryOrderWidget> self(this);
    trade->fetchTradeStartDate(
        [self](bool ok, const ZRTradeStartDate &answer) {
            // Without a usable answer the ten-year range stays in force.
            if (!self || !ok)
                return;
            const QDate date = QDate::fromString(QString::fromStdString(answer.startDate), kHistoryDateFormat);
            if (!date.isValid())
                return;
            // Changes the range for later fetches and starts none itself; a fetch already sent
            // keeps the bounds it was given.
            self->m_segment->fetchFromMs = historyDayStartMs(date);
            ZRLOG_INFO(Trade, "[history-orders] trade start date: {}, range fromMs={}", answer.startDate,
                       self->m_segment->fetchFromMs);
        },
        true);
}

// Most filter changes only select among the rows already fetched. Switching between wealth and
// ordinary orders exchanges the whole row set and, on a started list, fetches it again.
void ZRHistoryOrderWidget::setListFilters(const ZRListFilters &filters)
{
    ZRHistorySegment &s = *m_segment;
    const bool wasWealth = zrListFiltersWealthOnly(s.filters);
    const bool wealth = zrListFiltersWealthOnly(filters);
    // The segment filters by its own copy, so the new filters must be stored before rebuild.
    s.filters = filters;
    s.rebuild();
    // The column titles depend on the filters, so the ideal widths are due again. The measured
    // cell texts stay valid while the row set is the same.
    s.widthsCached = false;
    if (wasWealth == wealth) {
        fitColumns();
        return;
    }
    s.wealthMode = wealth;
    // Each kind keeps its last rows and its own loaded flag. With 120 ordinary rows shown, a first
    // switch to wealth leaves an empty, unloaded list and the refresh shows the spinner; switching
    // back returns the 120 rows at once, and they stay visible while the refresh runs.
    std::swap(s.rows, s.stashRows);
    std::swap(s.wealthRows, s.stashWealthRows);
    std::swap(s.loadedOnce, s.stashLoadedOnce);
    s.textWidths.clear();
    s.rebuild();
    retranslate();
    if (s.started)
        refresh();
}

// Narrows the rows already fetched and sends no request; the fetch range is separate. Two valid
// dates are needed, and an unchanged range returns early without rebuilding.
void ZRHistoryOrderWidget::setDateRange(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return;
    ZRHistorySegment &s = *m_segment;
    const qint64 fromMs = historyDayStartMs(from);
    const qint64 toMs = historyDayEndMs(to);
    if (fromMs == s.rangeFromMs && toMs == s.rangeToMs)
        return;
    s.rangeFromMs = fromMs;
    s.rangeToMs = toMs;
    s.widthsCached = false;
    s.rebuild();
    fitColumns();
}

// Lets the columns spread wider than the viewport, so that the table scrolls sideways. Negative
// widths count as 0, which means no minimum.
void ZRHistoryOrderWidget::setMinimumContentWidth(int width)
{
    width = std::max(0, width);
    if (width == m_segment->minimumContentWidth)
        return;
    m_segment->minimumContentWidth = width;
    fitColumns();
}

void ZRHistoryOrderWidget::setStatusHeaderText(const QString &text)
{
    if (text == m_segment->statusHeaderText)
        return;
    m_segment->statusHeaderText = text;
    retranslate();
}

QList<ZRListSearchCandidate> ZRHistoryOrderWidget::searchCandidates(const QString &keyword) const
{
    const ZRHistorySegment &s = *m_segment;
    // Everything but the keyword applies: suggestions respect the other filters, yet are not
    // limited by the word the list is already filtered with. All fetched rows are searched, not
    // only the visible ones.
    ZRListFilters others = s.filters;
    others.keyword.clear();
    QList<ZRListSearchCandidate> out;
    for (const ZROrder &row : s.rows) {
        if (!s.matches(row, others))
            continue;
        const QString code = QString::fromStdString(row.stockCode);
        const QString name = QString::fromStdString(row.name);
        if (!zrSearchCandidateMatches(keyword, code, name))
            continue;
        // Wealth candidates are added without a market.
        zrAppendSearchCandidate(out, s.wealthMode ? QString() : QString::fromStdString(row.marketCode), code, name);
    }
    return out;
}

QList<int> ZRHistoryOrderWidget::presentStatusCategories() const
{
    return QList<int>(m_segment->statusCategories.begin(), m_segment->statusCategories.end());
}

QJsonObject ZRHistoryOrderWidget::saveState() const
{
    const QHeaderView *header = m_segment->table->horizontalHeader();
    ZRTradeListSupport::ListState state;
    QList<bool> listed(zr_history_row::kColumnCount, false);
    // Shown columns are stored from left to right, and hidden ones follow in the table's fixed
    // order, so every column has exactly one entry.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < 0 || logical >= zr_history_row::kColumnCount || header->isSectionHidden(logical))
            continue;
        state.columns.append({QLatin1String(zr_history_row::kColumns[logical].key), true, header->sectionSize(logical)});
        listed[logical] = true;
    }
    // A hidden section reports a size of 0. restoreState resizes only for widths above 0 and so
    // leaves such a column's width alone.
    for (int logical = 0; logical < zr_history_row::kColumnCount; ++logical)
        if (!listed[logical])
            state.columns.append(
                {QLatin1String(zr_history_row::kColumns[logical].key), false, header->sectionSize(logical)});
    return {{QStringLiteral("view"), ZRTradeListSupport::writeListState(state)},
            {QStringLiteral("widths_user_set"), m_segment->widthsUserSet}};
}

void ZRHistoryOrderWidget::restoreState(const QJsonObject &json)
{
    ZRHistorySegment &s = *m_segment;
    QList<ZRTradeListSupport::ColumnState> defaults;
    for (const zr_history_row::Column &column : zr_history_row::kColumns)
        defaults.append({QLatin1String(column.key), true, column.width});
    const ZRTradeListSupport::ListState state =
        ZRTradeListSupport::readListState(json.value(QStringLiteral("view")).toObject(), defaults);
    // Has to be set before the fitColumns at the end: widths chosen by the user make it return
    // early, which keeps the restored sizes.
    s.widthsUserSet = json.value(QStringLiteral("widths_user_set")).toBool(false);
    QHeaderView *header = s.table->horizontalHeader();
    // Hiding a section also reports a resize, so the flag covers both calls in the loop and not
    // just resizeSection.
    s.applyingWidths = true;
    for (const ZRTradeListSupport::ColumnState &column : state.columns) {
        const int logical = zrHistoryColumnIndex(column.key.toUtf8().constData());
        // A saved key that no longer names a column is skipped.
        if (logical < 0)
            continue;
        header->setSectionHidden(logical, !column.visible);
        if (column.width > 0)
            header->resizeSection(logical, column.width);
    }
    s.applyingWidths = false;
    s.widthsCached = false;
    s.textWidths.clear();
    s.rebuild();
    fitColumns();
}

int ZRHistoryOrderWidget::horizontalOffset() const
{
    const QScrollBar *bar = m_segment->table->horizontalScrollBar();
    return bar ? bar->value() : 0;
}

bool ZRHistoryOrderWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_segment->statusArrow && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        ZRSvgWidget *arrow = m_segment->statusArrow;
        Q_EMIT statusHeaderFilterClicked(arrow->mapToGlobal(QPoint(0, arrow->height())));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ZRHistoryOrderWidget::paintEvent(QPaintEvent *)
{
    // The widget's own background shows whenever syncLoadingState has hidden the table.
    QPainter(this).fillRect(rect(), zrColorOf(kHistoryPageSurface));
}

void ZRHistoryOrderWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
    layoutStatusArrow();
    // The loading view is outside the layout and takes its geometry only here, so a resize has to
    // place it again.
    syncLoadingState();
}

void ZRHistoryOrderWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// Works in two stages: ideal widths from titles and texts, cached until something clears the flag,
// then a spread of these over the available width on every call. A plain resize therefore measures
// no text. Once the user has set a width, the method leaves the columns alone.
void ZRHistoryOrderWidget::fitColumns()
{
    ZRHistorySegment &s = *m_segment;
    if (!s.table || s.widthsUserSet)
        return;
    if (!s.widthsCached) {
        const QFont primary = ZRTradeListSupport::primaryTextFont(s.table->font());
        const QFontMetrics primaryMetrics(primary);
        const QFontMetrics secondaryMetrics(ZRTradeListSupport::secondaryTextFont(s.table->font()));
        const QMargins cellPadding = s.table->cellPadding();
        const int padding = cellPadding.left() + cellPadding.right();
        const size_t measured = std::min<size_t>(s.visibleRows.size(), kHistoryMeasuredRows);
        // One entry per row and column, stored row after row; -1 marks a text not yet measured.
        // The index refers to the fetched rows and not to the visible order, so entries survive
        // filtering.
        if (s.textWidths.size() != s.rows.size() * zr_history_row::kColumnCount)
            s.textWidths.assign(s.rows.size() * zr_history_row::kColumnCount, -1);
        for (int c = 0; c < zr_history_row::kColumnCount; ++c) {
            const zr_history_row::Column &def = zr_history_row::kColumns[c];
            // A title 50 pixels wide asks for 74. If the widest cell text is 90 and the padding
            // 20, the cells ask for 110 and the column ends at 116. A title of 20 over narrower
            // cells gives 50, which is raised to 60.
            int width = primaryMetrics.horizontalAdvance(IZRLang::tr(zrHistoryColumnTitleId(c, s.filters))) + 24;
            if (zr_history_row::isWidgetKind(def.kind)) {
                // Widget columns have no text to measure and use their defined width, or the
                // title's if that is wider.
                width = std::max(width, def.width);
            } else {
                for (size_t r = 0; r < measured; ++r) {
                    const size_t index = size_t(s.visibleRows[r]);
                    if (index >= s.rows.size())
                        continue;
                    // A keyword or a date only picks other rows: each row's texts are measured once.
                    int &text = s.textWidths[index * zr_history_row::kColumnCount + size_t(c)];
                    if (text < 0)
                        text = ZRTradeListSupport::cellTextWidth(
                            primaryMetrics, secondaryMetrics, zrHistoryCellValue(s.rows[index], c, s.wealthMode));
                    width = std::max(width, text + padding);
                }
            }
            s.idealWidths[c] = std::max(60, width + 6);
        }
        s.widthsCached = true;
    }
    QHeaderView *header = s.table->horizontalHeader();
    QList<int> widths;
    // A hidden column counts as 0: it claims no share of the space and is left out of the resizing
    // below.
    for (int c = 0; c < zr_history_row::kColumnCount; ++c)
        widths.append(header->isSectionHidden(c) ? 0 : s.idealWidths.at(c));
    // With a viewport of 500 and a minimum of 800 the columns share 784 pixels. A width of 16 or
    // less gives 0 instead of a negative number.
    const int larger = std::max(s.table->viewport()->width(), s.minimumContentWidth);
    const int available = larger > kHistoryFitReserve ? larger - kHistoryFitReserve : 0;
    const QList<int> spread = ZRTradeListSupport::distributeWidths(widths, available);
    s.applyingWidths = true;
    for (int c = 0; c < zr_history_row::kColumnCount; ++c)
        if (widths.at(c) > 0 && spread.at(c) > 0)
            header->resizeSection(c, spread.at(c));
    s.applyingWidths = false;
    layoutStatusArrow();
}

// Chooses between the table, the spinner and the error view from three flags. Only a list that has
// never loaded leaves the table: a reload or a failed reload keeps the rows in sight. Calling it
// again in the same state is harmless, and resizing and translating rely on that.
void ZRHistoryOrderWidget::syncLoadingState()
{
    ZRHistorySegment &s = *m_segment;
    if (!s.loadingIndicator || !s.table)
        return;
    const bool loading = s.loading && !s.loadedOnce;
    const bool failed = !s.loading && !s.loadedOnce && s.failed;
    if (!loading && !failed) {
        s.table->show();
        s.loadingIndicator->hide();
        return;
    }
    s.table->hide();
    if (loading)
        s.loadingIndicator->setState(CZRLoadingIndicator::kLoading, IZRLang::tr(kHistoryLoadingText), QString());
    else
        s.loadingIndicator->setState(CZRLoadingIndicator::kError, IZRLang::tr(kHistoryErrorText),
                                     IZRLang::tr(kHistoryRetryText));
    s.loadingIndicator->setGeometry(rect());
    s.loadingIndicator->show();
    s.loadingIndicator->raise();
}

// A filter text is added in brackets, so Status with the text Filled reads Status(Filled). Both
// parts are filled in one pass, so a percent sign with a digit in the title is not taken for a
// placeholder.
QString ZRHistoryOrderWidget::statusHeaderTitle() const
{
    const QString base = IZRLang::tr(zrHistoryColumnTitleId(historyStatusColumn(), m_segment->filters));
    if (m_segment->statusHeaderText.isEmpty())
        return base;
    return QStringLiteral("%1(%2)").arg(base, m_segment->statusHeaderText);
}

void ZRHistoryOrderWidget::retranslate()
{
    ZRHistorySegment &s = *m_segment;
    setEmptyText(kHistoryNoOrdersText);
    // The indicator holds translated strings, not text ids, so a visible one must be given its
    // texts again.
    if (s.loadingIndicator && s.loadingIndicator->isVisible())
        syncLoadingState();
    if (s.detailPopup)
        s.detailPopup->retranslate();
    if (QAbstractItemModel *model = s.table->model()) {
        for (int c = 0; c < zr_history_row::kColumnCount; ++c) {
            const QString title = c == historyStatusColumn() ? statusHeaderTitle()
                                                             : IZRLang::tr(zrHistoryColumnTitleId(c, s.filters));
            model->setHeaderData(c, Qt::Horizontal, title, Qt::DisplayRole);
        }
    }
    s.statusArrow->setToolTip(IZRLang::tr(kHistoryArrowTip));
    // Titles and cell texts can both change length with the language, so everything is measured
    // again.
    s.widthsCached = false;
    s.textWidths.clear();
    fitColumns();
    layoutStatusArrow();
}

// The status filter opens from the position panel's own trigger: the arrow
// on the header stays hidden.
void ZRHistoryOrderWidget::layoutStatusArrow()
{
    if (m_segment->statusArrow)
        m_segment->statusArrow->hide();
}

void ZRHistoryOrderWidget::showOrderDetail(const ZROrder &row)
{
    ZRLOG_INFO(Trade, "[history-orders] detail clicked (wealth={}, orderId='{}')", m_segment->wealthMode, row.orderId);
    const QPointer<ZRHistoryOrderWidget> self(this);
    // Runs after the click has been dealt with. The row is captured by value because the caller's
    // reference may point to a local copy, as in the action cell, or to rows that a fetch replaces
    // before the timer fires.
    QTimer::singleShot(0, this, [self, row] {
        if (self)
            self->showOrderDetailNow(row);
    });
}

void ZRHistoryOrderWidget::showDetailOfRow(int viewRow)
{
    if (const ZROrder *row = m_segment->visibleRow(viewRow))
        showOrderDetail(*row);
}

void ZRHistoryOrderWidget::showOrderDetailNow(const ZROrder &row)
{
    ZRHistorySegment &s = *m_segment;
    if (s.wealthMode) {
        showWealthOrderDetail(row);
        return;
    }
    // Orders without an order id are looked up by their counter id. The reference stays valid
    // during this method, as both strings belong to the row passed in.
    const std::string &id = !row.orderId.empty() ? row.orderId : row.counterOrderId;
    IZRTradeDataService *trade = IZRTradeDataService::instance();
    const bool ready = trade && trade->isReady();
    if (id.empty() || !ready) {
        ZRLOG_WARN(Trade, "[history-orders] order detail unavailable (hasOrderId={}, tradeAvailable={})", !id.empty(),
                   ready);
        ensureDetailPopup(zrOrderDetailPopupHeight(false))->showUnavailable();
        presentDetailPopup();
        return;
    }
    // A second click makes the first answer outdated, so a slow reply cannot put an earlier order
    // into the popup that now belongs to another one.
    const int generation = ++s.detailGeneration;
    ZROrderDetailPopup *popup = ensureDetailPopup(zrOrderDetailPopupHeight(false));
    popup->showLoading();
    // The popup opens in its loading state, and the answer fills it in later.
    presentDetailPopup();
    const QPointer<ZRHistoryOrderWidget> self(this);
    const QPointer<ZROrderDetailPopup> guard(popup);
    trade->fetchOrderDetail(
        [self, guard, generation](bool ok, const ZROrder &order) {
            // Widget and popup are watched separately, as neither is the Qt parent of the other.
            if (!self || !guard || self->m_segment->detailGeneration != generation)
                return;
            if (!ok) {
                ZRLOG_WARN(Trade, "[history-orders] fetchOrderDetail failed");
                guard->showUnavailable();
                return;
            }
            guard->showOrder(order);
        },
        id, true);
}

// Needs no request: the fetched wealth order already holds the details.
void ZRHistoryOrderWidget::showWealthOrderDetail(const ZROrder &row)
{
    ZRHistorySegment &s = *m_segment;
    const auto found = std::find_if(s.wealthRows.begin(), s.wealthRows.end(),
                                    [&row](const ZRAccountOrder &order) { return order.orderId == row.orderId; });
    const bool fromSnapshot = found != s.wealthRows.end();
    ZRAccountOrder snapshot;
    if (fromSnapshot) {
        snapshot = *found;
    } else {
        // The click is handled one event loop turn later, so a refresh may have replaced the
        // wealth orders in between. The copied row then supplies the fields both types share, its
        // price standing in for the gross amount, and the other fields keep their defaults.
        ZRLOG_WARN(Trade, "[history-orders] wealth snapshot missing, fallback to row (orderId='{}', rows={})", row.orderId,
                   s.wealthRows.size());
        snapshot.orderId = row.orderId;
        snapshot.orderNumber = row.counterOrderId;
        snapshot.productCode = row.stockCode;
        snapshot.productName = row.name;
        snapshot.orderStatus = row.orderStatus;
        snapshot.productType = row.productType;
        snapshot.orderDirection = row.direction;
        snapshot.applyGrossAmount = row.price;
        snapshot.applyQuantity = row.quantity;
    }
    ZRLOG_INFO(Trade, "[history-orders] show wealth detail (orderId='{}', fromSnapshot={})", row.orderId, fromSnapshot);
    ensureDetailPopup(zrOrderDetailPopupHeight(true))->showWealthOrder(snapshot);
    presentDetailPopup();
}

// One popup is created on first use and reused, since closing only hides it. Parent window and
// layout are set on every call because the height differs between ordinary and wealth orders.
ZROrderDetailPopup *ZRHistoryOrderWidget::ensureDetailPopup(int height)
{
    ZRHistorySegment &s = *m_segment;
    if (!s.detailPopup) {
        s.detailPopup = new ZROrderDetailPopup;
        s.detailPopup->setWindowModality(Qt::NonModal);
        connect(s.detailPopup, &CZRIndependentPopup::closed, s.detailPopup, &QWidget::hide);
    }
    zrSetTransientParent(s.detailPopup, this);
    s.detailPopup->applyPopupLayout(this, zrDetailPopupWidth(), height, ZRPopup::kCenterOnAnchor);
    return s.detailPopup;
}

void ZRHistoryOrderWidget::presentDetailPopup()
{
    const QPointer<ZRHistoryOrderWidget> self(this);
    QTimer::singleShot(0, this, [self] {
        // The popup is read from the segment again, as it may be gone by the time this runs.
        if (!self || !self->m_segment->detailPopup)
            return;
        ZROrderDetailPopup *popup = self->m_segment->detailPopup;
        popup->present();
        const QRect geo = popup->geometry();
        ZRLOG_INFO(Trade, "[history-orders] detail popup presented: visible={}, active={}, geo=({},{},{}x{})",
                   popup->isVisible(), popup->isActiveWindow(), geo.x(), geo.y(), geo.width(), geo.height());
    });
}

// Opens the quote page for Hong Kong and US stocks and shows a toast for other markets. A row
// number outside the visible rows is ignored.
void ZRHistoryOrderWidget::openQuote(int viewRow)
{
    const ZROrder *row = m_segment->visibleRow(viewRow);
    if (!row)
        return;
    const QString market = QString::fromStdString(row->marketCode).toLower();
    if (market == QLatin1String("hk") || market == QLatin1String("us")) {
        if (row->stockCode.empty())
            return;
        // The market comes first in lower case: HK with 00700 gives hk00700.
        const std::string code = market.toStdString() + row->stockCode;
        ZRLOG_INFO(Trade, "[history-orders] double-click navigate to stock: code='{}'", code);
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata(code);
        IZRMessageDispatch::postAsync(kZRMsg_OpenStockDetail, body);
        return;
    }
    const bool mainland = market == QLatin1String("sh") || market == QLatin1String("sz")
                          || market == QLatin1String("cn") || market == QLatin1String("a");
    // Mainland markets are an expected case and get the toast without a log entry; any other
    // value, an empty one included, is logged as well.
    if (!mainland)
        ZRLOG_INFO(Trade, "[history-orders] double-click: unsupported market '{}' (stockCode='{}'), show toast",
                   market.toStdString(), row->stockCode);
    zrShowFeedbackToast(this, kHistoryNoQuoteText, QStringLiteral("history-quote-in-app"));
}
