/*
 * Paints the positions and orders tables and hosts child widgets for the history and cash flow
 * tabs. Private holds the state; a setter changes it, rebuilds the column widths where a title or
 * cell text may affect them, and calls relayout, which settles offsets, scroll bars, empty state
 * and row controls. Painting, hit tests and control placement share the same column and cell
 * functions, so they agree on where a cell is. Market tags, badges and icons are real child
 * widgets, held for the rows near the visible part. User actions leave as signals that carry a row
 * index.
 */
#include "ZRUIKit/Position/ZRPositionPanelView.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRFunctionTooltip.h"
#include "ZRStdUI/StdUI/ZRMarketTag.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRFontRegistration.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/CashFlow/ZRCashFlowListWidget.h"
#include "ZRUIKit/History/ZRHistoryOrderWidget.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTableTopBar.h"
#include "ZRUIKit/Position/ZRPositionPanelRows.h"
#include "ZRUIKit/Quote/ZRStockStatusBadge.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace zr_position_panel;

namespace {

// Pixel sizes shared by painting, hit tests and control placement, so a change here moves all
// three together.
constexpr int kPanelInset = 16;
constexpr int kPanelRowHeight = 32;
constexpr int kPanelSummaryHeight = 40;
constexpr int kPanelMinColumnWidth = 32;
// The first two position columns stay fixed only while at least this much width is left beside
// them.
constexpr int kPanelFreezeRoom = 240;
constexpr int kPanelIconSize = 16;
constexpr int kPanelIconStep = 20;
// An empty table asks for the height of this many rows.
constexpr int kPanelEmptyRowsCounted = 8;
// Key of the user's widths for the wealth order columns. The other layouts use their tab id as
// key, so this must differ from every tab id.
constexpr int kPanelWealthLayoutKey = 100;
constexpr int kPanelPositionsTab = 1;
constexpr int kPanelOrdersTab = 2;
constexpr int kPanelHistoryTab = 3;
constexpr int kPanelCashFlowTab = 4;

// Also the mark by which panelFigureColour recognises a placeholder, so cells without a figure
// must use exactly this text.
const QString kPanelEmptyCell = QStringLiteral("--");
const QString kPanelDetailIcon = QStringLiteral("icon_position_order_detail_16.svg");
const QString kPanelCancelIcon = QStringLiteral("icon_position_order_cancel_16.svg");
const QString kPanelModifyIcon = QStringLiteral("icon_position_order_edit_16.svg");

// Every text of the view: "Microsoft YaHei" at a pixel size and weight.
QFont positionTextFont(int pixelSize, int weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei")});
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// The wider of the ink and the advance, rounded up.
int panelMeasuredWidth(const QFontMetricsF &metrics, const QString &text)
{
    return int(std::ceil(std::max(metrics.boundingRect(text).right(), metrics.horizontalAdvance(text))));
}

// Cell texts whose advances the view keeps, per font.
constexpr qsizetype kPanelAdvanceCacheLimit = 8192;

int panelCeilAdvance(const QFontMetricsF &metrics, const QString &text)
{
    return int(std::ceil(metrics.horizontalAdvance(text)));
}

// Returns a reference to its argument, so the text passed in must outlive the result; a temporary
// would leave it dangling.
const QString &panelOrDash(const QString &text)
{
    return text.isEmpty() ? kPanelEmptyCell : text;
}

// An id without a cell, such as 18 or 19, gives a static empty text, so the returned reference
// stays valid.
const QString &panelRowCell(const ZRPositionPanelView::Row &row, int id)
{
    static const QString none;
    switch (id) {
    case 0: return row.cell0;
    case 1: return row.cell1;
    case 2: return row.cell2;
    case 3: return row.cell3;
    case 4: return row.cell4;
    case 5: return row.cell5;
    case 6: return row.cell6;
    case 7: return row.cell7;
    case 8: return row.cell8;
    case 9: return row.cell9;
    case 10: return row.cell10;
    case 11: return row.cell11;
    case 12: return row.cell12;
    case 13: return row.cell13;
    case 14: return row.cell14;
    case 15: return row.cell15;
    case 16: return row.cell16;
    case 17: return row.cell17;
    case 20: return row.cell20;
    case 21: return row.cell21;
    case 22: return row.cell22;
    default: return none;
    }
}

// -1 for a column painted in the plain text colour.
int panelRowTrend(const ZRPositionPanelView::Row &row, int id)
{
    switch (id) {
    // The percentage in column 7 has no trend of its own. It shares the one taken from the profit
    // amount in column 8, so the two have the same colour.
    case 7:
    case 8: return row.trend8;
    case 9: return row.trend9;
    case 22: return row.trend22;
    case 20: return row.trend20;
    case 21: return row.trend21;
    case 14: return row.trend14;
    default: return -1;
    }
}

QColor panelTrendColour(int trend)
{
    return ZRTrendColor::colorOf(EnZRTrend(trend));
}

// A placeholder stands for no figure: it takes no rise or fall colour.
QColor panelFigureColour(const QString &shown, int trend)
{
    return panelTrendColour(shown == kPanelEmptyCell ? kZRTrendFlat : trend);
}

// The 4 is the 2 px inset panelDrawChip leaves on either side of the text; the two must change
// together.
int panelChipWidth(const QFontMetricsF &chipMetrics, const QString &text)
{
    return text.isEmpty() ? 0 : panelCeilAdvance(chipMetrics, text) + 4;
}

// A tag chip: its text on a rounded fill, the first kind in the plain
// colours, the second in the accent.
void panelDrawChip(QPainter &painter, const QFont &font, const QRect &chip, const QString &text, bool plain)
{
    // Saved and restored because antialiasing, font, pen and brush would otherwise carry over to
    // the cell text the caller paints next.
    painter.save();
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(zrColorOf(plain ? QStringLiteral("ct-block-selected") : QStringLiteral("ct-tab-blue")));
    painter.drawRoundedRect(chip, 2, 2);
    painter.setPen(zrColorOf(plain ? QStringLiteral("ct-text-h2") : QStringLiteral("ct-text-anti")));
    painter.drawText(chip.adjusted(2, 1, -2, -1), Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

// The 2 px gap counts only between two chips: widths 20 and 30 give 52, a single chip of 20 gives
// 20. paintEvent places the chips with the same gap.
int panelRowChipsWidth(const QFontMetricsF &chipMetrics, const ZRPositionPanelView::Row &row)
{
    const int first = panelChipWidth(chipMetrics, row.tagText);
    const int second = panelChipWidth(chipMetrics, row.accentTagText);
    return first + second + (first > 0 && second > 0 ? 2 : 0);
}

// One control slot per row (a slot may be empty), with the controls of rows
// that left the sight kept hidden for the rows that come into it.
template <typename T>
class RowControlSlots
{
public:
    RowControlSlots() = default;
    // A copy would hold the same widgets, and a release in one could delete what the other still
    // points to.
    RowControlSlots(const RowControlSlots &) = delete;
    RowControlSlots &operator=(const RowControlSlots &) = delete;
    // The widgets are the view's children and go with it.
    ~RowControlSlots() = default;

    size_t size() const { return m_slots.size(); }
    // Not checked against the size: callers resize to the row count or compare the index first.
    // The result is null for an empty slot.
    T *operator[](size_t index) const { return m_slots[index]; }

    // Slots beyond the new count are released first; cutting the vector alone would leave their
    // widgets on screen with nothing to hide them. New slots start empty.
    void resize(size_t count)
    {
        for (size_t i = count; i < m_slots.size(); ++i)
            release(i);
        m_slots.resize(count, nullptr);
    }

    // Releasing an empty slot does nothing, so callers need not ask first. With 64 spares in store
    // the widget is deleted, so a pointer kept elsewhere must be able to notice that, as the
    // QPointer hoveredIcon does.
    void release(size_t index)
    {
        T *widget = m_slots[index];
        if (!widget)
            return;
        m_slots[index] = nullptr;
        widget->hide();
        if (m_spares.size() < kSpareLimit)
            m_spares.push_back(widget);
        else
            delete widget;
    }

    // The row's control: its own, a spare, or a new one from make.
    template <typename Make>
    T *ensure(size_t index, Make &&make)
    {
        // A spare comes back hidden and still looks as it did for its former row. The caller must
        // set its content and visibility again; make runs only when there is no spare.
        if (!m_slots[index]) {
            if (m_spares.empty()) {
                m_slots[index] = make();
            } else {
                m_slots[index] = m_spares.back();
                m_spares.pop_back();
            }
        }
        return m_slots[index];
    }

private:
    static constexpr size_t kSpareLimit = 64;
    std::vector<T *> m_slots;
    std::vector<T *> m_spares;
};

ZRSvgWidget *makePanelRowIcon(QWidget *parent, const QString &objectName, const QString &svg, const QString &tip)
{
    auto *icon = new ZRSvgWidget(parent);
    icon->setObjectName(objectName);
    icon->setIconSize(kPanelIconSize);
    icon->setFixedSize(kPanelIconSize, kPanelIconSize);
    // Clicks and moves pass through to the view, which finds the icon by position with
    // panelIconHit and shows the tip from its own event handler.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setSvgName(svg);
    icon->setIconColorToken(QStringLiteral("ct-icon-h1"));
    icon->setToolTip(tip);
    return icon;
}

// Takes the -1 that rowAt gives for no row. Visibility is asked relative to the parent, so the
// answer does not depend on whether the window itself is shown.
bool panelIconHit(const RowControlSlots<ZRSvgWidget> &icons, int row, const QPoint &pos)
{
    if (row < 0 || size_t(row) >= icons.size())
        return false;
    const ZRSvgWidget *icon = icons[size_t(row)];
    return icon && icon->isVisibleTo(icon->parentWidget()) && icon->geometry().contains(pos);
}

} // namespace

// State of the view and the geometry derived from it. The column functions pair widths with
// columns() by index, so rebuildColumnWidths has to run after a change of tab or column set and
// before anything asks for a cell.
struct ZRPositionPanelView::Private
{
    explicit Private(ZRPositionPanelView *view)
        : q(view)
    {
    }

    // A cell text's advance in the text (0) or number (1) font, measured
    // once: fitting the figure columns at every setRows re-reads mostly the
    // same texts. Dropped when full or when the style changes.
    int cellAdvance(bool numberFont, const QFontMetricsF &metrics, const QString &text) const
    {
        QHash<QString, int> &cache = cellAdvances[numberFont ? 1 : 0];
        if (const auto it = cache.constFind(text); it != cache.cend())
            return *it;
        if (cache.size() >= kPanelAdvanceCacheLimit)
            cache.clear();
        const int width = panelCeilAdvance(metrics, text);
        cache.insert(text, width);
        return width;
    }

    ZRPositionPanelView *q;
    // Mutable because measuring happens in const functions. The widths hold only for the fonts in
    // force, so changeEvent empties both.
    mutable QHash<QString, int> cellAdvances[2];
    ZRTableTopBar *topBar = nullptr;
    ZRScrollBar *internalBar = nullptr;
    // Belongs to someone else. If it is deleted, this turns null and the next relayout brings the
    // internal bar back.
    QPointer<QScrollBar> externalBar;
    ZREmptyState *emptyState = nullptr;
    ZRHistoryOrderWidget *history = nullptr;
    ZRCashFlowListWidget *cashFlow = nullptr;

    LoadState loadState = kReady;
    QList<Tab> tabs;
    int currentTab = kPanelPositionsTab;
    QList<Row> rows;
    // Goes up with each setRows. A menu choice carries the number it was opened with, which lets
    // dispatchRowAction drop a choice made for rows that are gone.
    quint64 rowsRevision = 0;
    // The rows from first up to, not including, end carry controls. Setting both to -1 forces the
    // next syncVisibleRowControls to do its work even if the same rows are in sight.
    int visibleFirst = -1;
    int visibleEnd = -1;
    ZRPositionPanelSummary summary;
    QString summaryCurrency = QStringLiteral("USD");
    int orderCount = 0;
    QString shownOrdersTitle; // what the top bar's orders tab says now
    int horizontalOffset = 0;
    // How much wider the top bar is than the view. offsetRange includes it, so the bar can be
    // scrolled to its end even when the columns fit.
    int topBarOverflow = 0;
    int hoverRow = -1;
    int selectedRow = -1;
    // Start values until the first layout: a bar of 44 and the strip of 40 make 84. layoutControls
    // then derives both from the real bar height.
    int tableTop = 84;
    int summaryTop = 44;
    int summaryOverflow = 0;
    // By top-bar control 0-4: true until the card sets that trigger's text.
    std::array<bool, 5> defaultText{true, true, true, true, true};
    bool accountPage = false;
    QHash<int, QString> chipValues;
    bool dilutedCost = false;
    bool ordersWealth = false;
    bool historyWealth = false;
    QString statusHeaderText;
    // One entry per column of columns(), in the same order.
    std::vector<int> widths;
    std::map<int, std::map<int, int>> userColumnWidths; // layout key -> column id -> width
    int resizeColumn = -1;
    int resizePressX = 0;
    int resizeStartWidth = 0;
    // Set by a double click on a column edge, so the release that ends it is not read as a click.
    bool swallowRelease = false;

    RowControlSlots<ZRMarketTag> marketTags;
    RowControlSlots<ZRStockStatusBadge> delayBadges;
    RowControlSlots<ZRSvgWidget> statusIcons;
    RowControlSlots<ZRSvgWidget> detailIcons;
    RowControlSlots<ZRSvgWidget> cancelIcons;
    RowControlSlots<ZRSvgWidget> modifyIcons;
    // Guarded because RowControlSlots may delete an icon while it is remembered here.
    QPointer<ZRSvgWidget> hoveredIcon;
    QPointer<ZRFunctionTooltip> actionTooltip;
    QPointer<ZRMenuPopup> rowMenu;

    // Empty for history and cash flow, whose child widgets draw their own tables; paintEvent stops
    // on an empty set.
    Columns columns() const
    {
        if (currentTab == kPanelOrdersTab)
            return ordersWealth ? Columns(kWealthOrderColumns) : Columns(kOrderColumns);
        if (currentTab == kPanelHistoryTab || currentTab == kPanelCashFlowTab)
            return {};
        return dilutedCost ? Columns(kPositionDilutedColumns) : Columns(kPositionColumns);
    }

    int columnCount() const { return int(columns().size()); }

    ChipOptions chipOptions(int tabId) const
    {
        switch (tabId) {
        case kPanelPositionsTab: return kMarketChipOptions;
        case kPanelOrdersTab: return ordersWealth ? ChipOptions(kCurrencyChipOptions) : ChipOptions(kMarketChipOptions);
        case kPanelHistoryTab: return historyWealth ? ChipOptions(kCurrencyChipOptions) : ChipOptions(kMarketChipOptions);
        default: return {};
        }
    }

    static int chipIndex(ChipOptions options, const QString &value)
    {
        for (size_t i = 0; i < options.size(); ++i)
            if (value.compare(QLatin1String(options[i].key), Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }

    // Wealth orders have columns of their own and so keep user widths under a separate key. The
    // two position column sets share one key, and a width follows its column id from one to the
    // other.
    int layoutKey() const { return currentTab == kPanelOrdersTab && ordersWealth ? kPanelWealthLayoutKey : currentTab; }

    QString headerTitle(int index) const
    {
        // Reads the column without a bounds check, so the index must be valid. On the orders tab
        // the status title carries the chosen filter in brackets, which also makes the column's
        // minimum width grow.
        const ZRPositionPanelColumn &column = columns()[size_t(index)];
        if (currentTab == kPanelOrdersTab && column.columnId == 13 && !statusHeaderText.isEmpty())
            return QStringLiteral("%1(%2)").arg(IZRLang::tr(60416), statusHeaderText);
        if (currentTab == kPanelPositionsTab && column.columnId == 5)
            return IZRLang::tr(dilutedCost ? 60421 : 80072);
        return IZRLang::tr(unsigned(column.titleId));
    }

    // Title width plus 17: the two 8 px insets paintEvent takes off and 1 to spare, so a column
    // cannot be made narrower than its title needs.
    int headerMinimumWidth(int index) const
    {
        const QFontMetrics metrics(positionTextFont(11, 400));
        return metrics.horizontalAdvance(headerTitle(index)) + 17 + (index == 0 ? 1 : 0);
    }

    int contentWidth() const { return q->width() > 2 * kPanelInset ? q->width() - 2 * kPanelInset : 0; }

    // Freezes the first two position columns if enough room remains. Widths 100 and 120 in a
    // content width of 500 leave 280, so both are frozen; at 450 only 230 is left and none is.
    int frozenColumnCount() const
    {
        if (currentTab != kPanelPositionsTab)
            return 0;
        const int n = std::min(2, int(widths.size()));
        int sum = 0;
        for (int i = 0; i < n; ++i)
            sum += widths[size_t(i)];
        return contentWidth() - sum < kPanelFreezeRoom ? 0 : n;
    }

    int frozenColumnsWidth() const
    {
        int sum = 0;
        for (int i = 0, n = frozenColumnCount(); i < n; ++i)
            sum += widths[size_t(i)];
        return sum;
    }

    // How far the unfrozen columns can move. With 900 px of them, 500 available and 220 frozen,
    // 280 is left to show them in, so the result is 620.
    int maxHorizontalOffset(int available) const
    {
        const int frozen = frozenColumnCount();
        int scrolling = 0;
        for (size_t i = size_t(frozen); i < widths.size(); ++i)
            scrolling += widths[i];
        return std::max(0, scrolling - std::max(0, available - frozenColumnsWidth()));
    }

    // One offset serves the table, the top bar and the summary strip, so the range is the largest
    // of their overflows. On the hosted tabs there are no columns here and the range is 0, as
    // those widgets scroll themselves.
    int offsetRange() const
    {
        const int columnsRange = maxHorizontalOffset(contentWidth());
        if (currentTab == kPanelHistoryTab || currentTab == kPanelCashFlowTab)
            return columnsRange;
        return std::max({columnsRange, topBarOverflow, summaryOverflow});
    }

    // The offset may run past the table's own end when the bar or strip overflows more: with
    // columns needing 120 and an offset of 200, the table moves by 120 and stops.
    int scrolledAmount() const { return std::min(horizontalOffset, maxHorizontalOffset(contentWidth())); }

    // Left edge in view coordinates. Frozen columns stay put while the others slide left beneath
    // them, which is why painting clips the two groups separately.
    int columnX(int index) const
    {
        int x = kPanelInset;
        for (int i = 0; i < index; ++i)
            x += widths[size_t(i)];
        return index < frozenColumnCount() ? x : x - scrolledAmount();
    }

    // Neither index is checked; cellRect is the checked form for callers outside.
    QRect cell(int row, int index) const
    {
        return {columnX(index), tableTop + kPanelRowHeight + kPanelRowHeight * row, widths[size_t(index)], kPanelRowHeight};
    }

    // The last column with the id, -1 for none.
    int columnIndexOf(int columnId) const
    {
        const Columns set = columns();
        for (int i = int(set.size()) - 1; i >= 0; --i)
            if (set[size_t(i)].columnId == columnId)
                return i;
        return -1;
    }

    int rowAt(const QPoint &pos, int band) const
    {
        // The band is the margin at each side that does not count as row. The height is tested
        // before the division, because integer division rounds towards zero: 5 px above the first
        // row would give -5 / 32 = 0 and pass for row 0.
        if (pos.y() < tableTop + kPanelRowHeight || pos.x() < band || pos.x() >= q->width() - band)
            return -1;
        const int r = (pos.y() - tableTop - kPanelRowHeight) / kPanelRowHeight;
        return r < rows.size() ? r : -1;
    }

    int resizeHandleAt(const QPoint &pos) const
    {
        // Column edges can be grabbed in the header row only, within 4 px on either side.
        if (pos.y() < tableTop || pos.y() >= tableTop + kPanelRowHeight || pos.x() < kPanelInset
            || pos.x() > q->width() - kPanelInset)
            return -1;
        const int frozen = frozenColumnCount();
        const int frozenEdge = frozenColumnsWidth() + kPanelInset;
        for (int i = 0; i < int(widths.size()); ++i) {
            const int edge = columnX(i) + widths[size_t(i)];
            // A scrolled column whose edge lies under the frozen ones cannot be seen there, so it
            // must not be caught in place of a frozen edge.
            if (i >= frozen && edge <= frozenEdge)
                continue;
            if (std::abs(pos.x() - edge) < 5)
                return i;
        }
        return -1;
    }

    // On the positions tab column id 0 is a text link. On the orders tab the same id holds icons,
    // which are tested on their own.
    bool onActionLink(int row, const QPoint &pos) const
    {
        if (currentTab != kPanelPositionsTab || row < 0)
            return false;
        const Columns set = columns();
        for (int i = 0; i < int(set.size()); ++i)
            if (set[size_t(i)].columnId == 0 && cell(row, i).contains(pos))
                return true;
        return false;
    }

    // The index is compared with the column count before cell reads that column's width.
    bool onModifyCell(int row, const QPoint &pos) const
    {
        return currentTab == kPanelOrdersTab && !ordersWealth && row >= 0 && kModifyColumnIndex < columnCount()
               && cell(row, kModifyColumnIndex).contains(pos);
    }

    bool hasLiveExternalBar() const { return !externalBar.isNull(); }

    // With an external bar no height is reserved. Otherwise the height counts even while nothing
    // overflows, so it does not change with the scroll range.
    int internalBarHeight() const { return hasLiveExternalBar() ? 0 : internalBar->sizeHint().height(); }

    QString summaryLabel(int index) const
    {
        QString label = IZRLang::tr(unsigned(kSummaryLabelIds[size_t(index)]));
        // The first label's text names "USD" as its currency, which is swapped for the one the
        // figures are in.
        if (index == 0)
            label.replace(QStringLiteral("USD"), summaryCurrency);
        return label;
    }

    // While a tab has no rows and is loading or failed, its figures belong to
    // a state no longer shown: the summary and the order count read "--".
    bool figuresWithheld(int tab) const { return currentTab == tab && rows.isEmpty() && loadState != kReady; }

    QString summaryValue(int index) const
    {
        if (figuresWithheld(kPanelPositionsTab))
            return kPanelEmptyCell;
        return panelOrDash(index == 0 ? summary.text1 : index == 1 ? summary.text2 : summary.text3);
    }

    QString ordersTitle() const
    {
        // A count of -1 makes the title read "--".
        return ZRPositionPanelView::ordersTabTitle(figuresWithheld(kPanelOrdersTab) ? -1 : orderCount);
    }

    // Mirrors the spacing in paintEvent, where each figure starts 42 px beyond the texts of the
    // one before and the last needs 10 more: 2 x 42 + 10 = 94, which is 64 + 3 x 10 here. Both
    // places must change together.
    int summaryRequiredWidth() const
    {
        const QFontMetricsF labels(positionTextFont(12, 400));
        const QFontMetricsF values(zrNumberFont(12, 600));
        int width = 64;
        for (int i = 0; i < 3; ++i)
            width += panelMeasuredWidth(labels, summaryLabel(i)) + panelMeasuredWidth(values, summaryValue(i)) + 10;
        return width;
    }

    // The currency a position row's amounts are in, when it is not the
    // summary's: said beside the code, which stays in sight at every width.
    QString rowCurrencyTag(const Row &row) const
    {
        if (currentTab != kPanelPositionsTab)
            return {};
        const QString currency = row.cell12.trimmed().toUpper();
        return currency.isEmpty() || currency == summaryCurrency.trimmed().toUpper() ? QString() : currency;
    }

    // The code cell: market tag, code, then the delay badge and the
    // currency chip, each 4 px after what stands before it; the code is
    // elided so that they fit.
    struct CodeCell
    {
        QRect code;
        QRect badge; // null without a delay badge
        QRect chip;  // null without a currency chip
        QString currency;
    };

    // Used for painting the code and for placing the badge, so they cannot drift apart. Example: a
    // cell at x 100, 120 wide, with a tag of 20 and a badge has its code at 130 and room for 66; a
    // code 50 wide puts the badge at 184.
    CodeCell codeCell(int row) const
    {
        CodeCell out;
        const int index = columnIndexOf(1);
        if (index < 0 || row < 0 || row >= rows.size())
            return out;
        const Row &r = rows[row];
        const QRect c = cell(row, index);
        const ZRMarketTag *tag = size_t(row) < marketTags.size() ? marketTags[size_t(row)] : nullptr;
        const int left = c.x() + 8 + (tag ? tag->sizeHint().width() + 2 : 0);
        const bool badge = currentTab == kPanelPositionsTab && r.quoteDelayed;
        out.currency = rowCurrencyTag(r);
        const int chipWidth = panelChipWidth(QFontMetricsF(positionTextFont(9, 400)), out.currency);
        const int trailing = (badge ? 4 + 12 : 0) + (chipWidth > 0 ? 4 + chipWidth : 0);
        // QRect::right() is one less than x plus width, hence the + 1.
        const int room = std::max(0, c.right() + 1 - 8 - left - trailing);
        const int codeWidth = std::min(panelCeilAdvance(QFontMetricsF(zrNumberFont(12, 400)), r.cell1), room);
        // With a badge or chip the code gets just its own width and is elided before them; without
        // one it may use the rest of the cell.
        out.code = QRect(left, c.y(), trailing > 0 ? codeWidth : std::max(0, c.right() + 1 - 8 - left), c.height());
        int x = left + codeWidth + 4;
        if (badge) {
            out.badge = QRect(x, c.y() + 10, 12, 12);
            x += 12 + 4;
        }
        if (chipWidth > 0)
            out.chip = QRect(x, c.y() + (c.height() - 14) / 2, chipWidth, 14);
        return out;
    }

    QRect delayBadgeRect(int row) const { return codeCell(row).badge; }
};

ZRPositionPanelView::ZRPositionPanelView(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>(this))
{
    setObjectName(QStringLiteral("zrPositionPanelView"));
    setMouseTracking(true);
    rebuildColumnWidths();

    d->topBar = new ZRTableTopBar(this);
    d->topBar->setTabsBackgroundToken(QStringLiteral("ct-block-prominent"));
    d->topBar->setDatePopupPlacement(Qt::AlignLeft, 6);
    d->topBar->setControlMaxWidth(kPanelOrdersTab, ZRTableTopBar::StatusFilter, 152);
    d->topBar->setControlMaxWidth(kPanelHistoryTab, ZRTableTopBar::StatusFilter, 152);
    d->internalBar = new ZRScrollBar(Qt::Horizontal, this);
    d->internalBar->setObjectName(QStringLiteral("zrPositionHorizontalScroll"));
    d->internalBar->setAutoHide(false);
    d->internalBar->hide();
    d->emptyState = new ZREmptyState(this);
    d->emptyState->hide();

    connect(d->topBar, &ZRTableTopBar::currentTabChanged, this, [this](int id) { switchTab(id, true); });
    connect(d->topBar, &ZRTableTopBar::barHeightChanged, this, &ZRPositionPanelView::relayout);
    connect(d->topBar, &ZRTableTopBar::requiredWidthChanged, this, &ZRPositionPanelView::relayout);
    connect(d->topBar, &ZRTableTopBar::typeFilterClicked, this, &ZRPositionPanelView::typeFilterClicked);
    connect(d->topBar, &ZRTableTopBar::marketFilterClicked, this, &ZRPositionPanelView::marketFilterClicked);
    connect(d->topBar, &ZRTableTopBar::currencyFilterClicked, this, &ZRPositionPanelView::currencyFilterClicked);
    connect(d->topBar, &ZRTableTopBar::statusFilterClicked, this, &ZRPositionPanelView::statusFilterClicked);
    connect(d->topBar, &ZRTableTopBar::directionFilterClicked, this, &ZRPositionPanelView::directionFilterClicked);
    connect(d->topBar, &ZRTableTopBar::dateRangeChanged, this, &ZRPositionPanelView::dateRangeChanged);
    connect(d->topBar, &ZRTableTopBar::searchTextChanged, this, &ZRPositionPanelView::searchTextChanged);
    // The bar reports a chip's position and the card expects its key. The options depend on the
    // wealth mode, so they are looked up at the click and the index is checked against them.
    connect(d->topBar, &ZRTableTopBar::marketTabClicked, this, [this](int index) {
        const ChipOptions options = d->chipOptions(d->currentTab);
        if (index >= 0 && size_t(index) < options.size())
            Q_EMIT filterChipClicked(d->currentTab, QString::fromLatin1(options[size_t(index)].key));
    });
    connect(d->internalBar, &QScrollBar::valueChanged, this, &ZRPositionPanelView::setHorizontalOffset);

    d->history = new ZRHistoryOrderWidget(this);
    d->history->hide();
    d->cashFlow = new ZRCashFlowListWidget(this);
    d->cashFlow->hide();
    // On these tabs the child widget owns the horizontal offset; the top bar follows it through
    // layoutControls.
    connect(d->history, &ZRHistoryOrderWidget::horizontalOffsetChanged, this, &ZRPositionPanelView::layoutControls);
    connect(d->cashFlow, &ZRCashFlowListWidget::horizontalOffsetChanged, this, &ZRPositionPanelView::layoutControls);

    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            // Names come first, so the layout and repaint that retranslate brings start from the
            // new ones.
            renameRows();
            retranslate();
        },
        this);
    // Only colours differ, so a repaint is enough and no width has to be measured again.
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); }, this);
    // Names in the client's language come in after the rows, whoever set them.
    connect(ZRSecurityNames::instance(), &ZRSecurityNames::changed, this, &ZRPositionPanelView::renameRows);
    connect(&ZRThemeManager::instance(), &ZRThemeManager::themeChanged, this, &ZRPositionPanelView::relayout);

    // Has to stay last: it leads through retranslate into relayout, which uses the top bar, the
    // scroll bar, the empty state and both hosted widgets.
    setTabs({});
}

ZRPositionPanelView::~ZRPositionPanelView()
{
    // The bound functions capture this, so they must be gone before the view is.
    IZRMessageDispatch::unBind(this);
    // The children outlive the private record: nothing they signal while
    // going may reach it.
    for (QObject *source : {static_cast<QObject *>(d->topBar), static_cast<QObject *>(d->internalBar),
                            static_cast<QObject *>(d->history), static_cast<QObject *>(d->cashFlow)})
        disconnect(source, nullptr, this, nullptr);
    // Qt would cut this connection only in the QObject destructor, when d is already gone.
    if (d->externalBar)
        disconnect(d->externalBar, nullptr, this, nullptr);
    if (d->rowMenu)
        disconnect(d->rowMenu, nullptr, this, nullptr);
}

// An empty list stands for the four usual tabs. retranslate writes the titles of the four known
// ids, so a title passed in survives only on a tab with another id.
void ZRPositionPanelView::setTabs(const QList<Tab> &tabs)
{
    d->tabs = tabs;
    if (d->tabs.isEmpty())
        d->tabs = {{QString(), kPanelPositionsTab}, {QString(), kPanelOrdersTab}, {QString(), kPanelHistoryTab},
                   {QString(), kPanelCashFlowTab}};
    retranslate();
}

void ZRPositionPanelView::setCurrentTabId(int id)
{
    const bool known = std::any_of(d->tabs.cbegin(), d->tabs.cend(), [id](const Tab &t) { return t.id == id; });
    if (known)
        switchTab(id, false);
}

// The user's pick starts the new tab scrolled to its left edge and is
// reported; the card's own switch keeps the offset and stays silent.
void ZRPositionPanelView::switchTab(int id, bool byUser)
{
    if (id != d->currentTab)
        d->selectedRow = -1;
    d->currentTab = id;
    if (byUser)
        d->horizontalOffset = 0;
    // columns() already answers for the new tab, so the widths must follow before anything below
    // asks for a cell.
    rebuildColumnWidths();
    if (!byUser)
        d->topBar->setCurrentTabId(id);
    // A new tab lays its row controls out afresh.
    d->visibleFirst = d->visibleEnd = -1;
    syncHostedWidgets();
    // Whether the order count is withheld depends on which tab is current, so the title may change
    // with the switch.
    syncOrdersTitle();
    relayout();
    update();
    // Reported last, so a receiver that calls back into the view finds it settled.
    if (byUser)
        Q_EMIT currentTabChanged(id);
}

// Whatever points to a row by index is dropped along with the old rows: the open menu, the hovered
// icon, the hover and the selection. The new revision makes a menu choice still on its way count
// for nothing.
void ZRPositionPanelView::setRows(const QList<Row> &rows)
{
    ++d->rowsRevision;
    if (d->rowMenu)
        d->rowMenu->close();
    forgetHoveredIcon();
    d->rows = rows;
    d->hoverRow = d->selectedRow = -1;
    // The same range may be in sight as before, but its rows have new content, so the controls
    // must be set up again.
    d->visibleFirst = d->visibleEnd = -1;
    rebuildColumnWidths();
    syncVisibleRowControls();
    syncOrdersTitle();
    updateGeometry();
    relayout();
    update();
}

void ZRPositionPanelView::setSummary(const ZRPositionPanelSummary &summary)
{
    d->summary = summary;
    // The strip's width follows its texts and can change the scroll range.
    relayout();
    update();
}

void ZRPositionPanelView::setSummaryCurrency(const QString &currency)
{
    d->summaryCurrency = currency;
    relayout();
    update();
}

// With no rows on the current tab, the state also decides whether the summary and order count show
// figures or "--", so the title and the layout follow it.
void ZRPositionPanelView::setLoadState(LoadState state)
{
    d->loadState = state;
    syncOrdersTitle();
    relayout();
    update();
}

void ZRPositionPanelView::setOrderCount(int count)
{
    // A negative count means unknown and is shown as "--".
    d->orderCount = std::max(-1, count);
    syncOrdersTitle();
    relayout();
}

QString ZRPositionPanelView::ordersTabTitle(int count)
{
    return IZRLang::tr(60192).replace(QStringLiteral("%1"),
                                      count < 0 ? kPanelEmptyCell : QString::number(count));
}

// Compares with the title last shown, so the top bar is touched only when the text differs. The
// tab list is updated too, as it is what the bar is rebuilt from.
void ZRPositionPanelView::syncOrdersTitle()
{
    const QString title = d->ordersTitle();
    if (title == d->shownOrdersTitle)
        return;
    d->shownOrdersTitle = title;
    for (Tab &tab : d->tabs)
        if (tab.id == kPanelOrdersTab)
            tab.title = title;
    d->topBar->setTabText(kPanelOrdersTab, title);
}

// Switches to another column set, so the widths must be rebuilt before relayout reads them.
void ZRPositionPanelView::setDilutedCost(bool on)
{
    d->dilutedCost = on;
    rebuildColumnWidths();
    relayout();
    update();
}

void ZRPositionPanelView::setOrdersWealthMode(bool on)
{
    if (d->ordersWealth == on)
        return;
    d->ordersWealth = on;
    // Market tags belong to securities orders only. Without this reset an unchanged range would
    // return early and leave the old tags on the rows. The retranslate below also rebuilds the
    // chips, which change between markets and currencies.
    d->visibleFirst = d->visibleEnd = -1;
    retranslate();
}

void ZRPositionPanelView::setHistoryWealthMode(bool on)
{
    if (d->historyWealth == on)
        return;
    d->historyWealth = on;
    retranslate();
}

void ZRPositionPanelView::setOrderStatusHeaderText(const QString &text)
{
    if (d->statusHeaderText == text)
        return;
    d->statusHeaderText = text;
    // The text is part of the status title, which sets that column's minimum width.
    rebuildColumnWidths();
    relayout();
    update();
}

// The value is remembered as well, because retranslate rebuilds the bar's tabs and must pick the
// chip again, possibly from another set of options.
void ZRPositionPanelView::setFilterChipValue(int tabId, const QString &value)
{
    d->chipValues.insert(tabId, value);
    d->topBar->setCurrentMarketTab(tabId, Private::chipIndex(d->chipOptions(tabId), value));
}

// From here on the caption is the card's: retranslate no longer writes the default one, so the
// card must supply the text anew after a language change. The four setters below work the same
// way.
void ZRPositionPanelView::setTypeFilterText(const QString &text)
{
    d->defaultText[ZRTableTopBar::TypeFilter] = false;
    d->topBar->setControlText(ZRTableTopBar::TypeFilter, text);
}

void ZRPositionPanelView::setMarketFilterText(const QString &text)
{
    d->defaultText[ZRTableTopBar::MarketFilter] = false;
    d->topBar->setControlText(ZRTableTopBar::MarketFilter, text);
}

void ZRPositionPanelView::setCurrencyFilterText(const QString &text)
{
    d->defaultText[ZRTableTopBar::CurrencyFilter] = false;
    d->topBar->setControlText(ZRTableTopBar::CurrencyFilter, text);
}

void ZRPositionPanelView::setStatusFilterText(const QString &text)
{
    d->defaultText[ZRTableTopBar::StatusFilter] = false;
    d->topBar->setControlText(ZRTableTopBar::StatusFilter, text);
}

void ZRPositionPanelView::setDirectionFilterText(const QString &text)
{
    d->defaultText[ZRTableTopBar::DirectionFilter] = false;
    d->topBar->setControlText(ZRTableTopBar::DirectionFilter, text);
}

void ZRPositionPanelView::setSearchPlaceholder(const QString &text)
{
    d->topBar->setSearchPlaceholder(text);
}

void ZRPositionPanelView::setDateRange(const QDate &from, const QDate &to)
{
    d->topBar->setDateRange(from, to);
}

void ZRPositionPanelView::setDefaultDateRange(const QDate &from, const QDate &to)
{
    d->topBar->setDefaultDateRange(from, to);
}

void ZRPositionPanelView::setAccountPagePresentation(bool on)
{
    d->accountPage = on;
    d->topBar->setCompactPresentation(on);
    // The bar takes the same background token that paintEvent fills the view with in this mode, so
    // both must change together.
    d->topBar->setTabsBackgroundToken(on ? QStringLiteral("ct-block-primary") : QStringLiteral("ct-block-prominent"));
    d->topBar->setDatePopupPlacement(on ? Qt::AlignRight : Qt::AlignLeft, 6);
    retranslate();
}

// Hands horizontal scrolling to a bar owned elsewhere, or back to the internal one for null. The
// old bar is disconnected first, or two bars would drive one offset. relayout gives the new bar
// its range, and the size hint changes because the internal bar's height comes or goes.
void ZRPositionPanelView::setExternalHorizontalScrollBar(QScrollBar *bar)
{
    if (d->externalBar == bar)
        return;
    if (d->externalBar)
        disconnect(d->externalBar, &QScrollBar::valueChanged, this, &ZRPositionPanelView::setHorizontalOffset);
    d->externalBar = bar;
    if (bar)
        connect(bar, &QScrollBar::valueChanged, this, &ZRPositionPanelView::setHorizontalOffset);
    relayout();
    updateGeometry();
    update();
}

// The value changes of either scroll bar arrive here, as does the wheel. An offset that is the
// same after clamping ends the matter without a new layout.
void ZRPositionPanelView::setHorizontalOffset(int offset)
{
    const int clamped = std::clamp(offset, 0, d->offsetRange());
    if (clamped == d->horizontalOffset)
        return;
    d->horizontalOffset = clamped;
    relayout();
    update();
}

int ZRPositionPanelView::currentTabId() const
{
    return d->currentTab;
}

int ZRPositionPanelView::horizontalOffset() const
{
    return d->horizontalOffset;
}

int ZRPositionPanelView::rowCount() const
{
    return int(d->rows.size());
}

const QList<ZRPositionPanelView::Row> &ZRPositionPanelView::rows() const
{
    return d->rows;
}

int ZRPositionPanelView::columnCount() const
{
    return d->columnCount();
}

int ZRPositionPanelView::columnWidth(int index) const
{
    return index >= 0 && size_t(index) < d->widths.size() ? d->widths[size_t(index)] : 0;
}

// On the hosted tabs the present width is returned, as those widgets scroll their own content.
int ZRPositionPanelView::requiredWidth() const
{
    if (d->currentTab == kPanelHistoryTab || d->currentTab == kPanelCashFlowTab)
        return width();
    int sum = 2 * kPanelInset;
    for (int w : d->widths)
        sum += w;
    return sum;
}

QString ZRPositionPanelView::summaryCurrency() const
{
    return d->summaryCurrency;
}

const ZRPositionPanelSummary &ZRPositionPanelView::summary() const
{
    return d->summary;
}

ZRTableTopBar *ZRPositionPanelView::topBar() const
{
    return d->topBar;
}

ZRHistoryOrderWidget *ZRPositionPanelView::historyWidget() const
{
    return d->history;
}

ZRCashFlowListWidget *ZRPositionPanelView::cashFlowWidget() const
{
    return d->cashFlow;
}

QRect ZRPositionPanelView::cellRect(int row, int column) const
{
    if (row < 0 || row >= d->rows.size() || column < 0 || column >= d->columnCount())
        return {};
    return d->cell(row, column);
}

QRect ZRPositionPanelView::headerRect(int column) const
{
    if (column < 0 || column >= d->columnCount())
        return {};
    return {d->columnX(column), d->tableTop, d->widths[size_t(column)], kPanelRowHeight};
}

int ZRPositionPanelView::designColumnWidth(int index)
{
    return index >= 0 && size_t(index) < kPositionDesignWidths.size() ? kPositionDesignWidths[size_t(index)] : 0;
}

// The height covers all rows, so scrolling vertically is left to an area that moves the view.
// Three rows with the table at 84 need 84 + 32 + 96 = 212 plus the bar.
QSize ZRPositionPanelView::sizeHint() const
{
    const int rows = d->rows.isEmpty() ? kPanelEmptyRowsCounted : int(d->rows.size());
    return {designPanelWidth(), d->tableTop + kPanelRowHeight + kPanelRowHeight * rows + d->internalBarHeight()};
}

// Width 0 lets the view become narrower than its columns; the rest is reached by scrolling
// sideways.
QSize ZRPositionPanelView::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

// The user's width wins, but not below the title's minimum; otherwise the design width, the title
// and the widest figure compete. For a right-aligned column designed at 80 with a title needing
// 95, figures needing 130 give 130, while a stored user width of 60 gives 95.
void ZRPositionPanelView::rebuildColumnWidths()
{
    const Columns set = d->columns();
    d->widths.assign(set.size(), 0);
    const auto user = d->userColumnWidths.find(d->layoutKey());
    for (int i = 0; i < int(set.size()); ++i) {
        const int minimum = d->headerMinimumWidth(i);
        int width = std::max(set[size_t(i)].designWidth, minimum);
        bool userSized = false;
        if (user != d->userColumnWidths.end()) {
            const auto stored = user->second.find(set[size_t(i)].columnId);
            if (stored != user->second.end()) {
                width = std::max({stored->second, kPanelMinColumnWidth, minimum});
                userSized = true;
            }
        }
        // A figure cut short misleads ("1,234,567.…"): a right-aligned column
        // the user has not sized grows to its widest figure.
        if (!userSized && set[size_t(i)].rightAligned && !d->rows.isEmpty())
            width = std::max(width, fitColumnWidth(i));
        d->widths[size_t(i)] = width;
    }
}

// Stored by column id, not by index, so the width stays with its column when another column set
// under the same key is shown. rebuildColumnWidths applies the minimum again, as a title can grow
// with the language.
void ZRPositionPanelView::applyUserColumnWidth(int index, int width)
{
    if (index < 0 || index >= d->columnCount())
        return;
    const int stored = std::max({width, kPanelMinColumnWidth, d->headerMinimumWidth(index)});
    d->userColumnWidths[d->layoutKey()][d->columns()[size_t(index)].columnId] = stored;
    rebuildColumnWidths();
    relayout();
    update();
}

// The width at which the widest cell is shown whole. It has to allow for whatever stands beside
// the text when painted: the status icon, the market tag, the delay badge, and the currency and
// name chips.
int ZRPositionPanelView::fitColumnWidth(int index) const
{
    const ZRPositionPanelColumn &column = d->columns()[size_t(index)];
    // This column holds icons on the orders tab, so there is no text to measure.
    if (d->currentTab == kPanelOrdersTab && column.columnId == 0)
        return column.designWidth;
    // Must be the same choice of font as in paintEvent, or the column is fitted to glyphs of
    // another width.
    const bool numberFont = column.columnId == 1
                            || (column.rightAligned
                                && !(d->currentTab == kPanelOrdersTab && (column.columnId == 16 || column.columnId == 17)));
    const QFontMetricsF metrics(numberFont ? zrNumberFont(12, 400) : positionTextFont(12, 400));
    const QFontMetricsF chipMetrics(positionTextFont(9, 400));
    // Rows out of sight have no tag widget, so the widest tag present stands for all rows.
    int tagWidth = 0;
    for (size_t i = 0; i < d->marketTags.size(); ++i)
        if (const ZRMarketTag *tag = d->marketTags[i])
            tagWidth = std::max(tagWidth, tag->sizeHint().width() + 2);
    int widest = 0;
    for (const Row &row : d->rows) {
        int w = d->cellAdvance(numberFont, metrics, panelOrDash(panelRowCell(row, column.columnId)));
        if (column.columnId == 13 && d->currentTab == kPanelOrdersTab)
            w += 16;
        if (column.columnId == 1) {
            w += tagWidth;
            if (d->currentTab == kPanelPositionsTab && row.quoteDelayed)
                w += 16;
            const int currency = panelChipWidth(chipMetrics, d->rowCurrencyTag(row));
            if (currency > 0)
                w += currency + 4;
        }
        if (column.columnId == 2) {
            const int tags = panelRowChipsWidth(chipMetrics, row);
            if (tags > 0)
                w += tags + 4;
        }
        widest = std::max(widest, w);
    }
    // The cell insets plus 1 to spare: the first column has only the right inset of 8, hence 9,
    // and the others have 8 on both sides, hence 17. A widest text of 70 in a later column asks
    // for 87.
    return std::max({kPanelMinColumnWidth, d->headerMinimumWidth(index), widest + (index == 0 ? 9 : 17)});
}

// Places the top bar and derives the tops of strip and table from its height. relayout runs it
// first, since its other steps measure from tableTop; the hosted widgets' scrolling runs it alone.
void ZRPositionPanelView::layoutControls()
{
    d->topBarOverflow = std::max(0, d->topBar->requiredWidth() - width());
    int source = d->horizontalOffset;
    if (d->currentTab == kPanelHistoryTab)
        source = d->history->horizontalOffset();
    else if (d->currentTab == kPanelCashFlowTab)
        source = d->cashFlow->horizontalOffset();
    // The bar moves with the table but stops at its own end: with 60 px of overflow and an offset
    // of 200 it shifts by 60.
    const int shift = std::min(d->topBarOverflow, std::max(0, source));
    const int barHeight = d->topBar->barHeight();
    d->topBar->setGeometry(-shift, 0, width() + d->topBarOverflow, barHeight);
    if (d->currentTab == kPanelPositionsTab) {
        d->summaryOverflow = std::max(0, d->summaryRequiredWidth() - d->contentWidth());
        d->summaryTop = barHeight;
        d->tableTop = barHeight + kPanelSummaryHeight;
    } else {
        d->summaryOverflow = 0;
        d->summaryTop = d->tableTop = barHeight;
    }
}

// Brings whatever depends on size, tab, rows or offset into line. The order matters: tops first,
// then the offset range, then the bars, and last the controls placed by cell. Setters call it
// after changing the state and, where needed, the widths.
void ZRPositionPanelView::relayout()
{
    layoutControls();
    forgetHoveredIcon();

    const QRect hosted(0, std::max(0, d->tableTop), width(), std::max(0, height() - d->tableTop));
    d->history->setGeometry(hosted);
    d->cashFlow->setGeometry(hosted);
    // The top bar's shift is taken from this widget's offset, so the widget is told the bar's
    // width as the least its content should count for.
    if (d->currentTab == kPanelHistoryTab)
        d->history->setMinimumContentWidth(d->topBar->requiredWidth());
    else if (d->currentTab == kPanelCashFlowTab)
        d->cashFlow->setMinimumContentWidth(d->topBar->requiredWidth());

    // A page step is the width left for the scrolling columns.
    const int page = std::max(0, d->contentWidth() - d->frozenColumnsWidth());
    const int range = d->offsetRange();
    // The range shrinks when the view grows or the columns change, so the offset is brought back
    // into it before the bars receive it.
    d->horizontalOffset = std::clamp(d->horizontalOffset, 0, range);

    // Both bars report value changes to setHorizontalOffset, which would come back here while the
    // range is half set. The previous blocking state is restored rather than simply switched off.
    const bool internalBlocked = d->internalBar->blockSignals(true);
    d->internalBar->setRange(0, range);
    d->internalBar->setPageStep(page);
    d->internalBar->setValue(d->horizontalOffset);
    const int barHeight = d->internalBar->sizeHint().height();
    d->internalBar->setGeometry(kPanelInset, height() - barHeight, d->contentWidth(), barHeight);
    d->internalBar->setVisible(!d->hasLiveExternalBar() && range >= 1);
    d->internalBar->blockSignals(internalBlocked);
    if (QScrollBar *external = d->externalBar) {
        const bool blocked = external->blockSignals(true);
        external->setRange(0, range);
        external->setPageStep(page);
        external->setValue(d->horizontalOffset);
        external->setVisible(range > 0);
        external->blockSignals(blocked);
    }

    // A new minimum height can bring a resize and so another relayout; the comparison lets that
    // come to an end.
    const int hintHeight = sizeHint().height();
    if (hintHeight != minimumHeight()) {
        setMinimumHeight(hintHeight);
        updateGeometry();
    }
    updateEmptyState();
    // Returns early while the same rows are in sight, so the two calls below are still needed to
    // move existing controls to their new cells.
    syncVisibleRowControls();
    layoutRowIcons();
    placeRowBadges();
}

void ZRPositionPanelView::updateEmptyState()
{
    ZREmptyState *empty = d->emptyState;
    const bool painted = d->currentTab == kPanelPositionsTab || d->currentTab == kPanelOrdersTab;
    if (!painted || !d->rows.isEmpty()) {
        empty->hide();
        return;
    }
    switch (d->loadState) {
    case kReady:
        empty->setKind(d->currentTab == kPanelPositionsTab ? FEmptyStateKind::NoPosition : FEmptyStateKind::NoOrder);
        empty->setText(QString());
        break;
    case kLoading:
        empty->setKind(FEmptyStateKind::None);
        empty->setText(IZRLang::tr(60480));
        break;
    case kFailed:
        empty->setKind(FEmptyStateKind::None);
        empty->setText(IZRLang::tr(60429));
        break;
    }
    // A failed load offers to try again; the reload it starts replaces this
    // state, so the request leaves the button's handler first.
    if (d->loadState == kFailed)
        empty->setAction(IZRLang::tr(40005), [this] {
            QTimer::singleShot(0, this, [this] { Q_EMIT retryRequested(); });
        });
    else
        empty->clearAction();
    // Makes the size hint below answer for the new text and button instead of the former ones.
    if (empty->layout())
        empty->layout()->activate();
    const QSize hint = empty->sizeHint();
    // Centres the block under the header. With height 500, table top 84 and a block of 120, that
    // is (500 - 84 - 32 - 120) / 2 = 132; with too little room it starts right at the header's
    // lower edge.
    int dy = (height() - d->tableTop - kPanelRowHeight - hint.height()) / 2;
    if (dy < 1)
        dy = 0;
    // As wide as the table at least: its parts centre themselves, and a
    // caption changed while hidden is not cut to the old one's width.
    const int w = std::max(hint.width(), d->contentWidth());
    empty->setGeometry((width() - w) / 2, d->tableTop + kPanelRowHeight + dy, w, hint.height());
    empty->show();
    empty->raise();
}

void ZRPositionPanelView::syncHostedWidgets()
{
    d->history->setVisible(d->currentTab == kPanelHistoryTab);
    d->cashFlow->setVisible(d->currentTab == kPanelCashFlowTab);
    // Row controls are siblings that may have been created later, and would otherwise lie above
    // the hosted widget.
    if (d->currentTab == kPanelHistoryTab)
        d->history->raise();
    else if (d->currentTab == kPanelCashFlowTab)
        d->cashFlow->raise();
}

// Only the rows in sight (one above, three below as margin) carry their
// controls, on every tab: a thousand orders would otherwise mean thousands
// of child widgets to build, move and hide.
void ZRPositionPanelView::syncVisibleRowControls()
{
    const int count = int(d->rows.size());
    // A hidden view has an empty region. With the table at 84 that gives the range 0 to 0, so no
    // row keeps controls until the Show event asks again.
    const QRect region = visibleRegion().boundingRect();
    const int top = (region.top() - d->tableTop - kPanelRowHeight) / kPanelRowHeight;
    // With the table at 84 and y 500 to 899 in sight, the first visible row is (500 - 116) / 32 =
    // 12, so controls start at row 11; the last is 783 / 32 = 24, so they end before row 27.
    const int first = top < 1 ? 0 : std::min(count, std::max(0, top - 1));
    const int end = std::min(count, std::max(first, (region.bottom() - d->tableTop - kPanelRowHeight) / kPanelRowHeight + 3));
    // Looks at the range alone. Code that changes the rows, the tab or the wealth mode must reset
    // the range first, or the old controls stay.
    if (first == d->visibleFirst && end == d->visibleEnd)
        return;
    d->visibleFirst = first;
    d->visibleEnd = end;

    const size_t rows = size_t(count);
    d->marketTags.resize(rows);
    d->delayBadges.resize(rows);
    d->statusIcons.resize(rows);
    d->detailIcons.resize(rows);
    d->cancelIcons.resize(rows);
    d->modifyIcons.resize(rows);
    // Rows outside the range give up their widgets before the loop below asks for any, so those
    // can be used again at once.
    for (int r = 0; r < count; ++r) {
        const size_t s = size_t(r);
        if (r >= first && r < end)
            continue;
        d->marketTags.release(s);
        d->delayBadges.release(s);
        d->statusIcons.release(s);
        d->detailIcons.release(s);
        d->cancelIcons.release(s);
        d->modifyIcons.release(s);
    }
    for (int r = first; r < end; ++r) {
        const size_t s = size_t(r);
        const Row &row = d->rows[r];
        if (d->currentTab == kPanelPositionsTab && row.quoteDelayed) {
            d->delayBadges.ensure(s, [this] {
                auto *badge = new ZRStockStatusBadge(this);
                badge->setObjectName(QStringLiteral("zrPositionDelayBadge"));
                badge->setAttribute(Qt::WA_TransparentForMouseEvents);
                badge->setStatus(ZRStockStatusBadge::kDelay);
                return badge;
            });
        } else {
            d->delayBadges.release(s);
        }
        if (d->currentTab == kPanelOrdersTab && d->ordersWealth) {
            d->marketTags.release(s);
        } else {
            ZRMarketTag *tag = d->marketTags.ensure(s, [this] {
                auto *made = new ZRMarketTag(this);
                made->setObjectName(QStringLiteral("zrPositionMarketTag"));
                made->setAttribute(Qt::WA_TransparentForMouseEvents);
                return made;
            });
            // Set on every pass, as the tag may have served another row before.
            tag->setMarket(ZRMarketTag::Market(row.market));
        }
    }
    placeRowBadges();
    syncRowIcons();
    layoutRowIcons();
}

// Child widgets are not cut by the clip paintEvent uses for the cells, so a tag or badge that
// would reach into the side margins is hidden as a whole.
void ZRPositionPanelView::placeRowBadges()
{
    const int codeColumn = d->columnIndexOf(1);
    const int right = width() - kPanelInset;
    for (int r = 0; r < int(d->marketTags.size()); ++r) {
        if (ZRMarketTag *tag = d->marketTags[size_t(r)]) {
            if (codeColumn < 0) {
                tag->hide();
            } else {
                const QRect c = d->cell(r, codeColumn);
                const QRect place(c.x() + 8, c.y() + 9, tag->sizeHint().width(), 14);
                tag->setGeometry(place);
                tag->setVisible(place.left() >= kPanelInset && place.x() + place.width() <= right);
            }
        }
    }
    for (int r = 0; r < int(d->delayBadges.size()); ++r) {
        if (ZRStockStatusBadge *badge = d->delayBadges[size_t(r)]) {
            const QRect place = d->delayBadgeRect(r);
            badge->setGeometry(place);
            badge->setVisible(!place.isNull() && place.left() >= kPanelInset && place.x() + place.width() < right);
        }
    }
}

// Creates or releases the icons; where they stand and whether they show is up to layoutRowIcons.
// Status and detail icons exist for each row in range on any tab, cancel and modify icons only
// where the order allows the action.
void ZRPositionPanelView::syncRowIcons()
{
    const size_t count = size_t(d->rows.size());
    d->statusIcons.resize(count);
    d->detailIcons.resize(count);
    d->cancelIcons.resize(count);
    d->modifyIcons.resize(count);
    const bool orders = d->currentTab == kPanelOrdersTab;
    for (int r = std::max(0, d->visibleFirst); r < d->visibleEnd; ++r) {
        const size_t s = size_t(r);
        const Row &row = d->rows[r];
        ZRSvgWidget *status = d->statusIcons.ensure(s, [this] {
            ZRSvgWidget *made = makePanelRowIcon(this, QString(), QString(), QString());
            made->setIconBackdropColorToken(QStringLiteral("ct-icon-anti"));
            return made;
        });
        // Set each time, because a spare still carries the icon and colour of its former row.
        status->setSvgName(row.statusIcon);
        status->setIconColorToken(row.statusIconToken.isEmpty() ? QStringLiteral("ct-icon-h3") : row.statusIconToken);
        d->detailIcons.ensure(s, [this] {
            ZRSvgWidget *made =
                makePanelRowIcon(this, QStringLiteral("zrPositionOrderDetail"), kPanelDetailIcon, IZRLang::tr(60550));
            made->setIconBackdropColorToken(QStringLiteral("ct-block-prominent"));
            return made;
        });
        if (orders && row.canCancel)
            d->cancelIcons.ensure(s, [this] {
                return makePanelRowIcon(this, QStringLiteral("zrPositionOrderCancel"), kPanelCancelIcon, IZRLang::tr(60089));
            });
        else
            d->cancelIcons.release(s);
        if (orders && row.canModify)
            d->modifyIcons.ensure(s, [this] {
                return makePanelRowIcon(this, QStringLiteral("zrPositionOrderModify"), kPanelModifyIcon, IZRLang::tr(60432));
            });
        else
            d->modifyIcons.release(s);
    }
}

void ZRPositionPanelView::layoutRowIcons()
{
    const int statusColumn = d->columnIndexOf(13);
    const int actionColumn = d->currentTab == kPanelOrdersTab ? d->columnIndexOf(0) : -1;
    const int right = width() - kPanelInset;
    const auto fits = [right](int x) { return x >= kPanelInset && x + kPanelIconSize <= right; };
    for (int r = std::max(0, d->visibleFirst); r < d->visibleEnd && size_t(r) < d->statusIcons.size(); ++r) {
        const size_t s = size_t(r);
        const Row &row = d->rows[r];
        // Hidden first, because without an action column the loop moves on below before it would
        // place them.
        if (ZRSvgWidget *cancel = d->cancelIcons[s])
            cancel->hide();
        if (ZRSvgWidget *modify = d->modifyIcons[s])
            modify->hide();
        if (ZRSvgWidget *status = d->statusIcons[s]) {
            if (statusColumn < 0) {
                status->hide();
            } else {
                const QRect c = d->cell(r, statusColumn);
                status->move(c.x() + 8, c.y() + 8);
                status->setVisible(!row.statusIcon.isEmpty() && fits(c.x() + 8));
            }
        }
        ZRSvgWidget *detail = d->detailIcons[s];
        if (actionColumn < 0) {
            if (detail)
                detail->hide();
            continue;
        }
        const QRect c = d->cell(r, actionColumn);
        int x = c.x();
        // The step is taken even when an icon does not fit, so the next one keeps its place. With
        // a detail icon, cancel stands at 20 and modify at 40 px from the cell's left; without it,
        // cancel starts at 0.
        const auto place = [&](ZRSvgWidget *icon) {
            icon->move(x, c.y() + 8);
            icon->setVisible(fits(x));
            x += kPanelIconStep;
        };
        if (detail) {
            if (row.hasDetail)
                place(detail);
            else
                detail->hide();
        }
        if (ZRSvgWidget *cancel = d->cancelIcons[s])
            place(cancel);
        if (ZRSvgWidget *modify = d->modifyIcons[s])
            place(modify);
    }
}

// Called when the icons may have moved or the pointer has left. The next mouse move finds the icon
// under the pointer again.
void ZRPositionPanelView::forgetHoveredIcon()
{
    if (d->actionTooltip)
        d->actionTooltip->hide();
    d->hoveredIcon = nullptr;
    setToolTip(QString());
}

void ZRPositionPanelView::renameRows()
{
    bool renamed = false;
    // The call stands left of the || on purpose: the other way round, the first changed name would
    // keep the remaining rows from being renamed.
    for (Row &row : d->rows)
        renamed = zrPositionRenameRow(row) || renamed;
    if (renamed)
        update();
}

// Rebuilds the top bar's tabs from the language tables and the wealth modes, then puts back what
// the card had set: the chosen chips and the trigger texts. Widths come last, as they depend on
// the translated titles.
void ZRPositionPanelView::retranslate()
{
    for (Tab &tab : d->tabs) {
        switch (tab.id) {
        case kPanelPositionsTab: tab.title = IZRLang::tr(60130); break;
        case kPanelOrdersTab:
            tab.title = d->ordersTitle();
            // Kept in step here, or syncOrdersTitle would compare against a title the bar no
            // longer shows.
            d->shownOrdersTitle = tab.title;
            break;
        case kPanelHistoryTab: tab.title = IZRLang::tr(60128); break;
        case kPanelCashFlowTab: tab.title = IZRLang::tr(60470); break;
        default: break;
        }
    }

    QList<ZRTableTopBar::TabDef> defs;
    for (const Tab &tab : d->tabs) {
        ZRTableTopBar::TabDef def;
        def.id = tab.id;
        def.text = tab.title;
        // Ids 2 to 4 are passed on as the bar's own tab kinds; any other id, the positions tab
        // among them, gets the controls of the positions tab.
        const bool standard = tab.id >= kPanelOrdersTab && tab.id <= kPanelCashFlowTab;
        def.controls = ZRTableTopBar::standardControls(
            standard ? ZRTableTopBar::StandardTab(tab.id) : ZRTableTopBar::PositionsTab);
        if (tab.id == kPanelPositionsTab)
            def.controls.removeAll(ZRTableTopBar::CurrencyFilter);
        // On positions, orders and history a row of chips takes the place of the market drop-down.
        if (tab.id >= kPanelPositionsTab && tab.id <= kPanelHistoryTab) {
            def.controls.removeAll(ZRTableTopBar::MarketFilter);
            def.controls.prepend(ZRTableTopBar::MarketTabs);
            // An option without a title id is labelled with its key.
            for (const ZRPositionPanelChipOption &option : d->chipOptions(tab.id))
                def.marketTabs.append(option.titleId ? IZRLang::tr(unsigned(option.titleId))
                                                     : QString::fromLatin1(option.key));
        }
        def.controlsBelowTabs = tab.id >= kPanelPositionsTab && tab.id <= kPanelCashFlowTab;
        defs.append(def);
    }
    d->topBar->setTabs(defs);
    // The tab definitions are new, so each chip is chosen again by its remembered value; its index
    // may differ, since the options follow the wealth mode.
    for (const ZRTableTopBar::TabDef &def : defs)
        if (!def.marketTabs.isEmpty())
            d->topBar->setCurrentMarketTab(def.id,
                                           Private::chipIndex(d->chipOptions(def.id), d->chipValues.value(def.id)));

    const bool cashFlow = d->currentTab == kPanelCashFlowTab;
    // Default captions go only to triggers whose text the card has not set itself.
    if (d->defaultText[ZRTableTopBar::TypeFilter])
        d->topBar->setControlText(ZRTableTopBar::TypeFilter, IZRLang::tr(cashFlow ? 60490 : 60408));
    if (d->defaultText[ZRTableTopBar::MarketFilter])
        d->topBar->setControlText(ZRTableTopBar::MarketFilter, IZRLang::tr(60194));
    if (d->defaultText[ZRTableTopBar::CurrencyFilter])
        d->topBar->setControlText(ZRTableTopBar::CurrencyFilter, IZRLang::tr(60195));
    if (d->defaultText[ZRTableTopBar::StatusFilter])
        d->topBar->setControlText(ZRTableTopBar::StatusFilter, IZRLang::tr(cashFlow ? 60483 : 60417));
    if (d->defaultText[ZRTableTopBar::DirectionFilter])
        d->topBar->setControlText(ZRTableTopBar::DirectionFilter, IZRLang::tr(cashFlow ? 60601 : 60170));
    d->topBar->setSearchPlaceholder(IZRLang::tr(60196));

    rebuildColumnWidths();
    relayout();
    update();
}

// Runs after the menu's own event, when the tab or the rows may have changed; the index is good
// only for the tab and revision it was taken from, so a mismatch is dropped. "trade" and "cancel"
// share one signal, and the current tab tells which is meant. An unknown key does nothing.
void ZRPositionPanelView::dispatchRowAction(int tab, int row, quint64 revision, const QVariant &value)
{
    if (tab != d->currentTab || revision != d->rowsRevision || row < 0 || row >= d->rows.size())
        return;
    const QString key = value.toString();
    if (key == QLatin1String("trade") || key == QLatin1String("cancel"))
        Q_EMIT actionClicked(row);
    else if (key == QLatin1String("modify"))
        Q_EMIT modifyClicked(row);
    else if (key == QLatin1String("detail"))
        Q_EMIT detailClicked(row);
    else if (key == QLatin1String("increase"))
        Q_EMIT positionTradeClicked(row, false);
    else if (key == QLatin1String("close"))
        Q_EMIT positionTradeClicked(row, true);
}

bool ZRPositionPanelView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
        // A scroll area scrolls the view by moving it: the rows in sight
        // get their controls before they are painted.
        forgetHoveredIcon();
        syncVisibleRowControls();
        break;
    case QEvent::Show:
        syncVisibleRowControls();
        break;
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
    case QEvent::Wheel:
        forgetHoveredIcon();
        break;
    case QEvent::ToolTip:
        if (d->currentTab == kPanelOrdersTab) {
            const auto *help = static_cast<QHelpEvent *>(event);
            ZRSvgWidget *icon = d->hoveredIcon;
            // The icon may have moved since the last mouse move, so its place is checked again.
            // Returning true keeps Qt's own tooltip from appearing as well; everywhere else the
            // event goes on to QWidget.
            if (icon && icon->isVisible() && icon->geometry().contains(help->pos())) {
                if (!d->actionTooltip) {
                    d->actionTooltip = new ZRFunctionTooltip(this);
                    d->actionTooltip->setObjectName(QStringLiteral("zrPositionActionTooltip"));
                }
                d->actionTooltip->showAbove(QRect(mapToGlobal(icon->pos()), icon->size()), toolTip());
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// Rows react to the release, not the press. A left press matters only on a column edge, where it
// starts a resize and keeps the pointer position and width it began with.
void ZRPositionPanelView::mousePressEvent(QMouseEvent *event)
{
    if (d->actionTooltip)
        d->actionTooltip->hide();
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        const int handle = d->resizeHandleAt(pos);
        if (handle >= 0) {
            d->resizeColumn = handle;
            d->resizePressX = pos.x();
            d->resizeStartWidth = d->widths[size_t(handle)];
            event->accept();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void ZRPositionPanelView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release that ends a drag or a double click on an edge must not count as a click on
    // whatever is now below the pointer.
    if (d->resizeColumn >= 0 || d->swallowRelease) {
        d->resizeColumn = -1;
        d->swallowRelease = false;
        return;
    }
    const QPoint pos = event->position().toPoint();
    const int r = d->rowAt(pos, kPanelInset);
    if (d->resizeHandleAt(pos) >= 0 || r < 0)
        return;
    d->selectedRow = r;
    update();
    // Icons are tested before the cells they lie in, and at most one of these signals is sent per
    // click. The row is not read after a signal, since its receiver may replace the rows.
    if (d->currentTab == kPanelOrdersTab) {
        if (panelIconHit(d->cancelIcons, r, pos)) {
            Q_EMIT actionClicked(r);
            return;
        }
        if (panelIconHit(d->modifyIcons, r, pos)) {
            Q_EMIT modifyClicked(r);
            return;
        }
    }
    if (panelIconHit(d->detailIcons, r, pos))
        Q_EMIT detailClicked(r);
    else if (d->onActionLink(r, pos))
        Q_EMIT actionClicked(r);
    else if (d->rows[r].canModify && d->onModifyCell(r, pos))
        Q_EMIT modifyClicked(r);
}

void ZRPositionPanelView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    const int handle = d->resizeHandleAt(pos);
    if (handle >= 0) {
        // Qt delivers the second press of a double click here instead of to mousePressEvent, and
        // one more release follows, which swallowRelease catches. The fitted width is stored as
        // the user's own, so the column no longer grows with later rows.
        d->resizeColumn = -1;
        d->swallowRelease = true;
        applyUserColumnWidth(handle, fitColumnWidth(handle));
        return;
    }
    const int r = d->rowAt(pos, kPanelInset);
    // A click on the link has already been reported on release, so a double click there does not
    // open the row as well.
    if (r >= 0 && !d->onActionLink(r, pos))
        Q_EMIT rowActivated(r);
}

void ZRPositionPanelView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // Measured from the press, not from the last move: a column of 80 pressed at x 200 and now at
    // 230 becomes 110. So the edge meets the pointer again after the minimum width has held it
    // back.
    if (d->resizeColumn >= 0) {
        applyUserColumnWidth(d->resizeColumn, d->resizeStartWidth + pos.x() - d->resizePressX);
        return;
    }
    // Hover reaches 8 px further out than clicks do, matching the wider row background: at x 10 a
    // row lights up but cannot be clicked.
    const int h = d->rowAt(pos, 8);
    const int r = d->rowAt(pos, kPanelInset);
    const bool orders = d->currentTab == kPanelOrdersTab;
    const bool overDetail = panelIconHit(d->detailIcons, r, pos);
    const bool overCancel = orders && panelIconHit(d->cancelIcons, r, pos);
    const bool overModify = orders && panelIconHit(d->modifyIcons, r, pos);
    const bool overLink = !overCancel && d->onActionLink(r, pos);
    const bool overModifyCell = r >= 0 && d->rows[r].canModify && d->onModifyCell(r, pos);

    if (d->resizeHandleAt(pos) >= 0)
        setCursor(Qt::SplitHCursor);
    else if (overDetail || overLink || overCancel || overModify || overModifyCell)
        setCursor(Qt::PointingHandCursor);
    else
        setCursor(Qt::ArrowCursor);

    ZRSvgWidget *icon = overCancel   ? d->cancelIcons[size_t(r)]
                        : overModify ? d->modifyIcons[size_t(r)]
                        : overDetail ? d->detailIcons[size_t(r)]
                                     : nullptr;
    // Moving from one icon to the next takes down the old tooltip, so it does not stay above the
    // wrong icon.
    if (icon != d->hoveredIcon) {
        if (d->actionTooltip)
            d->actionTooltip->hide();
        d->hoveredIcon = icon;
    }
    if (overCancel)
        setToolTip(IZRLang::tr(60089));
    else if (overModify)
        setToolTip(IZRLang::tr(60432));
    else if (overDetail)
        setToolTip(IZRLang::tr(60550));
    else if (overModifyCell)
        setToolTip(IZRLang::tr(60432));
    else
        setToolTip(QString());

    // Repaints only the row left and the row entered; the band is as wide as the background
    // paintEvent fills.
    if (h != d->hoverRow) {
        const auto band = [this](int row) {
            return QRect(8, d->tableTop + kPanelRowHeight + kPanelRowHeight * row, width() - 16, kPanelRowHeight);
        };
        if (d->hoverRow >= 0)
            update(band(d->hoverRow));
        if (h >= 0)
            update(band(h));
        d->hoverRow = h;
    }
}

// Handles sideways movement, or a vertical wheel with Shift. Anything else, or a view with nothing
// to scroll, is ignored so that the event can go on to a parent that scrolls vertically.
void ZRPositionPanelView::wheelEvent(QWheelEvent *event)
{
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    int delta = event->pixelDelta().x();
    if (delta == 0) {
        if (shift && event->pixelDelta().y() != 0) {
            delta = event->pixelDelta().y();
        } else {
            // Used when there is no pixel delta. A usual wheel notch reports an angle delta of
            // 120, which moves the table by 60 px.
            const int angle = shift && event->angleDelta().x() == 0 ? event->angleDelta().y() : event->angleDelta().x();
            delta = angle / 2;
        }
    }
    if (delta == 0 || d->internalBar->maximum() == 0) {
        event->ignore();
        return;
    }
    // A positive delta pushes the content to the right, which means a smaller offset.
    setHorizontalOffset(d->horizontalOffset - delta);
    // The external bar may be a plain QScrollBar, which has no reveal, so the cast decides.
    if (auto *external = qobject_cast<ZRScrollBar *>(d->externalBar.data()))
        external->reveal();
    else
        d->internalBar->reveal();
    event->accept();
}

void ZRPositionPanelView::leaveEvent(QEvent *event)
{
    forgetHoveredIcon();
    d->hoverRow = -1;
    update();
    QWidget::leaveEvent(event);
}

// Paints in layers: ground, summary strip, header, rows, and last the line beside the frozen
// columns. On the hosted tabs it ends after the ground. Tags, badges and icons are child widgets
// and not drawn here, but the texts leave room for them.
void ZRPositionPanelView::paintEvent(QPaintEvent *event)
{
    // Catches a change of the visible part that brought the view no move, show or resize of its
    // own.
    syncVisibleRowControls();
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), zrColorOf(d->accountPage ? QStringLiteral("ct-block-primary")
                                                      : QStringLiteral("ct-block-prominent")));
    const int contentWidth = d->contentWidth();
    const int frozenWidth = d->frozenColumnsWidth();
    const int frozenCount = d->frozenColumnCount();
    const Columns set = d->columns();

    if (d->currentTab == kPanelPositionsTab) {
        // The summary strip scrolls with the table as far as it overflows.
        painter.save();
        painter.setClipRect(kPanelInset, d->summaryTop, contentWidth, d->tableTop - d->summaryTop,
                            Qt::IntersectClip);
        const QFont labelFont = positionTextFont(12, 400);
        const QFont valueFont = zrNumberFont(12, 600);
        const QFontMetricsF labelMetrics(labelFont);
        const QFontMetricsF valueMetrics(valueFont);
        int x = kPanelInset - std::min(d->summaryOverflow, std::max(0, d->horizontalOffset));
        for (int i = 0; i < 3; ++i) {
            const QString label = d->summaryLabel(i);
            const QString value = d->summaryValue(i);
            const int labelWidth = panelMeasuredWidth(labelMetrics, label);
            const int valueWidth = panelMeasuredWidth(valueMetrics, value);
            painter.setFont(labelFont);
            painter.setPen(zrColorOf(QStringLiteral("ct-text-h2")));
            painter.drawText(QRect(x, d->summaryTop, labelWidth + 1, kPanelSummaryHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, label);
            painter.setFont(valueFont);
            painter.setPen(i == 0   ? zrColorOf(QStringLiteral("ct-text-h1"))
                           : i == 1 ? panelFigureColour(value, d->summary.trend2)
                                    : panelFigureColour(value, d->summary.trend3));
            painter.drawText(QRect(x + labelWidth + 9, d->summaryTop, valueWidth + 1, kPanelSummaryHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, value);
            x += labelWidth + valueWidth + 42;
        }
        painter.restore();
    }
    if (set.empty())
        return;

    // The rows end above the space reserved for the internal bar.
    const int tableHeight = std::max(0, height() - d->tableTop - d->internalBarHeight());
    painter.setClipRect(8, d->tableTop, width() - 16, tableHeight, Qt::IntersectClip);
    const QColor lineColour = zrColorOf(QStringLiteral("ct-line-list"));
    painter.setPen(lineColour);
    painter.drawLine(8, d->tableTop + 31, width() - 8, d->tableTop + 31);

    // Only x and width are used; clipped takes the height from its caller.
    const QRect scrollingClip(frozenWidth + kPanelInset, 0, contentWidth - frozenWidth, 0);
    // Runs one painter over the scrolling columns and then over the frozen ones, each group held
    // to its own area, so a column scrolled to the left cannot show through the frozen ones. The
    // clip narrows by intersection, hence the save and restore around each group.
    const auto clipped = [&](int y, int h, auto &&paintColumn) {
        painter.save();
        painter.setClipRect(scrollingClip.x(), y, scrollingClip.width(), h, Qt::IntersectClip);
        for (int i = frozenCount; i < int(set.size()); ++i)
            paintColumn(i);
        painter.restore();
        if (frozenCount > 0) {
            painter.save();
            painter.setClipRect(kPanelInset, y, frozenWidth, h, Qt::IntersectClip);
            for (int i = 0; i < frozenCount; ++i)
                paintColumn(i);
            painter.restore();
        }
    };

    const QFont headerFont = positionTextFont(11, 400);
    const QFontMetrics headerMetrics(headerFont);
    painter.setFont(headerFont);
    painter.setPen(zrColorOf(QStringLiteral("ct-text-h2")));
    clipped(d->tableTop, kPanelRowHeight, [&](int i) {
        const QRect c(d->columnX(i), d->tableTop, d->widths[size_t(i)], kPanelRowHeight);
        const QRect textRect = i > 0 ? c.adjusted(8, 0, -8, 0) : c;
        const Qt::Alignment align = (set[size_t(i)].rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        painter.drawText(textRect, align, headerMetrics.elidedText(d->headerTitle(i), Qt::ElideRight, textRect.width()));
    });

    // Only rows touched by the repaint area are drawn; end is one past the last.
    const QRect bounds = event->region().boundingRect();
    const int first = std::max(0, (bounds.top() - d->tableTop - kPanelRowHeight) / kPanelRowHeight);
    const int end = std::min(int(d->rows.size()), (bounds.bottom() - d->tableTop - kPanelRowHeight) / kPanelRowHeight + 1);

    const QFont textFont = positionTextFont(12, 400);
    const QFont numberFont = zrNumberFont(12, 400);
    const QFont chipFont = positionTextFont(9, 400);
    const QFontMetrics textMetrics(textFont);
    const QFontMetrics numberMetrics(numberFont);
    const QFontMetricsF textMetricsF(textFont);
    const QFontMetricsF chipMetrics(chipFont);
    const QColor textColour = zrColorOf(QStringLiteral("ct-text-h1"));
    const QColor linkColour = zrColorOf(QStringLiteral("ct-text-link"));
    const bool orders = d->currentTab == kPanelOrdersTab;

    for (int r = first; r < end; ++r) {
        const Row &row = d->rows[r];
        const int y = d->tableTop + kPanelRowHeight + kPanelRowHeight * r;
        const QRect rowRect(kPanelInset, y, width() - 2 * kPanelInset, kPanelRowHeight);
        const QRect background = rowRect.adjusted(-8, 0, 8, 0);
        // The selection takes precedence over the hover colour.
        if (d->selectedRow == r)
            painter.fillRect(background, zrColorOf(QStringLiteral("ct-special-list-trade-bg-orange2")));
        else if (d->hoverRow == r)
            painter.fillRect(background, zrColorOf(QStringLiteral("ct-block-hover")));
        painter.setPen(lineColour);
        painter.drawLine(rowRect.left(), rowRect.bottom(), rowRect.right(), rowRect.bottom());

        clipped(y, kPanelRowHeight, [&](int i) {
            const ZRPositionPanelColumn &column = set[size_t(i)];
            const int id = column.columnId;
            // The icons of this column are child widgets, so its text is left out.
            if (orders && id == 0)
                return;
            const QRect c = d->cell(r, i);
            QRect textRect = c.adjusted(i == 0 ? 0 : 8, 0, -8, 0);
            if (id == 2) {
                const int tagsWidth = panelRowChipsWidth(chipMetrics, row);
                if (tagsWidth > 0) {
                    // Measured from the name's own rectangle (inset 8 px), so the chips
                    // follow the name instead of covering its last characters.
                    int x = textRect.x()
                            + std::min(std::max(0, textRect.width() - (tagsWidth + 4)),
                                       panelCeilAdvance(textMetricsF, row.cell2))
                            + 4;
                    // In a text area of 120 with 30 px of chips the name may take up to 86. A name
                    // of 50 puts the first chip at 54, and the name's rectangle is then cut to 50,
                    // 4 px short of the chip.
                    const int firstChipX = x;
                    for (int t = 0; t < 2; ++t) {
                        const QString &chip = t == 0 ? row.tagText : row.accentTagText;
                        if (chip.isEmpty())
                            continue;
                        const int w = panelChipWidth(chipMetrics, chip);
                        panelDrawChip(painter, chipFont, QRect(x, c.y() + (c.height() - 14) / 2, w, 14), chip, t == 0);
                        x += w + 2;
                    }
                    textRect.setWidth(std::max(0, firstChipX - textRect.x() - 4));
                }
            } else if (id == 13) {
                // Leaves room for the status icon, a 16 px widget that layoutRowIcons sets at the
                // cell's inset.
                textRect.setLeft(textRect.left() + 16);
            } else if (id == 1) {
                // The same measure places the delay badge, so code, badge and chip cannot overlap.
                const Private::CodeCell code = d->codeCell(r);
                textRect.setLeft(code.code.left());
                textRect.setWidth(code.code.width());
                if (!code.chip.isNull())
                    panelDrawChip(painter, chipFont, code.chip, code.currency, true);
            }
            const QString &shown = panelOrDash(panelRowCell(row, id));
            const int trend = panelRowTrend(row, id);
            painter.setPen(id == 0 ? linkColour : trend >= 0 ? panelFigureColour(shown, trend) : textColour);
            const bool number = id == 1 || (column.rightAligned && !(orders && (id == 16 || id == 17)));
            painter.setFont(number ? numberFont : textFont);
            const QFontMetrics &metrics = number ? numberMetrics : textMetrics;
            const Qt::Alignment align = (column.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            painter.drawText(textRect, align, metrics.elidedText(shown, Qt::ElideRight, std::max(0, textRect.width())));
        });

        // Drawn after the cells so that the frame lies on top. QPainter draws a rectangle's right
        // and bottom lines one pixel further out, hence the -1.
        if (d->selectedRow == r) {
            painter.setPen(zrColorOf(QStringLiteral("ct-gradient-trends-orange30")));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(background.adjusted(0, 0, -1, -1));
        }
    }

    // Marks the edge only while columns are actually scrolled beneath it. The x is the inset of 16
    // plus the frozen width, less 1: the last pixel of the frozen part.
    if (frozenCount > 0 && d->scrolledAmount() > 0) {
        painter.setClipRect(kPanelInset, d->tableTop, contentWidth, height() - d->tableTop);
        painter.setPen(lineColour);
        const int x = frozenWidth + 15;
        painter.drawLine(x, d->tableTop, x, d->tableTop + kPanelRowHeight + kPanelRowHeight * int(d->rows.size()));
    }
}

void ZRPositionPanelView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ZRPositionPanelView::contextMenuEvent(QContextMenuEvent *event)
{
    if (d->currentTab != kPanelPositionsTab && d->currentTab != kPanelOrdersTab)
        return;
    const int r = d->rowAt(event->pos(), kPanelInset);
    if (r < 0)
        return;
    // A right click selects its row like a left click. Order actions the row does not allow stay
    // in the menu but disabled.
    d->selectedRow = r;
    update();
    const Row &row = d->rows[r];
    const auto item = [](unsigned textId, const char *key, bool enabled) {
        ZRMenuPopup::Item entry;
        entry.text = IZRLang::tr(textId);
        entry.data = QVariant(QString::fromLatin1(key));
        entry.enabled = enabled;
        return entry;
    };
    QList<ZRMenuPopup::Item> items;
    if (d->currentTab == kPanelPositionsTab)
        items = {item(30137, "trade", true), item(60542, "increase", true), item(60543, "close", true)};
    else
        items = {item(60432, "modify", row.canModify), item(60089, "cancel", row.canCancel),
                 item(60423, "detail", row.hasDetail)};
    // A menu deletes itself on closing, so the old one is closed before rowMenu is pointed at the
    // new one.
    if (d->rowMenu)
        d->rowMenu->close();
    auto *menu = new ZRMenuPopup(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(QStringLiteral("zrPositionRowActions"));
    menu->setPopupStyle(ZRMenuPopup::ZRMenuPopupStyle::functionCaliber());
    d->rowMenu = menu;
    // Captured by value as they are now; dispatchRowAction compares them with the state at the
    // time the choice arrives.
    const int tab = d->currentTab;
    const quint64 revision = d->rowsRevision;
    // Queued, so the menu has finished handling the click before a receiver can replace the rows,
    // as setRows closes the menu, which then deletes itself.
    connect(
        menu, &ZRMenuPopup::itemChosen, this,
        [this, tab, r, revision](const QVariant &value) { dispatchRowAction(tab, r, revision, value); },
        Qt::QueuedConnection);
    menu->popupAt(event->globalPos(), items);
    event->accept();
}

void ZRPositionPanelView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) {
        // Emptied before retranslate, which measures the cells again through these caches.
        for (QHash<QString, int> &cache : d->cellAdvances)
            cache.clear();
        retranslate();
        update();
    }
}
