/*
 * Shows a security's trades in two tabs, ticks and volume per price, and switches their data
 * providers on and off. The code, the permission rule, the widget's visibility and the current tab
 * all meet in applyPanelState, which passes the code to the providers and starts or stops them.
 * The providers answer through setSnapshot and setTradestatsSnapshot, which store the rows and
 * refresh what is on screen. Ticks are drawn by a small pool of row widgets that updateRowWindow
 * moves along with the scroll bar. Layout code holds m_relayout while it works, so that a scroll
 * bar it moves does not ask for older ticks.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTickWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/ZRLabel.h"
#include "ZRStdUI/StdUI/ZRPageTabs.h"
#include "ZRStdUI/StdUI/ZRTableView.h"
#include "ZRStdUI/StdUI/ZRTableViewHorizontalHeader.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Quote/ZRAutoHideScrollArea.h"
#include "ZRUIKit/Quote/ZRAutoHideScrollBar.h"
#include "ZRUIKit/Quote/ZRQuotePermission.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickArea.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickDataProvider.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRowPainter.h"
#include "ZRUIKit/TickPanel/ZRQuoteTickRowWidget.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsCellRenderer.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsDataProvider.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsTableAdapter.h"

#include <QHeaderView>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr unsigned int kTextTicksTab = 31062;
constexpr unsigned int kTextStatsTab = 31063;
constexpr unsigned int kTextLoadingMore = 31079;
constexpr int kTickPanelWidth = 390;
constexpr int kTickPanelHeight = 272;
constexpr int kTickScrollLeft = 16;
constexpr int kTickScrollTop = 4;
constexpr int kTickHintHeight = 20;
// Rows kept beyond those that fill the view: kTickLinesAbove of them go above it once it is
// scrolled far enough, the rest below.
constexpr int kTickPoolSpare = 6;
constexpr int kTickMinColumnGap = 16;
constexpr int kTickLinesAbove = 3;
constexpr int kStatsHeaderHeight = 32;
constexpr int kStatsRowHeight = 24;
constexpr int kStatsMessageStrip = 20;

// The look of one statistics column; its place in the array below is the column key given to the
// table and the renderer.
struct TradestatsColumnLook {
    unsigned int titleId;
    int width;
    int leftPadding;
};

constexpr std::array<TradestatsColumnLook, ZRQuoteTradestatsTableAdapter::kColumnCount> kTradestatsColumnLooks = {{
    {31081, 80, 16},
    {31082, 46, 2},
    {31083, 46, 2},
    {31084, 46, 2},
    {31085, 58, 2},
    {31086, 98, 2},
}};

// The label starts hidden and without a position: the refresh methods give it text, geometry and
// visibility.
ZRLabel *tickPanelLabel(QWidget *parent)
{
    auto *label = new ZRLabel(parent);
    label->setZrStyle(ZRLabel::kCaption1);
    label->setAlignment(Qt::AlignCenter);
    label->hide();
    return label;
}

} // namespace

// The security class is checked first, so class 3 stays hidden whatever the permission. Each
// permission opens one kind of market: 5 shows a US security but not a Hong Kong one, and a value
// not listed shows nothing.
bool tickVisibleRule(int market, int permission, uint8_t securityClass)
{
    if (securityClass == 3)
        return false;
    switch (permission) {
    case 2:
    case 3:
    case 12:
    case 13:
        return market == kZRMarketHk;
    case 5:
    case 8:
        return market == kZRMarketUs;
    case 7:
        return isMainlandMarket(ZRMarketPrefix(market));
    default:
        return false;
    }
}

// The renderers are given the `rows` pointer, not a copy, so the list must outlive them and stay
// at the same address. Each call creates new renderers; a caller replacing columns has to dispose
// of the old ones, as refreshTexts does.
QList<ZRTableColumn> tradestatsColumns(ZRTableView *table, const QList<ZRQuoteTradestatsRow> *rows)
{
    QList<ZRTableColumn> columns;
    for (int key = 0; key < int(kTradestatsColumnLooks.size()); ++key) {
        const TradestatsColumnLook &look = kTradestatsColumnLooks[size_t(key)];
        ZRTableColumn column;
        column.title = IZRLang::tr(look.titleId);
        column.column = key;
        column.width = look.width;
        column.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        column.cellPadding = QMargins(look.leftPadding, 0, 0, 0);
        column.headerPadding = QMargins(look.leftPadding, 0, 0, 0);
        column.resizeMode = 0;
        column.sortable = key == 0;
        column.delegate = new ZRQuoteTradestatsCellRenderer(key, rows, table);
        columns.append(column);
    }
    return columns;
}

ZRQuoteTickWidget::ZRQuoteTickWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tickPanel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setAttribute(Qt::WA_StyledBackground, true);
    // The widgets come before the theme that colours them and before the providers, which get this
    // panel to push into. Until the providers exist, the methods that use them check for null.
    build();
    applyTheme();
    m_tickProvider = new ZRQuoteTickDataProvider(this, this);
    m_statsProvider = new ZRQuoteTradestatsDataProvider(this, this);
    IZRMessageDispatch::bind(
        kZRMsg_ThemeChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            applyTheme();
            refreshTrendColors();
        },
        this);
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refreshTrendColors(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refreshTexts(); }, this);
    // These three messages can change the user's permissions, so each one evaluates the rule again
    // for the current code.
    const auto rule = [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { refreshVisibleRule(); };
    IZRMessageDispatch::bind(kZRMsg_LoginSuccess, rule, this);
    IZRMessageDispatch::bind(kZRMsg_LoginReady, rule, this);
    IZRMessageDispatch::bind(kZRMsg_UserDetailRefreshed, rule, this);
}

ZRQuoteTickWidget::~ZRQuoteTickWidget()
{
    // Unbound first, so that no message handler runs while the members below are being deleted.
    IZRMessageDispatch::unBind(this);
    // The providers go first: nothing they end may reach a half-destroyed panel.
    delete m_statsProvider;
    m_statsProvider = nullptr;
    delete m_tickProvider;
    m_tickProvider = nullptr;
    // The lists hold plain pointers; the row widgets belong to their columns and are deleted with
    // them as children.
    m_rowPools = {};
    m_columns = {};
    // The stats table's adapter and renderers read m_tableRows: the table goes
    // while the rows are alive, not among the children ~QWidget hides and deletes.
    delete m_statsTable;
    m_statsTable = nullptr;
}

void ZRQuoteTickWidget::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tabs = new ZRPageTabs(this);
    m_tabs->setHoverHighlightEnabled(false);
    m_tabs->addTab(IZRLang::tr(kTextTicksTab), 0);
    m_tabs->addTab(IZRLang::tr(kTextStatsTab), 1);
    m_tabs->setCurrentId(0);
    // Connected after the first tab is chosen: applyPanelState uses both areas without a null
    // check, and neither exists yet at this point.
    connect(m_tabs, &ZRPageTabs::currentChanged, this, [this] { applyPanelState(); });
    layout->addWidget(m_tabs, 0);

    m_tickArea = new ZRQuoteTickArea(this);
    m_tickArea->setObjectName(QStringLiteral("tickListArea"));
    m_tickArea->onResized = [this] {
        layoutChildren();
        refreshMessage();
    };
    layout->addWidget(m_tickArea, 1);

    m_scrollArea = new ZRAutoHideScrollArea(m_tickArea);
    m_scrollArea->setObjectName(QStringLiteral("tickScroll"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // The scroll area sizes the columns widget itself, so the minimum height set in
    // updateRowWindow is what gives the bar its range.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->viewport()->setObjectName(QStringLiteral("tickScrollViewport"));
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_rowPainter = std::make_shared<ZRQuoteTickRowPainter>();
    m_columnsWidget = new QWidget;
    m_columnsWidget->setObjectName(QStringLiteral("tickColumns"));
    // The columns paint nothing and keep their rows in place from the top:
    // growing with the ticks repaints only what they newly expose, not every row.
    m_columnsWidget->setAttribute(Qt::WA_StaticContents);
    for (QWidget *&column : m_columns) {
        column = new QWidget(m_columnsWidget);
        column->setAttribute(Qt::WA_StaticContents);
    }
    m_scrollArea->setWidget(m_columnsWidget);
    // setWidget turns filling on with the application's palette; the rows sit on the panel's surface.
    m_columnsWidget->setAutoFillBackground(false);
    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScrolled(); });

    m_messageLabel = tickPanelLabel(m_tickArea);
    m_hintLabel = tickPanelLabel(m_tickArea);
    m_hintLabel->setObjectName(QStringLiteral("tickListHint"));

    m_statsArea = new ZRQuoteTickArea(this);
    m_statsArea->setObjectName(QStringLiteral("tickStatsArea"));
    m_statsArea->onResized = [this] {
        layoutChildren();
        refreshStatsMessage();
    };
    layout->addWidget(m_statsArea, 1);

    m_statsTable = new ZRTableView(m_statsArea);
    m_statsTable->setObjectName(QStringLiteral("tickStatsTable"));
    m_statsTable->setBackgroundColorToken(QStringLiteral("ct-block-primary"));
    m_statsTable->setColumnGridLineVisible(false);
    m_statsTable->setRowGridLineVisible(false);
    m_statsTable->setRowSelectionColorToken(QString());
    m_statsTable->setRowHoverColorToken(QString());
    m_statsTable->setCellPadding(QMargins());
    m_statsTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_statsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_statsTable->verticalHeader()->hide();
    m_statsTable->verticalHeader()->setDefaultSectionSize(kStatsRowHeight);
    m_statsTable->setSortingEnabled(false);
    m_statsTable->setRowReorderEnabled(false);
    // The style is read, changed and written back, so that the fields not named here keep the
    // table's own values.
    ZRHeaderStyle headerStyle = m_statsTable->headerStyle();
    headerStyle.height = kStatsHeaderHeight;
    headerStyle.textColor = QStringLiteral("ct-text-h2");
    headerStyle.backgroundColor = QStringLiteral("ct-block-primary");
    headerStyle.padding.setLeft(0);
    headerStyle.padding.setRight(0);
    headerStyle.borderVisible = false;
    headerStyle.fontSizeToken = QStringLiteral("caption1");
    headerStyle.contentStyle = 1;
    m_statsTable->setHeaderStyle(headerStyle);
    if (auto *header = qobject_cast<ZRTableViewHorizontalHeader *>(m_statsTable->horizontalHeader()))
        header->setSectionGridVisible(false);
    // The columns' renderers and the adapter both read m_tableRows through its address, so
    // refreshStatsRows changes that list in place and tells the adapter.
    m_statsTable->setColumns(tradestatsColumns(m_statsTable, &m_tableRows));
    m_statsTable->setAdapter(std::make_unique<ZRQuoteTradestatsTableAdapter>(&m_tableRows));
    new ZRAutoHideScrollBar(m_statsTable);
    // Runs once the columns are set, because a resize mode can be given only to a header section
    // that exists.
    applyStatsHeaderPolicy();
    applyStatsSortIndicator();
    connect(m_statsTable->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ZRQuoteTickWidget::onStatsHeaderClicked);

    m_statsMessageLabel = tickPanelLabel(m_statsArea);
    m_statsArea->hide();
}

void ZRQuoteTickWidget::applyTheme()
{
    // Also run on every theme change, since the palettes hold the resolved colour and not its
    // token.
    const QColor background = zrColorOf(QStringLiteral("ct-block-primary"));
    if (m_scrollArea) {
        QPalette palette = m_scrollArea->viewport()->palette();
        palette.setBrush(QPalette::Base, background);
        palette.setBrush(QPalette::Window, background);
        m_scrollArea->viewport()->setPalette(palette);
    }
    // The tabs and both pages on one surface, the grid's own.
    QPalette panelPalette = palette();
    panelPalette.setBrush(QPalette::Window, background);
    setPalette(panelPalette);
    setAutoFillBackground(true);
    if (m_tabs)
        m_tabs->setBackgroundToken(QStringLiteral("ct-block-primary"));
    for (ZRLabel *label : {m_messageLabel, m_hintLabel, m_statsMessageLabel})
        if (label)
            label->setTextColorKey(QStringLiteral("ct-text-h2"));
}

// Moves the panel to another code, or shows the same one afresh. The old statistics are cleared
// and the list scrolled to the top before the rule is evaluated, which hands the new code to the
// providers. Republishing has to come after that, or the statistics provider would still hold the
// previous code.
void ZRQuoteTickWidget::subscribe(const QString &code)
{
    m_code = code;
    m_market = marketPrefixOfCode(code);
    m_statsRows.clear();
    m_statsEmptyText.clear();
    refreshStatsRows();
    refreshStatsMessage();
    if (m_scrollArea)
        m_scrollArea->verticalScrollBar()->setValue(0);
    m_statsAscending = false;
    applyStatsSortIndicator();
    refreshVisibleRule();
    // The code followed already: its provider keeps the statistics and asks
    // nothing, so the tab shows them (or its text) again rather than a bare header.
    if (m_statsProvider)
        m_statsProvider->republishSnapshot();
    if (IZRQuoteDataService *service = IZRQuoteDataService::instance()) {
        // The class and the US session are known once the quote is cached.
        service->requestQuote(
            {code},
            [self = QPointer<ZRQuoteTickWidget>(this)](bool, const QList<ZRQuoteTick> &) {
                if (self)
                    self->refreshVisibleRule();
            },
            false);
    }
}

// The stop lasts until applyPanelState next runs: with the panel visible, the rule met and a code
// set, that starts the providers again.
void ZRQuoteTickWidget::unsubscribe()
{
    if (m_tickProvider)
        m_tickProvider->deactivate();
    if (m_statsProvider)
        m_statsProvider->setActive(false);
}

// The code the tick provider follows, which takes over m_code when applyPanelState runs.
QString ZRQuoteTickWidget::currentCode() const
{
    return m_tickProvider ? m_tickProvider->code() : QString();
}

int ZRQuoteTickWidget::currentTab() const
{
    return m_tabs ? m_tabs->currentId() : 0;
}

void ZRQuoteTickWidget::setCurrentTab(int id)
{
    if (!m_tabs || m_tabs->currentId() == id)
        return;
    // applyPanelState is called here directly, so the switch does not depend on setCurrentId
    // signalling a change; running it twice leads to the same state.
    m_tabs->setCurrentId(id);
    applyPanelState();
}

// The order matters: fitColumns settles the column count and width, refreshHint the height of the
// scroll area, and updateRowWindow needs both to place the rows. The message comes last, as it
// depends on whether there are rows.
void ZRQuoteTickWidget::setSnapshot(const ZRQuoteTickSnapshot &snapshot)
{
    m_rows = snapshot.rows;
    m_emptyText = snapshot.emptyText;
    m_loadingMore = snapshot.loadingMore;
    m_reachedEarliest = snapshot.reachedEarliest;
    // The panel keeps its geometry: only the hint and the rows on screen follow the ticks.
    {
        const QScopedValueRollback<bool> relayout(m_relayout, true);
        fitColumns();
        refreshHint();
        updateRowWindow();
    }
    refreshMessage();
}

void ZRQuoteTickWidget::setTradestatsSnapshot(const ZRQuoteTradestatsSnapshot &snapshot)
{
    m_statsRows = snapshot.rows;
    m_statsEmptyText = snapshot.emptyText;
    refreshStatsRows();
    refreshStatsMessage();
}

// With the rule not met the height is 0, so the host's layout keeps no room for the panel;
// refreshVisibleRule calls updateGeometry to have the hint read again.
QSize ZRQuoteTickWidget::sizeHint() const
{
    return QSize(kTickPanelWidth, m_ruleVisible ? kTickPanelHeight : 0);
}

void ZRQuoteTickWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
    refreshMessage();
    refreshStatsMessage();
}

void ZRQuoteTickWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    applyPanelState();
}

// Qt has already cleared the visible state when this event arrives, so applyPanelState sees
// isVisible() as false and stops both providers.
void ZRQuoteTickWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    applyPanelState();
}

// Widget visibility and geometry are touched only when the result changes, but applyPanelState
// runs each time, because the code may be new even if the rule's answer is the same.
void ZRQuoteTickWidget::refreshVisibleRule()
{
    const int permission = quotePermissionOfMarket(m_market);
    const uint8_t securityClass = securityClassOfCode(m_code);
    const bool visible = tickVisibleRule(m_market, permission, securityClass);
    if (visible != m_ruleVisible) {
        m_ruleVisible = visible;
        ZRLOG_INFO(Quote, "[tick-rule] code={} market={} permission={} class={} visible={}", m_code, int(m_market),
                   permission, int(securityClass), visible);
        setVisible(visible);
        updateGeometry();
    }
    applyPanelState();
}

void ZRQuoteTickWidget::applyPanelState()
{
    if (!m_tabs)
        return;
    const int tab = m_tabs->currentId();
    // isVisible() is also false while a parent is hidden, so a panel inside a hidden page fetches
    // nothing.
    const bool live = m_ruleVisible && isVisible();
    m_tickArea->setVisible(tab == 0);
    m_statsArea->setVisible(tab == 1);
    // The code is set before activation, so the provider starts on the right security. Ticks stay
    // active behind the statistics tab, while the statistics run only when their own tab is shown.
    if (m_tickProvider) {
        m_tickProvider->setCode(m_code);
        if (live && !m_code.isEmpty())
            m_tickProvider->activate();
        else
            m_tickProvider->deactivate();
    }
    if (m_statsProvider) {
        m_statsProvider->setCode(m_code);
        m_statsProvider->setActive(live && tab == 1 && !m_code.isEmpty());
    }
    // Showing one area and hiding the other only marks the layout as dirty. Activating it now
    // gives the areas their final sizes before layoutChildren reads them.
    if (QLayout *panelLayout = layout())
        panelLayout->activate();
    layoutChildren();
    refreshMessage();
    refreshStatsMessage();
}

// Applied after each setColumns, at build and on a language change. The user can neither move nor
// resize the sections, and only column 0 may show a sort arrow.
void ZRQuoteTickWidget::applyStatsHeaderPolicy()
{
    if (!m_statsTable)
        return;
    QHeaderView *header = m_statsTable->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    for (int i = 0; i < ZRQuoteTradestatsTableAdapter::kColumnCount; ++i)
        header->setSectionResizeMode(i, QHeaderView::Fixed);
    if (auto *own = qobject_cast<ZRTableViewHorizontalHeader *>(header))
        for (int i = 0; i < ZRQuoteTradestatsTableAdapter::kColumnCount; ++i)
            own->setSectionSortIndicatorVisible(i, i == 0);
}

void ZRQuoteTickWidget::applyStatsSortIndicator()
{
    if (!m_statsTable)
        return;
    QHeaderView *header = m_statsTable->horizontalHeader();
    header->setSortIndicatorShown(true);
    // Sorting is disabled on the table, so the arrow is set by hand from m_statsAscending.
    header->setSortIndicator(0, m_statsAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ZRQuoteTickWidget::layoutChildren()
{
    // A bar moved by the relayout is no user's scroll: it asks for no page.
    const QScopedValueRollback<bool> relayout(m_relayout, true);
    if (m_tickArea && m_scrollArea && m_messageLabel) {
        const int width = m_tickArea->width();
        const int height = m_tickArea->height();
        // The height is rounded down to whole lines so that no trade is cut off at the bottom: an
        // area 240 high leaves 228, which holds 12 lines of 18, or 216.
        m_scrollArea->setGeometry(kTickScrollLeft, kTickScrollTop, std::max(width - 20, 0),
                                  std::max(height - 12, 0) / kLineHeight * kLineHeight);
        m_messageLabel->setGeometry(0, 0, width, height);
        layoutColumns();
        refreshHint();
        updateRowWindow();
    }
    if (m_statsArea && m_statsTable && m_statsMessageLabel) {
        const int width = m_statsArea->width();
        const int height = m_statsArea->height();
        // The table likewise ends on a whole row: for a height of 240, 196 remain for rows, which
        // is 8 rows of 24, and with the header the table is 224 high.
        m_statsTable->setGeometry(0, 4, std::max(width - 2, 0),
                                  kStatsHeaderHeight + kStatsRowHeight * (std::max(height - 44, 0) / kStatsRowHeight));
        m_statsMessageLabel->raise();
    }
}

void ZRQuoteTickWidget::layoutColumns()
{
    if (!m_tickArea || !m_columnsWidget)
        return;
    // For the hinted panel width of 390 the content is 352, giving two columns of 145 with a gap
    // of 62. The branches meet without a jump: at 369 the gap reaches 79 and stops growing, and at
    // 306 it is down to 16, after which the columns shrink instead, to no less than 88.
    const int content = std::max(m_tickArea->width() - 38, 0);
    if (content >= 369) {
        m_columnWidth = 145;
        m_columnGap = 79;
    } else if (content >= 307) {
        m_columnWidth = 145;
        m_columnGap = content - 290;
    } else {
        m_columnGap = kTickMinColumnGap;
        m_columnWidth = std::max((content - kTickMinColumnGap) / 2, 88);
    }
    m_columnCount = 2;
    // Figures wider than the columns were made for: the columns widen into
    // the gap between them, as far as the area holds both; an area too
    // narrow for two trades of whole figures a line holds one.
    const int needed = m_rowPainter ? m_rowPainter->columnsRowWidth() : 0;
    if (needed <= m_columnWidth)
        return;
    // With a content of 352, figures needing 160 fit twice (336 with the smallest gap), so the
    // columns become 160 and the gap 32, the total span staying 352. Figures needing 170 would
    // take 356, so each line holds one trade.
    if (2 * needed + kTickMinColumnGap <= content) {
        const int span = 2 * m_columnWidth + m_columnGap;
        m_columnWidth = needed;
        m_columnGap = std::max(kTickMinColumnGap, span - 2 * needed);
        return;
    }
    m_columnCount = 1;
    m_columnWidth = std::min(needed, content);
    m_columnGap = 0;
}

// The painter is shared by every row, so a change in its columns affects rows whose own contents
// stayed the same; that is why both pools are repainted. When the painter reports no change, the
// layout is left alone.
void ZRQuoteTickWidget::fitColumns()
{
    if (!m_rowPainter || !m_rowPainter->fitColumns(m_rows))
        return;
    layoutColumns();
    for (const QList<ZRQuoteTickRowWidget *> &pool : m_rowPools)
        for (ZRQuoteTickRowWidget *row : pool)
            row->update();
}

void ZRQuoteTickWidget::refreshHint()
{
    if (!m_hintLabel || !m_scrollArea || !m_tickArea)
        return;
    int hintHeight = 0;
    // The hint is shown only below existing rows; a first load with an empty list shows none.
    if (!m_rows.isEmpty() && m_loadingMore) {
        m_hintLabel->setText(IZRLang::tr(kTextLoadingMore));
        m_hintLabel->show();
        hintHeight = kTickHintHeight;
    } else {
        m_hintLabel->clear();
        m_hintLabel->hide();
    }
    // The hint's 20 pixels are taken off before rounding to whole lines: an area 240 high has 208
    // left, so 11 lines or 198 instead of 216. Without the hint the scroll area gets the full
    // height back.
    const int scrollHeight =
        std::max(std::max(m_tickArea->height() - 12, 0) - hintHeight, 0) / kLineHeight * kLineHeight;
    m_scrollArea->setGeometry(kTickScrollLeft, kTickScrollTop, m_scrollArea->width(), scrollHeight);
    m_hintLabel->setGeometry(kTickScrollLeft, kTickScrollTop + scrollHeight, m_scrollArea->width(), hintHeight);
}

// Puts the pooled row widgets on the lines around the scroll position, so the number of widgets
// follows the height of the view and not the number of ticks. It can be called at any time: the
// widgets' state is worked out anew from m_rows, the bar and the column sizes.
void ZRQuoteTickWidget::updateRowWindow()
{
    if (!m_scrollArea || !m_columnsWidget || m_columnWidth <= 0)
        return;
    const int count = m_columnCount;
    // Rounded up so that an odd last trade gets its own line: 5 rows in two columns take 3 lines.
    const int lines = int((m_rows.size() + count - 1) / count);
    m_columnsWidget->setMinimumHeight(lines * kLineHeight);
    for (int i = 0; i < 2; ++i) {
        QWidget *column = m_columns[size_t(i)];
        column->setGeometry(i * (m_columnWidth + m_columnGap), 0, m_columnWidth, lines * kLineHeight);
        // True when the column's state differs from the wanted one; the second column is hidden
        // when a line holds one trade.
        if (column->isHidden() == (i < count))
            column->setVisible(i < count);
    }
    // A view 216 high needs 12 lines plus 6 spare, so 18 widgets a column. The pools only grow,
    // and always together, so the size of the first stands for both; after the view shrinks, the
    // surplus widgets go on being placed.
    const int wanted = (std::max(m_scrollArea->height(), kLineHeight) + kLineHeight - 1) / kLineHeight + kTickPoolSpare;
    while (m_rowPools[0].size() < wanted)
        for (int i = 0; i < 2; ++i)
            m_rowPools[size_t(i)].append(new ZRQuoteTickRowWidget(m_columns[size_t(i)], m_rowPainter));
    const int first = m_scrollArea->verticalScrollBar()->value() / kLineHeight;
    const int start = first > kTickLinesAbove ? first - kTickLinesAbove : 0;
    for (qsizetype slot = 0; slot < m_rowPools[0].size(); ++slot) {
        const qsizetype line = start + slot;
        for (int i = 0; i < 2; ++i) {
            ZRQuoteTickRowWidget *row = m_rowPools[size_t(i)].at(slot);
            const qsizetype index = count * line + i;
            // A push leaves the window where it was: the rows only take their new contents.
            if (i < count && index < m_rows.size()) {
                row->setRow(m_rows.at(index));
                const QRect place(0, int(line) * kLineHeight, m_columnWidth, kLineHeight);
                if (row->geometry() != place)
                    row->setGeometry(place);
                if (row->isHidden())
                    row->show();
            } else if (!row->isHidden()) {
                row->hide();
            }
        }
    }
}

void ZRQuoteTickWidget::onScrolled()
{
    // updateRowWindow changes the columns' height, which can move the bar and bring control back
    // here; the flag stops that second pass.
    if (m_scrolling || !m_scrollArea)
        return;
    m_scrolling = true;
    updateRowWindow();
    m_scrolling = false;
    if (m_relayout)
        return;
    const QScrollBar *bar = m_scrollArea->verticalScrollBar();
    // Asks for older ticks within the last 36 pixels, two lines, of the range: with a maximum of
    // 500, from 464 on. Nothing is asked for while a page is loading, after the earliest tick is
    // reached, or when the list does not scroll at all.
    if (!m_loadingMore && !m_reachedEarliest && bar->maximum() > 0 && bar->value() >= bar->maximum() - kLoadMoreDistance)
        Q_EMIT loadMoreRequested();
}

void ZRQuoteTickWidget::onStatsHeaderClicked(int section)
{
    if (section != 0)
        return;
    m_statsAscending = !m_statsAscending;
    applyStatsSortIndicator();
}

void ZRQuoteTickWidget::refreshMessage()
{
    if (!m_messageLabel || !m_scrollArea)
        return;
    // Rows win over the text: the message replaces the list only when there are none. With neither
    // rows nor text the empty list stays visible.
    if (m_rows.isEmpty() && !m_emptyText.isEmpty()) {
        m_messageLabel->setText(m_emptyText);
        m_messageLabel->show();
        m_messageLabel->raise();
        m_scrollArea->hide();
    } else {
        m_messageLabel->clear();
        m_messageLabel->hide();
        m_scrollArea->show();
    }
}

void ZRQuoteTickWidget::refreshStatsMessage()
{
    if (!m_statsMessageLabel || !m_statsTable || !m_statsArea)
        return;
    m_statsMessageLabel->setText(m_statsEmptyText);
    m_statsMessageLabel->setVisible(!m_statsEmptyText.isEmpty());
    const bool hasRows = !m_statsRows.isEmpty();
    // Rows with a text show the table and the text in a strip at the bottom. A text alone hides
    // the table and fills the area. With neither, the table stays as a bare header.
    m_statsTable->setVisible(hasRows || m_statsEmptyText.isEmpty());
    const int width = m_statsArea->width();
    const int height = m_statsArea->height();
    if (hasRows || m_statsEmptyText.isEmpty())
        m_statsMessageLabel->setGeometry(0, std::max(height - kStatsMessageStrip, 0), width, kStatsMessageStrip);
    else
        m_statsMessageLabel->setGeometry(0, 0, width, height);
    m_statsMessageLabel->raise();
}

// m_statsRows keeps the order of the snapshot, while m_tableRows is the list on display, reversed
// when ascending. The adapter hears of each change right after it, first the removal and then the
// insertion, so its row count keeps matching the list. Empty lists send no notice.
void ZRQuoteTickWidget::refreshStatsRows()
{
    if (!m_statsTable)
        return;
    IZRTableAdapter *adapter = m_statsTable->adapter();
    if (const qsizetype shown = m_tableRows.size(); shown > 0) {
        m_tableRows.clear();
        if (adapter)
            adapter->notifyRowsRemoved(0, shown);
    }
    m_tableRows = m_statsRows;
    if (m_statsAscending)
        std::reverse(m_tableRows.begin(), m_tableRows.end());
    if (!m_tableRows.isEmpty() && adapter)
        adapter->notifyRowsInserted(0, m_tableRows.size());
}

void ZRQuoteTickWidget::refreshTexts()
{
    if (m_tabs) {
        m_tabs->setTabText(0, IZRLang::tr(kTextTicksTab));
        m_tabs->setTabText(1, IZRLang::tr(kTextStatsTab));
    }
    // The texts for empty lists arrive inside the snapshots, so the providers are asked to send
    // theirs again.
    if (m_tickProvider)
        m_tickProvider->republishSnapshot();
    if (m_statsProvider)
        m_statsProvider->republishSnapshot();
    if (m_statsTable) {
        // The old columns are copied before setColumns replaces them, since their renderers are
        // still needed for the deletion below.
        const QList<ZRTableColumn> previous = m_statsTable->columns();
        m_statsTable->setColumns(tradestatsColumns(m_statsTable, &m_tableRows));
        // The table now paints with the new renderers.
        for (const ZRTableColumn &column : previous)
            if (column.delegate)
                column.delegate->deleteLater();
        applyStatsHeaderPolicy();
    }
}

void ZRQuoteTickWidget::refreshTrendColors()
{
    for (const QList<ZRQuoteTickRowWidget *> &pool : m_rowPools)
        for (ZRQuoteTickRowWidget *row : pool)
            row->applyColors();
    {
        const QScopedValueRollback<bool> relayout(m_relayout, true);
        fitColumns();
        updateRowWindow();
    }
    if (m_statsTable)
        m_statsTable->viewport()->update();
}
