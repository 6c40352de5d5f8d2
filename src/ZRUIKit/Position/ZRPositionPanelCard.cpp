/*
 * Shows an account's positions, orders, order history and cash flow on four tabs (ids 1 to 4) of
 * one card. A load for tabs 1 and 2 fills the unfiltered source rows, applyFilters derives the
 * shown rows from them, and row clicks come back as indices into the shown rows; tabs 3 and 4 hand
 * their filters to widgets and a store of their own. Replies carry the generation they were asked
 * under and are dropped once it has moved on. Snapshots for each tab, filled from loads or from
 * the shared data store, let a tab show rows at once while newer ones are fetched.
 */
#include "ZRUIKit/Position/ZRPositionPanelCard.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Trade/Order/ZROrderSubmitResult.h"
#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserAccount.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRUIKit/CashFlow/ZRCashFlowFilterMenus.h"
#include "ZRUIKit/History/ZROrderDetailPopup.h"
#include "ZRUIKit/History/ZROrderDetailTexts.h"
#include "ZRUIKit/List/ZRDetailPopupSupport.h"
#include "ZRUIKit/List/ZRFilterMenuSupport.h"
#include "ZRUIKit/List/ZRListFilterMenus.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTableTopBar.h"
#include "ZRUIKit/Order/ZROrderActionConfirm.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"
#include "ZRUIKit/Order/ZRTradeUnlock.h"
#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/Popup/ZRPopupTitleBar.h"
#include "ZRStdUI/StdUI/ZROverlayScrollView.h"
#include "ZRStdUI/StdUI/ZRScrollBar.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/CashFlow/ZRCashFlowFilters.h"
#include "ZRUIKit/CashFlow/ZRCashFlowListWidget.h"
#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"
#include "ZRUIKit/History/ZRHistoryOrderWidget.h"
#include "ZRUIKit/List/ZRListFilters.h"
#include "ZRUIKit/Position/ZRPositionPanelFilterState.h"
#include "ZRUIKit/Position/ZRPositionPanelRows.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <optional>

namespace {

// The valuation a tab-1 request was made with; a reply under other settings is stale.
struct CardValuation
{
    // 1 is also the value reloadCurrentTab tests to tell the view that costs are diluted.
    int32_t costType = 1;
    ZRUSValuationOptions options;

    // Reads the preferences afresh on each call. Replies compare this with the copy they captured,
    // so a setting changed while a request was on its way makes them unequal.
    static CardValuation current()
    {
        return {int32_t(ZRTradePreferences::costType()),
                {ZRTradePreferences::usPreMarketPriceEnabled(), ZRTradePreferences::usPostMarketPriceEnabled(),
                 ZRTradePreferences::usOvernightPriceEnabled()}};
    }
    // Memberwise: a different cost type or a difference in the price options is enough to make
    // rows and summaries count as made under other settings.
    bool operator==(const CardValuation &) const = default;
};

// The constructor reads the market choice of the positions tab under this group and key, and
// setPositionMarket writes it. Changing either string orphans the choices users have saved.
const char *const kPositionPanelGroup = "trade.position_panel";
const char *const kPositionMarketKey = "market";

// The card's single-select menus: a new one replaces the open one; a choice
// reaches onChosen and closes the menu. The menu is the card's child, so the
// handler never outlives the card.
void openCardFilterMenu(QWidget *card, QPointer<ZRMenuPopup> &slot, QWidget *anchor, const QString &objectName,
                        const QList<ZRMenuPopup::Item> &items, const QPoint &at,
                        std::function<void(const QVariant &)> onChosen)
{
    // Deleting through an empty QPointer does nothing, and deleting a live menu empties the slot
    // by itself, so no separate test or reset is needed.
    delete slot.data();
    auto *menu = new ZRMenuPopup(card);
    menu->setObjectName(objectName);
    menu->setPopupStyle(ZRMenuPopup::ZRMenuPopupStyle::selectCaliber());
    // The menu frees itself when closed, which empties the caller's QPointer. That is why the slot
    // must be a QPointer and not a plain pointer.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    slot = menu;
    QObject::connect(menu, &ZRMenuPopup::itemChosen, card, std::move(onChosen));
    // QPoint::isNull is true for (0, 0), so a default-made point means "no position given" and the
    // menu opens below the filter button. Other points place it exactly there.
    if (at.isNull())
        menu->popupUnder(anchor, items, ZRMenuPopup::kLeft, kZRFilterMenuGap);
    else
        menu->popupAt(at, items);
}

constexpr int kSuggestionWidth = 260;

// Why wealth orders cannot be shown on the positions tab: the account has no
// fund trading, or the wealth positions are elsewhere.
unsigned int wealthUnavailableTextId()
{
    // Without known user data the fund permission cannot be judged, so the general text 60545 is
    // used. Only user data that is present but has no account, or an account whose openFundTrade
    // is not 1, gives 60546.
    const IZRUserDataService *users = IZRUserDataService::instance();
    if (users && users->hasUserInfo()) {
        const ZRUserAccount *account = users->currentAccount();
        if (!account || account->openFundTrade != 1)
            return 60546;
    }
    return 60545;
}

// The two lists go with the two passes of fetchWealthOrderPage: the first is asked for without a
// time limit, the second only within 24 hours. They share no status, but an order whose status
// moves between the two requests can still come back twice, which is why the passes skip ids they
// already hold.
const QList<int> kWealthPhaseOneStatuses = {0, 1, 3, 5};
const QList<int> kWealthPhaseTwoStatuses = {2, 6, 7, 9, 10};

} // namespace

// What a tab needs to be shown again without a request. It is valid only for the conditions stored
// with it: the valuation for tab 1, the product types for tab 2. snapshotMatches compares these
// before the rows are used.
struct ZRPositionPanelCard::TabSnapshot
{
    // On tab 2, rows and orders run in parallel: row i was built from orders[i]. On tab 1 orders
    // stays empty.
    ZRPositionRowSet rows;
    QList<ZROrder> orders;
    QHash<QString, ZRAccountOrder> wealthOrders;
    ZRPositionPanelSummary panelSummary;
    CardValuation valuation;
    QSet<int> productTypes;
    // Tab 2: the count its rows came with; -1 unknown.
    int orderCount = -1;
    // The store's pages these rows were built from. They stay empty until rememberSharedSnapshot
    // fills them, and an empty one counts as "not the same page", so the rows are then rebuilt
    // from the store.
    CZRTradePanelDataStore::Snapshot<ZRListBase<ZRHoldPosition>> sharedHoldings;
    CZRTradePanelDataStore::Snapshot<ZRListBase<ZROrder>> sharedRecentOrders;
    CZRTradePanelDataStore::Snapshot<ZRAccountOrderResult> sharedRecentWealthOrders;
    CZRTradePanelDataStore::Snapshot<ZRAccountOrderResult> sharedTodayWealthOrders;
};

// The card's whole state. It is freed before the child widgets are, so the destructor first cuts
// the ways by which a child could still call into it.
struct ZRPositionPanelCard::Private
{
    ZRPopupTitleBar *titleBar = nullptr;
    bool accountPagePresentation = false;
    ZRPositionPanelView *view = nullptr;
    ZROverlayScrollView *scrollArea = nullptr;
    // The unfiltered rows of the published tab. Filters never change it, so a filter can be lifted
    // without a new request.
    ZRPositionRowSet source;
    // The rows that pass the filters, in the order the view has them. Row numbers coming from the
    // view index this set, not source.
    ZRPositionRowSet shown;
    QList<ZROrder> orders;
    // Pages gather here and replace orders in one move when the last has come, so a run that fails
    // half way leaves the displayed rows whole.
    QList<ZROrder> loadingOrders;
    QHash<QString, ZRAccountOrder> wealthOrders;
    QHash<QString, ZRAccountOrder> loadingWealthOrders;
    // The order count gathered during a load: the securities total plus the totals of the two
    // wealth passes. It becomes orderCount when the rows are published.
    int loadingTotal = 0;
    // The tab whose rows source holds, or -1 for none. It can differ from the view's current tab
    // between a tab switch and the arrival of its rows.
    int publishedTab = -1;
    CardValuation publishedValuation;
    // Set when a reload was wanted while the card was hidden, and by hiding itself; showEvent pays
    // it off.
    bool pendingReload = false;
    // True when usable rows were on display as the load began. A failed fetch then keeps them
    // instead of putting the view in its failed state.
    bool rowsFromSnapshot = false;
    // Maps a shown row to its index in orders: with {0, 3, 5}, shown row 1 is orders[3]. It is
    // replaced together with shown and must not outlive a change of orders.
    QList<int> shownOrderIndices;
    ZRPositionPanelFilterState filters;
    QPointer<ZRMenuPopup> filterMenu;
    QList<ZROrderSecuritySearchPopup::Item> suggestionItems;
    QPointer<ZROrderSecuritySearchPopup> suggestionPopup;
    int suggestionTab = -1; // the tab whose securities the popup offers
    ZROrderDetailPopup *detailPopup = nullptr;
    QPointer<CZRQuestionPopup> cancelConfirmPopup;
    QPointer<CZRNotificationPopup> cancelResultPopup;
    QPointer<CZRQuestionPopup> messagePopup;
    QDate publishedHistoryFrom;
    QDate publishedHistoryTo;
    // Raised whenever a pending order detail should no longer open: a newer click, other rows,
    // hiding the card or closing the popup.
    uint64_t detailGeneration = 0;
    // Allows one cancel at a time. An account change must clear it as well, because the reply that
    // would do so is then ignored.
    bool cancelInFlight = false;
    bool trackingAcquired = false;
    // Ties confirmations, unlock callbacks and cancel replies to the account they were started
    // for. It differs from reloadGeneration, which moves on with every ordinary reload.
    uint64_t accountGeneration = 0;
    std::string accountKey;
    QTimer *reloadTimer = nullptr;
    // Today's orders of the account, as the orders tab's rows came with it; -1 until known.
    int orderCount = -1;
    QHash<int, TabSnapshot> tabSnapshots;
    ZRPositionPanelSummary panelSummary;
    // The last asset detail as received. panelSummary is derived from it for the chosen markets
    // and display currency, so a change of either needs no new request.
    std::optional<ZRAssetsDetail> summary;
    ZRPositionHoldingFigures shownFigures; // the ratio and profit lookups the shown rows took
    // Separate from reloadGeneration because the prefetch runs beside the current tab's load; a
    // plain reload of the tab does not by itself invalidate it.
    uint64_t prefetchGeneration = 0;
    uint64_t reloadGeneration = 0;
    QString displayCurrency;
    ZRScrollBar *horizontalBar = nullptr;
};

// Builds the widgets first, then the timer, then the subscriptions. The closing retranslate goes
// through updateFilterLabels and applyFilters, which use the view, the scroll area and the
// filters, so it has to stay behind their creation.
ZRPositionPanelCard::ZRPositionPanelCard(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrPositionPanelCard"));
    d->filters.positionMarkets = zrParsePositionMarketSetting(
        QString::fromStdString(IZRConfig::getString(kPositionPanelGroup, kPositionMarketKey, std::string())));

    d->titleBar = new ZRPopupTitleBar(this);
    d->titleBar->setObjectName(QStringLiteral("zrPositionPanelTitleBar"));
    d->titleBar->setNavigationVisible(false);
    d->titleBar->setCloseVisible(false);
    d->titleBar->setSeparatorVisible(true);
    connect(d->titleBar, &ZRPopupTitleBar::closeRequested, this, &ZRPositionPanelCard::closeRequested);

    d->scrollArea = new ZROverlayScrollView(this);
    d->scrollArea->setObjectName(QStringLiteral("zrPositionPanelScroll"));
    d->scrollArea->setFrameShape(QFrame::NoFrame);
    // Sideways scrolling belongs to the card's own bar, which is handed to the view below; a
    // second bar from the scroll area would take room inside the viewport.
    d->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->scrollArea->setWidgetResizable(true);
    d->scrollArea->viewport()->setAutoFillBackground(false);

    d->view = new ZRPositionPanelView(d->scrollArea);
    d->scrollArea->setWidget(d->view);

    d->horizontalBar = new ZRScrollBar(Qt::Horizontal, this);
    d->horizontalBar->setObjectName(QStringLiteral("zrPositionCardHorizontalScroll"));
    d->horizontalBar->setAutoHide(false);
    // Queued, so the layout runs from the event loop after the bar has finished changing its
    // range, not in the middle of it.
    connect(d->horizontalBar, &QScrollBar::rangeChanged, this, &ZRPositionPanelCard::layoutContent,
            Qt::QueuedConnection);
    d->view->setExternalHorizontalScrollBar(d->horizontalBar);
    // The bar spans the viewport, whose size the scroll area settles after the
    // card's own resize (at the first show, after the card's). The view sets
    // the bar's range with its signals blocked and shows it exactly while
    // there is something to scroll: its showing and hiding give the room.
    d->scrollArea->viewport()->installEventFilter(this);
    d->horizontalBar->installEventFilter(this);

    setAutoFillBackground(true);
    applyBackground();
    connect(&ZRThemeManager::instance(), &ZRThemeManager::themeChanged, this, &ZRPositionPanelCard::applyBackground);

    CZRToastManager::instance().registerPanel(this, d->scrollArea->viewport());

    d->reloadTimer = new QTimer(this);
    // Starting a running single-shot timer begins its interval again, so a burst of updates ends
    // in one reload, kReloadDelayMs after the last of them.
    d->reloadTimer->setSingleShot(true);
    d->reloadTimer->setInterval(kReloadDelayMs);
    connect(d->reloadTimer, &QTimer::timeout, this, [this] {
        if (!isVisible())
            return;
        reloadCurrentTab();
        prefetchOrders();
    });

    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance()) {
        // A direct connection runs the handler before the store's emit returns. The new page can
        // therefore already be on display when the reply to the card's own request arrives, a case
        // fetchHoldings checks for.
        connect(store, &CZRTradePanelDataStore::snapshotChanged, this, &ZRPositionPanelCard::onSharedSnapshotChanged,
                Qt::DirectConnection);
        connect(store, &CZRTradePanelDataStore::snapshotInvalidated, this,
                &ZRPositionPanelCard::onSnapshotInvalidated, Qt::DirectConnection);
    }

    IZRMessageDispatch::bind(
        kZRMsg_OrderUpdate,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            // The kind travels in p2; a message without a body or without p2 counts as kind 0 and
            // takes the delayed reload.
            const int tab = d->view->currentTabId();
            const uint64_t kind = body && body->has_p2() ? body->p2() : 0;
            // Kind 1 starts nothing on tabs 1 and 2, the two tabs that onSnapshotInvalidated
            // reloads on the store's signal. On the other tabs it goes on to the timer.
            if ((tab == 1 || tab == 2) && kind == 1)
                return;
            // A write of unknown result: the card shows at once whether it was carried out.
            if (kind == ZROrderSubmitter::kOrderUpdateResultUnknown && isVisible()) {
                // A delayed reload still pending would only repeat the one made here.
                d->reloadTimer->stop();
                reload();
                return;
            }
            startReloadTimer();
        },
        this);
    IZRMessageDispatch::bind(
        kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { clearAccountRows(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_TradeSessionChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            // A lost session takes its rows along; the holdings and orders the
            // account shows while trading is locked load again, or the card
            // would say "loading" until the trader unlocks.
            IZRTradeDataService *service = IZRTradeDataService::instance();
            if (!service || !service->isTradeSessionAvailable())
                clearAccountRows();
            startReloadTimer();
        },
        this);
    bindView();
    IZRMessageDispatch::bind(
        kZRMsg_TradePrefChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            // Without p1 the message does not say which preference changed, so nothing is thrown
            // away for it.
            if (body && body->has_p1())
                onTradePreferenceChanged(body->p1());
        },
        this);
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    // Names in the client's language come in after the rows.
    connect(ZRSecurityNames::instance(), &ZRSecurityNames::changed, this, [this] {
        // Snapshots are renamed too, or switching tabs would bring the earlier names back. The
        // shown rows are rebuilt only if a name in source did change.
        for (TabSnapshot &snapshot : d->tabSnapshots)
            zrPositionRenameRows(snapshot.rows);
        if (zrPositionRenameRows(d->source))
            applyFilters();
    });
    retranslate();
}

ZRPositionPanelCard::~ZRPositionPanelCard()
{
    // Released whether or not trackingAcquired is set, so the service keeps no entry for a card
    // that is gone.
    if (IZRTradeOrderService *service = IZRTradeOrderService::instance())
        service->releaseTracking(this);
    // The bound handlers capture the bare this pointer, so they must be unbound before the object
    // goes.
    IZRMessageDispatch::unBind(this);
    // The children outlive the private record by a moment: nothing they emit
    // while being deleted may reach it.
    d->scrollArea->viewport()->removeEventFilter(this);
    d->horizontalBar->removeEventFilter(this);
    d->view->disconnect(this);
    d->horizontalBar->disconnect(this);
    d->reloadTimer->disconnect(this);
    if (d->suggestionPopup)
        d->suggestionPopup->disconnect(this);
    if (d->detailPopup) {
        d->detailPopup->disconnect(this);
        delete d->detailPopup; // a top-level window of its own
    }
}

ZRPositionPanelView *ZRPositionPanelCard::view() const
{
    return d->view;
}

// Loads the tab on display and then, beside it, the orders tab's rows and count. On tab 2 the
// second call returns at once, as the tab's own load covers them.
void ZRPositionPanelCard::reload()
{
    reloadCurrentTab();
    prefetchOrders();
}

int ZRPositionPanelCard::requiredWidth() const
{
    // The card's present width plus what the view lacks. For example, a card 400 wide with a view
    // of 380 that needs 460 gives 400 + (460 - 380) = 480. A view with room to spare gives less
    // than the present width.
    return d->view ? width() + (d->view->requiredWidth() - d->view->width()) : width();
}

QSize ZRPositionPanelCard::sizeHint() const
{
    return {kCardWidth, kMaxTableHeight + kTitleBarHeight};
}

void ZRPositionPanelCard::setAccountPagePresentation(bool on)
{
    // The flag is set first because applyBackground and layoutContent both read it. The layout
    // then gives the title bar's height to the list, and updateGeometry makes the parent layout
    // ask again.
    d->accountPagePresentation = on;
    applyBackground();
    d->titleBar->setVisible(!on);
    d->view->setAccountPagePresentation(on);
    layoutContent();
    updateGeometry();
}

void ZRPositionPanelCard::setDisplayCurrency(const QString &currency)
{
    // Trimmed and upper-cased before the comparison, so " usd " and "USD" are the same currency
    // and the second call changes nothing.
    const QString normalized = currency.trimmed().toUpper();
    if (normalized == d->displayCurrency)
        return;
    d->displayCurrency = normalized;
    // Other tabs need no work now: returning to tab 1 runs updateFilterLabels, which computes the
    // summary again with the new currency.
    if (d->view->currentTabId() == 1)
        applyPositionSummary();
}

void ZRPositionPanelCard::applyBackground()
{
    const QString token = d->accountPagePresentation ? QStringLiteral("ct-block-primary")
                                                     : QStringLiteral("ct-block-prominent");
    // The theme colour is copied into the palette, so a theme change does not reach it by itself;
    // hence the connection to themeChanged. The card takes over the scroll area's palette so both
    // are filled alike.
    QPalette palette = d->scrollArea->palette();
    palette.setBrush(QPalette::All, QPalette::Window, *ZRUiResProvider::instance().color(token));
    d->scrollArea->setPalette(palette);
    d->scrollArea->setAutoFillBackground(true);
    setPalette(d->scrollArea->palette());
}

void ZRPositionPanelCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

// Only listens: the event is always passed on to the base class, so the viewport and the bar
// handle it as usual.
bool ZRPositionPanelCard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((watched == d->scrollArea->viewport() && type == QEvent::Resize)
        || (watched == d->horizontalBar && (type == QEvent::Show || type == QEvent::Hide)))
        layoutContent();
    return QWidget::eventFilter(watched, event);
}

void ZRPositionPanelCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The owed reload goes through the timer, so a quick series of show and hide does not send a
    // request each time: hideEvent stops the timer and owes the reload again. A card that owes
    // nothing starts no load here.
    if (d->pendingReload) {
        d->pendingReload = false;
        d->reloadTimer->start();
    }
    acquireTracking();
    // The store polls the summary for this card only while it is visible; hideEvent takes the
    // request back.
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance())
        store->setSummaryPolling(this, true);
}

void ZRPositionPanelCard::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance())
        store->setSummaryPolling(this, false);
    // Loads in flight are dropped below: the next show loads again.
    d->pendingReload = true;
    d->reloadTimer->stop();
    // Both counters move on so that replies still on their way find another generation and do
    // nothing. An order prefetch is left alone, since it fills just the count and the snapshot of
    // tab 2.
    ++d->reloadGeneration;
    ++d->detailGeneration;
    closeActionPopups();
    if (ZRHistoryOrderWidget *history = d->view->historyWidget())
        history->stop();
    if (ZRCashFlowListWidget *cashFlow = d->view->cashFlowWidget())
        cashFlow->stop();
    if (d->trackingAcquired)
        releaseTracking();
}

void ZRPositionPanelCard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        retranslate();
}

void ZRPositionPanelCard::acquireTracking()
{
    // The flag is set only when a service took the request. Otherwise it stays false, and the next
    // reload of a visible card tries again.
    if (IZRTradeOrderService *service = IZRTradeOrderService::instance()) {
        service->acquireTracking(this);
        d->trackingAcquired = true;
    }
}

void ZRPositionPanelCard::releaseTracking()
{
    if (IZRTradeOrderService *service = IZRTradeOrderService::instance())
        service->releaseTracking(this);
    d->trackingAcquired = false;
}

void ZRPositionPanelCard::startReloadTimer()
{
    // A hidden card owes the reload to its next show.
    if (isVisible())
        d->reloadTimer->start();
    else
        d->pendingReload = true;
}

// Connects the view's signals to the card. Several buttons serve more than one tab, so the tab is
// read when the button is clicked and decides whose menu opens.
void ZRPositionPanelCard::bindView()
{
    ZRPositionPanelView *view = d->view;
    connect(view, &ZRPositionPanelView::currentTabChanged, this, [this] {
        hideSuggestions();
        updateFilterLabels(); // on tab 4 also its date range and option lists
        reloadCurrentTab();
    });
    connect(view, &ZRPositionPanelView::actionClicked, this, &ZRPositionPanelCard::onActionClicked);
    connect(view, &ZRPositionPanelView::positionTradeClicked, this, &ZRPositionPanelCard::emitPositionTrade);
    connect(view, &ZRPositionPanelView::detailClicked, this, &ZRPositionPanelCard::showOrderDetails);
    connect(view, &ZRPositionPanelView::modifyClicked, this, &ZRPositionPanelCard::modifyOrder);
    connect(view, &ZRPositionPanelView::rowActivated, this, &ZRPositionPanelCard::openSecurity);
    connect(view, &ZRPositionPanelView::retryRequested, this, &ZRPositionPanelCard::reload);
    // The numbers choose the filter in showFilterMenu: 0 product type, 1 market, 2 currency.
    connect(view, &ZRPositionPanelView::typeFilterClicked, this, [this] { showFilterMenu(0); });
    connect(view, &ZRPositionPanelView::marketFilterClicked, this, [this] { showFilterMenu(1); });
    connect(view, &ZRPositionPanelView::currencyFilterClicked, this, [this] {
        if (d->view->currentTabId() == 4)
            showCashFlowFilterMenu(int(ZRCashFlowFilterKind::kCurrency));
        else
            showFilterMenu(2);
    });
    connect(view, &ZRPositionPanelView::statusFilterClicked, this, [this] {
        if (d->view->currentTabId() == 4)
            showCashFlowFilterMenu(int(ZRCashFlowFilterKind::kFlowType));
        else
            showOrderFilterMenu(false);
    });
    // Tabs 3 and 4 keep direction in their own filter sets; the remaining tabs share
    // orderDirection and its menu.
    connect(view, &ZRPositionPanelView::directionFilterClicked, this, [this] {
        const int tab = d->view->currentTabId();
        if (tab == 3)
            showHistoryFilterMenu(kZRListFilterDirection);
        else if (tab == 4)
            showCashFlowFilterMenu(int(ZRCashFlowFilterKind::kDirection));
        else
            showOrderFilterMenu(true);
    });
    connect(view, &ZRPositionPanelView::filterChipClicked, this, &ZRPositionPanelCard::onFilterChipClicked);
    connect(view, &ZRPositionPanelView::dateRangeChanged, this, &ZRPositionPanelCard::onDateRangeChanged);
    // Typing only offers suggestions and leaves the rows as they are; chooseSuggestion does the
    // filtering. An emptied box has nothing to choose, so the search filter is lifted right here.
    connect(view, &ZRPositionPanelView::searchTextChanged, this, [this](const QString &text) {
        runSearchSuggest(text);
        if (text.trimmed().isEmpty())
            applySearchText(QString());
    });
    // The option lists arrive after the tab is shown, and the button texts are built from them, so
    // the labels are made again when they change.
    if (ZRCashFlowStore *store = ZRCashFlowStore::instance())
        connect(store, &ZRCashFlowStore::optionsChanged, this, &ZRPositionPanelCard::updateFilterLabels);
}

void ZRPositionPanelCard::layoutContent()
{
    d->titleBar->setGeometry(0, 0, width(), kTitleBarHeight);
    // A range that starts to scroll has a maximum above 0. Without one the bar gets no height and
    // the list takes its place.
    const int barHeight = d->horizontalBar->maximum() > 0 ? d->horizontalBar->sizeHint().height() : 0;
    const int top = d->accountPagePresentation ? 0 : kTitleBarHeight;
    // Never negative, even when the card is lower than the title bar and the scroll bar together.
    const int areaHeight = std::max(0, height() - barHeight - top);
    d->scrollArea->setGeometry(0, top, width(), areaHeight);
    const int viewportWidth = d->scrollArea->viewport()->width();
    // The bar is inset by 16 on both sides: a viewport 400 wide gives a bar of 368 starting at 16.
    // Up to 32 nothing remains between the insets, and the width is held at 0.
    d->horizontalBar->setGeometry(16, top + areaHeight, viewportWidth < 33 ? 0 : viewportWidth - 32, barHeight);
}

void ZRPositionPanelCard::retranslate()
{
    d->titleBar->setTitle(IZRLang::tr(60208));
    updateFilterLabels();
    // Row texts are built in the current language, so they are made anew from the stored orders
    // without asking the server. Rows beyond the end of orders are holdings, for which only the
    // first cell is replaced.
    if (!d->source.rows.isEmpty()) {
        const bool history = d->view->currentTabId() == 3;
        for (qsizetype i = 0; i < d->source.size(); ++i) {
            if (i < d->orders.size()) {
                const ZROrder &order = d->orders.at(i);
                const QString id = QString::fromStdString(order.orderId);
                d->source.rows[i] = d->wealthOrders.contains(id)
                                        ? zrPositionWealthOrderRow(d->wealthOrders.value(id), history)
                                        : zrPositionOrderRow(order, history);
            } else {
                d->source.rows[i].cell0 = IZRLang::tr(60469);
            }
        }
        // The rebuilt rows take their texts from the orders again, so the names from the name
        // service have to be put back before filtering.
        zrPositionRenameRows(d->source);
        applyFilters();
    }
    // Snapshots hold finished texts in the former language and cannot be kept. The published tab
    // is saved again from the rows just rebuilt; its store pages are not remembered, so the next
    // shared page is turned into rows afresh.
    d->tabSnapshots.clear();
    if (d->publishedTab >= 0)
        saveTabSnapshot(d->publishedTab);
}

void ZRPositionPanelCard::onTradePreferenceChanged(uint64_t which)
{
    // Only values 1 to 4 affect what is shown here; other preferences leave the rows and snapshots
    // untouched.
    if (which < 1 || which > 4)
        return;
    // Values, costs and profits were computed under the old setting, so both the holdings snapshot
    // and the summary are dropped. This happens on every tab, so that a later switch to tab 1
    // cannot bring them back.
    d->tabSnapshots.remove(1);
    d->summary.reset();
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance())
        store->setValuationOptions(CardValuation::current().options);
    if (d->view->currentTabId() != 1)
        return;
    // Moved on before the rows are cleared, so a reply asked for under the old setting cannot fill
    // the table again.
    ++d->reloadGeneration;
    clearQueryRows();
    d->view->setDilutedCost(ZRTradePreferences::costType() == 1);
    if (isVisible())
        reloadCurrentTab();
    else
        d->pendingReload = true;
}

void ZRPositionPanelCard::onSnapshotInvalidated(EnZRTradePanelDataKind kind)
{
    const int tab = d->view->currentTabId();
    // Tab 1 follows holdings and summary, tab 2 only orders. The reload is delayed, so two kinds
    // invalidated in a row lead to one reload.
    const bool followed = (tab == 1 && (kind == EnZRTradePanelDataKind::Holdings ||
                                        kind == EnZRTradePanelDataKind::Summary)) ||
                          (tab == 2 && kind == EnZRTradePanelDataKind::Orders);
    if (followed)
        startReloadTimer();
}

void ZRPositionPanelCard::reloadCurrentTab()
{
    // Taken first: from here on, replies and queued page requests of earlier runs see a different
    // number and stop.
    const uint64_t generation = ++d->reloadGeneration;
    const int tab = d->view->currentTabId();
    const CardValuation valuation = CardValuation::current();
    // Another tab's securities are no suggestions here, however the tab changed.
    if (tab != d->suggestionTab)
        hideSuggestions();

    // A lost trade session released tracking; a visible card takes it again
    // once it reloads, or it would stop following open-order statuses.
    if (isVisible() && !d->trackingAcquired)
        acquireTracking();

    bool shared = false;
    if (tab == 1 || tab == 2) {
        // The account is synchronised before the store's pages are read, because a change of
        // account drops the snapshots that would otherwise pass as current.
        syncSharedPanelAccount();
        shared = tab == 1 ? cacheSharedPositions() : cacheSharedOrders();
    }
    d->view->setDilutedCost(valuation.costType == 1);

    if (tab != 3) {
        // The history widget loads by itself while started, so it is stopped when another tab is
        // current. Tab 3 starts it later, in reloadHistoryWidget, once its dates are set.
        if (ZRHistoryOrderWidget *history = d->view->historyWidget())
            history->stop();
    }
    if (ZRCashFlowListWidget *cashFlow = d->view->cashFlowWidget()) {
        if (tab == 4)
            cashFlow->start();
        else
            cashFlow->stop();
    }
    updateFilterLabels();

    if (shared) {
        // The shared page was just stored as the tab's snapshot, or already matched it, so
        // restoring takes the newest rows the store has.
        d->rowsFromSnapshot = restoreTabSnapshot(tab);
    } else if (tab == 3) {
        d->rowsFromSnapshot = d->publishedTab == 3 && d->filters.historyFrom == d->publishedHistoryFrom &&
                              d->filters.historyTo == d->publishedHistoryTo;
    } else {
        // Rows on display may stay during the load if they belong to this tab and to the same
        // conditions. If not, the tab's snapshot is tried; if that fails too, the table is emptied
        // and shows loading. Going from tab 1 to 2 and back thus shows the holdings at once,
        // unless the valuation changed meanwhile.
        bool kept = d->publishedTab == tab;
        if (kept && (tab == 2 || tab == 4))
            kept = snapshotMatches(tab);
        if (kept && tab == 1)
            kept = valuation == d->publishedValuation;
        d->rowsFromSnapshot = kept || restoreTabSnapshot(tab);
    }

    // An interrupted run may have left some pages here; without this they would be published
    // together with the new ones.
    d->loadingOrders.clear();
    d->loadingWealthOrders.clear();
    d->loadingTotal = 0;
    if (!d->rowsFromSnapshot)
        clearQueryRows();

    if (!IZRTradeDataService::instance()) {
        ZRLOG_WARN(Trade, "[position-panel] trade data service not ready");
        d->view->setLoadState(ZRPositionPanelView::kFailed);
        return;
    }
    switch (tab) {
    case 1:
        fetchPositionSummary(generation);
        fetchHoldings(generation);
        break;
    case 2:
        // Securities orders come first, and fetchOrderPage goes on to the wealth orders by itself
        // if they are wanted too. With neither product type chosen an empty list is published, so
        // the tab does not stay in its loading state.
        if (d->filters.productTypes.contains(0))
            fetchOrderPage(generation, 0);
        else if (d->filters.productTypes.contains(1))
            fetchWealthOrderPage(generation, 0, false);
        else
            publishOrders(generation);
        break;
    case 3:
        fetchHistory(generation);
        break;
    default:
        break;
    }
}

void ZRPositionPanelCard::fetchHoldings(uint64_t generation)
{
    const CardValuation valuation = CardValuation::current();
    auto reply = [this, guard = QPointer<ZRPositionPanelCard>(this), generation,
                  valuation](bool ok, const ZRListBase<ZRHoldPosition> &page) {
        // The guard is tested first, since the other tests read the card. The valuation is
        // compared as well, so a reply is refused from the moment a preference changes, even
        // before the message about it arrives.
        if (!guard || generation != d->reloadGeneration || !(CardValuation::current() == valuation))
            return;
        if (d->rowsFromSnapshot) {
            if (!ok) {
                ZRLOG_WARN(Trade, "[position-panel] holdings refresh failed, keep snapshot");
                return;
            }
            // The store's change signal may already have put this very page on display. Publishing
            // it again would rebuild the same rows.
            if (sharedSnapshotMatches(1))
                return;
        }
        // This point is reached on failure only when no earlier rows are shown. The table is then
        // emptied and publishedTab becomes -1, so the next load does not take the empty table for
        // kept rows.
        d->source = ok ? zrPositionHoldingRows(page) : ZRPositionRowSet{};
        d->orders.clear();
        d->wealthOrders.clear();
        d->publishedTab = ok ? 1 : -1;
        d->publishedValuation = valuation;
        applyFilters();
        d->view->setLoadState(ok ? ZRPositionPanelView::kReady : ZRPositionPanelView::kFailed);
        if (ok) {
            // This order matters: saving replaces the whole snapshot entry, and the store's page
            // is then noted in the new one. The other way round the note would be lost.
            saveTabSnapshot(1);
            rememberSharedSnapshot(1);
        }
    };
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance()) {
        store->fetchHoldings(valuation.costType, std::move(reply), valuation.options);
    } else {
        // Relies on the test in reloadCurrentTab, which returns before this call when there is no
        // trade data service.
        IZRTradeDataService::instance()->fetchHoldings(std::move(reply), false, {}, {}, 0, kPageSize,
                                                       valuation.costType, valuation.options);
    }
}

void ZRPositionPanelCard::reloadHistoryWidget()
{
    ZRHistoryOrderWidget *history = d->view->historyWidget();
    if (!history)
        return;
    // Filters and dates are handed over before the start, so the first request already uses them.
    // Invalid dates are not passed on.
    history->setListFilters(d->filters.historyFilters);
    updateFilterLabels();
    if (d->filters.historyFrom.isValid() && d->filters.historyTo.isValid())
        history->setDateRange(d->filters.historyFrom, d->filters.historyTo);
    if (d->view->currentTabId() == 3 && isVisible())
        history->start();
    else
        history->stop();
}

// Used at logout and when the trade session is lost: stops what is running, then empties rows,
// snapshots, counts and summary. Filters on markets, status and direction are kept; the cash flow
// filters and the history dates go.
void ZRPositionPanelCard::clearAccountRows()
{
    ++d->reloadGeneration;
    d->filters.cashFlowFilters = ZRCashFlowFilters{};
    ++d->detailGeneration;
    // Makes open confirmations, unlock callbacks and cancel replies of this account do nothing.
    // The reply no longer clears cancelInFlight, so that is done by hand below.
    ++d->accountGeneration;
    if (IZRTradeOrderService *service = IZRTradeOrderService::instance())
        service->releaseTracking(this);
    d->trackingAcquired = false;
    d->reloadTimer->stop();
    d->cancelInFlight = false;

    d->source = {};
    d->orders.clear();
    d->loadingOrders.clear();
    d->wealthOrders.clear();
    d->loadingWealthOrders.clear();
    d->publishedTab = -1;
    d->rowsFromSnapshot = false;
    d->orderCount = -1;
    d->tabSnapshots.clear();
    d->panelSummary = {};
    d->summary.reset();
    // A prefetch still on its way would otherwise bring back the order count and the snapshot just
    // removed.
    ++d->prefetchGeneration;

    d->filters.historyFrom = d->filters.historyTo = QDate();
    if (d->filterMenu)
        d->filterMenu->hide();
    // Nothing of the old account stays open over the new one.
    closeActionPopups();
    hideSuggestions();
    d->suggestionItems.clear();
    d->view->setDateRange(QDate(), QDate());
    d->view->setDefaultDateRange(QDate(), QDate());
    d->view->setSummary({});
    d->view->setLoadState(ZRPositionPanelView::kLoading);
    updateFilterLabels();
    // Comes last and passes the emptied source and the unknown order count of -1 to the view.
    applyFilters();
}

void ZRPositionPanelCard::clearQueryRows()
{
    // Empties only what is displayed. The snapshots, the last asset detail and the order count
    // stay, so callers that must lose these as well drop them themselves.
    d->publishedTab = -1;
    d->source = {};
    d->orders.clear();
    d->wealthOrders.clear();
    // A detail asked for from the vanished rows must not open over the empty table.
    ++d->detailGeneration;
    applyFilters();
    d->panelSummary = {};
    d->view->setSummary(d->panelSummary);
    d->view->setLoadState(ZRPositionPanelView::kLoading);
}

// Snapshots ------------------------------------------------------------------

void ZRPositionPanelCard::saveTabSnapshot(int tab)
{
    // The history tab shows its rows in a widget of its own, so there is nothing here to keep for
    // it.
    if (tab == 3)
        return;
    TabSnapshot snapshot;
    snapshot.rows = d->source;
    snapshot.orders = d->orders;
    snapshot.wealthOrders = d->wealthOrders;
    snapshot.panelSummary = d->panelSummary;
    snapshot.valuation = d->publishedValuation;
    // Stored as the condition under which the orders may be shown again: a snapshot taken with {0}
    // is refused once the filter is {1}.
    snapshot.productTypes = d->filters.productTypes;
    snapshot.orderCount = tab == 2 ? d->orderCount : -1;
    d->tabSnapshots.insert(tab, std::move(snapshot));
}

bool ZRPositionPanelCard::snapshotMatches(int tab) const
{
    // A snapshot counts only if it exists and was made under today's conditions for its tab. It
    // says nothing about age; whether the store has a newer page is for sharedSnapshotMatches to
    // tell.
    const auto it = d->tabSnapshots.constFind(tab);
    if (it == d->tabSnapshots.constEnd())
        return false;
    if (tab == 1)
        return it->valuation == CardValuation::current();
    if (tab == 2)
        return it->productTypes == d->filters.productTypes;
    return true;
}

bool ZRPositionPanelCard::restoreTabSnapshot(int tab)
{
    if (!snapshotMatches(tab))
        return false;
    const TabSnapshot &snapshot = d->tabSnapshots[tab];
    d->source = snapshot.rows;
    d->orders = snapshot.orders;
    d->wealthOrders = snapshot.wealthOrders;
    d->panelSummary = snapshot.panelSummary;
    // The rows change under an open request for details, so that request is dropped.
    ++d->detailGeneration;
    d->publishedTab = tab;
    // For holdings the summary is computed again instead of copied, because the market filter or
    // the display currency may have changed since the snapshot was taken.
    if (tab == 1) {
        d->publishedValuation = snapshot.valuation;
        applyPositionSummary();
    } else {
        d->view->setSummary(d->panelSummary);
    }
    // The rows come back with the count they came with.
    if (tab == 2)
        d->orderCount = snapshot.orderCount;
    applyFilters();
    d->view->setLoadState(ZRPositionPanelView::kReady);
    return true;
}

void ZRPositionPanelCard::rememberSharedSnapshot(int tab)
{
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (!store)
        return;
    // Expects the entry to have been saved already: indexing a missing tab would create an empty
    // snapshot here.
    TabSnapshot &snapshot = d->tabSnapshots[tab];
    const QDate today = QDate::currentDate();
    if (tab == 1) {
        const CardValuation valuation = CardValuation::current();
        snapshot.sharedHoldings = store->holdings(valuation.costType, valuation.options);
    } else if (tab == 2) {
        // Pages are noted only for the chosen product types, and sharedSnapshotMatches tests the
        // same ones.
        if (d->filters.productTypes.contains(0))
            snapshot.sharedRecentOrders = store->orders(false, today);
        if (d->filters.productTypes.contains(1)) {
            snapshot.sharedRecentWealthOrders = store->wealthOrders(false, today);
            snapshot.sharedTodayWealthOrders = store->wealthOrders(true, today);
        }
    }
}

bool ZRPositionPanelCard::sharedSnapshotMatches(int tab) const
{
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (!store || !snapshotMatches(tab))
        return false;
    // Compares the pages noted with the snapshot against those the store gives now. A page that
    // was never noted counts as different, so a snapshot from a prefetch or a language change does
    // not pass.
    const TabSnapshot &snapshot = d->tabSnapshots[tab];
    const QDate today = QDate::currentDate();
    if (tab == 1) {
        const CardValuation valuation = CardValuation::current();
        return snapshot.sharedHoldings && snapshot.sharedHoldings == store->holdings(valuation.costType,
                                                                                     valuation.options);
    }
    if (tab != 2)
        return false;
    // Looked up by the current date, so a match is always judged against what the store has for
    // today.
    if (d->filters.productTypes.contains(0) &&
        (!snapshot.sharedRecentOrders || snapshot.sharedRecentOrders != store->orders(false, today)))
        return false;
    if (d->filters.productTypes.contains(1) &&
        (!snapshot.sharedRecentWealthOrders || snapshot.sharedRecentWealthOrders != store->wealthOrders(false, today) ||
         !snapshot.sharedTodayWealthOrders || snapshot.sharedTodayWealthOrders != store->wealthOrders(true, today)))
        return false;
    return true;
}

bool ZRPositionPanelCard::cacheSharedPositions()
{
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (!store)
        return false;
    const CardValuation valuation = CardValuation::current();
    const auto holdings = store->holdings(valuation.costType, valuation.options);
    // Without holdings in the store there is nothing to share, and the caller falls back to the
    // rows it has or to loading.
    if (!holdings)
        return false;
    // Done before the snapshot is built, since panelSummary is copied into it further down.
    if (const auto detail = store->summary(valuation.costType, valuation.options)) {
        d->summary = *detail;
        applyPositionSummary();
    }
    // The same page was turned into rows before, so only the summary is renewed and the rows are
    // not built twice.
    if (sharedSnapshotMatches(1)) {
        d->tabSnapshots[1].panelSummary = d->panelSummary;
        return true;
    }
    TabSnapshot snapshot;
    snapshot.rows = zrPositionHoldingRows(*holdings);
    snapshot.panelSummary = d->panelSummary;
    snapshot.valuation = valuation;
    d->tabSnapshots.insert(1, std::move(snapshot));
    rememberSharedSnapshot(1);
    return true;
}

bool ZRPositionPanelCard::cacheSharedOrders()
{
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (!store)
        return false;
    const QDate today = QDate::currentDate();
    const bool securities = d->filters.productTypes.contains(0);
    const bool wealth = d->filters.productTypes.contains(1);
    const auto recent = securities ? store->orders(false, today) : nullptr;
    const auto recentWealth = wealth ? store->wealthOrders(false, today) : nullptr;
    const auto todayWealth = wealth ? store->wealthOrders(true, today) : nullptr;
    // All pages wanted must be there. With one missing, the list would look complete although,
    // say, the wealth orders of the last 24 hours are absent.
    if ((securities && !recent) || (wealth && (!recentWealth || !todayWealth)))
        return false;
    if (sharedSnapshotMatches(2))
        return true;

    TabSnapshot snapshot;
    snapshot.productTypes = d->filters.productTypes;
    // Adds the totals the pages state, not the rows they hold: totals of 12 securities orders, 3
    // wealth orders of the first pass and 2 of the second give 17.
    int count = 0;
    if (recent) {
        count = recent->total;
        snapshot.orders.reserve(qsizetype(recent->list.size()));
        for (const ZROrder &order : recent->list)
            snapshot.orders.append(order);
    }
    // An id met twice keeps its first version, because the wealth order is later looked up by id
    // and a second row would share that entry. Orders without an id cannot be looked up and are
    // left out.
    for (const auto &page : {recentWealth, todayWealth}) {
        if (!page)
            continue;
        count += page->total;
        for (const ZRAccountOrder &order : page->list) {
            const QString id = QString::fromStdString(order.orderId);
            if (id.isEmpty() || snapshot.wealthOrders.contains(id))
                continue;
            snapshot.orders.append(zrWealthOrderAsOrder(order));
            snapshot.wealthOrders.insert(id, order);
        }
    }
    // Exactly one row is added for each order and in the same sequence, so row i stays the row of
    // orders[i], as retranslate and the index map need.
    for (const ZROrder &order : snapshot.orders) {
        const auto wealthOrder = snapshot.wealthOrders.constFind(QString::fromStdString(order.orderId));
        snapshot.rows.append(wealthOrder != snapshot.wealthOrders.constEnd()
                                 ? zrPositionWealthOrderRow(*wealthOrder, false)
                                 : zrPositionOrderRow(order, false),
                             zrPositionOrderKey(order), zrPositionIsSecurities(order.productType, order.marketCode));
    }
    d->orderCount = count;
    // Set at once, even if tab 1 is on display, since the orders tab's title shows the count from
    // there too.
    d->view->setOrderCount(count);
    snapshot.orderCount = count;
    d->tabSnapshots.insert(2, std::move(snapshot));
    rememberSharedSnapshot(2);
    return true;
}

void ZRPositionPanelCard::onSharedSnapshotChanged(EnZRTradePanelDataKind kind)
{
    const int tab = d->view->currentTabId();
    // A hidden card ignores the signal; hiding has already left it owing a reload for the next
    // show.
    if (!isVisible() || (tab != 1 && tab != 2))
        return;
    if (syncSharedPanelAccount()) {
        // Pages still coming for the old account must not land under the new one.
        ++d->reloadGeneration;
        startReloadTimer();
    }
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    // A new summary changes the head figures, and through applyPositionSummary the rows only where
    // their ratio or profit figures differ. Holdings are not fetched for it.
    if (tab == 1 && kind == EnZRTradePanelDataKind::Summary) {
        const CardValuation valuation = CardValuation::current();
        if (const auto detail = store->summary(valuation.costType, valuation.options)) {
            d->summary = *detail;
            applyPositionSummary();
        }
        return;
    }
    if (tab == 1 && kind == EnZRTradePanelDataKind::Orders) {
        // The count with the orders tab's rows, both from the page just stored.
        if (!sharedSnapshotMatches(2))
            cacheSharedOrders();
        return;
    }
    const bool followed = (tab == 1 && kind == EnZRTradePanelDataKind::Holdings) ||
                          (tab == 2 && (kind == EnZRTradePanelDataKind::Orders ||
                                        kind == EnZRTradePanelDataKind::WealthOrders));
    // If the rows on hand were built from this very page, the work and the redraw are saved.
    if (!followed || sharedSnapshotMatches(tab))
        return;
    const bool cached = tab == 1 ? cacheSharedPositions() : cacheSharedOrders();
    // From now on the load in flight treats these rows as usable: its failure leaves them on
    // display.
    if (cached && restoreTabSnapshot(tab))
        d->rowsFromSnapshot = true;
}

bool ZRPositionPanelCard::syncSharedPanelAccount()
{
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (!store)
        return false;
    // Returns true only when the store's account differs from the one last seen. The remembered
    // key starts empty, so the first account with a key counts as a change as well.
    const std::string key = store->accountKey();
    if (key == d->accountKey)
        return false;
    d->accountKey = key;
    ++d->accountGeneration;
    // The result of a cancel sent for the old account is dropped unseen; the
    // flag it would have cleared must not block every later cancel.
    d->cancelInFlight = false;
    // Together with the removed snapshots this keeps orders of the former account from appearing
    // on the new account's tab 2.
    ++d->prefetchGeneration;
    d->tabSnapshots.remove(1);
    d->tabSnapshots.remove(2);
    d->summary.reset();
    // None of the new account's orders is known yet: its count is not 0.
    d->orderCount = -1;
    d->view->setOrderCount(-1);
    clearQueryRows();
    return true;
}

// Loading --------------------------------------------------------------------

bool ZRPositionPanelCard::ordersWealthMode() const
{
    // True only when wealth orders are the sole product type on tab 2. With {0, 1} the tab keeps
    // the securities filters, markets instead of currencies.
    return d->view->currentTabId() == 2 && d->filters.productTypes.contains(1) && !d->filters.productTypes.contains(0);
}

void ZRPositionPanelCard::fetchPositionSummary(uint64_t generation)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service || generation != d->reloadGeneration)
        return;
    const CardValuation valuation = CardValuation::current();
    auto reply = [this, guard = QPointer<ZRPositionPanelCard>(this), generation,
                  valuation](bool ok, const ZRAssetsDetail &detail) {
        // The tab is tested in addition to the generation, because the summary belongs to the
        // positions tab alone.
        if (!guard || generation != d->reloadGeneration || d->view->currentTabId() != 1 ||
            !(CardValuation::current() == valuation))
            return;
        if (ok) {
            d->summary = detail;
        } else {
            ZRLOG_WARN(Trade, "[position-panel] asset summary fetch failed");
            // Restored rows came with their own summary figures. With no asset detail at hand,
            // computing again would replace these by empty ones, so they are left.
            if (d->rowsFromSnapshot && !d->summary)
                return;
        }
        applyPositionSummary();
    };
    // Through the store, one answer serves other users of the same data too; the service is the
    // way only when there is no store.
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance())
        store->fetchSummary(valuation.costType, std::move(reply), valuation.options);
    else
        service->fetchAssetsDetail(std::move(reply), 0, {}, 18, false, {}, valuation.costType, valuation.options);
}

void ZRPositionPanelCard::fetchOrderPage(uint64_t generation, int start)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service || generation != d->reloadGeneration)
        return;
    auto reply = [this, guard = QPointer<ZRPositionPanelCard>(this), generation,
                  start](bool ok, const ZRListBase<ZROrder> &page) {
        if (!guard || generation != d->reloadGeneration)
            return;
        if (!ok) {
            ZRLOG_WARN(Trade, "[position-panel] orders page fetch failed: start={}", start);
            // The run ends at the first failed page. What was gathered stays in the loading lists,
            // which the next reload clears, and is never published in part.
            if (!d->rowsFromSnapshot)
                d->view->setLoadState(ZRPositionPanelView::kFailed);
            return;
        }
        for (const ZROrder &order : page.list)
            d->loadingOrders.append(order);
        // Each page repeats the total of the whole list, so it is set, not added; the last page's
        // figure wins.
        d->loadingTotal = page.total;
        const int size = int(page.list.size());
        if (zrPositionHasNextPage(start, size, page.total, kPageSize)) {
            // The next page is requested from the event loop, not from within the reply, so even
            // answers that come immediately cannot nest call in call. The start moves by the rows
            // received: start 100 with 50 rows goes on at 150.
            QTimer::singleShot(0, this, [this, generation, next = start + size] { fetchOrderPage(generation, next); });
            return;
        }
        if (d->filters.productTypes.contains(1))
            fetchWealthOrderPage(generation, 0, false);
        else
            publishOrders(generation);
    };
    // Only the first page can come from the store, whose call takes no start; later pages go
    // straight to the service.
    fetchOpenOrderPage(start == 0, start, std::move(reply));
}

// Runs in two passes over paged results: first the statuses without a time limit, then those
// within 24 hours, and only the end of the second publishes. For mixed lists the securities orders
// are already in loadingOrders when it begins.
void ZRPositionPanelCard::fetchWealthOrderPage(uint64_t generation, int start, bool within24Hours)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service || generation != d->reloadGeneration)
        return;
    ZRAccountOrderQuery query;
    query.within24Hours = within24Hours ? 1 : 0;
    for (int status : within24Hours ? kWealthPhaseTwoStatuses : kWealthPhaseOneStatuses)
        query.orderStatus.push_back(status);
    query.start = start;
    query.count = kPageSize;
    auto reply = [this, guard = QPointer<ZRPositionPanelCard>(this), generation, start,
                  within24Hours](bool ok, const ZRAccountOrderResult &result) {
        if (!guard || generation != d->reloadGeneration)
            return;
        if (!ok) {
            ZRLOG_WARN(Trade, "[position-panel] wealth orders fetch failed: start={}", start);
            if (!d->rowsFromSnapshot)
                d->view->setLoadState(ZRPositionPanelView::kFailed);
            return;
        }
        for (const ZRAccountOrder &order : result.list) {
            const QString id = QString::fromStdString(order.orderId);
            // The list keeps one row for an id even if the order is met in both passes or moves to
            // a later page while paging.
            if (id.isEmpty() || d->loadingWealthOrders.contains(id))
                continue;
            d->loadingOrders.append(zrWealthOrderAsOrder(order));
            d->loadingWealthOrders.insert(id, order);
        }
        // Added once for each pass, on its first page. Adding it on every page would count a total
        // of 70 spread over two pages as 140.
        if (start == 0)
            d->loadingTotal += result.total;
        const int size = int(result.list.size());
        if (zrPositionHasNextPage(start, size, result.total, kPageSize)) {
            QTimer::singleShot(0, this, [this, generation, within24Hours, next = start + size] {
                fetchWealthOrderPage(generation, next, within24Hours);
            });
            return;
        }
        if (within24Hours)
            publishOrders(generation);
        else
            QTimer::singleShot(0, this, [this, generation] { fetchWealthOrderPage(generation, 0, true); });
    };
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    // The store is asked for a pass by its flag and the date; the query with its status list is
    // used only on the direct way to the service.
    if (store && start == 0)
        store->fetchWealthOrders(within24Hours, QDate::currentDate(), std::move(reply));
    else
        service->fetchAccountOrders(std::move(reply), query);
}

void ZRPositionPanelCard::publishOrders(uint64_t generation)
{
    if (generation != d->reloadGeneration)
        return;
    // The gathered orders replace the old ones in one step. The loading lists are then assigned
    // empty values, since a moved-from container should not be relied on for its content.
    d->orders = std::move(d->loadingOrders);
    d->wealthOrders = std::move(d->loadingWealthOrders);
    d->loadingOrders = {};
    d->loadingWealthOrders = {};
    d->source = {};
    const int tab = d->view->currentTabId();
    const bool history = tab == 3;
    // Rows are appended in the sequence of orders, one for each. The filter result refers to
    // orders by these positions, so skipping an order here would make a click act on the wrong
    // one.
    for (const ZROrder &order : std::as_const(d->orders)) {
        const auto wealth = d->wealthOrders.constFind(QString::fromStdString(order.orderId));
        d->source.append(wealth != d->wealthOrders.constEnd() ? zrPositionWealthOrderRow(*wealth, history)
                                                               : zrPositionOrderRow(order, history),
                         zrPositionOrderKey(order), zrPositionIsSecurities(order.productType, order.marketCode));
    }
    if (history) {
        d->publishedTab = 3;
        d->publishedHistoryFrom = d->filters.historyFrom;
        d->publishedHistoryTo = d->filters.historyTo;
        applyFilters();
        d->view->setLoadState(ZRPositionPanelView::kReady);
        return;
    }
    d->orderCount = d->loadingTotal;
    d->publishedTab = tab;
    applyFilters();
    d->view->setLoadState(ZRPositionPanelView::kReady);
    // Saved first and noted with the store's pages second, as the note is written into the entry
    // just saved.
    saveTabSnapshot(d->publishedTab);
    rememberSharedSnapshot(d->publishedTab);
}

void ZRPositionPanelCard::fetchHistory(uint64_t)
{
    const QDate today = QDate::currentDate();
    // The default range is the five years up to today and is set only when a date is missing, so a
    // chosen range survives a reload. From 29 February, addYears falls back to 28 February where
    // the target year has no such day.
    if (!d->filters.historyFrom.isValid() || !d->filters.historyTo.isValid()) {
        d->filters.historyFrom = today.addYears(-5);
        d->filters.historyTo = today;
    }
    d->view->setDateRange(d->filters.historyFrom, d->filters.historyTo);
    d->view->setDefaultDateRange(today.addYears(-5), today);
    reloadHistoryWidget();
}

void ZRPositionPanelCard::prefetchOrders()
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    // Tab 2 loads its own orders, and only securities orders are prefetched, so wealth orders
    // alone leave nothing to do.
    if (!service || d->view->currentTabId() == 2 || !d->filters.productTypes.contains(0))
        return;
    // A newer prefetch replaces the older one. The account and the product types are captured too,
    // because either can change without a new prefetch being started.
    const uint64_t generation = ++d->prefetchGeneration;
    const uint64_t account = d->accountGeneration;
    const QSet<int> productTypes = d->filters.productTypes;
    auto reply = [this, guard = QPointer<ZRPositionPanelCard>(this), generation, account,
                  productTypes](bool ok, const ZRListBase<ZROrder> &page) {
        if (!ok || !guard || generation != d->prefetchGeneration || account != d->accountGeneration ||
            productTypes != d->filters.productTypes)
            return;
        // The orders tab shown meanwhile titles its own rows, which came from an answer of their own.
        if (d->view->currentTabId() == 2)
            return;
        // The count is right even if the page is not the whole list: with 50 of 120 orders
        // received, 120 is shown but no snapshot is stored, since its rows would be incomplete.
        // With 12 of 12, tab 2 can open at once.
        d->orderCount = page.total;
        d->view->setOrderCount(page.total);
        if (qsizetype(page.list.size()) < page.total)
            return;
        TabSnapshot snapshot;
        snapshot.productTypes = productTypes;
        snapshot.orderCount = page.total;
        for (const ZROrder &order : page.list) {
            snapshot.orders.append(order);
            snapshot.rows.append(zrPositionOrderRow(order, false), zrPositionOrderKey(order),
                                 zrPositionIsSecurities(order.productType, order.marketCode));
        }
        d->tabSnapshots.insert(2, std::move(snapshot));
    };
    // On the positions tab the store's copy is used, as that tab follows the store's signals. On
    // tabs 3 and 4 the service is asked directly.
    fetchOpenOrderPage(d->view->currentTabId() == 1, 0, std::move(reply));
}

void ZRPositionPanelCard::fetchOpenOrderPage(bool fromStore, int start,
                                             std::function<void(bool, const ZRListBase<ZROrder> &)> reply)
{
    // Callers may ask for the store only with start 0, because the store's call has no start. With
    // neither a store in use nor a service, the reply is called at once with false, before this
    // method returns.
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (store && fromStore)
        store->fetchOrders(false, QDate::currentDate(), std::move(reply));
    else if (IZRTradeDataService *service = IZRTradeDataService::instance())
        service->fetchOpenOrders(std::move(reply), false, 0, {}, 0, start, kPageSize, "desc");
    else if (reply)
        reply(false, {});
}

void ZRPositionPanelCard::fetchOrderCount(std::function<void(int)> done)
{
    // Reports -1 for a failed request, so that "unknown" is not mistaken for no orders. The
    // callback is not tied to the card's generations; the caller has to judge whether the answer
    // still matters.
    fetchOpenOrderPage(true, 0, [done = std::move(done)](bool ok, const ZRListBase<ZROrder> &page) {
        if (done)
            done(ok ? int(page.total) : -1);
    });
}

// Summary and filters --------------------------------------------------------

void ZRPositionPanelCard::applyPositionSummary()
{
    // Derives the head figures from the last asset detail, or from none. The refiltering at the
    // end cannot loop: applyFilters records the figures it used and does not call back here.
    const ZRPositionSummaryResult result = zrPositionSummaryOf(d->summary, d->filters.positionMarkets, d->displayCurrency);
    d->panelSummary = result.summary;
    d->view->setSummaryCurrency(result.currency);
    d->view->setSummary(result.summary);
    // The snapshot of tab 1 follows, so that saved rows and figures stay together; without a
    // snapshot there is nothing to update.
    const auto snapshot = d->tabSnapshots.find(1);
    if (snapshot != d->tabSnapshots.end())
        snapshot->panelSummary = d->panelSummary;
    // The rows' ratio and profit cells follow a summary that changed them.
    if (d->view->currentTabId() == 1 && d->publishedTab == 1
        && (d->summary ? zrPositionHoldingFigures(*d->summary) : ZRPositionHoldingFigures()) != d->shownFigures)
        applyFilters();
}

// The one way from source to view: filters the rows, then replaces the shown rows, the index map
// and the figures together. Call it after each change to source, the filters or the order count,
// or clicks are matched against outdated rows.
void ZRPositionPanelCard::applyFilters()
{
    const int tab = d->view->currentTabId();
    ZRPositionFilterInput input;
    input.tab = tab;
    input.source = &d->source;
    input.orders = &d->orders;
    input.wealthOrders = &d->wealthOrders;
    input.assets = d->summary ? &*d->summary : nullptr;
    ZRPositionFilteredRows filtered = zrPositionFilterRows(d->filters, input);
    d->shown = std::move(filtered.shown);
    d->shownOrderIndices = std::move(filtered.orderIndices);
    d->shownFigures = std::move(filtered.figures);
    // Found while filtering and kept with the filters, since the wealth status menu and its button
    // text depend on it.
    d->filters.wealthCategory4AllKind3 = filtered.wealthCategory4AllKind3;
    d->view->setOrdersWealthMode(ordersWealthMode());
    d->view->setRows(d->shown.rows);
    d->view->setOrderCount(d->orderCount);
    // The view takes the viewport's width and the height of its new content; the scroll area's
    // vertical range follows from that.
    d->view->resize(d->scrollArea->viewport()->width(), d->view->sizeHint().height());
}

bool ZRPositionPanelCard::rowPassesFilters(int tab, int row) const
{
    // The row is an index into the unfiltered source here, unlike the row numbers that come from
    // the view.
    if (row < 0 || row >= d->source.size())
        return false;
    return zrPositionRowPassesFilters(d->filters, tab, d->source.rows.at(row), d->source.securitiesFlags.at(row));
}

void ZRPositionPanelCard::updateFilterLabels()
{
    ZRPositionPanelFilterState &f = d->filters;
    const int tab = d->view->currentTabId();
    if (ZRTableTopBar *bar = d->view->topBar()) {
        // Each tab has a search text of its own. After a tab switch the box is set to the text
        // that tab is filtered by, so box and rows agree.
        const QString text = tab == 3 ? f.historyFilters.keyword
                             : tab == 4 ? f.cashFlowFilters.keyword
                                        : f.searchTexts.value(tab);
        // The suggestions were for the text the box held: they go with it.
        if (bar->searchText() != text)
            hideSuggestions();
        // Setting the text in code must not pass for typing, which would open the suggestions; the
        // former blocking state is put back afterwards.
        const bool blocked = bar->blockSignals(true);
        bar->setSearchText(text);
        bar->blockSignals(blocked);
    }
    if (tab == 3) {
        // With only wealth orders chosen, history is narrowed by currency instead of market, so
        // the chip row and the button text switch to the other set.
        const bool wealth = zrListFiltersWealthOnly(f.historyFilters);
        d->view->setHistoryWealthMode(wealth);
        const QSet<QString> &chip = wealth ? f.historyFilters.currencies : f.historyFilters.markets;
        d->view->setFilterChipValue(3, chip.isEmpty() ? QString() : *chip.begin());
        d->view->setTypeFilterText(zrListFilterButtonText(kZRListFilterProductType, f.historyFilters));
        if (wealth)
            d->view->setCurrencyFilterText(zrListFilterButtonText(kZRListFilterCurrency, f.historyFilters));
        else
            d->view->setMarketFilterText(zrListFilterButtonText(kZRListFilterMarket, f.historyFilters));
        d->view->setStatusFilterText(zrListFilterButtonText(kZRListFilterStatus, f.historyFilters));
        d->view->setDirectionFilterText(zrListFilterButtonText(kZRListFilterDirection, f.historyFilters));
        return;
    }
    ZRCashFlowStore *cashFlowStore = ZRCashFlowStore::instance();
    // An empty list the reference can bind to when there is no cash flow store, so the button
    // texts can still be built.
    static const std::vector<ZRCashFlowTypeItem> noFlowTypes;
    const std::vector<ZRCashFlowTypeItem> &flowTypes = cashFlowStore ? cashFlowStore->flowTypes() : noFlowTypes;
    if (tab == 4) {
        d->view->setDateRange(f.cashFlowFilters.fromDate, f.cashFlowFilters.toDate);
        d->view->setDefaultDateRange(zrCashFlowFirstDay(), QDate::currentDate());
        if (cashFlowStore)
            cashFlowStore->fetchOptionLists();
    }
    const bool wealthMode = ordersWealthMode();
    d->view->setTypeFilterText(IZRLang::tr(tab == 4 ? 60490 : wealthMode ? 60409 : 60408));

    const QSet<QString> &markets = tab == 2 ? f.orderMarkets : f.positionMarkets;
    QStringList marketTexts;
    // Walks the markets in a fixed sequence, so the button text does not depend on the set's own
    // order: {a, us} always gives the text of us before that of a.
    for (const auto &[key, textId] : {std::pair{"hk", 30072}, std::pair{"us", 30073}, std::pair{"a", 30074}}) {
        if (markets.contains(QLatin1String(key)))
            marketTexts.append(IZRLang::tr(textId));
    }
    d->view->setMarketFilterText(marketTexts.isEmpty() ? IZRLang::tr(60194) : marketTexts.join(QStringLiteral(", ")));
    d->view->setFilterChipValue(1, f.positionMarkets.isEmpty() ? QString() : *f.positionMarkets.begin());
    d->view->setOrdersWealthMode(wealthMode);
    const QSet<QString> &chip2 = wealthMode ? f.orderCurrencies : f.orderMarkets;
    d->view->setFilterChipValue(2, chip2.isEmpty() ? QString() : *chip2.begin());

    if (tab == 2)
        d->view->setStatusFilterText(wealthMode
                                         ? zrWealthStatusFilterText(f.wealthStatusCategories, f.wealthCategory4AllKind3)
                                         : zrSecurityStatusFilterText(f.securityStatusCategories));
    else if (tab == 4)
        d->view->setStatusFilterText(
            zrCashFlowFilterButtonText(ZRCashFlowFilterKind::kFlowType, f.cashFlowFilters, flowTypes));
    else
        d->view->setStatusFilterText(IZRLang::tr(60417));

    if (tab == 4)
        d->view->setDirectionFilterText(
            zrCashFlowFilterButtonText(ZRCashFlowFilterKind::kDirection, f.cashFlowFilters, flowTypes));
    else
        d->view->setDirectionFilterText(f.orderDirection != 0 ? zrOrderDirectionText(f.orderDirection)
                                                               : IZRLang::tr(60170));
    // Labels and summary both depend on the market filter. setDisplayCurrency relies on this call
    // as well when the user comes back to tab 1.
    if (tab == 1)
        applyPositionSummary();

    if (tab == 4) {
        d->view->setCurrencyFilterText(
            zrCashFlowFilterButtonText(ZRCashFlowFilterKind::kCurrency, f.cashFlowFilters, flowTypes));
    } else {
        QStringList currencies = (tab == 2 ? f.orderCurrencies : f.positionCurrencies).values();
        // A QSet has no stable order; sorted, {USD, HKD} always reads "HKD, USD".
        currencies.sort(Qt::CaseSensitive);
        d->view->setCurrencyFilterText(currencies.isEmpty() ? IZRLang::tr(60195)
                                                            : currencies.join(QStringLiteral(", ")));
    }
}

void ZRPositionPanelCard::applyHistoryFilters()
{
    ZRHistoryOrderWidget *history = d->view->historyWidget();
    if (!history)
        return;
    history->setListFilters(d->filters.historyFilters);
    updateFilterLabels();
}

void ZRPositionPanelCard::applyCashFlowFilters()
{
    if (ZRCashFlowStore *store = ZRCashFlowStore::instance())
        store->setFilters(d->filters.cashFlowFilters);
    updateFilterLabels();
}

void ZRPositionPanelCard::setPositionMarket(const QSet<QString> &markets, bool persist)
{
    // An unchanged choice causes neither a redraw nor a write to the configuration.
    if (markets == d->filters.positionMarkets)
        return;
    d->filters.positionMarkets = markets;
    updateFilterLabels();
    applyFilters();
    if (persist) {
        IZRConfig::setString(kPositionPanelGroup, kPositionMarketKey,
                             zrPositionMarketSettingText(markets).toStdString());
        // Written out right away, so that the constructor of the next card finds the choice.
        IZRConfig::sync();
    }
}

QWidget *ZRPositionPanelCard::filterAnchor(const char *objectName) const
{
    // Looks the button up by object name, so the names here and in the view must agree. If none is
    // found the result is null, and the callers then open no menu.
    return d->view->findChild<QWidget *>(QLatin1String(objectName));
}

// Kind 0 is the product type, 1 the market, 2 the currency. Cash flow has its own menus, and
// history hands over everything but the market, whose single choice is made here.
void ZRPositionPanelCard::showFilterMenu(int kind, const QPoint &at)
{
    const int tab = d->view->currentTabId();
    if (tab == 4)
        return;
    if (tab == 3 && kind != 1) {
        showHistoryFilterMenu(kind == 0 ? kZRListFilterProductType : kZRListFilterCurrency);
        return;
    }
    QWidget *anchor = filterAnchor(kind == 0 ? "zrPositionTypeFilter"
                                   : kind == 1 ? "zrPositionMarketFilter"
                                               : "zrPositionCurrencyFilter");
    if (!anchor)
        return;
    ZRPositionPanelFilterState &f = d->filters;
    QList<ZRMenuPopup::Item> items;
    if (kind == 0) {
        for (const auto &[value, textId] : {std::pair{0, 60408}, std::pair{1, 60409}}) {
            // The positions tab holds securities only, so type 0 is always ticked there, whatever
            // the orders tab has chosen.
            const bool checked = tab == 2 ? f.productTypes.contains(value) : value == 0;
            items.append(zrFilterMenuRow(IZRLang::tr(textId), value, checked, false));
        }
        openCardFilterMenu(this, d->filterMenu, anchor, QStringLiteral("zrPositionFilterMenu"), items, at,
                           [this](const QVariant &value) {
                               const int type = value.toInt();
                               // The tab is read again at the time of the choice. On the positions
                               // tab wealth cannot be chosen: a short message tells why, and no
                               // filter changes.
                               if (d->view->currentTabId() == 1) {
                                   if (type == 1)
                                       zrShowFeedbackToast(this, wealthUnavailableTextId(),
                                                           QStringLiteral("position-wealth-unavailable"));
                                   return;
                               }
                               // The status categories of the two product types are different
                               // sets, so a choice made for one is dropped when the type changes.
                               d->filters.productTypes = {type};
                               d->filters.securityStatusCategories.clear();
                               d->filters.wealthStatusCategories.clear();
                               // The rows on hand belong to the former product type and must not
                               // be kept on display during the reload.
                               d->publishedTab = -1;
                               updateFilterLabels();
                               applyFilters();
                               if (d->view->currentTabId() == 2)
                                   reloadCurrentTab();
                               else
                                   prefetchOrders();
                           });
        return;
    }
    QSet<QString> *target = nullptr;
    // Points at the set the menu is about, to tick its current choice. The handler below finds the
    // set anew instead of using this pointer, as the tab may differ by then.
    if (kind == 1)
        target = tab == 3 ? &f.historyFilters.markets : tab == 2 ? &f.orderMarkets : &f.positionMarkets;
    else
        target = tab == 2 ? &f.orderCurrencies : &f.positionCurrencies;
    QList<std::pair<QString, QString>> choices; // value, text
    if (kind == 1) {
        choices = {{QString(), IZRLang::tr(60023)},
                   {QStringLiteral("hk"), IZRLang::tr(30072)},
                   {QStringLiteral("us"), IZRLang::tr(30073)},
                   {QStringLiteral("a"), IZRLang::tr(30074)}};
    } else {
        choices = {{QString(), IZRLang::tr(60195)}};
        for (const char *code : {"HKD", "USD", "CNH", "EUR", "GBP"})
            choices.append({QLatin1String(code), QLatin1String(code)});
    }
    for (const auto &[value, text] : std::as_const(choices)) {
        // An empty set means no restriction, so the entry with the empty value is ticked exactly
        // when nothing is chosen.
        const bool checked = value.isEmpty() ? target->isEmpty() : target->contains(value);
        items.append(zrFilterMenuRow(text, value, checked, false));
    }
    openCardFilterMenu(this, d->filterMenu, anchor, QStringLiteral("zrPositionFilterMenu"), items, at,
                       [this, kind](const QVariant &value) {
                           const QString chosen = value.toString();
                           const QSet<QString> markets = chosen.isEmpty() ? QSet<QString>{} : QSet<QString>{chosen};
                           ZRPositionPanelFilterState &state = d->filters;
                           const int current = d->view->currentTabId();
                           // The market of the positions tab goes through setPositionMarket, the
                           // only way that also saves it; markets of orders and history last as
                           // long as the card.
                           if (kind == 1 && current != 2 && current != 3) {
                               setPositionMarket(markets, true);
                               return;
                           }
                           QSet<QString> &set = kind == 1 ? (current == 3   ? state.historyFilters.markets
                                                             : current == 2 ? state.orderMarkets
                                                                            : state.positionMarkets)
                                                          : (current == 2 ? state.orderCurrencies
                                                                          : state.positionCurrencies);
                           set = markets;
                           updateFilterLabels();
                           if (current == 3)
                               applyHistoryFilters();
                           else
                               applyFilters();
                       });
}

// Serves both status and direction. Status has three forms: the history menu on tab 3, the wealth
// menu when tab 2 shows wealth orders only, and otherwise the securities menu.
void ZRPositionPanelCard::showOrderFilterMenu(bool direction, const QPoint &at)
{
    const int tab = d->view->currentTabId();
    if (tab == 4)
        return;
    if (!direction && tab == 3) {
        showHistoryFilterMenu(kZRListFilterStatus);
        return;
    }
    if (!direction && ordersWealthMode()) {
        showWealthStatusMenu(at);
        return;
    }
    QWidget *anchor = filterAnchor(direction ? "zrPositionDirectionFilter" : "zrPositionStatusFilter");
    if (!anchor)
        return;
    if (!direction) {
        // This menu is opened by a shared function without the card as connection context, so the
        // handler checks for itself that the card still exists.
        QPointer<ZRPositionPanelCard> guard(this);
        zrShowSecurityStatusMenu(anchor, d->filters.securityStatusCategories, [this, guard](const QSet<int> &chosen) {
            if (!guard)
                return;
            d->filters.securityStatusCategories = chosen;
            updateFilterLabels();
            applyFilters();
        });
        return;
    }
    QList<ZRMenuPopup::Item> items;
    // 0 stands for no direction filter; 1 and 2 are the two order directions.
    items.append(zrFilterMenuRow(IZRLang::tr(60023), 0, d->filters.orderDirection == 0, false));
    for (int side : {1, 2})
        items.append(zrFilterMenuRow(zrOrderDirectionText(side), side, d->filters.orderDirection == side, false));
    openCardFilterMenu(this, d->filterMenu, anchor, QStringLiteral("zrPositionOrderFilterMenu"), items, at,
                       [this](const QVariant &value) {
                           d->filters.orderDirection = value.toInt();
                           updateFilterLabels();
                           applyFilters();
                       });
}

void ZRPositionPanelCard::showWealthStatusMenu(const QPoint &)
{
    QWidget *anchor = filterAnchor("zrPositionStatusFilter");
    if (!anchor)
        return;
    QPointer<ZRPositionPanelCard> guard(this);
    zrShowWealthStatusMenu(anchor, d->filters.wealthStatusCategories, d->filters.wealthCategory4AllKind3,
                           [this, guard](const QSet<int> &chosen) {
                               if (!guard)
                                   return;
                               d->filters.wealthStatusCategories = chosen;
                               updateFilterLabels();
                               applyFilters();
                           });
}

void ZRPositionPanelCard::showHistoryFilterMenu(int kind)
{
    const char *name = kind == kZRListFilterProductType ? "zrPositionTypeFilter"
                       : kind == kZRListFilterMarket    ? "zrPositionMarketFilter"
                       : kind == kZRListFilterCurrency  ? "zrPositionCurrencyFilter"
                       : kind == kZRListFilterDirection ? "zrPositionDirectionFilter"
                                                        : "zrPositionStatusFilter";
    QWidget *anchor = filterAnchor(name);
    if (!anchor)
        return;
    QPointer<ZRPositionPanelCard> guard(this);
    zrShowListFilterMenu(anchor, ZRListFilterKind(kind), d->filters.historyFilters,
                         [this, guard](const ZRListFilters &chosen) {
                             if (!guard)
                                 return;
                             // The menu works on a copy of the filters and returns the whole set,
                             // which replaces the old one; applyHistoryFilters then passes it to
                             // the widget.
                             d->filters.historyFilters = chosen;
                             applyHistoryFilters();
                         });
}

void ZRPositionPanelCard::showCashFlowFilterMenu(int kind)
{
    const char *name = kind == int(ZRCashFlowFilterKind::kCurrency)    ? "zrPositionCurrencyFilter"
                       : kind == int(ZRCashFlowFilterKind::kDirection) ? "zrPositionDirectionFilter"
                                                                       : "zrPositionStatusFilter";
    QWidget *anchor = filterAnchor(name);
    ZRCashFlowStore *store = ZRCashFlowStore::instance();
    // The menu's entries come from the store, so without one there is nothing to offer.
    if (!anchor || !store)
        return;
    QPointer<ZRPositionPanelCard> guard(this);
    zrShowCashFlowFilterMenu(anchor, ZRCashFlowFilterKind(kind), d->filters.cashFlowFilters, store->flowTypes(),
                             store->currencies(), [this, guard](const ZRCashFlowFilters &chosen) {
                                 if (!guard)
                                     return;
                                 d->filters.cashFlowFilters = chosen;
                                 applyCashFlowFilters();
                             });
}

void ZRPositionPanelCard::onFilterChipClicked(int chip, const QString &value)
{
    ZRPositionPanelFilterState &f = d->filters;
    const bool historyWealth = zrListFiltersWealthOnly(f.historyFilters);
    // Finds the set behind a chip row: 1 positions, 2 orders, 3 history. For 2 and 3 it is
    // currencies or markets, by the same wealth rule updateFilterLabels uses to set the chips.
    // Other numbers are ignored.
    QSet<QString> *target = chip == 1   ? &f.positionMarkets
                            : chip == 2 ? (ordersWealthMode() ? &f.orderCurrencies : &f.orderMarkets)
                            : chip == 3 ? (historyWealth ? &f.historyFilters.currencies : &f.historyFilters.markets)
                                        : nullptr;
    if (!target)
        return;
    const QSet<QString> chosen = value.isEmpty() ? QSet<QString>{} : QSet<QString>{value};
    if (chosen == *target)
        return;
    if (chip == 1) {
        // The set is not assigned here: setPositionMarket compares with the old value and would
        // take an assigned one for unchanged, then neither filter nor save.
        setPositionMarket(chosen, true);
    } else if (chip == 3) {
        *target = chosen;
        applyHistoryFilters();
    } else {
        *target = chosen;
        updateFilterLabels();
        applyFilters();
    }
}

void ZRPositionPanelCard::onDateRangeChanged(const QDate &from, const QDate &to)
{
    if (d->view->currentTabId() == 4) {
        d->filters.cashFlowFilters.fromDate = from;
        d->filters.cashFlowFilters.toDate = to;
        applyCashFlowFilters();
        return;
    }
    // The range is stored even if the history tab is not on display, and is used when that tab
    // loads next.
    d->filters.historyFrom = from;
    d->filters.historyTo = to;
    ZRHistoryOrderWidget *history = d->view->historyWidget();
    if (history && d->view->currentTabId() == 3) {
        history->setDateRange(from, to);
        history->setListFilters(d->filters.historyFilters);
        updateFilterLabels();
    } else {
        reloadCurrentTab();
    }
}

// Search ---------------------------------------------------------------------

void ZRPositionPanelCard::applySearchText(const QString &text)
{
    // Stores the text for the current tab alone. History and cash flow search through their widget
    // or store; tabs 1 and 2 filter the rows at hand.
    const QString trimmed = text.trimmed();
    const int tab = d->view->currentTabId();
    if (tab == 4) {
        d->filters.cashFlowFilters.keyword = trimmed;
        applyCashFlowFilters();
    } else if (tab == 3) {
        d->filters.historyFilters.keyword = trimmed;
        applyHistoryFilters();
    } else {
        d->filters.searchTexts.insert(tab, trimmed);
        applyFilters();
    }
}

QList<ZRListSearchCandidate> ZRPositionPanelCard::localSearchCandidates(const QString &keyword) const
{
    const int tab = d->view->currentTabId();
    if (tab == 3) {
        const ZRHistoryOrderWidget *history = d->view->historyWidget();
        return history ? history->searchCandidates(keyword) : QList<ZRListSearchCandidate>{};
    }
    if (tab == 4) {
        const ZRCashFlowStore *store = ZRCashFlowStore::instance();
        return store ? store->searchCandidates(keyword) : QList<ZRListSearchCandidate>{};
    }
    // Taken from the unfiltered source together with the filters, so a search in force does not by
    // itself remove the other securities from the offer.
    return zrPositionLocalSearchCandidates(d->filters, tab, d->source, keyword);
}

void ZRPositionPanelCard::runSearchSuggest(const QString &text)
{
    const QString keyword = text.trimmed();
    QWidget *box = d->view->findChild<QWidget *>(QStringLiteral("zrPositionSearchBox"));
    if (keyword.isEmpty() || !box || !box->isVisible()) {
        hideSuggestions();
        return;
    }
    // Kept as a member because chooseSuggestion later finds the chosen item here by its key, which
    // is the market followed by the code.
    d->suggestionItems.clear();
    const QList<ZRListSearchCandidate> candidates = localSearchCandidates(keyword);
    d->suggestionItems.reserve(candidates.size());
    for (const ZRListSearchCandidate &candidate : candidates)
        d->suggestionItems.append({candidate.market, candidate.code, candidate.name, candidate.market + candidate.code});
    // A popup still open is reused and just given new items, so it does not flicker at each key; a
    // hidden one is replaced.
    if (!d->suggestionPopup || !d->suggestionPopup->isVisible()) {
        auto *popup = new ZROrderSecuritySearchPopup(d->view);
        popup->setPanelWidth(kSuggestionWidth);
        connect(popup, &ZROrderSecuritySearchPopup::itemChosen, this, &ZRPositionPanelCard::chooseSuggestion);
        d->suggestionPopup = popup;
    }
    // Also on a reused popup, so a keyword that stops matching shows the empty state.
    d->suggestionPopup->setShowsEmptyState(d->suggestionItems.isEmpty());
    d->suggestionPopup->popupUnder(box, d->suggestionItems, keyword);
    // Noted so that reloadCurrentTab can tell a reload of the same tab, which leaves the popup
    // open, from a switch to another.
    d->suggestionTab = d->view->currentTabId();
}

void ZRPositionPanelCard::hideSuggestions()
{
    if (d->suggestionPopup)
        d->suggestionPopup->hide();
}

void ZRPositionPanelCard::chooseSuggestion(const QString &key)
{
    const auto item = std::find_if(d->suggestionItems.cbegin(), d->suggestionItems.cend(),
                                   [&key](const ZROrderSecuritySearchPopup::Item &i) { return i.fullCode == key; });
    if (item == d->suggestionItems.cend())
        return;
    // Copied before the box is changed: setting its text can run a new search, which clears the
    // list that item points into.
    const QString code = item->symbol;
    if (ZRTableTopBar *bar = d->view->findChild<ZRTableTopBar *>())
        bar->setSearchText(code);
    applySearchText(code);
}

// Order actions --------------------------------------------------------------

const ZROrder *ZRPositionPanelCard::shownOrder(int row) const
{
    // Turns a row of the view into an order, or null for a row without one. The pointer leads into
    // orders and is good only until the rows are next replaced, so callers that wait for something
    // copy the order first.
    if (row < 0 || row >= d->shownOrderIndices.size())
        return nullptr;
    const int index = d->shownOrderIndices.at(row);
    return index >= 0 && index < d->orders.size() ? &d->orders.at(index) : nullptr;
}

namespace {

// Texts for a cancel whose result is not known, kept apart from those for success and failure.
constexpr unsigned int kCancelUnknownHeadingId = 60784;
constexpr unsigned int kCancelUnknownTextId = 60785;

bool positionIsSecuritiesOrder(const ZROrder &order)
{
    return zrPositionIsSecurities(order.productType, order.marketCode);
}

} // namespace

void ZRPositionPanelCard::onActionClicked(int row)
{
    if (d->view->currentTabId() == 2) {
        cancelOrder(row);
        return;
    }
    // Besides showing the message, this checks the bounds; shown.keys may be indexed only after it
    // has returned true.
    if (ensurePositionTradeAvailable(row))
        Q_EMIT tradeRequested(d->shown.keys.at(row));
}

void ZRPositionPanelCard::emitPositionTrade(int row, bool close)
{
    if (!ensurePositionTradeAvailable(row))
        return;
    const int side = d->shown.rows.at(row).side;
    // Adding to a holding trades in its own direction, closing it in the opposite one: side 1
    // gives buy to add and sell to close, side 2 gives sell to add and buy to close.
    const bool buy = close ? side == 2 : side == 1;
    Q_EMIT positionTradeRequested(d->shown.keys.at(row), buy ? EnZROrderDirection(1) : EnZROrderDirection(2));
}

void ZRPositionPanelCard::cancelOrder(int row)
{
    if (d->cancelInFlight)
        return;
    const ZROrder *shown = shownOrder(row);
    if (!shown || !zrPositionOrderCancellable(*shown))
        return;
    // Copied because the confirmation can stay open through a reload, which replaces the list the
    // pointer leads into.
    const ZROrder order = *shown;
    const uint64_t account = d->accountGeneration;
    QPointer<ZRPositionPanelCard> guard(this);
    // After an unlock the rows may have been re-sorted: find the order again by id.
    const bool unlocked = zrEnsureTradeUnlocked(this, [this, guard, account, id = order.orderId] {
        if (!guard || !isVisible() || account != d->accountGeneration)
            return;
        for (int i = 0; i < d->shownOrderIndices.size(); ++i) {
            const ZROrder *candidate = shownOrder(i);
            if (candidate && candidate->orderId == id) {
                cancelOrder(i);
                return;
            }
        }
    });
    // While trading is locked the attempt ends here, and the callback above starts it again after
    // the unlock. The account is compared there, so an unlock for another account cancels nothing.
    if (!unlocked)
        return;
    if (d->cancelConfirmPopup)
        d->cancelConfirmPopup->close();
    d->cancelConfirmPopup = ZROrderActionConfirm::confirmCancel(this, window(), order, [this, guard, account, order] {
        if (guard && account == d->accountGeneration)
            submitCancel(order);
    });
}

void ZRPositionPanelCard::submitCancel(const ZROrder &order)
{
    IZRTradeOrderService *service = IZRTradeOrderService::instance();
    // Tested again, since another cancel may have been sent while this one's question was open.
    if (!service || d->cancelInFlight)
        return;
    const uint64_t account = d->accountGeneration;
    QPointer<ZRPositionPanelCard> guard(this);
    // The session may have expired while the question was open.
    const bool unlocked = zrEnsureTradeUnlocked(this, [this, guard, account, order] {
        if (guard && isVisible() && account == d->accountGeneration)
            submitCancel(order);
    });
    if (!unlocked)
        return;
    // Set only once the request is really sent; an attempt ended by the lock must not block later
    // ones.
    d->cancelInFlight = true;
    service->cancel(order, [this, guard, account](const ZROrderSubmitResult &result) {
        // For a changed account the flag is left alone: the account change has already cleared it,
        // and by now it may belong to a cancel of the new account.
        if (!guard || account != d->accountGeneration)
            return;
        // Cleared before the visibility test, or a card hidden in the meantime would refuse every
        // further cancel.
        d->cancelInFlight = false;
        if (!isVisible())
            return;
        const bool success = result.status == EnZROrderSubmitStatus::Submitted;
        // No verdict: the order may be cancelled, never "failed"; its row shows which.
        const bool unknown = result.status == EnZROrderSubmitStatus::ResultUnknown;
        QString message = IZRLang::tr(success ? 60446 : unknown ? kCancelUnknownTextId : 60447);
        // The server's reason is added only to a definite failure, where it explains the text
        // above it.
        if (!success && !unknown && !result.message.empty())
            message += QLatin1Char('\n') + QString::fromStdString(result.message);
        auto *popup = new CZRNotificationPopup(this);
        popup->setObjectName(QStringLiteral("zrPositionCancelResult"));
        popup->setHeading(IZRLang::tr(unknown ? kCancelUnknownHeadingId : 60089));
        popup->setMessage(message);
        popup->setStatus(success ? CZRNotificationPopup::kNotificationSuccess : CZRNotificationPopup::kNotificationWarn);
        d->cancelResultPopup = popup;
        popup->openFor(window());
        // Success and an unknown result can both have changed the order, so its row is loaded
        // again; after a definite failure the rows stay as they are.
        if (success || unknown)
            reloadCurrentTab();
    });
}

void ZRPositionPanelCard::modifyOrder(int row)
{
    const ZROrder *order = shownOrder(row);
    if (order && zrPositionOrderModifiable(*order))
        Q_EMIT modifyRequested(*order);
}

void ZRPositionPanelCard::showOrderDetails(int row)
{
    // Raised even if the row turns out to have no order: the new click has replaced the earlier
    // one either way.
    const uint64_t generation = ++d->detailGeneration;
    const ZROrder *shown = shownOrder(row);
    if (!shown)
        return;
    const ZROrder order = *shown;
    QPointer<ZRPositionPanelCard> guard(this);
    // Securities orders are asked for anew, as the list row may lack details; wealth orders are
    // shown from the data that came with the list.
    if (positionIsSecuritiesOrder(order)) {
        IZRTradeDataService *service = IZRTradeDataService::instance();
        if (!service || order.orderId.empty())
            return;
        service->fetchOrderDetail(
            [this, guard, generation, id = order.orderId](bool ok, const ZROrder &detail) {
                if (!guard || generation != d->detailGeneration)
                    return;
                // An answer about another order is treated as a failure, so details are never
                // shown under the wrong order.
                if (!ok || detail.orderId != id) {
                    showMessage(IZRLang::tr(60429));
                    return;
                }
                // The popup is filled before it is presented, so it does not appear with the
                // previous order's content.
                ensureOrderDetails(false)->showOrder(detail);
                presentOrderDetails(generation);
            },
            order.orderId, false);
        return;
    }
    const auto wealth = d->wealthOrders.constFind(QString::fromStdString(order.orderId));
    if (wealth == d->wealthOrders.constEnd())
        return;
    // The wealth order is copied into the callback, because the map entry may be gone by the time
    // the event loop runs it.
    QTimer::singleShot(0, this, [this, guard, generation, snapshot = *wealth] {
        if (!guard || generation != d->detailGeneration)
            return;
        ensureOrderDetails(true)->showWealthOrder(snapshot);
        presentOrderDetails(generation);
    });
}

void ZRPositionPanelCard::presentOrderDetails(uint64_t generation)
{
    // Opens the filled popup on the next turn of the event loop. The generation is tested again
    // there, so a close or a new click in between prevents it.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == d->detailGeneration && d->detailPopup)
            d->detailPopup->present();
    });
}

ZROrderDetailPopup *ZRPositionPanelCard::ensureOrderDetails(bool compact)
{
    // One popup is made at the first use and kept. It has no parent, so the destructor has to
    // delete it.
    if (!d->detailPopup) {
        d->detailPopup = new ZROrderDetailPopup;
        d->detailPopup->setObjectName(QStringLiteral("zrPositionOrderDetails"));
        d->detailPopup->setWindowModality(Qt::NonModal);
        // Closing drops a reply or a present still on its way.
        connect(d->detailPopup, &CZRIndependentPopup::closed, this, [this] { ++d->detailGeneration; });
    }
    // Done at each use, because the card may have moved to another window or place since, and the
    // height differs between the compact and the full form.
    zrSetTransientParent(d->detailPopup, this);
    d->detailPopup->applyPopupLayout(this, zrDetailPopupWidth(), zrOrderDetailPopupHeight(compact),
                                     ZRPopup::kCenterOnAnchor);
    return d->detailPopup;
}

void ZRPositionPanelCard::openSecurity(int row)
{
    if (row < 0 || row >= d->shown.size())
        return;
    bool openable = false;
    // Holdings carry a flag that says whether they are securities; for orders the product type and
    // market of the order itself decide.
    if (d->view->currentTabId() == 1) {
        openable = d->shown.securitiesFlags.at(row);
    } else {
        const ZROrder *order = shownOrder(row);
        openable = order && positionIsSecuritiesOrder(*order);
    }
    const int32_t market = d->shown.rows.at(row).market;
    // A quote page is opened only for securities in market 4 or 5. Everything else gets the short
    // message below, except a matching row without a key, for which nothing happens.
    if (openable && (market == 4 || market == 5)) {
        const QString key = d->shown.keys.at(row);
        if (key.isEmpty())
            return;
        auto body = std::make_shared<ZRMessageBody>();
        body->set_exdata(key.toStdString());
        IZRMessageDispatch::postAsync(kZRMsg_OpenStockDetail, body);
        return;
    }
    zrShowFeedbackToast(this, 60540, QStringLiteral("security-quote-in-app"));
}

bool ZRPositionPanelCard::ensurePositionTradeAvailable(int row)
{
    // A wrong tab or a row out of range returns false without a message, since there is no holding
    // to speak of.
    if (d->view->currentTabId() != 1 || row < 0 || row >= d->shown.size() || row >= d->shown.keys.size())
        return false;
    // Both must agree: the flag that came with the row, and the trade capability for its code. If
    // either refuses, the user is told so.
    if (d->shown.rows.at(row).tradable &&
        CZRTradeCapability::forCode(d->shown.keys.at(row).toStdString()) == EnZRTradeCapabilityReason::Tradable)
        return true;
    zrShowFeedbackToast(this, 60544, QStringLiteral("position-trade-unavailable"));
    return false;
}

void ZRPositionPanelCard::showMessage(const QString &text)
{
    // A new message replaces the open one, so they do not pile up.
    if (d->messagePopup)
        d->messagePopup->close();
    auto *popup = new CZRQuestionPopup(this);
    popup->setObjectName(QStringLiteral("zrPositionMessage"));
    popup->setWarningIcon(true);
    popup->setMessage(text);
    popup->setCancelVisible(false);
    d->messagePopup = popup;
    popup->openFor(window());
}

void ZRPositionPanelCard::closeActionPopups()
{
    for (QWidget *popup : {static_cast<QWidget *>(d->messagePopup.data()),
                           static_cast<QWidget *>(d->cancelConfirmPopup.data()),
                           static_cast<QWidget *>(d->cancelResultPopup.data())}) {
        // The pointers empty themselves when a popup is destroyed, so one that is already gone is
        // skipped.
        if (popup)
            popup->close();
    }
    // Hidden rather than closed and deleted, as the same detail popup serves the next order.
    if (d->detailPopup)
        d->detailPopup->hide();
}
