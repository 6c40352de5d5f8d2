/*
 * Keeps the account overview's state record current and decides which view of it is shown. start()
 * and stop() bracket the polling, and refresh() requests detail and summary separately. Replies
 * must match the login epoch and not be older than the last one applied before they enter the
 * record. Applied replies, a retry and a logout then go through syncViewState(), which derives the
 * loading flag, places the icons and schedules a repaint. Store signals and preference messages
 * lead back to refresh() or to the store's cached detail, while currency and masking changes only
 * alter the display.
 */
#include "ZRUIKit/Account/ZRAccountOverviewWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Trade/Panel/CZRTradePanelDataStore.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZREmptyState.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRUIKit/Account/ZRAccountOverviewState.h"
#include "ZRUIKit/Account/ZRCurrencyAmountLookup.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace {

// The circle is used for the currency rows and the rectangle for the menu. The rectangle may be
// null, so it has to be tested before it is turned into a string.
struct OverviewCurrencyFlag
{
    const char *code;
    const char *circle;
    const char *rectangle;
};

constexpr OverviewCurrencyFlag kOverviewFlags[] = {
    {"HKD", "icon_flag_circle_hk_16.svg", "icon_flag_rectangle_hk_16.svg"},
    {"USD", "icon_flag_circle_us_16.svg", "icon_flag_rectangle_us_16.svg"},
    {"CNH", "icon_flag_circle_cn_16.svg", "icon_flag_rectangle_cn_16.svg"},
    {"EUR", "icon_flag_circle_eu_16.svg", "icon_flag_rectangle_eu_16.svg"},
    {"JPY", "icon_flag_circle_jp_16.svg", "icon_flag_rectangle_jp_16.svg"},
    {"GBP", "icon_flag_circle_gb_16.svg", "icon_flag_rectangle_gb_16.svg"},
    {"CHF", "icon_flag_circle_ch_16.svg", nullptr},
    {"AUD", "icon_flag_circle_au_16.svg", "icon_flag_rectangle_au_16.svg"},
    {"CAD", "icon_flag_circle_ca_16.svg", "icon_flag_rectangle_ca_16.svg"},
    {"SGD", "icon_flag_circle_sg_16.svg", "icon_flag_rectangle_sg_16.svg"},
    {"AED", "icon_flag_circle_ae_16.svg", "icon_flag_rectangle_ae_16.svg"},
};

// Upper-cases the code first, so "usd" finds the USD entry. Unknown codes return null, which both
// callers turn into an empty icon name.
const OverviewCurrencyFlag *overviewFlagOf(const QString &code)
{
    const QString upper = code.toUpper();
    for (const OverviewCurrencyFlag &flag : kOverviewFlags)
        if (upper == QLatin1String(flag.code))
            return &flag;
    return nullptr;
}

constexpr const char *kOverviewQuickIcons[3] = {"icon_trade_record_16.svg", "icon_trade_statement_16.svg",
                                                "icon_trade_grid_16.svg"};
constexpr const char *kOverviewCardIcons[3] = {"icon_account_universal_16.svg", "icon_account_virtual_16.svg",
                                               "icon_account_us_pro_16.svg"};
constexpr const char *kOverviewCardTokens[3] = {"ct-icon-account", "ct-icon-account-virtual",
                                                "ct-icon-account-us-pro"};
// Must have its zeros where kPaintCardHintIds in the painting source has them: here a non-zero id
// creates the arrow, there it draws the hint text.
constexpr unsigned int kOverviewCardHintIds[3] = {0, 60290, 60286};

// The preferences that determine how a request values positions. The fetches and the cache lookup
// both take them from here, so the cache is asked for the same valuation that was requested.
struct OverviewValuation
{
    int32_t costType = 0;
    ZRUSValuationOptions options;

    // Read afresh on each call and not stored, which is why a changed preference takes effect with
    // the next refresh.
    static OverviewValuation current()
    {
        return {int32_t(ZRTradePreferences::costType()),
                {ZRTradePreferences::usPreMarketPriceEnabled(), ZRTradePreferences::usPostMarketPriceEnabled(),
                 ZRTradePreferences::usOvernightPriceEnabled()}};
    }
};

// The icon is owned by its parent. An empty token keeps the colours of the SVG, as the flags need;
// any other token recolours it.
ZRSvgWidget *makeOverviewIcon(QWidget *parent, const QString &name, const QString &token, int size)
{
    auto *icon = new ZRSvgWidget(parent);
    // Lets clicks and hover reach the overview beneath, so the icons do not swallow mouse events
    // meant for it.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->setSvgName(name);
    if (token.isEmpty())
        icon->setPreserveColors(true);
    else
        icon->setIconColorToken(token);
    icon->setIconSize(size);
    return icon;
}

bool overviewTradeServiceReady()
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    return service && service->isReady();
}

} // namespace

ZRAccountOverviewWidget::ZRAccountOverviewWidget(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<ZRAccountOverviewState>())
{
    setMouseTracking(true);
    // Gives the menu its entries before the currency fetch answers. Their names are empty, so
    // currencyMenuLabel falls back to the bare code for HKD and USD.
    d->currencyItems = ZRAccountOverviewState::defaultCurrencyItems();

    m_currencyArrow = makeOverviewIcon(this, QStringLiteral("icon_arrow_down_f_6.svg"), QStringLiteral("ct-icon-h3"), 6);
    m_eye = makeOverviewIcon(this, QStringLiteral("icon_eye_open_12.svg"), QStringLiteral("ct-icon-h3"), 12);
    m_allAccountsIcon =
        makeOverviewIcon(this, QStringLiteral("icon_account_all_16.svg"), QStringLiteral("ct-icon-highlight"), 16);
    const char *defaultRows[3] = {"HKD", "USD", "CNH"};
    for (int i = 0; i < 3; ++i) {
        m_flags[i] = makeOverviewIcon(this, circleFlagIcon(QLatin1String(defaultRows[i])), {}, 16);
        // The anti colour is the one drawn on the reverse block in both skins.
        m_quickIcons[i] = makeOverviewIcon(this, QLatin1String(kOverviewQuickIcons[i]),
                                           QStringLiteral("ct-icon-anti"), 16);
        m_cardIcons[i] = makeOverviewIcon(this, QLatin1String(kOverviewCardIcons[i]),
                                          QLatin1String(kOverviewCardTokens[i]), 16);
        // Card 0 has no hint and therefore gets no arrow here, so code that walks
        // m_openInAppArrows has to allow for that gap.
        if (kOverviewCardHintIds[i] != 0) {
            m_openInAppArrows[i] =
                makeOverviewIcon(this, QStringLiteral("icon_arrow_right_10.svg"), QStringLiteral("ct-icon-h2"), 10);
            m_openInAppArrows[i]->hide();
        }
    }
    m_expandArrow =
        makeOverviewIcon(this, QStringLiteral("icon_arrow_down_outlined_16.svg"), QStringLiteral("ct-icon-h2"), 12);

    d->failureView = new ZREmptyState(this);
    d->failureView->setKind(FEmptyStateKind::NoNetwork);
    d->failureView->showEmptyState();
    d->failureView->hide();
    // Has to follow the creation of the failure view, as it sets the action on it and returns
    // early without one.
    retranslateFailure();

    d->refreshTimer = new QTimer(this);
    // Starting a running timer restarts it, so a burst of invalidations gives one refresh, 300 ms
    // after the last. Events at 0, 100 and 250 ms lead to a single refresh at 550 ms.
    d->refreshTimer->setSingleShot(true);
    d->refreshTimer->setInterval(300);
    connect(d->refreshTimer, &QTimer::timeout, this, [this] {
        if (!d->polling)
            return;
        ZRLOG_INFO(Trade, "[account-overview] summary invalidated -> refresh");
        refresh();
    });

    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance()) {
        connect(store, &CZRTradePanelDataStore::snapshotInvalidated, this,
                [this](EnZRTradePanelDataKind kind) { onStoreInvalidated(int(kind)); });
        connect(store, &CZRTradePanelDataStore::snapshotChanged, this,
                [this](EnZRTradePanelDataKind kind) { onStoreChanged(int(kind)); });
    }

    // A repaint is enough, because the trend colours are looked up while painting and are not kept
    // in the record.
    IZRMessageDispatch::bind(
        kZRMsg_TrendColorChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { update(); }, this);
    IZRMessageDispatch::bind(
        kZRMsg_TradePrefChanged,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            // Only preference values 1 to 4 cause a refresh, and only while polling. A message
            // without a body or without p1 is ignored.
            if (body && body->has_p1() && body->p1() >= 1 && body->p1() <= 4 && d->polling)
                d->refreshTimer->start();
        },
        this);
    IZRMessageDispatch::bind(
        kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { onLogout(); }, this);

    syncViewState();
}

// The store and the order service know this widget by its pointer, so it must sign off before that
// pointer becomes invalid.
ZRAccountOverviewWidget::~ZRAccountOverviewWidget()
{
    stop();
}

// A second call while polling returns at once, so the summary polling and the order tracking are
// not requested twice by one widget.
void ZRAccountOverviewWidget::start()
{
    if (d->polling) {
        ZRLOG_DEBUG(Trade, "[account-overview] start: already polling, skip initial fetch");
        return;
    }
    // Set before anything is fetched, because the store handlers and the refresh timer ignore
    // their events while this flag is off.
    d->polling = true;
    ZRLOG_INFO(Trade, "[account-overview] start: initial fetch + join shared summary polling ({}ms)",
               CZRTradePanelDataStore::kSummaryPollIntervalMs);
    // Shows the store's cached detail at once if there is one. It does not touch the sequence
    // numbers, so the reply to the refresh below replaces it normally.
    applyCachedStoreSummary();
    refresh();
    syncViewState();
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance())
        store->setSummaryPolling(this, true);
    if (IZRTradeOrderService *orders = IZRTradeOrderService::instance())
        orders->acquireTracking(this);
}

// Ends polling and discards a refresh still waiting in the timer. Replies already under way are
// not cancelled: they check the epoch, not the polling flag, and can still update the record.
void ZRAccountOverviewWidget::stop()
{
    ZRLOG_INFO(Trade, "[account-overview] stop: polling stopped, pending push refresh dropped");
    if (IZRTradeOrderService *orders = IZRTradeOrderService::instance())
        orders->releaseTracking(this);
    d->polling = false;
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance())
        store->setSummaryPolling(this, false);
    d->refreshTimer->stop();
}

// Sends the detail and the summary request independently; either may answer first or fail alone.
// When the service is not ready nothing is sent and no retry is scheduled here.
void ZRAccountOverviewWidget::refresh()
{
    IZRTradeDataService *service = IZRTradeDataService::instance();
    if (!service || !service->isReady()) {
        ZRLOG_WARN(Trade, "[account-overview] refresh skipped: trade service not ready");
        return;
    }
    const QPointer<ZRAccountOverviewWidget> self(this);
    const uint64_t epoch = d->accountEpoch;
    // A reply may arrive after the widget is gone or after a logout. The guarded pointer catches
    // the first and the epoch taken at sending time the second. The pointer has to be tested
    // first, since the epoch is read through it.
    const auto current = [self, epoch] { return self && self->d->accountEpoch == epoch; };

    // The currency names are asked for only until the first figures are in; later refreshes do
    // without this request.
    if (!d->hasData) {
        service->fetchAssetsCurrencies(
            [self, current](bool ok, const std::vector<ZRCurrencyItem> &items) {
                if (current())
                    self->applyCurrencyItems(ok, items);
            },
            true);
    }

    const std::string accountId = defaultAccountId().toStdString();
    const OverviewValuation valuation = OverviewValuation::current();
    const uint64_t detailSeq = ++d->detailRequestSeq;
    auto onDetail = [self, current, detailSeq](bool ok, const ZRAssetsDetail &detail) {
        // Drops a reply older than the last one applied. If requests 5 and 6 are out and 6 is
        // applied first, 5 is discarded on arrival, so figures from an earlier valuation cannot
        // overwrite newer ones.
        if (!current() || detailSeq < self->d->appliedDetailSeq)
            return;
        if (ok) {
            // Only a successful reply moves this mark. If request 6 fails, a late success of
            // request 5 may still be applied.
            self->d->appliedDetailSeq = detailSeq;
            self->applyAssetsDetail(detail);
            return;
        }
        ZRLOG_WARN(Trade, "[account-overview] assets summary fetch failed -> keep previous");
        self->onFirstFetchFailed(false);
    };
    // The shared store is preferred; the direct service call takes its place when no store exists.
    // Each branch moves onDetail, and only one of them runs.
    if (CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance())
        store->fetchSummary(valuation.costType, std::move(onDetail), valuation.options, accountId);
    else
        service->fetchAssetsDetail(std::move(onDetail), 0, {}, 18, false, accountId, valuation.costType,
                                   valuation.options);

    const uint64_t seq = ++d->summaryRequestSeq;
    service->fetchAssetSummary(
        [self, current, seq](bool ok, const ZRAssetSummary &summary) {
            if (!current())
                return;
            ZRAccountOverviewState &state = *self->d;
            // A reply without total assets counts as a failure even when ok is set, so an empty
            // summary does not wipe figures already on screen.
            if (!ok || summary.totalAssets.isEmpty()) {
                ZRLOG_WARN(Trade, "[account-overview] AssetsSummary failed/empty (ok={}) -> keep previous summary",
                           ok);
                self->onFirstFetchFailed(true);
                return;
            }
            if (seq < state.appliedSummarySeq) {
                ZRLOG_INFO(Trade, "[account-overview] stale AssetsSummary dropped: seq={} applied={}", seq,
                           state.appliedSummarySeq);
                return;
            }
            state.appliedSummarySeq = seq;
            self->applyAssetSummary(summary);
        },
        false, valuation.costType, valuation.options);
}

void ZRAccountOverviewWidget::applyCurrencyItems(bool ok, const std::vector<ZRCurrencyItem> &items)
{
    // A failed or empty reply leaves the present names in place, so the menu keeps working with
    // codes alone if need be.
    if (!ok || items.empty()) {
        ZRLOG_WARN(Trade, "[account-overview] fetchAssetsCurrencies failed (ok={}, n={}) -> currency names unavailable",
                   ok, items.size());
        return;
    }
    d->currencyItems = items;
    update();
}

// Trims and upper-cases, so " usd " selects USD; an empty code or the current one changes nothing.
// The code is not checked against currencyRows(), and currencyChanged is emitted by the menu
// handler, not here.
void ZRAccountOverviewWidget::setCurrency(const QString &currency)
{
    const QString code = currency.trimmed().toUpper();
    if (code.isEmpty() || code == d->currency)
        return;
    d->currency = code;
    relayoutIcons();
    update();
}

QString ZRAccountOverviewWidget::currentCurrency() const
{
    return d->currency;
}

// The amounts in the record stay as they are. The mask is applied while painting, so showing them
// again needs no fetch.
void ZRAccountOverviewWidget::setAmountVisible(bool visible)
{
    if (visible == m_amountVisible)
        return;
    m_amountVisible = visible;
    m_eye->setSvgName(visible ? QStringLiteral("icon_eye_open_12.svg") : QStringLiteral("icon_eye_off_16.svg"));
    update();
}

bool ZRAccountOverviewWidget::isAmountVisible() const
{
    return m_amountVisible;
}

void ZRAccountOverviewWidget::toggleAmountVisible()
{
    setAmountVisible(!m_amountVisible);
}

bool ZRAccountOverviewWidget::isLoadingView() const
{
    return d->loadingView;
}

// Needs a ready service and both requests failed. Any figures already held take precedence, so a
// later outage leaves them on screen.
bool ZRAccountOverviewWidget::isFailureView() const
{
    return overviewTradeServiceReady() && d->detailFailed && d->summaryFailed && !d->hasData;
}

bool ZRAccountOverviewWidget::isPolling() const
{
    return d->polling;
}

bool ZRAccountOverviewWidget::isCardExpanded(EnCard card) const
{
    return card >= 0 && card < 3 && m_cardExpanded[card];
}

// Either reply clears both failure flags, because once figures exist the failure view no longer
// applies.
void ZRAccountOverviewWidget::applyAssetSummary(const ZRAssetSummary &summary)
{
    d->summary = summary;
    d->summaryLoaded = true;
    d->hasData = true;
    d->detailFailed = false;
    d->summaryFailed = false;
    const std::string code = d->currency.toStdString();
    const ZRAssetsBreakdown &bd = summary.breakdown;
    ZRLOG_INFO(Trade,
               "[account-overview] AssetsSummary applied: {} total={}, bd(universal={}, option={}, virtual={})", code,
               amountForCurrency(summary.totalAssets, code), amountForCurrency(bd.universal.totalAssets, code),
               amountForCurrency(bd.option.totalAssets, code), amountForCurrency(bd.virtualAssets.totalAssets, code));
    syncViewState();
}

void ZRAccountOverviewWidget::applyAssetsDetail(const ZRAssetsDetail &detail)
{
    // An empty detail is rejected before anything is written, so the previous figures survive as a
    // whole and not in part.
    if (detail.summary.totalAssets.isEmpty()) {
        ZRLOG_WARN(Trade, "[account-overview] assets summary empty (totalAssets) -> keep previous");
        return;
    }
    const std::string code = d->currency.toStdString();
    ZRLOG_INFO(Trade, "[account-overview] assets loaded: currency={}, totalAssets={}", code,
               amountForCurrency(detail.summary.totalAssets, code));
    d->accountType = detail.accountType;
    d->subAccountId = detail.subAccountId;
    d->assetsViewTotal = detail.viewTotalAssets;
    d->assets = detail.summary;
    d->positionGroups = detail.positions;
    d->detailLoaded = true;
    d->hasData = true;
    d->detailFailed = false;
    d->summaryFailed = false;
    // Has to come after d->assets is replaced, as currencyRows() reads the new cash list. If JPY
    // was selected and the new list has none, the display returns to HKD, which is always among
    // the rows.
    if (!currencyRows().contains(d->currency))
        d->currency = QStringLiteral("HKD");
    syncViewState();
}

void ZRAccountOverviewWidget::onFirstFetchFailed(bool fromSummary)
{
    // With figures on screen a failed refresh changes nothing; the flags record failures of the
    // first load only.
    if (d->hasData)
        return;
    (fromSummary ? d->summaryFailed : d->detailFailed) = true;
    if (!overviewTradeServiceReady())
        return;
    // One failure is not enough, since the other request may still bring data. Until both have
    // failed the loading view remains.
    if (d->summaryFailed && d->detailFailed) {
        ZRLOG_WARN(Trade, "[account-overview] fetch failed (detail+summary) -> failure view");
        syncViewState();
    }
}

void ZRAccountOverviewWidget::onRetryRequested()
{
    ZRLOG_INFO(Trade, "[account-overview] retry requested -> back to loading view");
    // The flags are cleared and the view synced before the new requests go out, so the user sees
    // the loading view at once and both requests have to fail again to bring the failure view
    // back.
    d->detailFailed = false;
    d->summaryFailed = false;
    syncViewState();
    refresh();
}

void ZRAccountOverviewWidget::onLogout()
{
    // The previous user's figures must not outlive the session, also when
    // the next user's fetches fail.
    ZRLOG_INFO(Trade, "[account-overview] logout -> figures dropped");
    // Replies to requests sent before this point carry the old epoch and are ignored, so they
    // cannot refill the record cleared below.
    ++d->accountEpoch;
    d->summary = {};
    d->accountType = 0;
    d->subAccountId.clear();
    d->assetsViewTotal = {};
    d->assets = {};
    d->positionGroups = {};
    d->summaryLoaded = false;
    d->detailLoaded = false;
    // Only the applied marks go back to 0. The request counters keep rising, so every later
    // request still has a number above the mark.
    d->appliedSummarySeq = 0;
    d->appliedDetailSeq = 0;
    d->hasData = false;
    d->detailFailed = false;
    d->summaryFailed = false;
    d->currencyItems = ZRAccountOverviewState::defaultCurrencyItems();
    // Drops a refresh that was queued before the logout. The polling flag is left alone, so later
    // events can start the timer again.
    d->refreshTimer->stop();
    syncViewState();
}

// To be called after any change to the loaded, failed or hasData flags, as loadingView is derived
// from them here and painting relies on it.
void ZRAccountOverviewWidget::syncViewState()
{
    const bool ready = overviewTradeServiceReady();
    const bool failure = isFailureView();
    // Both replies are needed to leave the loading view: with the detail in and the summary
    // pending it stays on. A service that is not ready is not loading, which leads to the data or
    // the empty view instead.
    const bool loading = ready && !(d->summaryLoaded && d->detailLoaded) && !failure;
    if (loading != d->loadingView) {
        d->loadingView = loading;
        ZRLOG_INFO(Trade, "[account-overview] view state -> {}",
                   loading ? "loading" : (d->hasData ? "data" : "unavailable"));
    }
    // Done even when the loading flag is unchanged, because new figures or another currency can
    // arrive without a change of view.
    relayoutIcons();
    update();
}

// Sets the action text again in the current language and then lays the failure view out anew,
// since the text may have changed its width.
void ZRAccountOverviewWidget::retranslateFailure()
{
    if (!d->failureView)
        return;
    d->failureView->setAction(IZRLang::tr(40005), [this] { onRetryRequested(); });
    relayoutFailure();
}

void ZRAccountOverviewWidget::applyCachedStoreSummary()
{
    CZRTradePanelDataStore *store = CZRTradePanelDataStore::instance();
    if (!store)
        return;
    const OverviewValuation valuation = OverviewValuation::current();
    // The lookup uses the present valuation and account, so a cached detail for another cost type
    // is not asked for. A miss leaves the record as it is.
    if (const auto cached = store->summary(valuation.costType, valuation.options, defaultAccountId().toStdString()))
        applyAssetsDetail(*cached);
}

// Invalidated data has to be fetched again, so this goes through the timer, which merges bursts.
// onStoreChanged() instead finds new data ready in the store and applies it without a request.
void ZRAccountOverviewWidget::onStoreInvalidated(int kind)
{
    if (kind == int(EnZRTradePanelDataKind::Summary) && d->polling)
        d->refreshTimer->start();
}

void ZRAccountOverviewWidget::onStoreChanged(int kind)
{
    if (kind == int(EnZRTradePanelDataKind::Summary) && d->polling)
        applyCachedStoreSummary();
}

// HKD, USD and CNH always come first, even with no cash in them. Other codes follow in the order
// of the cash list, upper-cased and without repeats: "usd" and "JPY" give HKD, USD, CNH, JPY.
QStringList ZRAccountOverviewWidget::currencyRows() const
{
    QStringList rows = {QStringLiteral("HKD"), QStringLiteral("USD"), QStringLiteral("CNH")};
    for (const ZRCashCurrencyItem &item : d->assets.cashCurrencyList) {
        const QString code = QString::fromStdString(item.currency).toUpper();
        if (!code.isEmpty() && !rows.contains(code))
            rows.append(code);
    }
    return rows;
}

void ZRAccountOverviewWidget::showCurrencyMenu()
{
    QList<ZRMenuPopup::Item> items;
    for (const QString &code : currencyRows()) {
        ZRLocalizedText names;
        // A code without an entry keeps empty names, and currencyMenuLabel then decides what to
        // show for it.
        for (const ZRCurrencyItem &item : d->currencyItems) {
            if (QString::fromStdString(item.currency).toUpper() == code) {
                names = item.desc;
                break;
            }
        }
        ZRMenuPopup::Item item;
        item.text = currencyMenuLabel(code, names);
        item.leading = ZRMenuRow::kRadio;
        item.iconName = rectangleFlagIcon(code);
        item.enabled = true;
        item.checked = code == d->currency;
        item.data = code;
        items.append(item);
    }
    auto *menu = new ZRMenuPopup(this);
    // The menu deletes itself when closed, so no pointer to it is kept and each opening builds a
    // new one with the current rows.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setPopupStyle(ZRMenuPopup::ZRMenuPopupStyle::currencyCaliber());
    connect(menu, &ZRMenuPopup::itemChosen, this, [this](const QVariant &data) {
        if (!data.isValid())
            return;
        const QString code = data.toString();
        setCurrency(code);
        Q_EMIT currencyChanged(code);
    });
    m_currencyArrow->setIconColorToken(QStringLiteral("ct-icon-h1"));
    // A guarded pointer, because the closed signal may come when the arrow has already been
    // destroyed.
    const QPointer<ZRSvgWidget> arrow(m_currencyArrow);
    connect(menu, &ZRMenuPopup::closed, this, [arrow] {
        if (arrow)
            arrow->setIconColorToken(QStringLiteral("ct-icon-h3"));
    });
    const QRect hit = currencyHitRect();
    // Extends the clickable area leftwards to the margin at 16, so the menu lines up with the
    // panel's content and not with the currency code.
    const QRect trigger(QPoint(16, hit.top()), QPoint(hit.right(), hit.bottom()));
    menu->popupUnder(QRect(mapToGlobal(trigger.topLeft()), trigger.size()), items, ZRMenuPopup::kLeft, 6);
}

// Languages other than English and traditional Chinese use names.zhCn. CNY and CNH take a
// translated name instead of the one supplied. An empty name, or one equal to the code, gives the
// code alone; otherwise English yields "Name (USD)" and the rest use full-width brackets.
QString ZRAccountOverviewWidget::currencyMenuLabel(const QString &code, const ZRLocalizedText &names)
{
    const EnZRLanguage language = IZRLang::currentLanguage();
    const std::string &raw =
        language == kZRLangZhTc ? names.zhTc : (language == kZRLangEn ? names.en : names.zhCn);
    QString name = QString::fromStdString(raw).trimmed();
    if (code == QLatin1String("CNY") || code == QLatin1String("CNH"))
        name = IZRLang::tr(31128);
    if (name.isEmpty() || name.compare(code, Qt::CaseInsensitive) == 0)
        return code;
    return language == kZRLangEn ? QStringLiteral("%1 (%2)").arg(name, code)
                                 : QStringLiteral("%1\uFF08%2\uFF09").arg(name, code);
}

QString ZRAccountOverviewWidget::circleFlagIcon(const QString &code)
{
    const OverviewCurrencyFlag *flag = overviewFlagOf(code);
    return flag ? QLatin1String(flag->circle) : QString();
}

// Empty for an unknown code and also for CHF, whose entry has no rectangle.
QString ZRAccountOverviewWidget::rectangleFlagIcon(const QString &code)
{
    const OverviewCurrencyFlag *flag = overviewFlagOf(code);
    return flag && flag->rectangle ? QLatin1String(flag->rectangle) : QString();
}

// While no user data is available the answer is true, so a card is not presented as unopened
// merely because the account list is missing. After that, one account with a non-empty id is
// enough.
bool ZRAccountOverviewWidget::hasSubAccount(bool crypto) const
{
    IZRUserDataService *user = IZRUserDataService::instance();
    if (!user || user->userInfo().accounts.empty())
        return true;
    for (const ZRUserAccount &account : user->userInfo().accounts)
        if (!(crypto ? account.cryptoSubAcctId : account.optionSubAcctId).empty())
            return true;
    return false;
}

bool ZRAccountOverviewWidget::accountOpenState(int card) const
{
    if (card < 0 || card > 2)
        return false;
    // Until a summary has been applied only the universal card counts as open, whatever the user
    // data says.
    if (!d->summaryLoaded)
        return card == kUniversal;
    if (card == kVirtual)
        return hasSubAccount(true);
    if (card == kUsPro)
        return hasSubAccount(false);
    return true;
}

int ZRAccountOverviewWidget::accountTypeCount() const
{
    // A fixed count for the loading view, since the real one depends on the summary that is still
    // awaited.
    if (d->loadingView)
        return 2;
    int count = 0;
    for (int card = 0; card < 3; ++card)
        count += accountOpenState(card) ? 1 : 0;
    return count;
}

// Picks the account in two passes over those of type 1 or 2 that have an id. The first accepts
// only status 1; the second accepts anything but status 2. With statuses 0 and 1 in that order,
// the second account wins. If none qualifies the result is empty.
QString ZRAccountOverviewWidget::defaultAccountId() const
{
    IZRUserDataService *user = IZRUserDataService::instance();
    if (!user)
        return {};
    const auto &accounts = user->userInfo().accounts;
    const auto pick = [&accounts](auto &&statusOk) -> const ZRUserAccount * {
        for (const ZRUserAccount &account : accounts)
            if ((account.type == 1 || account.type == 2) && !account.subAcctId.empty() && statusOk(account.acctStatus))
                return &account;
        return nullptr;
    };
    const ZRUserAccount *account = pick([](int status) { return status == 1; });
    if (!account)
        account = pick([](int status) { return status != 2; });
    return account ? QString::fromStdString(account->subAcctId) : QString();
}

QString ZRAccountOverviewWidget::accountText() const
{
    return IZRLang::tr(60287);
}

// The universal card uses the id delivered with the detail reply, so it has no tail before that
// arrives. The other cards use the first account in the user data with a matching id.
QString ZRAccountOverviewWidget::cardTailSource(int card) const
{
    if (card == kUniversal)
        return QString::fromStdString(d->subAccountId);
    IZRUserDataService *user = IZRUserDataService::instance();
    if (!user)
        return {};
    for (const ZRUserAccount &account : user->userInfo().accounts) {
        const std::string &id = card == kVirtual ? account.cryptoSubAcctId : account.optionSubAcctId;
        if (!id.empty())
            return QString::fromStdString(id);
    }
    return {};
}

void ZRAccountOverviewWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    const QEvent::Type type = event->type();
    // These changes can alter texts or their widths, so the failure view and the icon positions
    // are worked out again before the repaint.
    if (type == QEvent::LanguageChange || type == QEvent::FontChange || type == QEvent::StyleChange) {
        retranslateFailure();
        relayoutIcons();
        update();
    }
}
