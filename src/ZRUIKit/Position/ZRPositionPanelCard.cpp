#include "ZRUIKit/Position/ZRPositionPanelCard.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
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
    int32_t costType = 1;
    ZRUSValuationOptions options;

    static CardValuation current()
    {
        return {int32_t(ZRTradePreferences::costType()),
                {ZRTradePreferences::usPreMarketPriceEnabled(), ZRTradePreferences::usPostMarketPriceEnabled(),
                 ZRTradePreferences::usOvernightPriceEnabled()}};
    }
    bool operator==(const CardValuation &) const = default;
};

const QList<int> kWealthPhaseOneStatuses = {0, 1, 3, 5};
const QList<int> kWealthPhaseTwoStatuses = {2, 6, 7, 9, 10};

} // namespace

struct ZRPositionPanelCard::TabSnapshot
{
    ZRPositionRowSet rows;
    QList<ZROrder> orders;
    QHash<QString, ZRAccountOrder> wealthOrders;
    ZRPositionPanelSummary panelSummary;
    CardValuation valuation;
    QSet<int> productTypes;
    CZRTradePanelDataStore::Snapshot<ZRListBase<ZRHoldPosition>> sharedHoldings;
    CZRTradePanelDataStore::Snapshot<ZRListBase<ZROrder>> sharedRecentOrders;
    CZRTradePanelDataStore::Snapshot<ZRAccountOrderResult> sharedRecentWealthOrders;
    CZRTradePanelDataStore::Snapshot<ZRAccountOrderResult> sharedTodayWealthOrders;
};

struct ZRPositionPanelCard::Private
{
    ZRPopupTitleBar *titleBar = nullptr;
    bool accountPagePresentation = false;
    ZRPositionPanelView *view = nullptr;
    ZROverlayScrollView *scrollArea = nullptr;
    ZRPositionRowSet source;
    ZRPositionRowSet shown;
    QList<ZROrder> orders;
    QList<ZROrder> loadingOrders;
    QHash<QString, ZRAccountOrder> wealthOrders;
    QHash<QString, ZRAccountOrder> loadingWealthOrders;
    int loadingTotal = 0;
    int publishedTab = -1;
    CardValuation publishedValuation;
    bool pendingReload = false;
    bool rowsFromSnapshot = false;
    QList<int> shownOrderIndices;
    // Filter state; the filter menus change it (pass-through until then).
    QSet<int> productTypes{0};
    QSet<QString> positionMarkets;
    ZRListFilters historyFilters;
    ZRCashFlowFilters cashFlowFilters;
    QDate historyFrom;
    QDate historyTo;
    QDate publishedHistoryFrom;
    QDate publishedHistoryTo;
    uint64_t detailGeneration = 0;
    bool cancelInFlight = false;
    bool trackingAcquired = false;
    uint64_t accountGeneration = 0;
    std::string accountKey;
    QTimer *reloadTimer = nullptr;
    int orderCount = 0;
    QHash<int, TabSnapshot> tabSnapshots;
    ZRPositionPanelSummary panelSummary;
    std::optional<ZRAssetsDetail> summary;
    uint64_t prefetchGeneration = 0;
    uint64_t reloadGeneration = 0;
    QString displayCurrency;
    ZRScrollBar *horizontalBar = nullptr;
};

ZRPositionPanelCard::ZRPositionPanelCard(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("zrPositionPanelCard"));

    d->titleBar = new ZRPopupTitleBar(this);
    d->titleBar->setObjectName(QStringLiteral("zrPositionPanelTitleBar"));
    d->titleBar->setNavigationVisible(false);
    d->titleBar->setCloseVisible(false);
    d->titleBar->setSeparatorVisible(true);
    connect(d->titleBar, &ZRPopupTitleBar::closeRequested, this, &ZRPositionPanelCard::closeRequested);

    d->scrollArea = new ZROverlayScrollView(this);
    d->scrollArea->setObjectName(QStringLiteral("zrPositionPanelScroll"));
    d->scrollArea->setFrameShape(QFrame::NoFrame);
    d->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->scrollArea->setWidgetResizable(true);
    d->scrollArea->viewport()->setAutoFillBackground(false);

    d->view = new ZRPositionPanelView(d->scrollArea);
    d->scrollArea->setWidget(d->view);

    d->horizontalBar = new ZRScrollBar(Qt::Horizontal, this);
    d->horizontalBar->setObjectName(QStringLiteral("zrPositionCardHorizontalScroll"));
    d->horizontalBar->setAutoHide(false);
    connect(d->horizontalBar, &QScrollBar::rangeChanged, this, &ZRPositionPanelCard::layoutContent,
            Qt::QueuedConnection);
    d->view->setExternalHorizontalScrollBar(d->horizontalBar);

    setAutoFillBackground(true);
    applyBackground();
    connect(&ZRThemeManager::instance(), &ZRThemeManager::themeChanged, this, &ZRPositionPanelCard::applyBackground);

    CZRToastManager::instance().registerPanel(this, d->scrollArea->viewport());

    d->reloadTimer = new QTimer(this);
    d->reloadTimer->setSingleShot(true);
    d->reloadTimer->setInterval(kReloadDelayMs);
    connect(d->reloadTimer, &QTimer::timeout, this, [this] {
        if (!isVisible())
            return;
        reloadCurrentTab();
        prefetchOrders();
    });

    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance()) {
        connect(store, &CZRTradePanelDataStore::snapshotChanged, this, &ZRPositionPanelCard::onSharedSnapshotChanged,
                Qt::DirectConnection);
        connect(store, &CZRTradePanelDataStore::snapshotInvalidated, this,
                &ZRPositionPanelCard::onSnapshotInvalidated, Qt::DirectConnection);
    }

    IZRMessageDispatch::bind(
        kZRMsg_OrderUpdate,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            const int tab = d->view->currentTabId();
            if ((tab == 1 || tab == 2) && body && body->has_p2() && body->p2() == 1)
                return;
            startReloadTimer();
        },
        this);
    IZRMessageDispatch::bind(
        kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { clearAccountRows(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_TradeSessionChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            IZRTradeDataService *service = IZRTradeDataService::instance();
            if (service && service->isTradeSessionAvailable())
                startReloadTimer();
            else
                clearAccountRows();
        },
        this);
    bindView();
    IZRMessageDispatch::bind(
        kZRMsg_TradePrefChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            if (body && body->has_p1())
                onTradePreferenceChanged(body->p1());
        },
        this);
    IZRMessageDispatch::bind(
        kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { retranslate(); }, this);
    retranslate();
}

ZRPositionPanelCard::~ZRPositionPanelCard()
{
    if (IZRTradeOrderService *service = IZRTradeOrderService::instance())
        service->releaseTracking(this);
    IZRMessageDispatch::unBind(this);
    // The children outlive the private record by a moment: nothing they emit
    // while being deleted may reach it.
    d->view->disconnect(this);
    d->horizontalBar->disconnect(this);
    d->reloadTimer->disconnect(this);
}

ZRPositionPanelView *ZRPositionPanelCard::view() const
{
    return d->view;
}

void ZRPositionPanelCard::reload()
{
    reloadCurrentTab();
    prefetchOrders();
}

int ZRPositionPanelCard::requiredWidth() const
{
    return d->view ? width() + (d->view->requiredWidth() - d->view->width()) : width();
}

QSize ZRPositionPanelCard::sizeHint() const
{
    return {kCardWidth, kMaxTableHeight + kTitleBarHeight};
}

void ZRPositionPanelCard::setAccountPagePresentation(bool on)
{
    d->accountPagePresentation = on;
    applyBackground();
    d->titleBar->setVisible(!on);
    d->view->setAccountPagePresentation(on);
    layoutContent();
    updateGeometry();
}

void ZRPositionPanelCard::setDisplayCurrency(const QString &currency)
{
    const QString normalized = currency.trimmed().toUpper();
    if (normalized == d->displayCurrency)
        return;
    d->displayCurrency = normalized;
    if (d->view->currentTabId() == 1)
        applyPositionSummary();
}

void ZRPositionPanelCard::applyBackground()
{
    const QString token = d->accountPagePresentation ? QStringLiteral("ct-block-primary")
                                                     : QStringLiteral("ct-block-prominent");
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

void ZRPositionPanelCard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (d->pendingReload) {
        d->pendingReload = false;
        d->reloadTimer->start();
    }
    acquireTracking();
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance())
        store->setSummaryPolling(this, true);
}

void ZRPositionPanelCard::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance())
        store->setSummaryPolling(this, false);
    d->reloadTimer->stop();
    ++d->reloadGeneration;
    ++d->detailGeneration;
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
    if (isVisible())
        d->reloadTimer->start();
}

void ZRPositionPanelCard::bindView()
{
    ZRPositionPanelView *view = d->view;
    connect(view, &ZRPositionPanelView::currentTabChanged, this, [this](int tab) {
        updateFilterLabels();
        reloadCurrentTab();
        if (tab == 4) {
            if (ZRCashFlowStore *store = ZRCashFlowStore::instance())
                store->fetchOptionLists();
            d->view->setDateRange(d->cashFlowFilters.fromDate, d->cashFlowFilters.toDate);
        }
    });
    connect(view, &ZRPositionPanelView::actionClicked, this, [this](int row) {
        if (d->view->currentTabId() == 2 || row < 0 || row >= d->shown.size())
            return; // cancelling an order comes with the order actions
        if (d->shown.rows.at(row).tradable)
            Q_EMIT tradeRequested(d->shown.keys.at(row));
    });
    connect(view, &ZRPositionPanelView::positionTradeClicked, this, &ZRPositionPanelCard::emitPositionTrade);
    connect(view, &ZRPositionPanelView::modifyClicked, this, [this](int row) {
        if (d->view->currentTabId() != 2 || row < 0 || row >= d->shownOrderIndices.size())
            return;
        const int index = d->shownOrderIndices.at(row);
        if (index >= 0 && index < d->orders.size() && d->shown.rows.at(row).canModify)
            Q_EMIT modifyRequested(d->orders.at(index));
    });
    connect(view, &ZRPositionPanelView::dateRangeChanged, this, [this](const QDate &from, const QDate &to) {
        if (d->view->currentTabId() == 3) {
            d->historyFrom = from;
            d->historyTo = to;
            reloadCurrentTab();
        } else if (d->view->currentTabId() == 4) {
            d->cashFlowFilters.fromDate = from;
            d->cashFlowFilters.toDate = to;
            if (ZRCashFlowStore *store = ZRCashFlowStore::instance())
                store->setFilters(d->cashFlowFilters);
        }
    });
}

void ZRPositionPanelCard::emitPositionTrade(int row, bool close)
{
    if (row < 0 || row >= d->shown.size() || !d->shown.rows.at(row).tradable)
        return;
    const int side = d->shown.rows.at(row).side;
    const bool buy = (close && side == 2) || (!close && side == 1);
    Q_EMIT positionTradeRequested(d->shown.keys.at(row), buy ? EnZROrderDirection(1) : EnZROrderDirection(2));
}

void ZRPositionPanelCard::layoutContent()
{
    d->titleBar->setGeometry(0, 0, width(), kTitleBarHeight);
    const int barHeight = d->horizontalBar->maximum() > 0 ? d->horizontalBar->sizeHint().height() : 0;
    const int top = d->accountPagePresentation ? 0 : kTitleBarHeight;
    const int areaHeight = std::max(0, height() - barHeight - top);
    d->scrollArea->setGeometry(0, top, width(), areaHeight);
    const int viewportWidth = d->scrollArea->viewport()->width();
    d->horizontalBar->setGeometry(16, top + areaHeight, viewportWidth < 33 ? 0 : viewportWidth - 32, barHeight);
}

void ZRPositionPanelCard::retranslate()
{
    d->titleBar->setTitle(IZRLang::tr(60208));
    updateFilterLabels();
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
        applyFilters();
    }
    d->tabSnapshots.clear();
    if (d->publishedTab >= 0)
        saveTabSnapshot(d->publishedTab);
}

void ZRPositionPanelCard::onTradePreferenceChanged(uint64_t which)
{
    if (which < 1 || which > 4)
        return;
    d->tabSnapshots.remove(1);
    d->summary.reset();
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance())
        store->setValuationOptions(CardValuation::current().options);
    if (d->view->currentTabId() != 1)
        return;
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
    const bool followed = (tab == 1 && (kind == EnZRTradePanelDataKind::Holdings ||
                                        kind == EnZRTradePanelDataKind::Summary)) ||
                          (tab == 2 && kind == EnZRTradePanelDataKind::Orders);
    if (followed)
        startReloadTimer();
}

void ZRPositionPanelCard::reloadCurrentTab()
{
    const uint64_t generation = ++d->reloadGeneration;
    const int tab = d->view->currentTabId();
    const CardValuation valuation = CardValuation::current();

    // A lost trade session released tracking; a visible card takes it again
    // once it reloads, or it would stop following open-order statuses.
    if (isVisible() && !d->trackingAcquired)
        acquireTracking();

    bool shared = false;
    if (tab == 1 || tab == 2) {
        syncSharedPanelAccount();
        shared = tab == 1 ? cacheSharedPositions() : cacheSharedOrders();
    }
    d->view->setDilutedCost(valuation.costType == 1);

    if (tab != 3) {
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
        d->rowsFromSnapshot = restoreTabSnapshot(tab);
    } else if (tab == 3) {
        d->rowsFromSnapshot = d->publishedTab == 3 && d->historyFrom == d->publishedHistoryFrom &&
                              d->historyTo == d->publishedHistoryTo;
    } else {
        bool kept = d->publishedTab == tab;
        if (kept && (tab == 2 || tab == 4))
            kept = snapshotMatches(tab);
        if (kept && tab == 1)
            kept = valuation == d->publishedValuation;
        d->rowsFromSnapshot = kept || restoreTabSnapshot(tab);
    }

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
        if (d->productTypes.contains(0))
            fetchOrderPage(generation, 0);
        else if (d->productTypes.contains(1))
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
        if (!guard || generation != d->reloadGeneration || !(CardValuation::current() == valuation))
            return;
        if (d->rowsFromSnapshot) {
            if (!ok) {
                ZRLOG_WARN(Trade, "[position-panel] holdings refresh failed, keep snapshot");
                return;
            }
            if (sharedSnapshotMatches(1))
                return;
        }
        d->source = ok ? zrPositionHoldingRows(page) : ZRPositionRowSet{};
        d->orders.clear();
        d->wealthOrders.clear();
        d->publishedTab = ok ? 1 : -1;
        d->publishedValuation = valuation;
        applyFilters();
        d->view->setLoadState(ok ? ZRPositionPanelView::kReady : ZRPositionPanelView::kFailed);
        if (ok) {
            saveTabSnapshot(1);
            rememberSharedSnapshot(1);
        }
    };
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance()) {
        store->fetchHoldings(valuation.costType, std::move(reply), valuation.options);
    } else {
        IZRTradeDataService::instance()->fetchHoldings(std::move(reply), false, {}, {}, 0, kPageSize,
                                                       valuation.costType, valuation.options);
    }
}

void ZRPositionPanelCard::reloadHistoryWidget()
{
    ZRHistoryOrderWidget *history = d->view->historyWidget();
    if (!history)
        return;
    history->setListFilters(d->historyFilters);
    updateFilterLabels();
    if (d->historyFrom.isValid() && d->historyTo.isValid())
        history->setDateRange(d->historyFrom, d->historyTo);
    if (d->view->currentTabId() == 3 && isVisible())
        history->start();
    else
        history->stop();
}

void ZRPositionPanelCard::clearAccountRows()
{
    ++d->reloadGeneration;
    d->cashFlowFilters = ZRCashFlowFilters{};
    ++d->detailGeneration;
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
    d->orderCount = 0;
    d->tabSnapshots.clear();
    d->panelSummary = {};
    d->summary.reset();
    ++d->prefetchGeneration;

    d->historyFrom = d->historyTo = QDate();
    d->view->setDateRange(QDate(), QDate());
    d->view->setDefaultDateRange(QDate(), QDate());
    d->view->setSummary({});
    d->view->setLoadState(ZRPositionPanelView::kLoading);
    updateFilterLabels();
    applyFilters();
}

void ZRPositionPanelCard::clearQueryRows()
{
    d->publishedTab = -1;
    d->source = {};
    d->orders.clear();
    d->wealthOrders.clear();
    ++d->detailGeneration;
    applyFilters();
    d->panelSummary = {};
    d->view->setSummary(d->panelSummary);
    d->view->setLoadState(ZRPositionPanelView::kLoading);
}

// Snapshots ------------------------------------------------------------------

void ZRPositionPanelCard::saveTabSnapshot(int tab)
{
    if (tab == 3)
        return;
    TabSnapshot snapshot;
    snapshot.rows = d->source;
    snapshot.orders = d->orders;
    snapshot.wealthOrders = d->wealthOrders;
    snapshot.panelSummary = d->panelSummary;
    snapshot.valuation = d->publishedValuation;
    snapshot.productTypes = d->productTypes;
    d->tabSnapshots.insert(tab, std::move(snapshot));
}

bool ZRPositionPanelCard::snapshotMatches(int tab) const
{
    const auto it = d->tabSnapshots.constFind(tab);
    if (it == d->tabSnapshots.constEnd())
        return false;
    if (tab == 1)
        return it->valuation == CardValuation::current();
    if (tab == 2)
        return it->productTypes == d->productTypes;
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
    ++d->detailGeneration;
    d->publishedTab = tab;
    if (tab == 1) {
        d->publishedValuation = snapshot.valuation;
        applyPositionSummary();
    } else {
        d->view->setSummary(d->panelSummary);
    }
    applyFilters();
    d->view->setLoadState(ZRPositionPanelView::kReady);
    return true;
}

void ZRPositionPanelCard::rememberSharedSnapshot(int tab)
{
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (!store)
        return;
    TabSnapshot &snapshot = d->tabSnapshots[tab];
    const QDate today = QDate::currentDate();
    if (tab == 1) {
        const CardValuation valuation = CardValuation::current();
        snapshot.sharedHoldings = store->holdings(valuation.costType, valuation.options);
    } else if (tab == 2) {
        if (d->productTypes.contains(0))
            snapshot.sharedRecentOrders = store->orders(false, today);
        if (d->productTypes.contains(1)) {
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
    const TabSnapshot &snapshot = d->tabSnapshots[tab];
    const QDate today = QDate::currentDate();
    if (tab == 1) {
        const CardValuation valuation = CardValuation::current();
        return snapshot.sharedHoldings && snapshot.sharedHoldings == store->holdings(valuation.costType,
                                                                                     valuation.options);
    }
    if (tab != 2)
        return false;
    if (d->productTypes.contains(0) &&
        (!snapshot.sharedRecentOrders || snapshot.sharedRecentOrders != store->orders(false, today)))
        return false;
    if (d->productTypes.contains(1) &&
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
    if (!holdings)
        return false;
    if (const auto detail = store->summary(valuation.costType, valuation.options)) {
        d->summary = *detail;
        applyPositionSummary();
    }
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
    const bool securities = d->productTypes.contains(0);
    const bool wealth = d->productTypes.contains(1);
    const auto recent = securities ? store->orders(false, today) : nullptr;
    const auto recentWealth = wealth ? store->wealthOrders(false, today) : nullptr;
    const auto todayWealth = wealth ? store->wealthOrders(true, today) : nullptr;
    if ((securities && !recent) || (wealth && (!recentWealth || !todayWealth)))
        return false;
    if (sharedSnapshotMatches(2))
        return true;

    TabSnapshot snapshot;
    snapshot.productTypes = d->productTypes;
    int count = 0;
    if (recent) {
        count = recent->total;
        snapshot.orders.reserve(qsizetype(recent->list.size()));
        for (const ZROrder &order : recent->list)
            snapshot.orders.append(order);
    }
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
    for (const ZROrder &order : snapshot.orders) {
        const auto wealthOrder = snapshot.wealthOrders.constFind(QString::fromStdString(order.orderId));
        snapshot.rows.append(wealthOrder != snapshot.wealthOrders.constEnd()
                                 ? zrPositionWealthOrderRow(*wealthOrder, false)
                                 : zrPositionOrderRow(order, false),
                             zrPositionOrderKey(order), zrPositionIsSecurities(order.productType, order.marketCode));
    }
    d->orderCount = count;
    d->view->setOrderCount(count);
    d->tabSnapshots.insert(2, std::move(snapshot));
    rememberSharedSnapshot(2);
    return true;
}

void ZRPositionPanelCard::onSharedSnapshotChanged(EnZRTradePanelDataKind kind)
{
    const int tab = d->view->currentTabId();
    if (!isVisible() || (tab != 1 && tab != 2))
        return;
    syncSharedPanelAccount();
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (tab == 1 && kind == EnZRTradePanelDataKind::Summary) {
        const CardValuation valuation = CardValuation::current();
        if (const auto detail = store->summary(valuation.costType, valuation.options)) {
            d->summary = *detail;
            applyPositionSummary();
        }
        return;
    }
    if (tab == 1 && kind == EnZRTradePanelDataKind::Orders) {
        if (d->productTypes.contains(0)) {
            if (const auto page = store->orders(false, QDate::currentDate())) {
                d->orderCount = page->total;
                d->view->setOrderCount(page->total);
            }
        }
        return;
    }
    const bool followed = (tab == 1 && kind == EnZRTradePanelDataKind::Holdings) ||
                          (tab == 2 && (kind == EnZRTradePanelDataKind::Orders ||
                                        kind == EnZRTradePanelDataKind::WealthOrders));
    if (!followed || sharedSnapshotMatches(tab))
        return;
    const bool cached = tab == 1 ? cacheSharedPositions() : cacheSharedOrders();
    if (cached && restoreTabSnapshot(tab))
        d->rowsFromSnapshot = true;
}

void ZRPositionPanelCard::syncSharedPanelAccount()
{
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (!store)
        return;
    const std::string key = store->accountKey();
    if (key == d->accountKey)
        return;
    d->accountKey = key;
    ++d->accountGeneration;
    ++d->prefetchGeneration;
    d->tabSnapshots.remove(1);
    d->tabSnapshots.remove(2);
    d->summary.reset();
    d->orderCount = 0;
    d->view->setOrderCount(0);
    clearQueryRows();
}

// Loading --------------------------------------------------------------------

bool ZRPositionPanelCard::ordersWealthMode() const
{
    return d->view->currentTabId() == 2 && d->productTypes.contains(1) && !d->productTypes.contains(0);
}

void ZRPositionPanelCard::fetchPositionSummary(uint64_t generation)
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service || generation != d->reloadGeneration)
        return;
    const CardValuation valuation = CardValuation::current();
    auto reply = [this, guard = QPointer<ZRPositionPanelCard>(this), generation,
                  valuation](bool ok, const ZRAssetsDetail &detail) {
        if (!guard || generation != d->reloadGeneration || d->view->currentTabId() != 1 ||
            !(CardValuation::current() == valuation))
            return;
        if (ok) {
            d->summary = detail;
        } else {
            ZRLOG_WARN(Trade, "[position-panel] asset summary fetch failed");
            if (d->rowsFromSnapshot && !d->summary)
                return;
        }
        applyPositionSummary();
    };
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
            if (!d->rowsFromSnapshot)
                d->view->setLoadState(ZRPositionPanelView::kFailed);
            return;
        }
        for (const ZROrder &order : page.list)
            d->loadingOrders.append(order);
        d->loadingTotal = page.total;
        const int size = int(page.list.size());
        if (size >= kPageSize && start + size < page.total) {
            QTimer::singleShot(0, this, [this, generation, next = start + size] { fetchOrderPage(generation, next); });
            return;
        }
        if (d->productTypes.contains(1))
            fetchWealthOrderPage(generation, 0, false);
        else
            publishOrders(generation);
    };
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (store && start == 0)
        store->fetchOrders(false, QDate::currentDate(), std::move(reply));
    else
        service->fetchOpenOrders(std::move(reply), false, 0, {}, 0, start, kPageSize, "desc");
}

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
            if (id.isEmpty() || d->loadingWealthOrders.contains(id))
                continue;
            d->loadingOrders.append(zrWealthOrderAsOrder(order));
            d->loadingWealthOrders.insert(id, order);
        }
        if (start == 0)
            d->loadingTotal += result.total;
        const int size = int(result.list.size());
        if (size >= kPageSize && start + size < result.total) {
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
    if (store && start == 0)
        store->fetchWealthOrders(within24Hours, QDate::currentDate(), std::move(reply));
    else
        service->fetchAccountOrders(std::move(reply), query);
}

void ZRPositionPanelCard::publishOrders(uint64_t generation)
{
    if (generation != d->reloadGeneration)
        return;
    d->orders = std::move(d->loadingOrders);
    d->wealthOrders = std::move(d->loadingWealthOrders);
    d->loadingOrders = {};
    d->loadingWealthOrders = {};
    d->source = {};
    const int tab = d->view->currentTabId();
    const bool history = tab == 3;
    for (const ZROrder &order : std::as_const(d->orders)) {
        const auto wealth = d->wealthOrders.constFind(QString::fromStdString(order.orderId));
        d->source.append(wealth != d->wealthOrders.constEnd() ? zrPositionWealthOrderRow(*wealth, history)
                                                               : zrPositionOrderRow(order, history),
                         zrPositionOrderKey(order), zrPositionIsSecurities(order.productType, order.marketCode));
    }
    if (history) {
        d->publishedTab = 3;
        d->publishedHistoryFrom = d->historyFrom;
        d->publishedHistoryTo = d->historyTo;
        applyFilters();
        d->view->setLoadState(ZRPositionPanelView::kReady);
        return;
    }
    d->orderCount = d->loadingTotal;
    d->publishedTab = tab;
    applyFilters();
    d->view->setLoadState(ZRPositionPanelView::kReady);
    saveTabSnapshot(d->publishedTab);
    rememberSharedSnapshot(d->publishedTab);
}

void ZRPositionPanelCard::fetchHistory(uint64_t)
{
    const QDate today = QDate::currentDate();
    if (!d->historyFrom.isValid() || !d->historyTo.isValid()) {
        d->historyFrom = today.addYears(-5);
        d->historyTo = today;
    }
    d->view->setDateRange(d->historyFrom, d->historyTo);
    d->view->setDefaultDateRange(today.addYears(-5), today);
    reloadHistoryWidget();
}

void ZRPositionPanelCard::prefetchOrders()
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service || d->view->currentTabId() == 2 || !d->productTypes.contains(0))
        return;
    const uint64_t generation = ++d->prefetchGeneration;
    const uint64_t account = d->accountGeneration;
    const QSet<int> productTypes = d->productTypes;
    auto reply = [this, guard = QPointer<ZRPositionPanelCard>(this), generation, account,
                  productTypes](bool ok, const ZRListBase<ZROrder> &page) {
        if (!ok || !guard || generation != d->prefetchGeneration || account != d->accountGeneration ||
            productTypes != d->productTypes)
            return;
        d->orderCount = page.total;
        d->view->setOrderCount(page.total);
        if (d->view->currentTabId() == 2 || qsizetype(page.list.size()) < page.total)
            return;
        TabSnapshot snapshot;
        snapshot.productTypes = productTypes;
        for (const ZROrder &order : page.list) {
            snapshot.orders.append(order);
            snapshot.rows.append(zrPositionOrderRow(order, false), zrPositionOrderKey(order),
                                 zrPositionIsSecurities(order.productType, order.marketCode));
        }
        d->tabSnapshots.insert(2, std::move(snapshot));
    };
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (store && d->view->currentTabId() == 1)
        store->fetchOrders(false, QDate::currentDate(), std::move(reply));
    else
        service->fetchOpenOrders(std::move(reply), false, 0, {}, 0, 0, kPageSize, "desc");
}

// Summary and filters --------------------------------------------------------

void ZRPositionPanelCard::applyPositionSummary()
{
    const ZRPositionSummaryResult result = zrPositionSummaryOf(d->summary, d->positionMarkets, d->displayCurrency);
    d->panelSummary = result.summary;
    d->view->setSummaryCurrency(result.currency);
    d->view->setSummary(result.summary);
    const auto snapshot = d->tabSnapshots.find(1);
    if (snapshot != d->tabSnapshots.end())
        snapshot->panelSummary = d->panelSummary;
}

void ZRPositionPanelCard::applyFilters()
{
    // Filtering and search come with the filter menus; until then every source
    // row is shown as it is.
    d->shown = d->source;
    d->shownOrderIndices.clear();
    const int tab = d->view->currentTabId();
    if (tab == 2 || tab == 3) {
        for (int i = 0; i < int(d->orders.size()) && i < int(d->shown.size()); ++i)
            d->shownOrderIndices.append(i);
    }
    d->view->setOrdersWealthMode(ordersWealthMode());
    d->view->setOrderCount(d->orderCount);
    d->view->setRows(d->shown.rows);
}

void ZRPositionPanelCard::updateFilterLabels()
{
    if (d->view->currentTabId() == 1)
        applyPositionSummary();
}
