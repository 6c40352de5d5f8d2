// The order ticket's security: the code box, the search drop-down, the
// host's code calls and the buy/sell switch.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Search/IZRSecuritySearchService.h"
#include "ZRCore/Feedback/CZRUserFeedback.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Feedback/CZRToastManager.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <QApplication>
#include <QTimer>

namespace {

// A security reaches the ticket from the search list, from text in the box, from the host or from
// a position. Each road replaces d->code, calls clearSecurityData and resetOrderInputs, sets the
// order type where needed, then renews the subscriptions, refreshes the market and revalidates.
// The old market has to be read before the code is replaced, because defaults depend on whether it
// changed. Typing over a chosen code drops it at once and searches for the new text. Modify mode
// fixes code and side, and has to end before another security is loaded.
constexpr unsigned int kTradeUnavailableTextId = CZRTradeCapability::kUnavailableLanguageKey;
constexpr char kTradeUnavailableDedupe[] = "desktop-trade-unavailable";

// Judges the code alone. ensureTradeCapability also passes the order type, so a code accepted here
// can still be refused there.
bool isCodeTradable(const QString &code)
{
    return CZRTradeCapability::forCode(code.toStdString()) == EnZRTradeCapabilityReason::Tradable;
}

} // namespace

void ZROrderPanelWidget::postPanelWarning(unsigned int key, const char *dedupe)
{
    // The context ties the message to this panel's window and to the session generation it was
    // raised in.
    const ZRFeedbackContext context = CZRToastManager::instance().contextFor(this);
    ZRFeedbackRequest request;
    request.scope = context.scope;
    request.window = context.window;
    request.windowGeneration = context.windowGeneration;
    request.sessionGeneration = context.sessionGeneration;
    request.operation = context.operation;
    request.level = kZRFeedbackWarning;
    request.key = key;
    request.dedupe = QLatin1String(dedupe);
    CZRUserFeedback::post(std::move(request));
}

// An empty ticket counts as allowed, as there is nothing to refuse yet. With notify false the
// caller gets the answer without a message on screen.
bool ZROrderPanelWidget::ensureTradeCapability(bool notify)
{
    if (d->code.isEmpty())
        return true;
    const EnZRTradeCapabilityReason reason =
        CZRTradeCapability::check(zrCodeMarket(d->code).toStdString(), zrStripMarketPrefix(d->code).toStdString(),
                                  d->orderType);
    if (reason == EnZRTradeCapabilityReason::Tradable)
        return true;
    if (notify)
        postPanelWarning(kTradeUnavailableTextId, kTradeUnavailableDedupe);
    return false;
}

// Drops what belongs to the old security but leaves code, order type, price and quantity to the
// caller; the callers here follow it with resetOrderInputs. Without it the old quote and lot size
// would be applied to the new security.
void ZROrderPanelWidget::clearSecurityData()
{
    ++d->marketGeneration;
    d->hasQuote = false;
    d->hasOrderbook = false;
    d->hasBidAsk = false;
    d->bidAskFailed = false;
    d->quote = {};
    d->label = {};
    d->orderbook = {};
    d->bidAsk = {};
    d->sessionResolved = false;
    d->usContextReady = false;
    d->usSessionStatus = 0;
    d->nightTradingAvailable = false;
    d->priceHintKind = 0;
    abortUSOrder(true);
    // Drops a refresh still pending for the old security; later edits start the timer again.
    d->marketRefreshTimer->stop();
}

// Typing and searching -----------------------------------------------------

void ZROrderPanelWidget::onCodeEdited()
{
    const QString typed = d->view->codeText().trimmed();
    // The box shows the code without its market, so the comparison strips it too: with usABC
    // chosen, "abc" is no change, while "ab" drops the security.
    if (!d->code.isEmpty() && typed.compare(zrStripMarketPrefix(d->code), Qt::CaseInsensitive) != 0) {
        // Saved before the code is emptied, because applySecuritySelection needs the old market to
        // decide about timeInForce.
        d->lastMarket = zrCodeMarket(d->code);
        d->code.clear();
        clearSecurityData();
        d->resetOrderInputs();
        syncQuoteSubscriptions();
        applyQuoteRefresh();
        applyFundsRows();
        revalidate();
        Q_EMIT viewStateChanged();
    }
    runSecuritySearch();
}

void ZROrderPanelWidget::onCodeEditingFinished()
{
    if (!d->code.isEmpty()
        && CZRTradeCapability::forCode(d->view->codeText().trimmed().toStdString())
               == EnZRTradeCapabilityReason::MarketNotSupported)
        applyCodeInput();
    // Delayed by one turn of the event loop, so that focus has reached its new widget when
    // finishCodeSearch asks where it is.
    QTimer::singleShot(0, this, [this] { finishCodeSearch(); });
}

void ZROrderPanelWidget::onSearchTriggered()
{
    abortUSOrder(true);
    runSecuritySearch();
}

void ZROrderPanelWidget::runSecuritySearch()
{
    const QString keyword = d->view->codeText().trimmed();
    IZRSecuritySearchService *search = IZRSecuritySearchService::instance();
    if (search && !keyword.isEmpty()) {
        search->search(keyword, this, [panel = QPointer<ZROrderPanelWidget>(this), keyword](ZRSecuritySearchResult result) {
            // An answer for a text the box no longer holds is old.
            if (panel && panel->d->view->codeText().trimmed() == keyword)
                panel->showSecuritySearchResults(result);
        });
        return;
    }
    // An empty box has nothing to search for, so the running search is cancelled and the old list
    // taken away.
    if (search)
        search->cancelSearch(this);
    if (d->searchPopup)
        d->searchPopup->hide();
}

void ZROrderPanelWidget::showSecuritySearchResults(const ZRSecuritySearchResult &result)
{
    QList<ZROrderSecuritySearchPopup::Item> rows;
    for (const ZRSecurityRecord &record : result.records) {
        if (CZRTradeCapability::check(record.market.toStdString(), record.symbol.toStdString())
            == EnZRTradeCapabilityReason::Tradable)
            rows.append(ZROrderSecuritySearchPopup::itemOf(record));
    }
    // Hidden before the test for empty rows, so an answer with nothing tradable also removes the
    // earlier list.
    if (d->searchPopup)
        d->searchPopup->hide();
    if (rows.isEmpty())
        return;
    auto *popup = new ZROrderSecuritySearchPopup(d->view);
    connect(popup, &ZROrderSecuritySearchPopup::itemChosen, this, &ZROrderPanelWidget::applySecuritySelection);
    popup->installEventFilter(this);
    d->searchPopup = popup;
    d->searchPopupWatched = popup;
    // The fields below the code box are handed over before the popup is placed, so that the
    // placement can take them into account.
    popup->setKeptWhole(d->view->fieldsUnderCode());
    popup->popupUnder(d->view->codeAnchor(), rows, d->view->codeText().trimmed());
}

// Empties the box when the typed text led to no choice. Modify mode and a ticket with a code are
// left alone, since their text belongs to a security.
void ZROrderPanelWidget::finishCodeSearch()
{
    if (isModifyMode() || !d->code.isEmpty() || d->view->codeText().isEmpty())
        return;
    const QWidget *anchor = d->view->codeAnchor();
    const QWidget *focus = QApplication::focusWidget();
    // Focus on the box or on a child of it means that typing is not finished.
    if (focus && focus->hasFocus() && (focus == anchor || anchor->isAncestorOf(focus)))
        return;
    // An open list can still lead to a choice, so the text has to stay.
    if (d->searchPopup && d->searchPopup->isVisible())
        return;
    // The typed text chose nothing.
    if (IZRSecuritySearchService *search = IZRSecuritySearchService::instance())
        search->cancelSearch(this);
    d->view->setCodeText({});
    revalidate();
    Q_EMIT viewStateChanged();
}

// Choosing -----------------------------------------------------------------

void ZROrderPanelWidget::applyCodeInput()
{
    QString text = d->view->codeText().trimmed();
    const QString oldMarket = zrCodeMarket(d->code);
    // A bare symbol takes the market of the security it replaces: with usABC chosen, XYZ becomes
    // usXYZ. With no code chosen there is no market to borrow and the text stays as typed.
    if (!text.isEmpty() && zrCodeMarket(text).isEmpty() && !oldMarket.isEmpty())
        text = oldMarket + text;
    if (text == d->code)
        return;
    if (refuseCodeChange(text))
        return;
    d->code = text;
    clearSecurityData();
    d->resetOrderInputs();
    const QString market = zrCodeMarket(d->code);
    // A new code in the same market keeps the order type here, whereas applySecuritySelection and
    // showSecurity set the default for each new code.
    if (market != oldMarket) {
        d->orderType = zrDefaultOrderType(market);
        retranslate();
    }
    syncQuoteSubscriptions();
    refreshMarket(true);
    revalidate();
    Q_EMIT viewStateChanged();
}

// True means refused, with the box already back at the current code. In modify mode each code is
// refused, and without a warning, because the order's security is fixed.
bool ZROrderPanelWidget::refuseCodeChange(const QString &code)
{
    if (!isModifyMode() && isCodeTradable(code))
        return false;
    d->view->setCodeText(zrStripMarketPrefix(d->code));
    if (!isModifyMode())
        postPanelWarning(kTradeUnavailableTextId, kTradeUnavailableDedupe);
    return true;
}

void ZROrderPanelWidget::applySecuritySelection(const QString &code)
{
    if (refuseCodeChange(code))
        return;
    abortUSOrder(true);
    // Picking the security already chosen keeps its data, price and quantity; the checks alone run
    // again.
    if (code.compare(d->code, Qt::CaseInsensitive) == 0) {
        revalidate();
        return;
    }
    // When typing has already emptied the code, lastMarket stands in for it. With usABC typed over
    // and usXYZ picked, both markets are us and timeInForce is not set back to 2.
    const QString previousMarket = d->code.isEmpty() ? d->lastMarket : zrCodeMarket(d->code);
    d->code = code;
    d->lastMarket.clear();
    clearSecurityData();
    d->view->setCodeText(zrStripMarketPrefix(code));
    d->resetOrderInputs();
    const QString market = zrCodeMarket(code);
    d->orderType = zrDefaultOrderType(market);
    if (market != previousMarket)
        d->timeInForce = 2;
    ZRLOG_INFO(Trade, "[order-panel] security chosen: code={}", code);
    retranslate();
    applyPriceRowVisibility();
    syncQuoteSubscriptions();
    refreshMarket(true);
    revalidate();
    Q_EMIT viewStateChanged();
}

void ZROrderPanelWidget::followCode(const QString &code)
{
    const QString followed = code.trimmed();
    if (followed.isEmpty() || followed == d->code)
        return;
    // A trade asked for elsewhere moves the ticket, also while a write's
    // outcome is unknown: its order is kept apart from the ticket, and the
    // same order sent again goes under its id. Not while it is being written.
    if (d->submitting) {
        ZRLOG_INFO(Trade, "[order-panel] code change refused while an order is being written: code={}", followed);
        return;
    }
    showSecurity(followed);
}

// Does not ask whether the code can be traded, so a caller that depends on it, such as
// preparePositionTrade, asks first.
void ZROrderPanelWidget::showSecurity(const QString &code)
{
    if (code == d->code)
        return;
    endModify();
    const QString oldMarket = zrCodeMarket(d->code);
    d->code = code;
    const QString market = zrCodeMarket(code);
    d->orderType = zrDefaultOrderType(market);
    clearSecurityData();
    d->resetOrderInputs();
    if (market != oldMarket)
        d->timeInForce = 2;
    d->view->setCodeText(zrStripMarketPrefix(code));
    retranslate();
    syncQuoteSubscriptions();
    refreshMarket(true);
    revalidate();
}

void ZROrderPanelWidget::clearCode()
{
    // An empty ticket returns here, so repeated calls cause no refresh and no signal.
    if (d->code.isEmpty())
        return;
    endModify();
    const QString oldMarket = zrCodeMarket(d->code);
    d->code.clear();
    d->orderType = zrDefaultOrderType({});
    clearSecurityData();
    d->resetOrderInputs();
    if (!oldMarket.isEmpty())
        d->timeInForce = 2;
    d->view->setCodeText({});
    retranslate();
    applyPriceRowVisibility();
    syncQuoteSubscriptions();
    refreshMarket(true);
    revalidate();
    Q_EMIT viewStateChanged();
}

bool ZROrderPanelWidget::preparePositionTrade(const QString &code, EnZROrderDirection direction)
{
    const QString trimmed = code.trimmed();
    // All refusals come before the first change, so false means that the ticket is as it was.
    if (d->submitting || trimmed.isEmpty()
        || (direction != kZROrderDirectionBuy && direction != kZROrderDirectionSell) || !isCodeTradable(trimmed))
        return false;
    // showSecurity returns early for the code already shown and would then not end modify mode, in
    // which triggerDirection refuses to switch sides. Hence the explicit call.
    endModify();
    showSecurity(trimmed);
    triggerDirection(direction);
    ZRLOG_INFO(Trade, "[order-panel] position entry: code='{}' direction={}", trimmed, int(direction));
    return true;
}

void ZROrderPanelWidget::triggerDirection(int direction)
{
    if (d->submitting)
        return;
    if (isModifyMode()) {
        if (direction != d->direction) {
            // The switch only reports the press: it keeps the order's side.
            d->view->setSellSelected(d->direction == kZROrderDirectionSell);
            postPanelWarning(60434, "order-panel-modify-direction-locked");
        }
        return;
    }
    if (!ensureTradeCapability(true))
        return;
    clearResultHint();
    // Pressing the side already chosen keeps the price; a real switch resets it to the latest and
    // works out the funds rows anew.
    if (direction == d->direction) {
        revalidate();
        return;
    }
    d->direction = direction;
    d->view->setSellSelected(direction == kZROrderDirectionSell);
    resetPriceToLatest();
    applyFundsRows();
    d->marketRefreshTimer->start();
    revalidate();
    Q_EMIT viewStateChanged();
}

// Modify mode --------------------------------------------------------------

bool ZROrderPanelWidget::isModifyMode() const
{
    // The stored order is the mode itself, so there is no separate flag that could disagree with
    // it.
    return d->modifyOrder.has_value();
}

void ZROrderPanelWidget::beginModify(const ZROrder &order)
{
    // The write's answer reads the mode: a modify begun under it would take
    // the answer for its own.
    if (d->submitting) {
        ZRLOG_INFO(Trade, "[order-panel] modify refused while an order is being written: orderId='{}'", order.orderId);
        return;
    }
    d->modifyOrder = order;
    // 12.500 reads 12.5 and 10.000 reads 10 until the quote's decimals are known.
    const auto plainNumber = [](const std::string &text) {
        return QString::fromStdString(CZRUSOrderRules::formatQuantity(text, ZRDecimal::kMaxScale));
    };
    // Ticket codes carry a lower-case market prefix: market US and stock ABC give usABC.
    const QString code = QString::fromStdString(order.marketCode).toLower() + QString::fromStdString(order.stockCode);
    // The order enters the ticket as a state object through restoreState; priceFollow 0 keeps the
    // market from moving the order's own price.
    restoreState(QJsonObject{{QStringLiteral("orderStateVersion"), 2},
                             {QStringLiteral("code"), code},
                             {QStringLiteral("orderType"), order.orderType},
                             {QStringLiteral("timeInForce"), order.timeInForce},
                             {QStringLiteral("direction"), order.direction},
                             {QStringLiteral("price"), plainNumber(order.price)},
                             {QStringLiteral("quantity"), plainNumber(order.quantity)},
                             {QStringLiteral("priceFollow"), 0}});
    // Set once the order's price is in the ticket; onPriceEdited clears it.
    d->priceAwaitsQuoteDecimals = true;
    d->applyQuoteDecimalsToPrice();
    d->sessionResolved = true;
    d->syncSessionRow();
    applyPriceRowVisibility();
    d->view->setModifyLocked(true);
    d->view->setSubmitLanguageKey(60259);
    retranslate();
    ZRLOG_INFO(Trade, "[order-panel] modify begin: orderId='{}', code='{}', status={}", order.orderId, code,
               order.orderStatus);
}

// Undoes the lock and the submit button's text, but leaves the order's values in the fields; the
// callers here go on to load or clear the ticket. Outside modify mode it does nothing.
void ZROrderPanelWidget::endModify()
{
    if (!isModifyMode())
        return;
    d->modifyOrder.reset();
    d->view->setModifyLocked(false);
    d->view->setSubmitLanguageKey(0);
    ZRLOG_INFO(Trade, "[order-panel] modify end");
}
