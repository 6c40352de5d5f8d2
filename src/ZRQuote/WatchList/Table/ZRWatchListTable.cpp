/*
 * Shows the watch list from its own copy of the row snapshots and keeps that copy in step with
 * each new view model. The adapter, cells and renderers are handed the address of that copy. A
 * refresh is sorted into nothing, single rows or a full reset, and only a reset touches the
 * selection. Behind the cells lies one line widget per row near the visible range, reused as rows
 * scroll in and out. Column positions come from the layout, so a change of layout must reach the
 * adapter before the columns are built again.
 */
#include "ZRQuote/WatchList/Table/ZRWatchListTable.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogRateLimit.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListChangeCell.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListPriceCell.h"
#include "ZRQuote/WatchList/Cells/ZRWatchListSymbolCell.h"
#include "ZRQuote/WatchList/Table/ZRWatchListAdapter.h"
#include "ZRQuote/WatchList/Table/ZRWatchListCellDelegate.h"
#include "ZRQuote/WatchList/Table/ZRWatchListMetricRenderer.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Chart/ZRSparkline.h"
#include "ZRUIKit/Quote/ZRWatchListRow.h"

#include <QDateTime>
#include <QHeaderView>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <atomic>
#include <cmath>

using namespace zrwatchlistcolumns;

namespace {

// Row backgrounds and rebinding reach this far past the visible rows.
constexpr int kWatchListWindowRows = 32;
// Cell widgets (a few child widgets each, with their style caches) exist only
// for the rows on screen and this overscan: a scroll opens the entering rows'
// cells before it paints, from the spares the leaving rows gave back.
constexpr int kWatchListCellMarginRows = 2;
// The limit is set on each cell delegate, so every widget column has its own allowance.
constexpr int kWatchListSpareCells = 32;

// One timestamp for every table: plans other than resets are logged at most once a second.
std::atomic<qint64> g_lastPlanLogMs{0};

bool sameDouble(double a, double b)
{
    return a == b; // a not-a-number point never equals
}

// A series with one not-a-number point is unequal even to itself, so its row counts as changed at
// each refresh that keeps the row order.
bool sameSeries(const QList<double> &a, const QList<double> &b)
{
    return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin(), sameDouble);
}

const char *planName(ZRWatchListTable::PlanKind plan)
{
    switch (plan) {
    case ZRWatchListTable::kPlanRows:
        return "rows";
    case ZRWatchListTable::kPlanReset:
        return "reset";
    default:
        return "none";
    }
}

} // namespace

ZRWatchListTable::ZRWatchListTable(QWidget *parent)
    : ZRTableView(parent)
{
    // Layout and visibility flags come first: the adapter is constructed with the layout, and
    // initializeColumns reads both.
    m_layout = layoutFor(m_columnLayout);
    m_metricVisible = QByteArray(kMetricIdCount, 0);
    reloadMetricVisibility();

    ZRHeaderStyle style = headerStyle();
    style.height = headerHeight();
    style.backgroundColor.clear();
    style.borderColor = QStringLiteral("ct-line-list");
    style.textColor = QStringLiteral("ct-text-h2");
    style.padding = QMargins(8, 0, 8, 0);
    style.borderVisible = true;
    style.borderInsetH = 8;
    style.fontSizeToken = QStringLiteral("caption1");
    setHeaderStyle(style);
    if (auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(horizontalHeader()))
        header->setSectionGridVisible(false);
    setFrozenDividerScrollOnly(true);

    setBackgroundColorToken(QString());
    setRowSelectionColorToken(QString());
    setRowHoverColorToken(QString());
    setContentInsetH(contentInsetLeading());
    setContentTrailingInsetH(contentInsetTrailing());

    verticalHeader()->setDefaultSectionSize(48);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->installEventFilter(this);
    horizontalScrollBar()->installEventFilter(this);
    setRowReorderEnabled(true);
    setSortingEnabled(false);
    setRowGridLineVisible(false);
    setColumnGridLineVisible(false);
    setWidgetCellMarginRows(kWatchListCellMarginRows);

    auto adapter = std::make_unique<ZRWatchListAdapter>(
        [this](qint64 from, qint64 to) { return moveRowTo(from, to); }, &m_rows, m_layout);
    // Taken before the move below, which leaves the unique_ptr empty; from then on the adapter
    // belongs to the view.
    m_adapter = adapter.get();
    setAdapter(std::move(adapter));

    initializeColumns();
    applyHeaderSetup();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ZRWatchListTable::onHeaderClicked);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &ZRWatchListTable::openRowMenu);
    // Connected after setAdapter, because a Qt view makes a new selection model when it is given a
    // model, and connections to the earlier one would no longer fire.
    if (QItemSelectionModel *selection = selectionModel()) {
        connect(selection, &QItemSelectionModel::currentRowChanged, this, &ZRWatchListTable::onCurrentRowChanged);
        connect(selection, &QItemSelectionModel::selectionChanged, this, &ZRWatchListTable::onSelectionChanged);
    }
    connect(this, &ZRTableView::enterIndex, this, &ZRWatchListTable::onEnterIndex);
    connect(this, &ZRTableView::leaveIndex, this, &ZRWatchListTable::onLeaveIndex);
    // Line widgets are placed by viewport position, so each scroll step has to move them as well
    // as swap the rows at the edges.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ZRWatchListTable::rebuildRowWidgets);

    // The handlers capture this and are bound under it as the key, which lets the destructor
    // remove them before the table's members go.
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { applyHeaderTexts(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { viewport()->update(); },
        this);
    doItemsLayout();
    rebuildRowWidgets();
}

ZRWatchListTable::~ZRWatchListTable()
{
    IZRMessageDispatch::unBind(this);
    // The model outlives this part of the table: its adapter must not read the rows being destroyed.
    if (m_adapter)
        m_adapter->setRows(nullptr);
}

// ---- columns and settings ---------------------------------------------------

void ZRWatchListTable::loadLayout()
{
    m_layout = layoutFor(m_columnLayout);
    if (m_adapter) {
        // The layout goes in before the notification, so whatever queries the adapter in response
        // already meets the new columns.
        m_adapter->setLayout(m_layout);
        m_adapter->notifyColumnsChanged();
    }
}

// Builds the complete column list from m_layout, with hidden columns included, so that a section
// number means the same column whatever is visible. The first metric, id 2, is section 4 in the
// compact layout and section 5 in the split one.
void ZRWatchListTable::initializeColumns()
{
    // The renderers live as long as the table; the view only points at them.
    const auto cellDelegate = [this](ZRWatchListCellDelegate::Kind kind) {
        auto *delegate = new ZRWatchListCellDelegate(kind, &m_rows, this);
        // Cells bind whole through setEditorData: those of rows leaving the
        // window serve the rows entering it, so a scroll makes no widgets.
        delegate->setSpareWidgetLimit(kWatchListSpareCells);
        return delegate;
    };
    QList<ZRTableColumn> columns;
    // The returned reference points into the growing list, and the next call may reallocate it.
    // Finish setting up one column before adding another.
    const auto add = [&columns](int index, const QString &title, int width, bool visible, bool sortable,
                                Qt::Alignment alignment) -> ZRTableColumn & {
        ZRTableColumn column;
        column.column = index;
        column.title = title;
        column.width = width;
        column.visible = visible;
        column.sortable = sortable;
        column.alignment = alignment;
        column.resizeMode = 0;
        columns.append(column);
        return columns.last();
    };
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const bool split = m_columnLayout == 1;

    ZRTableColumn &symbol =
        add(m_layout.symbol, IZRLang::tr(split ? 30146 : 30144), m_layout.symbolWidth, true, false, left);
    symbol.headerPadding = QMargins(16, 0, 8, 0);
    symbol.delegate = cellDelegate(ZRWatchListCellDelegate::kSymbol);
    // The factory runs after this method has returned, so split is captured by value. The last
    // argument is 0 for the compact cell, 1 for the split symbol cell and 2 for the separate name
    // cell.
    symbol.widgetFactory = [this, split](QWidget *parent) -> QWidget * {
        return new ZRWatchListSymbolCell(&m_rows, parent, split ? 1 : 0);
    };
    if (m_layout.name >= 0) {
        ZRTableColumn &name = add(m_layout.name, IZRLang::tr(30145), m_layout.nameWidth, true, false, left);
        name.headerPadding = QMargins(8, 0, 8, 0);
        name.delegate = cellDelegate(ZRWatchListCellDelegate::kSymbol);
        name.widgetFactory = [this](QWidget *parent) -> QWidget * {
            return new ZRWatchListSymbolCell(&m_rows, parent, 2);
        };
    }
    ZRTableColumn &spark =
        add(m_layout.sparkline, QString(), m_layout.sparklineWidth, showsSparklines(), false, right);
    spark.delegate = cellDelegate(ZRWatchListCellDelegate::kSparkline);
    // A layout without the column makes no sparkline widgets for its rows; a
    // change of layout builds the columns again.
    if (showsSparklines()) {
        // Reads the display mode when a cell is made, not when the column is built, so cells made
        // after a mode change start with the right size.
        spark.widgetFactory = [this](QWidget *parent) -> QWidget * {
            auto *sparkline = new ZRSparkline(parent);
            sparkline->setSize(m_displayMode == 1 ? ZRSparkline::kGrid : ZRSparkline::kList);
            return sparkline;
        };
    }
    ZRTableColumn &price = add(m_layout.price, IZRLang::tr(30004), m_layout.priceWidth, true, true, right);
    price.delegate = cellDelegate(ZRWatchListCellDelegate::kPrice);
    price.widgetFactory = [this](QWidget *parent) -> QWidget * { return new ZRWatchListPriceCell(&m_rows, parent); };
    ZRTableColumn &change = add(m_layout.change, IZRLang::tr(30005), m_layout.changeWidth, true, true, right);
    change.delegate = cellDelegate(ZRWatchListCellDelegate::kChange);
    // Uses the style in force when the cell is made; cells that are already open are updated by
    // setChangeStyle.
    change.widgetFactory = [this](QWidget *parent) -> QWidget * {
        return new ZRWatchListChangeCell(&m_rows, parent, ZRWatchListChangeStyle(m_changeStyle));
    };
    for (int i = 0; i < kMetricColumnCount; ++i) {
        const int metricId = kFirstMetricId + i;
        ZRTableColumn &metric = add(m_layout.firstMetric + i, IZRLang::tr(metricTextId(metricId)),
                                    m_layout.metricWidth, m_metricVisible.at(metricId) != 0, true, right);
        metric.cellPadding = QMargins(2, 8, 8, 8);
        // Metric columns get no widget factory: their text is painted straight into the cell, so
        // showing more of them adds no widgets per row.
        metric.delegate = new ZRWatchListMetricRenderer(metricId, &m_rows, this);
    }

    // The previous layout's renderers go once the view holds the new ones.
    const QList<QPointer<ZRDefaultDelegate>> previous = m_renderers;
    m_renderers.clear();
    for (const ZRTableColumn &column : std::as_const(columns))
        m_renderers.append(column.delegate);
    setColumns(columns);
    // The pointers are QPointers and turn null if a renderer has already been destroyed, hence the
    // check.
    for (const QPointer<ZRDefaultDelegate> &old : previous) {
        if (old)
            old->deleteLater();
    }
    QHeaderView *header = horizontalHeader();
    // Fixed keeps the user from dragging section borders, while resizeSection, which
    // layoutColumnWidths relies on, still works.
    for (int section = 0; section < header->count(); ++section)
        header->setSectionResizeMode(section, QHeaderView::Fixed);
    layoutColumnWidths();
}

void ZRWatchListTable::applyHeaderSetup()
{
    auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(horizontalHeader());
    if (header) {
        // This is the symbol column alone in the compact layout (1), and symbol plus name in the
        // split one (2).
        header->setFrozenColumnCount(m_layout.frozen);
        header->setSectionSortIndicatorVisible(m_layout.symbol, false);
        if (m_layout.name >= 0)
            header->setSectionSortIndicatorVisible(m_layout.name, false);
    }
    horizontalHeader()->setSectionsClickable(true);
}

// Ids 0 and 1 pass the range check, but visibilityOf leaves their flags at 0, so price and change
// read as not visible here. Callers must treat those two columns separately.
bool ZRWatchListTable::isMetricVisible(int metricId) const
{
    return metricId >= 0 && metricId < m_metricVisible.size() && m_metricVisible.at(metricId) != 0;
}

// Recomputes the flags only; the header follows through applyMetricVisibility or
// initializeColumns. With the config key "a" the table's own entry is "a.visible_columns"; without
// a config key it is the general entry itself.
void ZRWatchListTable::reloadMetricVisibility()
{
    const std::string group = "watchlist";
    const std::string general = "visible_columns";
    ListSources sources;
    sources.hasConfigKey = !m_configKey.isEmpty();
    const std::string own = sources.hasConfigKey ? QString(m_configKey + QStringLiteral(".visible_columns")).toStdString()
                                                 : general;
    sources.ownValue = QString::fromStdString(IZRConfig::getString(group, own, std::string()));
    sources.hasDefault = m_hasDefaultMetrics;
    sources.defaultList = m_defaultMetrics;
    // The general key is read only where the fallback needs it.
    if (splitList(sources.ownValue).isEmpty() && (!sources.hasConfigKey || !sources.hasDefault))
        sources.generalValue = QString::fromStdString(IZRConfig::getString(group, general, std::string()));
    m_metricVisible = visibilityOf(visibleList(sources));
}

// Sections are hidden by number and the columns stay as they are. The widths must be laid out
// again, because the last visible column takes up the slack and that may now be a different one.
void ZRWatchListTable::applyMetricVisibility()
{
    QHeaderView *header = horizontalHeader();
    for (int i = 0; i < kMetricColumnCount; ++i) {
        const int section = m_layout.firstMetric + i;
        if (section < header->count())
            header->setSectionHidden(section, !isMetricVisible(kFirstMetricId + i));
    }
    layoutColumnWidths();
}

// Gives every visible column its layout width except the last, which stretches to fill the
// viewport. Without visible metrics the change column stretches, otherwise the last visible metric
// does. While the viewport has no width nothing happens, and resizeEvent calls again.
void ZRWatchListTable::layoutColumnWidths()
{
    QHeaderView *header = horizontalHeader();
    const int viewportWidth = viewport() ? viewport()->width() : 0;
    if (header->count() == 0 || viewportWidth <= 0)
        return;
    const int end = std::min(header->count(), m_layout.firstMetric + kMetricColumnCount);
    const auto widthOf = [this](int section) {
        if (section == m_layout.symbol)
            return m_layout.symbolWidth;
        if (section == m_layout.name)
            return m_layout.nameWidth;
        if (section == m_layout.sparkline)
            return m_layout.sparklineWidth;
        if (section == m_layout.price)
            return m_layout.priceWidth;
        if (section == m_layout.change)
            return m_layout.changeWidth;
        return m_layout.metricWidth;
    };
    QList<int> visible;
    for (int section = 0; section < end; ++section) {
        if (section == m_layout.symbol || (section == m_layout.name && m_layout.name >= 0)
            || (section == m_layout.sparkline && showsSparklines()) || section == m_layout.price
            || section == m_layout.change
            || (section >= m_layout.firstMetric
                && isMetricVisible(section - m_layout.firstMetric + kFirstMetricId)))
            visible.append(section);
    }
    // If the header has fewer sections than the fixed columns need, as when its columns have been
    // taken away for a layout change, there is no valid column to stretch.
    if (visible.isEmpty() || visible.last() < m_layout.change)
        return;
    const int stretch = visible.takeLast();
    int sum = 0;
    for (int section : std::as_const(visible)) {
        const int width = widthOf(section);
        if (header->sectionSize(section) != width)
            header->resizeSection(section, width);
        sum += width;
    }
    // In the compact layout with the sparkline and no metrics, the other columns take 128 + 56 +
    // 72 = 256. A viewport of 400 leaves 400 - 264 = 136 for the change column; one of 300 would
    // leave 36, so it keeps its own 80 and the columns run past the edge.
    const int stretchWidth = std::max(widthOf(stretch), viewportWidth - (sum + 8));
    if (header->sectionSize(stretch) != stretchWidth)
        header->resizeSection(stretch, stretchWidth);
}

// Sets the titles of hidden metrics too, so a column shown later already has its text in the
// current language. The sparkline column has no title and is left out.
void ZRWatchListTable::applyHeaderTexts()
{
    QAbstractItemModel *m = model();
    if (!m)
        return;
    m->setHeaderData(m_layout.symbol, Qt::Horizontal, IZRLang::tr(m_columnLayout == 1 ? 30146 : 30144));
    if (m_layout.name >= 0)
        m->setHeaderData(m_layout.name, Qt::Horizontal, IZRLang::tr(30145));
    m->setHeaderData(m_layout.price, Qt::Horizontal, IZRLang::tr(30004));
    m->setHeaderData(m_layout.change, Qt::Horizontal, IZRLang::tr(30005));
    for (int i = 0; i < kMetricColumnCount; ++i)
        m->setHeaderData(m_layout.firstMetric + i, Qt::Horizontal, IZRLang::tr(metricTextId(kFirstMetricId + i)));
}

void ZRWatchListTable::setColumnLayout(int layout)
{
    layout = layout == 1 ? 1 : 0;
    if (layout == m_columnLayout)
        return;
    m_columnLayout = layout;
    // The open cell widgets belong to the old columns: closed before the
    // model takes the new column count, opened again by the new factories.
    setColumns(QList<ZRTableColumn>());
    loadLayout();
    initializeColumns();
    applyHeaderSetup();
    // The indicator is tied to a section number, and numbers shift between layouts: section 3 is
    // change in the compact layout but price in the split one.
    if (m_sortMetric >= 0)
        horizontalHeader()->setSortIndicatorShown(false);
    layoutColumnWidths();
    applyHeaderTexts();
    rebuildRowWidgets();
}

void ZRWatchListTable::setDisplayMode(int mode)
{
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    dropSpareCells(); // sparklines of the old size
    const int height = ZRWatchListRow::heightForMode(mode);
    if (height > 0) {
        // Rows added later start from this default, and the rows already present are given the
        // height one by one. A height of zero or less leaves both as they were.
        verticalHeader()->setDefaultSectionSize(height);
        for (int row = 0; row < int(m_rows.size()); ++row)
            setRowHeight(row, height);
    }
    if (QAbstractItemModel *m = model()) {
        for (int row = 0; row < m->rowCount(); ++row) {
            const QModelIndex index = m->index(row, m_layout.sparkline);
            // Open sparklines are resized in place. Rows without an open cell yield no sparkline
            // and drop out at the cast.
            if (auto *spark = qobject_cast<ZRSparkline *>(indexWidget(index))) {
                spark->setSize(mode == 1 ? ZRSparkline::kGrid : ZRSparkline::kList);
                QStyleOptionViewItem option;
                option.rect = visualRect(index);
                itemDelegateForColumn(m_layout.sparkline)->updateEditorGeometry(spark, option, index);
            }
        }
    }
    // Rows are laid out at their new height first, since rebuildRowWidgets reads their positions
    // and the visible range.
    doItemsLayout();
    rebuildRowWidgets();
}

// Taking the limit down to 0 and back clears out the spares. Cells that are open are not handled
// here, so callers update those themselves. Metric renderers are in the same list and drop out at
// the cast.
void ZRWatchListTable::dropSpareCells()
{
    for (const QPointer<ZRDefaultDelegate> &renderer : std::as_const(m_renderers)) {
        if (auto *cells = qobject_cast<ZRWatchListCellDelegate *>(renderer.data())) {
            cells->setSpareWidgetLimit(0);
            cells->setSpareWidgetLimit(kWatchListSpareCells);
        }
    }
}

void ZRWatchListTable::setChangeStyle(int style)
{
    if (style == m_changeStyle)
        return;
    m_changeStyle = style;
    dropSpareCells(); // made with the old style
    const auto [lo, hi] = widgetWindow();
    // The test on lo is needed: an empty window is the pair -1, -1, for which row <= hi alone
    // would let the loop run once with row -1.
    for (int row = lo; lo >= 0 && row <= hi; ++row) {
        if (auto *cell = qobject_cast<ZRWatchListChangeCell *>(indexWidget(model()->index(row, m_layout.change))))
            cell->setChangeStyle(ZRWatchListChangeStyle(style));
    }
}

void ZRWatchListTable::setActivation(int activation)
{
    m_activation = activation;
}

void ZRWatchListTable::setConfigKey(const QString &key)
{
    if (key == m_configKey)
        return;
    m_configKey = key;
    reloadMetricVisibility();
    applyMetricVisibility();
}

// The flag tells an empty default from no default at all. The first call with an empty list
// therefore still takes effect, and with a config key set it keeps the general list from being
// used.
void ZRWatchListTable::setMetrics(const QStringList &keys)
{
    if (m_hasDefaultMetrics && keys == m_defaultMetrics)
        return;
    m_defaultMetrics = keys;
    m_hasDefaultMetrics = true;
    reloadMetricVisibility();
    applyMetricVisibility();
}

// The base class goes first, so the widths and the line widgets are worked out after it has
// handled the new size.
void ZRWatchListTable::resizeEvent(QResizeEvent *event)
{
    ZRTableView::resizeEvent(event);
    layoutColumnWidths();
    rebuildRowWidgets();
}

// ---- rows and the refresh plan ----------------------------------------------

bool ZRWatchListTable::sameSnapshot(const ZRWatchListRowSnapshot &a, const ZRWatchListRowSnapshot &b)
{
    // flashPending is not compared; setViewModel copies it separately, so a flag alone does not
    // mark a row as changed. A field added to the snapshot has to be added here too, or a change
    // in that field alone never reaches the screen.
    return a.code == b.code && a.name == b.name && a.priceText == b.priceText && a.extPriceText == b.extPriceText
        && a.changeText == b.changeText && a.trend == b.trend && a.extChangeText == b.extChangeText
        && a.extSessionKind == b.extSessionKind && a.marketKind == b.marketKind && a.status == b.status
        && sameSeries(a.sparkSeries, b.sparkSeries) && sameDouble(a.sparkBase, b.sparkBase)
        && a.metricTexts == b.metricTexts && a.pinned == b.pinned && a.metricTrends == b.metricTrends
        && a.groupEntries == b.groupEntries && a.tradable == b.tradable;
}

void ZRWatchListTable::setViewModel(const ZRWatchListViewModel &viewModel)
{
    const QList<ZRWatchListRowSnapshot> &incoming = viewModel.rows;
    // A code stays in the set while its flag stays up, so one pending flag flashes only once. When
    // a refresh brings the flag down, the code is released and can flash again.
    for (const ZRWatchListRowSnapshot &row : incoming) {
        if (!row.flashPending)
            m_flashedSymbols.remove(row.code);
    }

    // Rows are compared by position. Going from A, B, C to A, C, B is a reset, as is any change of
    // length; the same order with a new price for B gives the rows plan with changed = {1}.
    PlanKind plan = kPlanNone;
    QList<int> changed;
    if (incoming.size() != m_rows.size()) {
        plan = kPlanReset;
    } else {
        for (qsizetype i = 0; i < incoming.size(); ++i) {
            if (incoming.at(i).code != m_rows.at(i).code) {
                plan = kPlanReset;
                break;
            }
        }
        if (plan != kPlanReset) {
            for (qsizetype i = 0; i < incoming.size(); ++i) {
                if (!sameSnapshot(incoming.at(i), m_rows.at(i)))
                    changed.append(int(i));
            }
            plan = changed.isEmpty() ? kPlanNone : kPlanRows;
        }
    }
    m_lastPlan = plan;
    logRefreshPlan(int(incoming.size()), plan, int(changed.size()));

    if (plan == kPlanNone) {
        // Equal rows may still differ in their flash flag, which applyRowState reads the next time
        // it runs.
        for (qsizetype i = 0; i < incoming.size(); ++i)
            m_rows[i].flashPending = incoming.at(i).flashPending;
        return;
    }
    QItemSelectionModel *selection = selectionModel();
    if (plan == kPlanRows) {
        // The other rows differ at most in their flash flag: only the changed ones are copied.
        for (qsizetype i = 0; i < incoming.size(); ++i)
            m_rows[i].flashPending = incoming.at(i).flashPending;
        for (int row : std::as_const(changed))
            m_rows[row] = incoming.at(row);
        if (m_adapter) {
            // One signal per run of neighbouring changed rows.
            const QSignalBlocker blocker(selection);
            // Changed rows 3, 4, 5 and 9 give two notifications, 3 to 5 and 9 to 9. This relies on
            // the list being in ascending order, as the loop above builds it.
            for (qsizetype i = 0; i < changed.size();) {
                qsizetype end = i;
                while (end + 1 < changed.size() && changed.at(end + 1) == changed.at(end) + 1)
                    ++end;
                m_adapter->notifyRowsChanged(changed.at(i), changed.at(end));
                i = end + 1;
            }
        }
        for (int row : std::as_const(changed))
            refreshRowWidget(row);
        return;
    }

    // Lasts until the method returns. Without it, clearing and restoring the selection would run
    // onCurrentRowChanged and onSelectionChanged as if a row had been picked.
    const QSignalBlocker blocker(selection);
    // Assigned in place: the adapter, cells and renderers hold the address of the list itself,
    // which stays valid. A reference to a single row does not survive this.
    m_rows = incoming;
    m_flashedSymbols.clear();
    if (m_adapter)
        m_adapter->notifyAllChanged();
    rebindVisibleCells();
    int target = -1;
    bool byDefault = false;
    // With no remembered symbol the first row is chosen and announced. A remembered one is
    // selected again silently if it is still listed; if not, the selection is cleared but the
    // symbol is kept, so a later reset that contains it selects it again.
    if (!m_rows.isEmpty() && !m_yielded) {
        if (m_lastSelectedSymbol.isEmpty()) {
            target = 0;
            byDefault = true;
        } else {
            target = rowOf(m_lastSelectedSymbol);
        }
    }
    if (selection) {
        if (target < 0) {
            selection->clear();
        } else {
            selection->setCurrentIndex(model()->index(target, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
    // The view is not told of the new selection while the signals are blocked, so the repaint is
    // requested here.
    viewport()->update();
    // The symbol is stored before the signal goes out, so a slot that calls back into the table
    // finds it already remembered.
    if (byDefault) {
        m_lastSelectedSymbol = m_rows.first().code;
        Q_EMIT symbolSelected(m_lastSelectedSymbol);
    }
    // Runs after the selection is settled, because applyRowState derives each line's state from
    // it.
    rebuildRowWidgets();
}

void ZRWatchListTable::logRefreshPlan(int rows, PlanKind plan, int changed) const
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Resets pass this gate but still move the shared timestamp, so a reset in one table holds
    // back the other plans' lines in all tables for the next second.
    if (plan != kPlanReset && now - g_lastPlanLogMs.load() < 1000)
        return;
    g_lastPlanLogMs.store(now);
    // At every push round: once a second per plan, then with the count.
    ZRLOG_INFO_LIMITED(Quote, planName(plan), "[watchlist-table] rows={} plan={} changed={}", rows, planName(plan),
                       changed);
}

// Linear search; if a code occurs twice the first row wins, and an unknown code gives -1.
int ZRWatchListTable::rowOf(const QString &code) const
{
    const auto found = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                    [&code](const ZRWatchListRowSnapshot &r) { return r.code == code; });
    return found == m_rows.cend() ? -1 : int(found - m_rows.cbegin());
}

// Widens the visible range by the window margin and clips it to the list. With 100 rows and rows
// 40 to 55 visible the result is 8 to 87; with 0 to 15 visible it is 0 to 47. The pair -1, -1
// means there is nothing to show, and callers must test for it.
std::pair<int, int> ZRWatchListTable::widgetWindow() const
{
    if (!model() || m_rows.isEmpty())
        return {-1, -1};
    const auto [first, last] = visibleRowRange();
    if (first < 0)
        return {-1, -1};
    return {std::max(first - kWatchListWindowRows, 0),
            std::min(int(m_rows.size()) - 1, last + kWatchListWindowRows)};
}

// Binds the open cells again, so that a widget kept across a reset shows the row now at its index.
// Metric columns are left out because their renderer reads the rows at each paint.
void ZRWatchListTable::rebindVisibleCells()
{
    QAbstractItemModel *m = model();
    const auto [lo, hi] = widgetWindow();
    if (!m || lo < 0)
        return;
    QList<int> columns{m_layout.symbol, m_layout.sparkline, m_layout.price, m_layout.change};
    if (m_layout.name >= 0)
        columns.append(m_layout.name);
    for (int row = lo; row <= hi; ++row) {
        for (int column : std::as_const(columns)) {
            const QModelIndex index = m->index(row, column);
            if (QWidget *widget = indexWidget(index))
                itemDelegateForColumn(column)->setEditorData(widget, index);
        }
    }
}

// The result is 0 for plain, 1 for hovered, 2 for selected and 3 for both. A row counts as
// selected only if it is also the current row.
int ZRWatchListTable::rowStateOf(int row) const
{
    const QItemSelectionModel *selection = selectionModel();
    const QModelIndex current = selection ? selection->currentIndex() : QModelIndex();
    const bool hovered = row == m_hoveredRow;
    if (current.isValid() && current.row() == row && selection->isSelected(current))
        return hovered ? 3 : 2;
    return hovered ? 1 : 0;
}

void ZRWatchListTable::applyRowState(ZRWatchListRow *widget, int row)
{
    if (!widget || row < 0 || row >= m_rows.size())
        return;
    const QItemSelectionModel *selection = selectionModel();
    const auto rowSelected = [this, selection](int r) {
        return selection && model() && r < m_rows.size() && selection->isSelected(model()->index(r, 0));
    };
    widget->setHostPaintsRowBackground(true);
    widget->setMode(m_displayMode);
    // A line next to the selected row is dropped on both sides: with row 4 selected, rows 3 and 4
    // draw no separator. For the last row, row + 1 is past the end and rowSelected returns false.
    widget->setRowSeparatorVisible(m_displayMode == 1 && !rowSelected(row) && !rowSelected(row + 1));
    widget->setState(rowStateOf(row));
    const ZRWatchListRowSnapshot &snapshot = m_rows.at(row);
    widget->setPinned(snapshot.pinned);
    // This method runs again at each scroll and refresh, so the code is recorded before the flash
    // starts; otherwise a flag still pending would restart it each time.
    if (snapshot.flashPending && !m_flashedSymbols.contains(snapshot.code)) {
        m_flashedSymbols.insert(snapshot.code);
        widget->startFlash();
    }
}

// A row outside the window has no widget and is skipped; it gets its state from rebuildRowWidgets
// when it scrolls in.
void ZRWatchListTable::refreshRowWidget(int row)
{
    if (ZRWatchListRow *widget = m_rowWidgets.value(row)) {
        applyRowState(widget, row);
        widget->update();
    }
}

// Leaves one line widget for each row of the window: those outside go to the spares, gaps are
// filled from the spares or with new widgets, and then all are placed and updated.
void ZRWatchListTable::rebuildRowWidgets()
{
    if (!model() || !viewport())
        return;
    const auto [lo, hi] = widgetWindow();
    if (lo < 0) {
        // The widgets are hidden but keep their row keys. The next call that finds rows trims them
        // to the window and shows the rest again.
        for (ZRWatchListRow *widget : std::as_const(m_rowWidgets))
            widget->hide();
        return;
    }
    for (auto it = m_rowWidgets.begin(); it != m_rowWidgets.end();) {
        if (it.key() < lo || it.key() > hi) {
            // Stopped before the widget joins the spares, so that a running flash is not carried
            // over to another row.
            it.value()->stopFlash();
            it.value()->hide();
            m_spareRowWidgets.append(it.value());
            it = m_rowWidgets.erase(it);
        } else {
            ++it;
        }
    }
    for (int row = lo; row <= hi; ++row) {
        if (m_rowWidgets.contains(row))
            continue;
        ZRWatchListRow *widget = nullptr;
        if (!m_spareRowWidgets.isEmpty()) {
            widget = m_spareRowWidgets.takeLast();
        } else {
            widget = new ZRWatchListRow(viewport());
            widget->show();
            addViewportAnchoredWidget(widget);
        }
        widget->stopFlash();
        widget->setMode(m_displayMode);
        m_rowWidgets.insert(row, widget);
    }
    const int width = viewport()->width();
    for (auto it = m_rowWidgets.cbegin(); it != m_rowWidgets.cend(); ++it) {
        ZRWatchListRow *widget = it.value();
        widget->setGeometry(0, rowViewportPosition(it.key()), width, rowHeight(it.key()));
        applyRowState(widget, it.key());
        if (widget->isHidden())
            widget->show();
        // Cell widgets are children of the same viewport, and a newly made child is stacked on top
        // of its siblings. Lowering the line keeps it beneath the cells.
        widget->lower();
    }
}

void ZRWatchListTable::paintRowDecorationBackground(QPainter &painter, int row, int y, int height) const
{
    if (row < 0 || row >= m_rows.size())
        return;
    // Every fill of the line goes under the painted metric texts; the line's
    // widget draws only its border and separator over them.
    const ZRWatchListRow *widget = m_rowWidgets.value(row);
    // The state comes from rowStateOf, as it does for the line widget, so fill and border agree. A
    // row without a widget is painted as not flashing, with the progress at 1.0.
    const ZRWatchListRowStyle style =
        ZRWatchListRow::resolveRowStyle(m_displayMode, rowStateOf(row), m_rows.at(row).pinned,
                                        widget && widget->flashing(), widget ? widget->flashProgress() : 1.0);
    ZRWatchListRow::paintFill(painter, QRect(0, y, viewport()->width(), height), style);
}
