/*
 * Shows the rows of the shared ZRCashFlowStore in a table, with an empty text, a loading or error
 * indicator and a detail popup for a clicked row. Between start and stop the list is attached to
 * the store, and the store's changed signal leads to syncFromStore, which notifies the table,
 * updates the overlays and fits the columns. Widths come from measured texts until the user
 * resizes a column; m_widthsUserSet then turns fitting off. m_applyingWidths marks the list's own
 * resizes so that they are not taken for the user's.
 */
#include "ZRUIKit/CashFlow/ZRCashFlowListWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Feedback/CZRLoadingIndicator.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/StdUI/ZRTableModel.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/CashFlow/ZRCashFlowActionCell.h"
#include "ZRUIKit/CashFlow/ZRCashFlowCellDelegate.h"
#include "ZRUIKit/CashFlow/ZRCashFlowDetailPopup.h"
#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"
#include "ZRUIKit/CashFlow/ZRCashFlowSymbolCell.h"
#include "ZRUIKit/CashFlow/ZRCashFlowTableAdapter.h"
#include "ZRUIKit/CashFlow/ZRCashFlowTexts.h"
#include "ZRUIKit/List/ZRDetailPopupSupport.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTradeListCellRenderer.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"
#include "ZRUIKit/List/ZRTradeListState.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// kText and kNumber cells are painted by the shared text renderer and differ in alignment; kAction
// and kSymbol cells are widgets filled by a binder.
enum class CashFlowColumnKind { kText = 0, kNumber = 1, kAction = 2, kSymbol = 3 };

// The key identifies a column in the saved state, so renaming one cuts it off from states already
// written. width is the starting width, and minWidth is the floor when columns are fitted.
struct CashFlowColumnDef
{
    const char *key;
    unsigned int titleId;
    CashFlowColumnKind kind;
    int width;
    int minWidth;
};

// By logical index.
constexpr CashFlowColumnDef kCashFlowColumns[kZRCashFlowColumnCount] = {
    {"action", 60077, CashFlowColumnKind::kAction, 80, 80},
    {"symbol", 60271, CashFlowColumnKind::kSymbol, 252, 80},
    {"name", 60272, CashFlowColumnKind::kText, 160, 160},
    {"amount", 60471, CashFlowColumnKind::kNumber, 96, 96},
    {"time", 60472, CashFlowColumnKind::kNumber, 139, 96},
};

constexpr unsigned int kCashFlowEmptyIdleText = 60076;
constexpr unsigned int kCashFlowEmptyFailedText = 60075;
constexpr unsigned int kCashFlowEmptyText = 60481;
constexpr unsigned int kCashFlowLoadingText = 31079;
constexpr unsigned int kCashFlowErrorText = 60267;
constexpr unsigned int kCashFlowRetryText = 31045;
constexpr int kCashFlowRowHeight = 32;
// Each resize or move of a column starts the timer again, so a drag is reported once, 300 ms after
// its last step.
constexpr int kCashFlowStateDelayMs = 300;
// Column fitting looks at this many rows at most.
constexpr int kCashFlowMeasuredRows = 200;
// Held back when the columns are fitted: a viewport 800 px wide leaves 784 for them.
constexpr int kCashFlowFitReserve = 16;
// The page the list lies on: the skins' card surface.
const QString kCashFlowSurface = QStringLiteral("ct-block-card");

bool cashFlowIsWidgetColumn(int column)
{
    // There is no range check: column must be a logical index below kZRCashFlowColumnCount.
    const CashFlowColumnKind kind = kCashFlowColumns[column].kind;
    return kind == CashFlowColumnKind::kAction || kind == CashFlowColumnKind::kSymbol;
}

ZRCashFlowCellDelegate::Binder cashFlowCellBinder(CashFlowColumnKind kind)
{
    if (kind == CashFlowColumnKind::kAction)
        return [](QWidget *cell, const ZRCashFlowItem &, int rowIndex) {
            if (auto *action = qobject_cast<ZRCashFlowActionCell *>(cell)) {
                // A cell can be bound again to another row, so the number is set at each bind and
                // a click reports the latest one.
                action->setRow(rowIndex);
                action->setIconVisible(true);
            }
        };
    return [](QWidget *cell, const ZRCashFlowItem &row, int) {
        if (auto *symbol = qobject_cast<ZRCashFlowSymbolCell *>(cell))
            symbol->setItem(row);
    };
}

} // namespace

ZRCashFlowListWidget::ZRCashFlowListWidget(QWidget *parent)
    : QWidget(parent)
    , m_view(new ZRTableView(this))
    , m_emptyState(new ZREmptyState(this))
    , m_textRenderer(new ZRTradeListCellRenderer(m_view))
    , m_stateTimer(new QTimer(this))
    , m_loadingIndicator(new CZRLoadingIndicator(this))
{
    setObjectName(QStringLiteral("zrCashFlowList"));
    // The defined widths fill the list until the first measurement. It needs one entry per column
    // from the start, because measureNaturalWidths assigns by index.
    for (int c = 0; c < kZRCashFlowColumnCount; ++c)
        m_naturalWidths.append(kCashFlowColumns[c].width);
    ZRCashFlowStore *store = ZRCashFlowStore::instance();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);

    // The view's current style is taken and changed in part. Fields not set here keep their
    // values, among them the padding that the action column reads below.
    ZRHeaderStyle header = m_view->headerStyle();
    header.backgroundColor = kCashFlowSurface;
    header.borderColor = QStringLiteral("ct-line-list");
    header.textColor = QStringLiteral("ct-text-h2");
    header.height = kCashFlowRowHeight;
    header.borderVisible = true;
    header.borderInsetH = 8;
    header.fontSizeToken = QStringLiteral("caption1");
    m_view->setHeaderStyle(header);
    if (auto *own = qobject_cast<ZRTableViewHorizontalHeader *>(m_view->horizontalHeader()))
        own->setSectionGridVisible(false);
    m_view->setBackgroundColorToken(kCashFlowSurface);
    m_view->setColumnGridLineVisible(false);
    m_view->setRowGridLineVisible(true);
    m_view->setGridLineColorToken(QStringLiteral("ct-line-list"));
    m_view->setRowGridLineInsetH(16);
    m_view->setContentInsetH(8);
    m_view->setVerticalScrollBarOverlay(true);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setRowSelectionColorToken(QStringLiteral("ct-special-list-trade-bg-orange2"));
    m_view->setRowSelectionBorderColorToken(QStringLiteral("ct-gradient-trends-orange30"));
    m_view->setSortingEnabled(false);
    // Movements keep the gateway's order: nothing to drag.
    m_view->setRowReorderEnabled(false);
    m_view->verticalHeader()->setDefaultSectionSize(kCashFlowRowHeight);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->horizontalHeader()->setStretchLastSection(false);
    // This widget shows its own m_emptyState over the view, so the view gets none.
    m_view->setEmptyState(nullptr);

    m_emptyState->setKind(FEmptyStateKind::NoData);
    m_emptyState->setText(IZRLang::tr(kCashFlowEmptyText));
    m_emptyState->hide();

    // The adapter holds no rows: both functions ask the store at each call. The view therefore has
    // to be told through notifyAllChanged when the store's rows change, and a row past the end
    // gives an empty map.
    m_view->setAdapter(std::make_unique<ZRCashFlowTableAdapter>(
        kZRCashFlowColumnCount, [store] { return qint64(store->rows().size()); },
        [store](qint64 row, int column) {
            const QList<ZRCashFlowItem> &rows = store->rows();
            return row >= 0 && row < rows.size() ? zrCashFlowCellValue(rows.at(row), column) : QVariantMap();
        }));
    QList<ZRTableColumn> columns;
    for (int c = 0; c < kZRCashFlowColumnCount; ++c) {
        const CashFlowColumnDef &def = kCashFlowColumns[c];
        ZRTableColumn column;
        column.title = IZRLang::tr(def.titleId);
        column.column = c;
        column.width = def.width;
        column.minWidth = def.minWidth;
        column.resizeMode = 0;
        column.alignment = def.kind == CashFlowColumnKind::kNumber ? Qt::AlignRight | Qt::AlignVCenter
                                                                    : Qt::AlignLeft | Qt::AlignVCenter;
        if (!cashFlowIsWidgetColumn(c)) {
            column.delegate = m_textRenderer;
        } else {
            // Each widget column needs a delegate of its own because the binder depends on the
            // kind, while the text columns share m_textRenderer.
            column.delegate = new ZRCashFlowCellDelegate(store, cashFlowCellBinder(def.kind), m_view);
            if (def.kind == CashFlowColumnKind::kAction) {
                column.widgetFactory = [this](QWidget *cellParent) -> QWidget * {
                    auto *cell = new ZRCashFlowActionCell(cellParent);
                    // One connection per cell is enough, since the binder updates the row number
                    // that the signal carries.
                    connect(cell, &ZRCashFlowActionCell::clicked, this, &ZRCashFlowListWidget::detailClicked);
                    return cell;
                };
                const QMargins padding = header.padding;
                // The title starts 16 px in, the same distance the action cell keeps to the left
                // of its icon.
                column.headerPadding = QMargins(16, padding.top(), padding.right(), padding.bottom());
            } else {
                column.widgetFactory = [](QWidget *cellParent) -> QWidget * {
                    return new ZRCashFlowSymbolCell(cellParent);
                };
            }
        }
        columns.append(column);
    }
    m_view->setColumns(columns);

    m_stateTimer->setSingleShot(true);
    m_stateTimer->setInterval(kCashFlowStateDelayMs);
    connect(m_stateTimer, &QTimer::timeout, this, &ZRCashFlowListWidget::viewStateChanged);
    // The header also emits this signal for the list's own resizeSection calls. Without the check
    // the first fit would count as the user's resize and stop all later fits.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        if (m_applyingWidths)
            return;
        m_widthsUserSet = true;
        m_stateTimer->start();
    });
    // Moving a column reports a changed view state but leaves m_widthsUserSet alone, so the
    // columns are still fitted afterwards.
    connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, m_stateTimer, qOverload<>(&QTimer::start));
    if (QScrollBar *bar = m_view->horizontalScrollBar()) {
        connect(bar, &QScrollBar::valueChanged, this, &ZRCashFlowListWidget::horizontalOffsetChanged);
        if (auto *own = qobject_cast<ZRScrollBar *>(bar))
            own->setAutoHide(false);
    }

    // The connection lasts as long as the widget. onStoreChanged drops the signal while the list
    // is stopped, and start catches up with what was missed.
    connect(store, &ZRCashFlowStore::changed, this, &ZRCashFlowListWidget::onStoreChanged);
    // Names in the client's language come in after the rows.
    connect(ZRSecurityNames::instance(), &ZRSecurityNames::changed, this, &ZRCashFlowListWidget::onStoreChanged);
    // The list listens to its own signal, so a click opens the popup here and still reaches other
    // listeners.
    connect(this, &ZRCashFlowListWidget::detailClicked, this, &ZRCashFlowListWidget::showDetail);
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);

    m_loadingIndicator->setPresentation(CZRLoadingIndicator::kVertical, 28);
    m_loadingIndicator->hide();
    // A retry goes straight to the store; start would return at once, because the list is already
    // running.
    connect(m_loadingIndicator, &CZRLoadingIndicator::retryRequested, store, &ZRCashFlowStore::refresh);

    retranslate();
    updateEmptyVisibility();
    updateLoadingVisibility();
}

ZRCashFlowListWidget::~ZRCashFlowListWidget()
{
    // The bound handler captures this, so it is removed before anything is taken down.
    IZRMessageDispatch::unBind(this);
    // A list that goes while shown must not keep the store refreshing for it.
    if (m_started)
        ZRCashFlowStore::instance()->detach();
    // The popup is created without a parent, so no parent widget would delete it.
    delete m_detailPopup;
}

void ZRCashFlowListWidget::start()
{
    if (m_started)
        return;
    // Set before the store is called: a changed signal emitted from within attach or refresh would
    // otherwise be dropped by onStoreChanged.
    m_started = true;
    ZRCashFlowStore *store = ZRCashFlowStore::instance();
    store->attach();
    // Changes were ignored while the list was stopped, so the old measurement cannot be trusted
    // and the whole table is notified.
    m_naturalValid = false;
    m_view->adapter()->notifyAllChanged();
    updateEmptyVisibility();
    updateLoadingVisibility();
    fitColumns();
    // Asked for last, so the rows the store already holds are set up before new ones are
    // requested.
    store->refresh();
}

void ZRCashFlowListWidget::stop()
{
    // This check keeps attach and detach in pairs: a second stop does nothing, and the destructor
    // detaches only if the list was not stopped before.
    if (!m_started)
        return;
    m_started = false;
    ZRCashFlowStore::instance()->detach();
    if (m_detailPopup)
        m_detailPopup->hide();
}

QJsonObject ZRCashFlowListWidget::saveState() const
{
    ZRTradeListSupport::ListState state;
    const QHeaderView *header = m_view->horizontalHeader();
    // Visible columns are written first, in their order on screen, then the hidden ones by logical
    // index. With name hidden and time dragged to the front the order is time, action, symbol,
    // amount, name.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && logical < kZRCashFlowColumnCount && !header->isSectionHidden(logical))
            state.columns.append({QLatin1String(kCashFlowColumns[logical].key), true, header->sectionSize(logical)});
    }
    for (int logical = 0; logical < kZRCashFlowColumnCount; ++logical)
        if (header->isSectionHidden(logical))
            state.columns.append({QLatin1String(kCashFlowColumns[logical].key), false, header->sectionSize(logical)});
    return {{QStringLiteral("view"), ZRTradeListSupport::writeListState(state)},
            {QStringLiteral("widths_user_set"), m_widthsUserSet}};
}

void ZRCashFlowListWidget::restoreState(const QJsonObject &json)
{
    QList<ZRTradeListSupport::ColumnState> defaults;
    for (const CashFlowColumnDef &def : kCashFlowColumns)
        defaults.append({QLatin1String(def.key), true, def.width});
    const ZRTradeListSupport::ListState state =
        ZRTradeListSupport::readListState(json.value(QStringLiteral("view")).toObject(), defaults);
    // Read before fitColumns runs below: when it is true, that call returns at once and the
    // restored widths stay.
    m_widthsUserSet = json.value(QStringLiteral("widths_user_set")).toBool();

    QHeaderView *header = m_view->horizontalHeader();
    // Hiding and resizing sections makes the header emit sectionResized, which would otherwise
    // mark the restored widths as the user's and start the timer.
    m_applyingWidths = true;
    for (const ZRTradeListSupport::ColumnState &column : state.columns) {
        const auto def = std::find_if(std::begin(kCashFlowColumns), std::end(kCashFlowColumns),
                                      [&column](const CashFlowColumnDef &d) { return column.key == QLatin1String(d.key); });
        // A saved key that the table does not define is skipped.
        if (def == std::end(kCashFlowColumns))
            continue;
        // The table is in logical order, so the distance from its start is the column's index:
        // "amount" is the fourth entry and gives 3.
        const int logical = int(def - std::begin(kCashFlowColumns));
        header->setSectionHidden(logical, !column.visible);
        // Qt reports size 0 for a hidden section, so a saved width need not be usable; only one
        // above 0 is applied.
        if (column.width > 0)
            header->resizeSection(logical, column.width);
    }
    m_applyingWidths = false;

    m_naturalValid = false;
    m_view->adapter()->notifyAllChanged();
    fitColumns();
    updateEmptyVisibility();
    updateLoadingVisibility();
}

void ZRCashFlowListWidget::setMinimumContentWidth(int width)
{
    // A negative width counts as 0. An unchanged one returns early and spares a new fit.
    width = std::max(0, width);
    if (width == m_minimumContentWidth)
        return;
    m_minimumContentWidth = width;
    fitColumns();
}

int ZRCashFlowListWidget::horizontalOffset() const
{
    const QScrollBar *bar = m_view->horizontalScrollBar();
    return bar ? bar->value() : 0;
}

void ZRCashFlowListWidget::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), zrColorOf(kCashFlowSurface));
}

void ZRCashFlowListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
    // The overlays are not in the layout, so these two calls give them their new geometry.
    updateEmptyVisibility();
    updateLoadingVisibility();
}

void ZRCashFlowListWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void ZRCashFlowListWidget::showDetail(int row)
{
    const QList<ZRCashFlowItem> &rows = ZRCashFlowStore::instance()->rows();
    // The number was stored in the cell when it was last bound, and the store may hold fewer rows
    // by now.
    if (row < 0 || row >= rows.size()) {
        ZRLOG_WARN(Trade, "[cash-flow-list] detail row out of range: row={}, rows={}", row, rows.size());
        return;
    }
    // A copy, so the rest of the method does not depend on the store's list staying the same.
    const ZRCashFlowItem item = rows.at(row);
    // The first click creates the popup and later ones use it again; its closed signal only hides
    // it.
    if (!m_detailPopup) {
        m_detailPopup = new ZRCashFlowDetailPopup;
        m_detailPopup->setWindowModality(Qt::NonModal);
        connect(m_detailPopup, &CZRIndependentPopup::closed, m_detailPopup, &QWidget::hide);
    }
    zrSetTransientParent(m_detailPopup, this);
    m_detailPopup->setItem(item);
    m_detailPopup->applyLayout(this, zrDetailPopupWidth(), zrCashFlowDetailPopupHeight());
    // The popup is shown from the event loop, once the handling of the mouse release that led here
    // is over. The list or the popup may be gone by then, hence the checks.
    const QPointer<ZRCashFlowListWidget> guard(this);
    QTimer::singleShot(0, this, [guard] {
        if (guard && guard->m_detailPopup)
            guard->m_detailPopup->present();
    });
}

void ZRCashFlowListWidget::measureNaturalWidths()
{
    // The fonts measured here have to agree with those the header and the cells are drawn in, or
    // the widths come out wrong.
    QFont headerFont = m_view->font();
    headerFont.setPixelSize(11);
    const QFontMetrics headerMetrics(headerFont);
    const QFontMetrics cellMetrics(ZRTradeListSupport::primaryTextFont(m_view->font()));
    const QMargins padding = m_view->cellPadding();
    const QList<ZRCashFlowItem> &rows = ZRCashFlowStore::instance()->rows();
    // With more than 200 rows only the first 200 count, so a longer text further down has no
    // influence on the width.
    const qsizetype measured = std::min<qsizetype>(rows.size(), kCashFlowMeasuredRows);
    for (int c = 0; c < kZRCashFlowColumnCount; ++c) {
        const CashFlowColumnDef &def = kCashFlowColumns[c];
        int width = headerMetrics.horizontalAdvance(IZRLang::tr(def.titleId)) + 24;
        if (cashFlowIsWidgetColumn(c)) {
            // A widget cell has no text to measure here, so the defined width stands in for it.
            width = std::max(width, def.width);
        } else {
            for (qsizetype r = 0; r < measured; ++r)
                width = std::max(width, cellMetrics.horizontalAdvance(zrCashFlowCellText(rows.at(r), c))
                                            + padding.left() + padding.right());
        }
        // A title 40 px wide gives 40 + 24 = 64 and, if no cell is wider, 64 + 6 = 70, which the
        // name column raises to its minimum of 160.
        m_naturalWidths[c] = std::max(width + 6, def.minWidth);
    }
    m_naturalValid = true;
}

void ZRCashFlowListWidget::fitColumns()
{
    if (m_widthsUserSet)
        return;
    if (!m_naturalValid)
        measureNaturalWidths();
    QHeaderView *header = m_view->horizontalHeader();
    QList<int> widths;
    // A width of 0 stands for a hidden column, which the loop below then leaves alone.
    for (int c = 0; c < kZRCashFlowColumnCount; ++c)
        widths.append(header->isSectionHidden(c) ? 0 : m_naturalWidths.at(c));
    // With a viewport of 700 and a minimum content width of 900 the columns share 900 - 16 = 884,
    // more than the viewport shows.
    int available = std::max(m_view->viewport()->width(), m_minimumContentWidth) - kCashFlowFitReserve;
    if (available < 1)
        available = 0;
    const QList<int> spread = ZRTradeListSupport::distributeWidths(widths, available);
    m_applyingWidths = true;
    // The minimum is applied after the widths were shared out, so in a narrow view the columns
    // together can be wider than available.
    for (int c = 0; c < kZRCashFlowColumnCount; ++c)
        if (widths.at(c) > 0 && spread.at(c) > 0)
            header->resizeSection(c, std::max(spread.at(c), kCashFlowColumns[c].minWidth));
    m_applyingWidths = false;
}

void ZRCashFlowListWidget::onStoreChanged()
{
    if (m_started)
        syncFromStore();
}

void ZRCashFlowListWidget::syncFromStore()
{
    // New rows can bring longer texts. The flag must be cleared before fitColumns, which measures
    // again only when it is false.
    m_naturalValid = false;
    m_view->adapter()->notifyAllChanged();
    updateEmptyVisibility();
    updateLoadingVisibility();
    fitColumns();
}

void ZRCashFlowListWidget::retranslate()
{
    updateEmptyVisibility();
    if (m_loadingIndicator->isVisible())
        updateLoadingVisibility();
    // The titles were translated when the columns were built, so each one is set again through the
    // model.
    if (QAbstractItemModel *model = m_view->model())
        for (int c = 0; c < kZRCashFlowColumnCount; ++c)
            model->setHeaderData(c, Qt::Horizontal, IZRLang::tr(kCashFlowColumns[c].titleId), Qt::DisplayRole);
    // Titles in another language have other lengths, and measureNaturalWidths takes them into
    // account.
    m_naturalValid = false;
    fitColumns();
}

void ZRCashFlowListWidget::updateEmptyVisibility()
{
    const ZRCashFlowStore *store = ZRCashFlowStore::instance();
    const int headerHeight = m_view->horizontalHeader()->height();
    // The area starts below the header, so the column titles stay in view above the empty text.
    m_emptyState->setGeometry(rect().adjusted(0, headerHeight, 0, 0));
    switch (store->loadState()) {
    case ZRCashFlowLoadState::kIdle:
        m_emptyState->setText(IZRLang::tr(kCashFlowEmptyIdleText));
        break;
    case ZRCashFlowLoadState::kFailed:
        m_emptyState->setText(IZRLang::tr(kCashFlowEmptyFailedText));
        break;
    // Loading and loaded share this text.
    default:
        m_emptyState->setText(IZRLang::tr(kCashFlowEmptyText));
        break;
    }
    const bool empty = store->rows().isEmpty();
    m_emptyState->setVisible(empty);
    if (empty)
        m_emptyState->raise();
}

void ZRCashFlowListWidget::updateLoadingVisibility()
{
    const ZRCashFlowStore *store = ZRCashFlowStore::instance();
    const bool empty = store->rows().isEmpty();
    // Both indicator states require an empty list. Once there are rows, a reload or a failed
    // request leaves the table on screen.
    const bool loading = empty && store->loadState() == ZRCashFlowLoadState::kLoading;
    const bool failed = empty && store->loadState() == ZRCashFlowLoadState::kFailed;
    m_view->setVisible(!loading && !failed);
    // This overrides what updateEmptyVisibility decided, so that method has to run first. After a
    // failure with no rows it shows the empty text, and this line hides it again in favour of the
    // error with its retry button.
    m_emptyState->setVisible(empty && !loading && !failed);
    if (!loading && !failed) {
        m_loadingIndicator->hide();
        return;
    }
    // One load state cannot be loading and failed at once, so the other branch is the failure.
    if (loading)
        m_loadingIndicator->setState(CZRLoadingIndicator::kLoading, IZRLang::tr(kCashFlowLoadingText), QString());
    else
        m_loadingIndicator->setState(CZRLoadingIndicator::kError, IZRLang::tr(kCashFlowErrorText),
                                     IZRLang::tr(kCashFlowRetryText));
    // The view is hidden now, so the indicator takes the whole area, header included.
    m_loadingIndicator->setGeometry(rect());
    m_loadingIndicator->show();
    m_loadingIndicator->raise();
}
