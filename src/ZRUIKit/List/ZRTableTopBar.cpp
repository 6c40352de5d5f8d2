/*
 * Places a strip of page tabs and the current tab's controls by hand, without a QLayout. Setters
 * that affect sizes or the current tab, as well as resizes, font changes and layout requests, end
 * in relayout(), which picks the controls, sets their geometry and then fixes the bar's height.
 * m_currentId ties the state together: it selects the TabDef, the remembered chip and the width
 * limits in use. A tab or chip chosen by the user updates that state first, then the layout, and
 * goes out as a signal last.
 */
#include "ZRUIKit/List/ZRTableTopBar.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRStdUI/StdUI/ZRDateRangeEdit.h"
#include "ZRStdUI/StdUI/ZRFilterTabs.h"
#include "ZRStdUI/StdUI/ZRMenu.h"
#include "ZRStdUI/StdUI/ZRPageTabs.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Position/ZRPositionFilterTrigger.h"
#include "ZRUIKit/Position/ZRPositionSearchBox.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace {

// Margins the bar keeps beside its content.
constexpr int kBarChrome = 32;
// Half of kBarChrome: a row runs from x = 16 to 16 + available, where available is width() -
// kBarChrome, so the two must change together.
constexpr int kBarSideMargin = 16;
// Holds the divider after the market chips: 6 pixels (kBelowGap), the 1-pixel line, 6 pixels.
constexpr int kControlGap = 13;
constexpr int kBelowGap = 6;
constexpr int kStripHeight = 36;
constexpr int kArrowRoom = 28;
constexpr int kArrowSize = 12;
constexpr int kWrapOffset = 32;
constexpr int kBarRowHeight = 44;
constexpr int kBarRowHeightCompact = 36;
constexpr int kContentBottomPad = 6;
constexpr int kDateRangeWidth = 240;
constexpr int kSearchWidth = 160;
constexpr int kTriggerMaxWidth = 200;
constexpr int kFilterTriggerCount = 5;

// Texts that mean "nothing chosen" on a filter trigger.
constexpr unsigned int kTriggerPlaceholderTexts[] = {60195, 60601, 60483, 60417, 60170};
// The first texts of the five triggers, by Control.
constexpr unsigned int kTriggerFirstTexts[kFilterTriggerCount] = {60408, 60194, 60195, 60417, 60170};
// Indexed by Control like the first texts above, so the order must follow the enum.
constexpr const char *kTriggerObjectNames[kFilterTriggerCount] = {
    "zrPositionTypeFilter", "zrPositionMarketFilter", "zrPositionCurrencyFilter", "zrPositionStatusFilter",
    "zrPositionDirectionFilter"};
constexpr unsigned int kSearchPlaceholderText = 60196;

// The pale look is decided by comparing the shown text with translations fetched now, so the text
// has to be in the language in use at the time of the call.
void zrApplyFilterTriggerText(ZRPositionFilterTrigger *trigger, const QString &text)
{
    trigger->setText(text);
    bool placeholder = false;
    for (const unsigned int id : kTriggerPlaceholderTexts)
        placeholder = placeholder || text == IZRLang::tr(id);
    trigger->setPlaceholder(placeholder);
}

// Relies on the five trigger values being consecutive from 0, which also makes them valid indexes
// into m_triggers.
bool isFilterTrigger(int control)
{
    return control >= ZRTableTopBar::TypeFilter && control <= ZRTableTopBar::DirectionFilter;
}

} // namespace

ZRTableTopBar::ZRTableTopBar(QWidget *parent)
    : QWidget(parent)
    , m_tabs(new ZRPageTabs(this))
    , m_arrow(new ZRSvgWidget(this))
    , m_search(new ZRPositionSearchBox(this))
    , m_dateRange(new ZRDateRangeEdit(this))
    , m_marketTabs(new ZRFilterTabs(this))
{
    setObjectName(QStringLiteral("zrTableTopBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Without tracking, the bar would get moves only while a button is held, and the hand cursor
    // over the arrow would not follow a plain hover.
    setMouseTracking(true);

    m_tabs->setObjectName(QStringLiteral("zrTableTopBarTabs"));
    m_tabs->installEventFilter(this);
    connect(m_tabs, &ZRPageTabs::currentChanged, this, &ZRTableTopBar::selectTab);

    m_arrow->setObjectName(QStringLiteral("zrTableTopBarArrow"));
    m_arrow->setSvgName(QStringLiteral("icon_position_tabs_right_12.svg"));
    m_arrow->setIconColorToken(QStringLiteral("ct-icon-h3"));
    m_arrow->setIconSize(kArrowSize);
    m_arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrow->hide();

    // Same order as Control: entry i is wired to the trigger that lands at index i of m_triggers.
    void (ZRTableTopBar::*const clickedSignals[kFilterTriggerCount])() = {
        &ZRTableTopBar::typeFilterClicked, &ZRTableTopBar::marketFilterClicked,
        &ZRTableTopBar::currencyFilterClicked, &ZRTableTopBar::statusFilterClicked,
        &ZRTableTopBar::directionFilterClicked};
    for (int i = 0; i < kFilterTriggerCount; ++i) {
        auto *trigger = new ZRPositionFilterTrigger(this);
        trigger->setObjectName(QLatin1String(kTriggerObjectNames[i]));
        zrApplyFilterTriggerText(trigger, IZRLang::tr(kTriggerFirstTexts[i]));
        connect(trigger, &ZRPositionFilterTrigger::clicked, this, clickedSignals[i]);
        m_triggers.append(trigger);
    }

    m_search->setPlaceholder(IZRLang::tr(kSearchPlaceholderText));
    connect(m_search, &ZRPositionSearchBox::textChanged, this, &ZRTableTopBar::searchTextChanged);
    connect(m_dateRange, &ZRDateRangeEdit::rangeChanged, this, &ZRTableTopBar::dateRangeChanged);

    m_marketTabs->setObjectName(QStringLiteral("zrTableTopBarMarketTabs"));
    m_marketTabs->setTabStyle(ZRFilterTab::ZRFilterTabStyle::kPrimary);
    m_marketTabs->setTabSize(ZRFilterTab::ZRFilterTabSize::k24);
    m_marketTabs->setSpacing(6);
    // The chip is stored before relayout(), because syncMarketTabs() selects whatever
    // m_rememberedChip holds and would otherwise put the old chip back.
    connect(m_marketTabs, &ZRFilterTabs::currentChanged, this, [this](int index) {
        m_rememberedChip.insert(m_currentId, index);
        relayout();
        Q_EMIT marketTabClicked(index);
    });

    // With no tabs yet, this hides the controls and gives the height of an empty bar: max(44, 38 +
    // 6) = 44.
    relayout();
}

ZRTableTopBar::~ZRTableTopBar()
{
    delete m_tabMenu;
}

// Remembered chips and width limits are keyed by tab id and are not cleared here, so a tab that
// leaves and later returns finds them again. With tab 3 current, a new list of 1, 2, 4 moves to 1,
// while a list that contains 3 stays on it.
void ZRTableTopBar::setTabs(const QList<TabDef> &tabs)
{
    m_tabDefs = tabs;
    m_tabs->clear();
    bool currentKept = false;
    for (const TabDef &tab : tabs) {
        m_tabs->addTab(tab.text, tab.id, true);
        currentKept = currentKept || tab.id == m_currentId;
    }
    if (!currentKept)
        m_currentId = tabs.isEmpty() ? -1 : tabs.first().id;
    m_tabs->setCurrentId(m_currentId);
    relayout();
}

// The id is not checked against the list: with an unknown one currentTab() is null and the
// controls are hidden.
void ZRTableTopBar::setCurrentTabId(int id)
{
    if (id == m_currentId)
        return;
    // Set before the strip is told, so that a currentChanged coming back from it finds the same id
    // in selectTab() and stops there, without currentTabChanged.
    m_currentId = id;
    m_tabs->setCurrentId(id);
    relayout();
}

void ZRTableTopBar::setTabText(int id, const QString &text)
{
    for (TabDef &tab : m_tabDefs) {
        if (tab.id != id || tab.text == text)
            continue;
        // The overflow menu takes its texts from m_tabDefs, so the copy here must change along
        // with the strip.
        tab.text = text;
        m_tabs->setTabText(id, text);
        relayout();
        return;
    }
}

void ZRTableTopBar::setTabsBackgroundToken(const QString &token)
{
    m_tabs->setBackgroundToken(token);
}

void ZRTableTopBar::setCurrentMarketTab(int tabId, int index)
{
    // Looked up with constFind rather than value(), so that a tab with no entry is told apart from
    // one that stores -1. For a tab that is not current the index is just kept until relayout()
    // runs with that tab.
    const auto it = m_rememberedChip.constFind(tabId);
    if (it != m_rememberedChip.constEnd() && *it == index)
        return;
    m_rememberedChip.insert(tabId, index);
    if (tabId == m_currentId)
        relayout();
}

void ZRTableTopBar::setControlText(Control control, const QString &text)
{
    if (!isFilterTrigger(control))
        return;
    zrApplyFilterTriggerText(m_triggers.at(control), text);
    relayout();
}

void ZRTableTopBar::setControlMaxWidth(int tabId, Control control, int width)
{
    QHash<int, int> &widths = m_maxWidths[tabId];
    const int before = widths.value(control, 0);
    const int after = std::max(0, width);
    if (before == after)
        return;
    // A limit of 0 is stored as no entry: collectControls() then falls back to kTriggerMaxWidth,
    // whereas a stored 0 would squeeze the trigger to nothing.
    if (after == 0)
        widths.remove(control);
    else
        widths.insert(control, after);
    if (tabId == m_currentId)
        relayout();
}

void ZRTableTopBar::setCompactPresentation(bool compact)
{
    if (m_compact == compact)
        return;
    m_compact = compact;
    relayout();
}

void ZRTableTopBar::setSearchPlaceholder(const QString &text)
{
    m_search->setPlaceholder(text);
}

void ZRTableTopBar::setSearchText(const QString &text)
{
    m_search->setText(text);
}

QString ZRTableTopBar::searchText() const
{
    return m_search->text();
}

void ZRTableTopBar::setDateRange(const QDate &from, const QDate &to)
{
    m_dateRange->setRange(from, to);
}

void ZRTableTopBar::setDefaultDateRange(const QDate &from, const QDate &to)
{
    m_dateRange->setDefaultRange(from, to);
}

void ZRTableTopBar::setDatePopupPlacement(Qt::AlignmentFlag alignment, int offset)
{
    m_dateRange->setPopupPlacement(alignment, offset);
}

QWidget *ZRTableTopBar::controlWidget(int control) const
{
    if (isFilterTrigger(control))
        return m_triggers.at(control);
    switch (control) {
    case Search:
        return m_search;
    case DateRange:
        return m_dateRange;
    case MarketTabs:
        return m_marketTabs;
    default:
        return nullptr;
    }
}

QList<ZRTableTopBar::Control> ZRTableTopBar::standardControls(StandardTab tab)
{
    switch (tab) {
    case PositionsTab:
        return {TypeFilter, MarketFilter, CurrencyFilter, Search};
    case TodayOrdersTab:
        return {TypeFilter, MarketFilter, StatusFilter, Search};
    case HistoryOrdersTab:
        return {TypeFilter, MarketFilter, DirectionFilter, StatusFilter, DateRange, Search};
    case CashFlowTab:
        return {CurrencyFilter, DirectionFilter, StatusFilter, DateRange, Search};
    }
    return {};
}

// The width is just the margins, so a parent layout may make the bar narrower than its content,
// which then wraps; requiredWidth() reports the real need.
QSize ZRTableTopBar::sizeHint() const
{
    return {kBarChrome, m_barHeight};
}

QSize ZRTableTopBar::minimumSizeHint() const
{
    return sizeHint();
}

// Points into m_tabDefs, so the result holds only until that list changes. Null when no tab has
// the current id.
const ZRTableTopBar::TabDef *ZRTableTopBar::currentTab() const
{
    for (const TabDef &tab : m_tabDefs)
        if (tab.id == m_currentId)
            return &tab;
    return nullptr;
}

// Turns the tab's control list into widths, in the same order, and shows or hides the widgets to
// match. A null tab gives an empty list and hides them.
QList<ZRTableTopBar::Placed> ZRTableTopBar::collectControls(const TabDef *tab)
{
    QList<Placed> placed;
    bool shown[MarketTabs + 1] = {};
    const QList<Control> controls = tab ? tab->controls : QList<Control>();
    for (const Control control : controls) {
        // controlWidget() is asked first because it returns null for a value outside Control,
        // which keeps shown[] from being read out of range. A control listed twice is placed once.
        if (!controlWidget(control) || shown[control])
            continue;
        int width = 0;
        if (control == DateRange) {
            width = kDateRangeWidth;
        } else if (control == Search) {
            width = kSearchWidth;
        } else if (control == MarketTabs) {
            width = m_marketTabs->sizeHint().width();
        } else {
            // A trigger with a hint of 230 gets 200 by default, or 120 if the tab's limit is 120;
            // one with a hint of 90 keeps 90 in both cases.
            const int maximum = m_maxWidths.value(tab->id).value(control, kTriggerMaxWidth);
            width = std::min(m_triggers.at(control)->sizeHint().width(), maximum);
        }
        shown[control] = true;
        placed.append({control, width});
    }
    // Runs over the whole enum, not over the placed controls, so that those left from the previous
    // tab disappear.
    for (int control = TypeFilter; control <= MarketTabs; ++control)
        controlWidget(control)->setVisible(shown[control]);
    return placed;
}

void ZRTableTopBar::syncMarketTabs(const TabDef &tab)
{
    QList<ZRFilterTabs::Item> items;
    for (int i = 0; i < tab.marketTabs.size(); ++i)
        items.append({tab.marketTabs.at(i), i});
    // Filling and selecting could look like a user's choice: with signals on, the currentChanged
    // handler might overwrite the remembered chip and emit marketTabClicked. The former blocking
    // state is put back afterwards.
    const bool blocked = m_marketTabs->blockSignals(true);
    m_marketTabs->syncTabs(items);
    m_marketTabs->setCurrentId(m_rememberedChip.value(tab.id, -1));
    m_marketTabs->blockSignals(blocked);
}

// Works in a fixed order: measure, decide between one row, wrapped rows or a row below, place,
// then set the height and notify. Only the bar's width goes into the placement, not its height.
void ZRTableTopBar::relayout()
{
    // setFixedHeight() below can send a resize event at once, and resizeEvent() calls back here;
    // the nested call is dropped.
    if (m_inLayout)
        return;
    m_inLayout = true;
    const bool c = m_compact;
    const TabDef *tab = currentTab();
    const int available = std::max(0, width() - kBarChrome);

    // Must precede collectControls(), which takes the width of the chips from their size hint and
    // so needs this tab's chips in place.
    if (tab && tab->controls.contains(MarketTabs))
        syncMarketTabs(*tab);
    const QList<Placed> placed = collectControls(tab);
    m_divider = QRect();

    // The same controls are summed with both sets of gaps. Widths 80, 90 and 160 without chips
    // make a row of 330 + 2 * 13 = 356 beside the tabs, or 330 + 2 * 6 = 342 below them.
    int rowWidth = 0;
    int belowWidth = 0;
    for (int i = 0; i < placed.size(); ++i) {
        const bool last = i == placed.size() - 1;
        rowWidth += placed.at(i).width + (last ? 0 : kControlGap);
        belowWidth += placed.at(i).width + (last ? 0 : placed.at(i).control == MarketTabs ? kControlGap : kBelowGap);
    }
    const int tabsWidth = m_tabs->sizeHint().width();
    const bool below = tab && tab->controlsBelowTabs;
    const int required = std::max(tabsWidth, below ? belowWidth : rowWidth) + kBarChrome;
    // At the limit, where both widths just fill the available space, the controls start at
    // tabsWidth + 16 and the strip ends at tabsWidth + 8 (tabsWidth when compact), so they still
    // do not touch.
    const bool wrapped = !below && rowWidth + tabsWidth > available;

    // Example: a bar of 400 has 368 available. Tabs of 500 need the arrow, the strip becomes 368 -
    // 28 = 340 wide and the arrow sits at x = 8 + 340 - 28 = 320.
    const bool arrowNeeded = tabsWidth > available;
    const int stripWidth = std::clamp(arrowNeeded ? available - kArrowRoom : available, 0, tabsWidth);
    const QPoint stripAt = c ? QPoint(0, 0) : QPoint(8, 8);
    m_tabs->setGeometry(stripAt.x(), stripAt.y(), stripWidth, kStripHeight);
    m_arrow->setGeometry(stripAt.x() + stripWidth - kArrowRoom, c ? 12 : 20, kArrowSize, kArrowSize);
    m_arrow->setVisible(arrowNeeded);
    // A tab cut by the arrow reads as another: the strip shows the tabs
    // before the arrow whole and none after it; the menu offers them all.
    int shownRight = stripWidth;
    // QRect::right() is the last pixel inside, hence the + 1. In a strip of 340 the limit is 312:
    // of tabs ending at 99, 219 and 330 the first two stay and the mask ends at 220.
    if (arrowNeeded) {
        shownRight = 0;
        for (int i = 0; i < m_tabs->count() && m_tabs->tabRect(i).right() < stripWidth - kArrowRoom; ++i)
            shownRight = m_tabs->tabRect(i).right() + 1;
    }
    if (shownRight < stripWidth)
        m_tabs->setMask(QRegion(0, 0, shownRight, kStripHeight));
    else
        m_tabs->clearMask();

    int contentBottom = 0;
    if (placed.isEmpty()) {
        contentBottom = c ? 30 : 38;
    } else if (below) {
        // A control cut at the bar's edge (a date, a filter) would read as
        // another: what does not fit goes to the next row.
        int d = 0;
        int x = kBarSideMargin;
        for (int i = 0; i < placed.size(); ++i) {
            const Placed &p = placed.at(i);
            QWidget *widget = controlWidget(p.control);
            // Cut to the available width, so that a control wider than the bar still fits alone on
            // a row.
            const int w = std::min(p.width, available);
            // With 368 available a row ends at 384. Widths 200, 160 and 240 go to x = 16, then 222
            // (ending at 382); the third would start at 388 and moves to x = 16 one row down.
            if (x > kBarSideMargin && x + w > kBarSideMargin + available) {
                d += kWrapOffset;
                x = kBarSideMargin;
            }
            if (p.control == MarketTabs) {
                // The tops differ so that the centres agree: chips 44 + 36 / 2, other controls 50
                // + 24 / 2 and the divider 54 + 16 / 2 all give 62, or 54 when compact. The row
                // beside the tabs follows the same rule around 26 and 18.
                widget->setGeometry(x, d + (c ? 36 : 44), w, kStripHeight);
                if (i < placed.size() - 1)
                    m_divider = QRect(x + w + kBelowGap, d + (c ? 46 : 54), 1, 16);
                x += w + kControlGap;
            } else {
                widget->setGeometry(x, d + (c ? 42 : 50), w, 24);
                x += w + kBelowGap;
            }
        }
        // Bottom of the 24-pixel controls in the last row, 50 + 24 = 74. The padding of 6 added
        // later brings the bar to 80, which is also where the 36-pixel chips end.
        contentBottom = d + (c ? 66 : 74);
    } else {
        // Wrapped controls take as many rows under the tabs as they need, as
        // the controls below them do.
        int d = wrapped ? kWrapOffset : 0;
        // On one row the controls are right-aligned: in a bar of 900 a row of 356 starts at 528
        // and ends at 884, the side margin. This needs the gaps used below to be those summed in
        // rowWidth.
        int x = wrapped ? kBarSideMargin : width() - kBarSideMargin - rowWidth;
        for (int i = 0; i < placed.size(); ++i) {
            const Placed &p = placed.at(i);
            QWidget *widget = controlWidget(p.control);
            const int w = wrapped ? std::min(p.width, available) : p.width;
            if (wrapped && x > kBarSideMargin && x + w > kBarSideMargin + available) {
                d += kWrapOffset;
                x = kBarSideMargin;
            }
            if (p.control == MarketTabs) {
                widget->setGeometry(x, d + (c ? 0 : 8), w, kStripHeight);
                if (i < placed.size() - 1)
                    m_divider = QRect(x + w + kBelowGap, d + (c ? 6 : 14) + 4, 1, 16);
            } else {
                widget->setGeometry(x, d + (c ? 6 : 14), w, 24);
            }
            x += w + kControlGap;
        }
        contentBottom = d + (c ? 30 : 38);
    }

    const int barHeight = std::max(c ? kBarRowHeightCompact : kBarRowHeight, contentBottom + kContentBottomPad);
    const bool heightChanged = barHeight != m_barHeight;
    const bool requiredChanged = required != m_requiredWidth;
    m_barHeight = barHeight;
    m_requiredWidth = required;
    if (height() != barHeight)
        setFixedHeight(barHeight);
    // Cleared before the signals go out, so that a slot which calls a setter gets a full new
    // layout instead of a dropped one.
    m_inLayout = false;
    updateGeometry();
    update();
    if (heightChanged)
        Q_EMIT barHeightChanged();
    if (requiredChanged)
        Q_EMIT requiredWidthChanged();
}

// isVisibleTo() asks whether the arrow would show if the bar did, so the answer does not depend on
// the bar itself being on screen.
bool ZRTableTopBar::overArrow(const QPoint &pos) const
{
    return m_arrow->isVisibleTo(this) && m_arrow->geometry().contains(pos);
}

bool ZRTableTopBar::handleArrowMouse(QMouseEvent *event, const QPoint &pos)
{
    const bool over = overArrow(pos);
    if (event->type() == QEvent::MouseMove) {
        setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Either widget may be the one under the mouse, so both get the cursor. Moves return false
        // and go on to their usual handler, which keeps the strip's own hover handling working.
        m_tabs->setCursor(over ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return false;
    }
    if (event->type() != QEvent::MouseButtonRelease || !over)
        return false;
    // Only the left button opens the menu; any release over the arrow is its own.
    if (event->button() == Qt::LeftButton)
        showTabMenu();
    event->accept();
    return true;
}

bool ZRTableTopBar::event(QEvent *event)
{
    // The bar has no QLayout, so a child whose size hint changes and calls updateGeometry() is
    // answered here.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

bool ZRTableTopBar::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow lies over the strip's end: the strip would take its clicks.
    if (watched == m_tabs && (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The event is in the strip's coordinates and the arrow's geometry in the bar's: with the
        // strip at (8, 8), a point (312, 14) becomes (320, 22).
        return handleArrowMouse(mouse, m_tabs->mapToParent(mouse->position().toPoint()));
    }
    return QWidget::eventFilter(watched, event);
}

void ZRTableTopBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    const QEvent::Type type = event->type();
    // Text widths depend on font and style, so the children's size hints have to be read again.
    if (type == QEvent::ApplicationFontChange || type == QEvent::FontChange || type == QEvent::StyleChange)
        relayout();
}

void ZRTableTopBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ZRTableTopBar::mouseMoveEvent(QMouseEvent *event)
{
    handleArrowMouse(event, event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void ZRTableTopBar::mouseReleaseEvent(QMouseEvent *event)
{
    // QWidget's own handler would ignore the event and pass it on to the parent, undoing the
    // accept() for the arrow.
    if (!handleArrowMouse(event, event->position().toPoint()))
        QWidget::mouseReleaseEvent(event);
}

void ZRTableTopBar::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_divider.isEmpty())
        return;
    QPainter painter(this);
    const qreal r = devicePixelRatioF();
    // Snaps the line to whole device pixels so that it stays sharp under fractional scaling. At a
    // ratio of 1.5, x = 101 becomes 151 / 1.5, and the width becomes round(1.5) / 1.5, exactly two
    // device pixels; it cannot drop below one.
    const QRectF line(std::floor(m_divider.x() * r) / r, std::floor(m_divider.y() * r) / r,
                      std::max(std::round(r), 1.0) / r, std::round(m_divider.height() * r) / r);
    painter.fillRect(line, zrColorOf(QStringLiteral("ct-line-selected")));
}

// popup() returns at once, so the menu has to outlive this call: it is kept in m_tabMenu until the
// next opening or the destructor. Building it anew picks up the current tabs and texts.
void ZRTableTopBar::showTabMenu()
{
    delete m_tabMenu;
    auto *menu = new ZRMenu(this);
    menu->setObjectName(QStringLiteral("zrTableTopBarMenu"));
    for (const TabDef &tab : std::as_const(m_tabDefs)) {
        QAction *action = menu->addAction(tab.text);
        // Copied for the lambda, which runs after the loop's reference to the tab is gone.
        const int id = tab.id;
        connect(action, &QAction::triggered, this, [this, id] { selectTab(id); });
    }
    m_tabMenu = menu;
    menu->popup(m_arrow->mapToGlobal(QPoint(0, kArrowSize)));
}

// The user's path, shared by the strip and the menu; unlike setCurrentTabId() it emits. The strip
// is set too, since a choice from the menu has not moved it. The signal comes last, so a slot sees
// the new tab already laid out.
void ZRTableTopBar::selectTab(int id)
{
    if (id == m_currentId)
        return;
    m_currentId = id;
    m_tabs->setCurrentId(id);
    relayout();
    Q_EMIT currentTabChanged(id);
}
