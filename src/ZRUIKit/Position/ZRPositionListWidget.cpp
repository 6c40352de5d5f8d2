/*
 * Fetches the account's holdings and shows them in a table that can be searched, sorted and fitted
 * to its width. An answer replaces `holdings`, rebuildRows filters it into indexes, sortRows
 * orders these, and the adapter reads the cells through holdingAt and cellValue. Timers, pushed
 * messages and the refresh button all end in refresh, whose serial number lets only the newest
 * answer in. Column widths are measured from the displayed texts, cached, and spread over the
 * viewport by fitColumns, which therefore follows a change of rows.
 */
#include "ZRUIKit/Position/ZRPositionListWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRIconButton.h"
#include "ZRStdUI/StdUI/ZRMenu.h"
#include "ZRStdUI/StdUI/ZRSearchEdit.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTradeListCellRenderer.h"
#include "ZRUIKit/List/ZRTradeListLayout.h"
#include "ZRUIKit/List/ZRTradeListState.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"
#include "ZRUIKit/List/ZRTradeListTable.h"
#include "ZRUIKit/Position/ZRPositionListAdapter.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

using ZRTradeListSupport::ColumnDef;

constexpr int kPositionListColumnCount = 10;
// An entry's place is its column number in cellValue and rowLessThan, while saved states use the
// key, so a key must stay as it is for old states to apply. The flags are right alignment and
// sortable. A column newly made sortable also needs a case in rowLessThan, or it would be ordered
// by the holding profit.
constexpr std::array<ColumnDef, kPositionListColumnCount> kPositionListColumns = {{
    {"name", 60061, false, true, 180},
    {"marketValue", 60062, true, true, 140},
    {"available", 60063, true, false, 100},
    {"price", 60064, true, true, 140},
    {"todayPl", 60065, true, true, 130},
    {"holdingPl", 60066, true, true, 130},
    // The texts 60067 and 60068 already name the card's market value and
    // weight columns: these two carry texts of their own.
    {"unrealized", 60700, true, false, 120},
    {"realized", 60701, true, false, 120},
    {"ratio", 60069, true, false, 100},
    {"currency", 60070, false, false, 80},
}};

constexpr unsigned int kPositionListIdleText = 60076;
constexpr unsigned int kPositionListFailedText = 60075;
constexpr unsigned int kPositionListEmptyText = 60479;
// Each message restarts this delay, so a burst costs one fetch: messages at 0, 200 and 400 ms lead
// to a single refresh at 900 ms. A stream that never pauses that long keeps postponing it, but the
// poll timer runs independently.
constexpr int kPositionListDebounceMs = 500;
constexpr int kPositionListPollMs = 60000;
constexpr int kPositionListFetchCount = 999;
// Bounds the cost of measuring a long list. A wider text further down does not widen its column.
constexpr int kPositionListMeasuredRows = 200;
constexpr int kPositionListTitleAllowance = 24;
constexpr int kPositionListWidthSlack = 6;
constexpr int kPositionListMinWidth = 60;

QString positionListAmount(const std::string &value, bool signedAmount)
{
    return QString::fromStdString(ZRTradeListSupport::formatNumber(value, signedAmount, -1));
}


// The account's usual currencies first, then the others by code, none last.
int positionListCurrencyRank(const QString &code)
{
    static const QStringList kUsual = {QStringLiteral("HKD"), QStringLiteral("USD"), QStringLiteral("CNH"),
                                       QStringLiteral("CNY")};
    // The ranks run HKD 0, USD 1, CNH 2, CNY 3, any other code 4 and an empty code 5.
    if (code.isEmpty())
        return int(kUsual.size()) + 1;
    const qsizetype usual = kUsual.indexOf(code);
    return usual >= 0 ? int(usual) : int(kUsual.size());
}

// Trimming and upper case make " hkd" and "HKD" one currency. Two codes outside the usual ones
// share rank 4 and are ordered by their letters, so EUR comes before SGD.
int positionListCompareCurrencies(const std::string &a, const std::string &b)
{
    const QString x = QString::fromStdString(a).trimmed().toUpper();
    const QString y = QString::fromStdString(b).trimmed().toUpper();
    const int rankX = positionListCurrencyRank(x);
    const int rankY = positionListCurrencyRank(y);
    if (rankX != rankY)
        return rankX < rankY ? -1 : 1;
    const int order = QString::compare(x, y);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// The name the client's language gives the security, else the gateway's, else the code.
QString positionListName(const ZRHoldPosition &h)
{
    return ZRSecurityNames::instance()->nameOf(h.marketCode, h.stockCode,
                                               QString::fromStdString(h.name.empty() ? h.stockCode : h.name));
}

} // namespace

ZRPositionListAdapter::~ZRPositionListAdapter() = default;

struct ZRPositionListWidget::Private
{
    ZRTableView *table = nullptr;
    ZREmptyState *emptyState = nullptr;
    ZRTradeListSupport::Toolbar toolbar;
    ZRPositionListAdapter *adapter = nullptr;
    ZRTradeListCellRenderer *renderer = nullptr;
    std::vector<ZRHoldPosition> holdings;
    // Indexes into `holdings`, in display order. They are valid only for the holdings they were
    // built from, so replacing that vector calls for rebuildRows.
    std::vector<int> visibleRows;
    std::vector<QString> names; // of the holdings, once per row set for the search and the name sort
    ZRTradeListSupport::ListState restored;
    QTimer *debounceTimer = nullptr;
    QTimer *pollTimer = nullptr;
    // Lets the timers refresh, and tells stop and the destructor whether there is tracking to
    // release.
    bool started = false;
    // Set by the first successful answer and cleared at logout. While it is false, a failed or
    // skipped fetch may change the text of the empty table; afterwards the last good rows and
    // their text stay.
    bool loadedOnce = false;
    // -1 while no column is chosen, which leaves the rows in the service's order.
    int sortColumn = -1;
    int sortOrder = 0;
    std::array<int, kPositionListColumnCount> contentWidths{};
    // False makes the next fitColumns measure again. It is cleared whenever the rows or their
    // order may have changed the measured texts.
    bool contentWidthsValid = false;
    // The newest fetch; an older answer would put stale holdings back.
    quint64 fetchSerial = 0;
};

ZRPositionListWidget::ZRPositionListWidget(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrPositionListWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    d->toolbar = ZRTradeListSupport::makeListToolbar(this);
    layout->addWidget(d->toolbar.bar);

    d->table = new ZRTableView(this);
    ZRTradeListSupport::styleListTable(d->table);
    layout->addWidget(d->table, 1);
    d->emptyState = new ZREmptyState(d->table);
    d->emptyState->setKind(FEmptyStateKind::NoPosition);
    d->emptyState->setText(IZRLang::tr(kPositionListEmptyText));
    d->table->setEmptyState(d->emptyState);
    d->renderer = new ZRTradeListCellRenderer(d->table);
    d->table->setColumns(ZRTradeListSupport::listColumns(kPositionListColumns, d->renderer));
    auto adapter = std::make_unique<ZRPositionListAdapter>(
        kPositionListColumnCount, [this] { return qint64(d->visibleRows.size()); },
        [this](qint64 row, int column) -> QVariant {
            // holdingAt takes an int, and a row beyond that range could wrap to a valid one:
            // 4294967296 narrows to 0. The test on the full 64-bit row below rejects such a value.
            const ZRHoldPosition *h = holdingAt(int(row));
            if (!h || row > std::numeric_limits<int>::max() || column < 0 || column >= kPositionListColumnCount)
                return {};
            return cellValue(*h, column);
        },
        [this](int column, Qt::SortOrder order) { return sortRows(column, order); });
    // The table takes ownership on the next line, so the plain pointer for later notifications has
    // to be taken first.
    d->adapter = adapter.get();
    d->table->setAdapter(std::move(adapter));

    connect(d->toolbar.search, &ZRSearchEdit::textChanged, this, &ZRPositionListWidget::applySearchFilter);
    connect(d->toolbar.refreshButton, &ZRIconButton::clicked, this, &ZRPositionListWidget::refresh);
    connect(d->toolbar.columnsButton, &ZRIconButton::clicked, this, &ZRPositionListWidget::showColumnMenu);
    connect(d->table->horizontalHeader(), &QHeaderView::sectionClicked, this, &ZRPositionListWidget::headerClicked);

    d->debounceTimer = new QTimer(this);
    d->debounceTimer->setObjectName(QStringLiteral("zrPositionListDebounceTimer"));
    d->debounceTimer->setSingleShot(true);
    d->debounceTimer->setInterval(kPositionListDebounceMs);
    d->pollTimer = new QTimer(this);
    d->pollTimer->setObjectName(QStringLiteral("zrPositionListPollTimer"));
    d->pollTimer->setInterval(kPositionListPollMs);
    // Messages start the debounce timer even when the list is stopped. The check at the timeout
    // lets such a run lapse without a fetch.
    for (QTimer *timer : {d->debounceTimer, d->pollTimer})
        connect(timer, &QTimer::timeout, this, [this] {
            if (d->started)
                refresh();
        });
    // The bindings are registered under this widget, which is what the destructor's single unBind
    // call refers to. Their callbacks hold a bare pointer to it.
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { clearAfterLogout(); }, this);
    // The push channel back after an outage brings what changed meanwhile too.
    for (ZRMsgId id : {kZRMsg_PositionUpdate, kZRMsg_OrderUpdate, kZRMsg_PushConnected})
        IZRMessageDispatch::bind(
            id, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { d->debounceTimer->start(); }, this);
    // Cells carry a tone such as up or down and no colour, so a repaint is enough and the rows
    // need no rebuild.
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { d->table->viewport()->update(); },
        this);
    // Names in the client's language come in after the rows: they may move a row in a name sort.
    connect(ZRSecurityNames::instance(), &ZRSecurityNames::changed, this, [this] {
        rebuildRows();
        fitColumns();
    });
    // There are no rows yet, so this first fit goes by the column titles alone.
    fitColumns();
}

// Messages are unbound first, so none can reach a half-destroyed widget. The table is deleted by
// hand because Qt would delete it as a child only in the base destructor, after the private data
// is gone.
ZRPositionListWidget::~ZRPositionListWidget()
{
    IZRMessageDispatch::unBind(this);
    if (d->started)
        if (IZRTradeOrderService *orders = IZRTradeOrderService::instance())
            orders->releaseTracking(this);
    // The adapter reads the rows: the table goes while they live.
    delete d->table;
    d->table = nullptr;
}

// The flag is set before anything else so that the timers count from here on. A repeated call
// fetches again but leaves a running poll timer at its pace.
void ZRPositionListWidget::start()
{
    d->started = true;
    refresh();
    if (IZRTradeOrderService *orders = IZRTradeOrderService::instance())
        orders->acquireTracking(this);
    if (!d->pollTimer->isActive()) {
        ZRLOG_INFO(Trade, "[position-list] start: initial fetch + begin polling ({}ms)", kPositionListPollMs);
        d->pollTimer->start();
    }
}

// The release depends on the flag, so a second stop, or a logout after a stop, does not give the
// tracking back twice. The rows stay visible; clearAfterLogout is what empties them.
void ZRPositionListWidget::stop()
{
    if (d->started)
        if (IZRTradeOrderService *orders = IZRTradeOrderService::instance())
            orders->releaseTracking(this);
    d->started = false;
    ++d->fetchSerial; // an answer still on its way fills nothing
    d->debounceTimer->stop();
    if (d->pollTimer->isActive()) {
        ZRLOG_INFO(Trade, "[position-list] stop: polling stopped");
        d->pollTimer->stop();
    }
}

// Stopping comes first because it outdates the fetch still under way, whose answer could otherwise
// refill the table with the old account's holdings. Clearing `loadedOnce` lets the next failure
// show its own text again.
void ZRPositionListWidget::clearAfterLogout()
{
    stop();
    d->holdings.clear();
    d->loadedOnce = false;
    setEmptyText(kPositionListIdleText);
    rebuildRows();
}

// Works without start too, since the button and the host can call it at any time. When the service
// is not ready, the rows already shown are kept.
void ZRPositionListWidget::refresh()
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service || !service->isReady()) {
        ZRLOG_WARN(Trade, "[position-list] trade data service not ready, skip fetch");
        if (!d->loadedOnce)
            setEmptyText(kPositionListIdleText);
        return;
    }
    // If fetch 7 is still out when this makes 8, the answer to 7 is dropped whether it comes
    // before or after that of 8.
    const quint64 serial = ++d->fetchSerial;
    // The answer may arrive after the widget is gone. The guard turns null then, and it is tested
    // before the private data is touched.
    const QPointer<ZRPositionListWidget> guard(this);
    service->fetchHoldings(
        [guard, serial](bool ok, const ZRListBase<ZRHoldPosition> &page) {
            if (!guard || serial != guard->d->fetchSerial)
                return;
            Private &p = *guard->d;
            if (!ok) {
                ZRLOG_WARN(Trade, "[position-list] fetchHoldings failed, keep {} rows", p.holdings.size());
                if (!p.loadedOnce)
                    guard->setEmptyText(kPositionListFailedText);
                return;
            }
            // The order matters: rebuildRows needs the new holdings and marks the widths outdated,
            // and fitColumns then measures the new rows.
            p.holdings = page.list;
            p.loadedOnce = true;
            guard->setEmptyText(kPositionListEmptyText);
            guard->rebuildRows();
            guard->fitColumns();
            ZRLOG_INFO(Trade, "[position-list] loaded {} positions (visible {})", p.holdings.size(),
                       p.visibleRows.size());
        },
        false, {}, {}, 0, kPositionListFetchCount, 0, ZRUSValuationOptions());
}

// Counts the rows the search leaves, not all holdings.
int ZRPositionListWidget::rowCount() const
{
    return int(d->visibleRows.size());
}

// Takes a table row, not a holdings index. The pointer holds until the next answer or a logout
// changes the holdings. The second check gives null for an index left over from a longer list.
const ZRHoldPosition *ZRPositionListWidget::holdingAt(int row) const
{
    if (row < 0 || size_t(row) >= d->visibleRows.size())
        return nullptr;
    const int index = d->visibleRows[size_t(row)];
    return index >= 0 && size_t(index) < d->holdings.size() ? &d->holdings[size_t(index)] : nullptr;
}

int ZRPositionListWidget::sortColumn() const
{
    return d->sortColumn;
}

// Text that is not a number gets no tone, which keeps it apart from a real zero: "-3.2" gives
// down, "0.00" gives stable.
QString ZRPositionListWidget::toneOf(const std::string &value)
{
    bool ok = false;
    const double v = ZRTradeListSupport::toDouble(value, &ok);
    if (!ok)
        return {};
    return v > 0 ? QStringLiteral("up") : (v < 0 ? QStringLiteral("down") : QStringLiteral("stable"));
}

// Negative for an unknown key, which restoreState relies on to pass over columns that no longer
// exist.
int ZRPositionListWidget::columnIndexOfKey(const QString &key)
{
    return ZRTradeListSupport::columnOfKey(kPositionListColumns, key);
}

// The map holds the main text under "p" and, where there is one, the smaller second text under
// "s", with alignment and tone beside them. Measuring the widths goes through here as well, so the
// columns are sized for exactly the texts that are shown.
QVariantMap ZRPositionListWidget::cellValue(const ZRHoldPosition &h, int column)
{
    if (column < 0 || column >= kPositionListColumnCount)
        return {};
    QVariantMap cell;
    const QString p = QStringLiteral("p");
    const QString s = QStringLiteral("s");
    const QString tone = QStringLiteral("tone");
    if (kPositionListColumns[size_t(column)].rightAligned)
        cell.insert(QStringLiteral("align"), QStringLiteral("right"));
    const auto quantity = [](const std::string &v) {
        return QString::fromStdString(ZRTradeListSupport::formatQuantity(v));
    };
    const auto percent = [](const std::string &v) {
        return QString::fromStdString(ZRTradeListSupport::formatSignedNumber(v));
    };
    const auto dash = [](const std::string &v) { return QString::fromStdString(ZRTradeListSupport::textOrDash(v)); };
    switch (column) {
    case 0:
        cell.insert(p, dash(positionListName(h).toStdString()));
        cell.insert(s, dash(h.stockCode));
        break;
    case 1:
        cell.insert(p, positionListAmount(h.marketValue, false));
        cell.insert(s, quantity(h.quantity));
        break;
    case 2:
        cell.insert(p, quantity(h.quantityAvail));
        break;
    case 3:
        cell.insert(p, positionListAmount(h.price, false));
        cell.insert(s, positionListAmount(h.cost, false));
        break;
    case 4:
        cell.insert(p, positionListAmount(h.todayProfitLoss, true));
        cell.insert(s, percent(h.todayProfitLossPercentage));
        // The tone follows the amount, and the percentage below it has no say, so both lines share
        // one direction.
        cell.insert(tone, toneOf(h.todayProfitLoss));
        break;
    case 5:
        cell.insert(p, positionListAmount(h.holdingProfitLoss, true));
        cell.insert(s, percent(h.holdingPlPercentage));
        cell.insert(tone, toneOf(h.holdingProfitLoss));
        break;
    case 6:
        cell.insert(p, positionListAmount(h.unrealizedProfitLoss, true));
        cell.insert(tone, toneOf(h.unrealizedProfitLoss));
        break;
    case 7:
        cell.insert(p, positionListAmount(h.realizedProfitLoss, true));
        cell.insert(tone, toneOf(h.realizedProfitLoss));
        break;
    case 8:
        cell.insert(p, percent(h.positionRatio));
        break;
    default:
        cell.insert(p, dash(h.currency));
        break;
    }
    return cell;
}

// Must run after a change of the holdings, the search or the name language. It keeps the chosen
// sort but only marks the widths as outdated; fitting the columns is left to the caller.
void ZRPositionListWidget::rebuildRows()
{
    const QString keyword = d->toolbar.search->text().trimmed();
    d->visibleRows.clear();
    d->names.clear();
    d->names.reserve(d->holdings.size());
    for (size_t i = 0; i < d->holdings.size(); ++i) {
        const ZRHoldPosition &h = d->holdings[i];
        // A name is stored for hidden holdings too, so that a holding and its name share one
        // index. Storing only the matches would shift the names against the indexes rowLessThan
        // uses.
        d->names.push_back(positionListName(h));
        if (ZRTradeListSupport::textContains(QString::fromStdString(h.stockCode), keyword)
            || ZRTradeListSupport::textContains(QString::fromStdString(h.name), keyword)
            || ZRTradeListSupport::textContains(d->names.back(), keyword))
            d->visibleRows.push_back(int(i));
    }
    // sortRows notifies the table itself, so the call below is for the unsorted or refused case.
    if (d->sortColumn < 0 || !sortRows(d->sortColumn, Qt::SortOrder(d->sortOrder)))
        d->adapter->notifyAllChanged();
    d->contentWidthsValid = false;
}

void ZRPositionListWidget::applySearchFilter()
{
    rebuildRows();
    fitColumns();
    Q_EMIT viewStateChanged();
}

// Both arguments are holdings indexes, not table rows, and the sort column and direction come from
// the private data. Sorting by market value, descending, turns HKD 100, USD 900, HKD 500 into HKD
// 500, HKD 100, USD 900.
bool ZRPositionListWidget::rowLessThan(int a, int b) const
{
    const ZRHoldPosition &x = d->holdings[size_t(a)];
    const ZRHoldPosition &y = d->holdings[size_t(b)];
    // Amounts of two currencies do not compare: the money columns sort within
    // each currency, the currencies in one order whichever way the column runs.
    if (d->sortColumn != 0) {
        // Decided before the direction is looked at, which is why the currency groups do not swap
        // places when the column is reversed.
        const int currency = positionListCompareCurrencies(x.currency, y.currency);
        if (currency != 0)
            return currency < 0;
    }
    int cmp = 0;
    switch (d->sortColumn) {
    case 0:
        cmp = ZRTradeListSupport::compareText(d->names[size_t(a)], d->names[size_t(b)]);
        break;
    case 1:
        cmp = ZRTradeListSupport::compareNumbers(x.marketValue, y.marketValue);
        break;
    case 3:
        cmp = ZRTradeListSupport::compareNumbers(x.price, y.price);
        break;
    case 4:
        cmp = ZRTradeListSupport::compareNumbers(x.todayProfitLoss, y.todayProfitLoss);
        break;
    // Column 5, the holding profit, is the one sortable column left for this branch.
    default:
        cmp = ZRTradeListSupport::compareNumbers(x.holdingProfitLoss, y.holdingProfitLoss);
        break;
    }
    // Equal values give false in both directions, as stable_sort requires, and so keep their
    // earlier order.
    return d->sortOrder == Qt::DescendingOrder ? cmp > 0 : cmp < 0;
}

// A refused column leaves the rows and the current sort alone. This is also what the adapter calls
// for a header click and what rebuildRows uses to repeat the sort on new rows.
bool ZRPositionListWidget::sortRows(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= kPositionListColumnCount || !kPositionListColumns[size_t(column)].sortable)
        return false;
    // Stored before sorting, because rowLessThan reads the column and the direction from here.
    d->sortColumn = column;
    d->sortOrder = int(order);
    // Ties keep the service's order, whatever the sort before.
    std::sort(d->visibleRows.begin(), d->visibleRows.end());
    std::stable_sort(d->visibleRows.begin(), d->visibleRows.end(),
                     [this](int a, int b) { return rowLessThan(a, b); });
    d->adapter->notifyAllChanged();
    return true;
}

// A click on a column that does not sort leaves `sortColumn` at another value, so it emits
// nothing: with the market value sorted, a click on the available quantity is silent.
void ZRPositionListWidget::headerClicked(int section)
{
    // The table has already sorted through the adapter; a sort it accepted is
    // a change of the view state.
    if (d->sortColumn == section)
        Q_EMIT viewStateChanged();
}

// The header itself holds which columns are visible, so the menu, saveState and fitColumns read
// the same state. After each change the columns are fitted again, which spreads the width among
// those still shown.
void ZRPositionListWidget::showColumnMenu()
{
    QHeaderView *header = d->table->horizontalHeader();
    ZRMenu *menu = ZRTradeListSupport::newColumnMenu(
        this, kPositionListColumns, [header](int column) { return !header->isSectionHidden(column); },
        [this, header](int column, bool visible) {
            header->setSectionHidden(column, !visible);
            fitColumns();
            Q_EMIT viewStateChanged();
        },
        [this, header] {
            // A section is shown before it is resized, because Qt merely records the size of a
            // hidden one for later. The reset covers visibility and widths; the search and the
            // sort stay.
            for (int c = 0; c < kPositionListColumnCount; ++c) {
                header->setSectionHidden(c, false);
                header->resizeSection(c, kPositionListColumns[size_t(c)].defaultWidth);
            }
            fitColumns();
            Q_EMIT viewStateChanged();
        });
    // Each call builds a new menu, which would otherwise live on after closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->exec(QCursor::pos());
}

// A column needs the widest of its title plus 24 and its cell texts plus the padding, then 6 of
// slack, and gets at least 60. A title 40 wide asks for 64; an amount 90 wide with 16 of padding
// asks for 106, so the result is 112. A title of 20 over short cells gives 50 and is raised to 60.
void ZRPositionListWidget::measureContentWidths()
{
    const QFont primary = ZRTradeListSupport::primaryTextFont(d->table->font());
    const QFontMetrics first(primary);
    const QFontMetrics second(ZRTradeListSupport::secondaryTextFont(d->table->font()));
    const QMargins cellPadding = d->table->cellPadding();
    const int padding = cellPadding.left() + cellPadding.right();
    const int rows = std::min<int>(int(d->visibleRows.size()), kPositionListMeasuredRows);
    for (int c = 0; c < kPositionListColumnCount; ++c) {
        int w = first.horizontalAdvance(IZRLang::tr(kPositionListColumns[size_t(c)].titleId)) + kPositionListTitleAllowance;
        for (int r = 0; r < rows; ++r) {
            // The row is used without a null test, so the indexes must belong to the current
            // holdings. That is why rebuildRows comes before measuring.
            const QVariantMap cell = cellValue(*holdingAt(r), c);
            w = std::max(w, first.horizontalAdvance(cell.value(QStringLiteral("p")).toString()) + padding);
            const QString s = cell.value(QStringLiteral("s")).toString();
            if (!s.isEmpty())
                w = std::max(w, second.horizontalAdvance(s) + padding);
        }
        d->contentWidths[size_t(c)] = std::max(w + kPositionListWidthSlack, kPositionListMinWidth);
    }
    d->contentWidthsValid = true;
}

// Measuring happens only when the cached widths are outdated, so a resize merely distributes them
// again over the new viewport width.
void ZRPositionListWidget::fitColumns()
{
    if (!d->contentWidthsValid)
        measureContentWidths();
    QHeaderView *header = d->table->horizontalHeader();
    QList<int> target;
    // Zero marks a hidden column, and the loop below leaves such a column's size alone.
    for (int c = 0; c < kPositionListColumnCount; ++c)
        target.append(header->isSectionHidden(c) ? 0 : d->contentWidths[size_t(c)]);
    const QList<int> widths = ZRTradeListSupport::distributeWidths(target, d->table->viewport()->width());
    for (int c = 0; c < kPositionListColumnCount && c < widths.size(); ++c)
        if (target.at(c) > 0 && widths.at(c) > 0)
            header->resizeSection(c, widths.at(c));
}

// Columns and the sort are written by key, so a saved state does not depend on the numbering of
// the columns.
QJsonObject ZRPositionListWidget::saveState() const
{
    ZRTradeListSupport::ListState state;
    state.search = d->toolbar.search->text().trimmed();
    if (d->sortColumn >= 0) {
        state.sortKey = QLatin1String(kPositionListColumns[size_t(d->sortColumn)].key);
        state.sortOrder = d->sortOrder == Qt::DescendingOrder ? 1 : 0;
    }
    const QHeaderView *header = d->table->horizontalHeader();
    // Visible columns are written in the order they stand on screen, which can differ from their
    // numbers once sections have been moved.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical >= 0 && logical < kPositionListColumnCount && !header->isSectionHidden(logical))
            state.columns.append(
                {QLatin1String(kPositionListColumns[size_t(logical)].key), true, header->sectionSize(logical)});
    }
    // Hidden columns follow in number order. Qt reports a size of 0 for a hidden section, and
    // restoreState does not apply a width of 0.
    for (int logical = 0; logical < kPositionListColumnCount; ++logical)
        if (header->isSectionHidden(logical))
            state.columns.append(
                {QLatin1String(kPositionListColumns[size_t(logical)].key), false, header->sectionSize(logical)});
    return ZRTradeListSupport::writeListState(state);
}

void ZRPositionListWidget::restoreState(const QJsonObject &json)
{
    QList<ZRTradeListSupport::ColumnState> defaults;
    for (const ColumnDef &def : kPositionListColumns)
        defaults.append({QLatin1String(def.key), true, def.defaultWidth});
    d->restored = ZRTradeListSupport::readListState(json, defaults);
    // An empty saved search leaves the text already in the field as it is.
    if (!d->restored.search.isEmpty())
        d->toolbar.search->setText(d->restored.search);
    QHeaderView *header = d->table->horizontalHeader();
    for (const ZRTradeListSupport::ColumnState &column : d->restored.columns) {
        const int c = columnIndexOfKey(column.key);
        if (c < 0)
            continue;
        // Visibility comes before the width, so that the width of a shown column takes effect at
        // once.
        header->setSectionHidden(c, !column.visible);
        if (column.width > 0)
            header->resizeSection(c, column.width);
    }
    const int sort = columnIndexOfKey(d->restored.sortKey);
    // A saved key may be unknown or name a column that does not sort; the current sort then stays.
    if (sort >= 0 && kPositionListColumns[size_t(sort)].sortable) {
        const Qt::SortOrder order = d->restored.sortOrder == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
        if (sortRows(sort, order)) {
            // This sort did not come from a click, so the header has to be told which arrow to
            // show.
            header->setSortIndicator(sort, order);
            header->setSortIndicatorShown(true);
        }
    }
    // Only the first 200 displayed rows are measured, and a new sort can bring others among them.
    d->contentWidthsValid = false;
    fitColumns();
}

void ZRPositionListWidget::setEmptyText(unsigned int id)
{
    d->emptyState->setText(IZRLang::tr(id));
}

void ZRPositionListWidget::retranslate()
{
    ZRTradeListSupport::retranslateToolbar(d->toolbar);
    setEmptyText(kPositionListEmptyText);
    // The titles are part of the measured widths, so they change before the columns are fitted
    // below.
    ZRTradeListSupport::retranslateHeader(d->table, kPositionListColumns);
    // The search and the name sort go by the names the language gives.
    rebuildRows();
    fitColumns();
}

// The language message bound in the constructor leads to retranslate as well. When both arrive,
// the second run repeats the work with the same result.
void ZRPositionListWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

// The texts have not changed, so the cached widths serve and a drag of the window edge does not
// measure every cell again.
void ZRPositionListWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumns();
}
