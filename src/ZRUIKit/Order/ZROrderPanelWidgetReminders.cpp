// The two paths between validation and consent: the Hong Kong reminder
// sequence and the preparation of every other order; and the default US
// trading session of the form.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZROrderSubmitReminders.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/ZROrderPrepareResult.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserAccount.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderSubmitSupport.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <QPointer>

#include <algorithm>

namespace {

// The codes whose preparation block ends in the rejected result.
bool isCapacityBlock(int32_t code)
{
    // The list is matched against the first blocking item alone: a report with blocks 600 then 308
    // ends in the rejected result, one with 308 then 600 goes to the error popup.
    static constexpr int32_t kCodes[] = {600, 601, 303, 305, 306, 502, 503, 905};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

constexpr int32_t kPreparationErrorCheck = 308;
constexpr unsigned int kFinancingUnknownTextId = 60228;

} // namespace

// Hong Kong ---------------------------------------------------------------

void ZROrderPanelWidget::startHkReminders()
{
    // Takes a snapshot of the form into hkRequest and its contexts, fetches fresh funds for it,
    // validates again and builds the plan that advanceHkReminders walks through. The service is
    // looked up before anything is touched, so a return here leaves a running sequence as it was.
    IZRTradeDataService *trade = IZRTradeDataService::instance();
    if (!trade)
        return;
    // Comes before hkRemindersActive is set, because abortUSOrder leaves the confirm and modify
    // dialogs open while a Hong Kong sequence is active.
    abortUSOrder(true);
    d->hkRemindersActive = true;
    d->hkFundsPending = true;
    d->reminderIndex = 0;
    d->hkRequest = {};
    d->hkMarketContext = {};
    d->hkFundsContext = {};
    d->buildOrderRequest(d->hkRequest, d->hkMarketContext, d->hkFundsContext);
    d->hkOwner = zrCurrentOrderOwner();
    // Ties the reply to this run. If the run holds generation 4 and an abort raises the counter to
    // 5, the late reply still carries 4 and is dropped in the callback's first test.
    const quint64 generation = ++d->hkGeneration;
    QPointer<ZROrderPanelWidget> self(this);
    trade->fetchBidAskInfoFor(d->hkRequest, [self, generation](bool ok, const ZRBidAskInfo &info) {
        // The null test of self has to stand first, since the widget may be destroyed during the
        // fetch and the other two tests read its state.
        if (!self || self->d->hkGeneration != generation || !self->d->hkRemindersActive)
            return;
        ZROrderPanelState &d = *self->d;
        d.hkFundsPending = false;
        // The fetched funds belong to the snapshot. If the form, the account or the lock changed
        // during the fetch, the sequence ends without a message.
        if (!self->hkReminderRequestMatches()) {
            self->abortHkReminders(true);
            return;
        }
        if (!ok) {
            self->abortHkReminders(true);
            self->showFundsFetchError();
            return;
        }
        d.acceptBidAsk(info);
        self->applyFundsRows();
        // The context built from the form goes in as the last argument and is replaced by the
        // result, so the validation and the plan below work with the fetched funds and not with
        // those startSubmitFlow had.
        d.hkFundsContext = CZROrderSubmitReminders::fundsContext(d.hkRequest, info, d.hkFundsContext);
        IZRTradeOrderService *orders = IZRTradeOrderService::instance();
        if (!orders) {
            self->abortHkReminders(true);
            return;
        }
        d.hkReport = orders->validate(d.hkRequest, d.hkMarketContext, d.hkFundsContext);
        d.reminderPlan = CZROrderSubmitReminders::build(d.hkRequest, d.hkReport, d.hkFundsContext, info.totalQuantity);
        if (d.reminderPlan.status != 0) {
            // A copy is needed because abortHkReminders empties hkReport, and the report is still
            // read after it.
            const ZROrderCheckReport report = d.hkReport;
            self->abortHkReminders(true);
            if (report.blocks())
                self->handleSubmitResult(zrRejectedOrderResult(report));
            else {
                // The financed quantity could not be told: say so rather than end in silence.
                self->revalidate();
                self->showOrderError(IZRLang::tr(kFinancingUnknownTextId));
            }
            return;
        }
        self->advanceHkReminders();
    });
}

// Shows the reminder at reminderIndex and returns; the confirmed handler raises the index and
// calls this method again, so the popups come one by one. With two reminders the index runs 0, 1,
// 2, and at 2 the flow moves on to confirmOrderWarnings. The form is compared with hkRequest at
// each step, so an edit between two popups ends the sequence.
void ZROrderPanelWidget::advanceHkReminders()
{
    if (!d->hkRemindersActive || !hkReminderRequestMatches()) {
        abortHkReminders(true);
        return;
    }
    if (d->reminderIndex < d->reminderPlan.reminders.size()) {
        const int32_t kind = d->reminderPlan.reminders[size_t(d->reminderIndex)];
        auto *popup = new CZRQuestionPopup(this);
        d->hkPopup = popup;
        popup->setProperty("orderReminder", kind);
        popup->setMessage(kind == CZROrderSubmitReminders::MarketOrder
                              ? IZRLang::tr(60226)
                              : IZRLang::tr(60227).arg(QString::fromStdString(d->reminderPlan.financingQuantity)));
        connect(popup, &CZRQuestionPopup::cancelled, this, [this] { abortHkReminders(true); });
        connect(popup, &CZRQuestionPopup::confirmed, this, [this] {
            // Emptied before the next step, so that an abort there does not try to close the popup
            // just answered.
            d->hkPopup = nullptr;
            ++d->reminderIndex;
            advanceHkReminders();
        });
        popup->openFor(dialogHost());
        return;
    }
    // Must be set before confirmOrderWarnings, which hands hkRequest to pendingWarnings. The
    // plan's quantity is copied as text, also when the plan held no reminders and no popup was
    // shown.
    d->hkRequest.acceptedFinancingKey = d->reminderPlan.financingQuantity;
    confirmOrderWarnings(d->hkReport, d->hkFundsContext, true);
}

// Returns at once when no sequence is active, so error paths may call it freely, but then it
// closes no dialogs either. Raising the generation makes outstanding replies and deferred steps
// void. With closeDialogs false the reminder popup still goes, while the confirm and modify
// dialogs stay.
void ZROrderPanelWidget::abortHkReminders(bool closeDialogs)
{
    if (!d->hkRemindersActive)
        return;
    ++d->hkGeneration;
    d->hkRemindersActive = false;
    d->hkFundsPending = false;
    d->warningsAcknowledged = false;
    // The member is emptied before close(), and hkRemindersActive is already false, so a handler
    // that close() sets off and that comes back here finds nothing to do.
    if (QPointer<CZRQuestionPopup> popup = d->hkPopup) {
        d->hkPopup = nullptr;
        popup->close();
    }
    if (closeDialogs) {
        closeConfirmDialog();
        if (QPointer<QWidget> modify = d->modifyConfirmPopup) {
            d->modifyConfirmPopup = nullptr;
            modify->close();
        }
    }
    // The contexts, the owner and reminderIndex keep their old values; startHkReminders sets them
    // anew before they are used.
    d->hkRequest = {};
    d->reminderPlan = {};
    d->hkReport = {};
}

// Rebuilds a request from the form as it stands and compares it with the snapshot. With no
// sequence active it answers true, unlike usOrderRequestMatches, so a caller for whom that matters
// has to test hkRemindersActive as well.
bool ZROrderPanelWidget::hkReminderRequestMatches() const
{
    if (!d->hkRemindersActive)
        return true;
    if (zrCurrentOrderOwner() != d->hkOwner || !d->tradeUnlocked)
        return false;
    ZROrderRequest request;
    ZROrderMarketContext market;
    ZROrderFundsContext funds;
    d->buildOrderRequest(request, market, funds);
    // The margin is read from the funds context, so it is compared beside the request: a change of
    // margin alone also makes the snapshot stale.
    return zrSameOrderRequest(request, d->hkRequest) && funds.margin == d->hkFundsContext.margin;
}

// Preparation ---------------------------------------------------------------

void ZROrderPanelWidget::prepareUSOrder()
{
    // Snapshots the form, has the service prepare the order, and goes on to fetchUSOrderWarnings
    // if the result has neither a block nor a disclosure. Any other result drops the order first
    // and then shows a disclosure, a rejected result or an error text.
    IZRTradeOrderService *orders = IZRTradeOrderService::instance();
    if (!orders)
        return;
    abortUSOrder(true);
    d->usRequest = {};
    d->usMarketContext = {};
    d->usFundsContext = {};
    d->buildOrderRequest(d->usRequest, d->usMarketContext, d->usFundsContext);
    // Kept beside the request so that a switch of the trade account during the preparation makes
    // usOrderRequestMatches fail.
    d->usScopeKey = zrOrderAccountScopeKey(zrCurrentTradeAccount());
    d->usOrderActive = true;
    d->usPending = true;
    const quint64 generation = ++d->usGeneration;
    QPointer<ZROrderPanelWidget> self(this);
    // Lets whoever holds the request ask whether the form still stands behind it. It answers false
    // once the widget is gone, the generation has moved on or the form has changed. It captures
    // the new generation, so it has to be set after the counter is raised.
    d->usRequest.stillWanted = [self, generation] {
        return self && self->d->usGeneration == generation && self->usOrderRequestMatches();
    };
    revalidate();
    orders->prepare(d->usRequest, d->usMarketContext, [self, generation](const ZROrderPrepareResult &result) {
        if (!self || self->d->usGeneration != generation)
            return;
        ZROrderPanelState &d = *self->d;
        if (!self->usOrderRequestMatches()) {
            self->abortUSOrder(true);
            self->revalidate();
            return;
        }
        d.usPending = false;
        // Both tests are needed: a report without blocks can still come with a disclosure that has
        // to be shown first.
        if (!result.report.blocks() && result.disclosure == 0) {
            d.usRequest.requestId = result.requestId;
            // As the pipeline does: a new overnight or fractional order is
            // checked against the channel facts the preparation refreshed.
            if (!self->isModifyMode() && d.usRequest.needsNewOrderAgreement()) {
                // These four fields are replaced and the rest of the context stays as the form
                // gave it. A modify keeps the form's context whole.
                d.usMarketContext.fractionalSupported = result.market.fractionalSupported;
                d.usMarketContext.overnightSupported = result.market.overnightSupported;
                d.usMarketContext.nightQuoteAvailable = result.market.nightQuoteAvailable;
                d.usMarketContext.latestPrice = result.market.latestPrice;
            }
            self->fetchUSOrderWarnings();
            return;
        }
        // Empties usRequest and ends this generation. The result is the callback's own argument,
        // so it can still be read below.
        self->abortUSOrder(true);
        const auto firstBlock = std::find_if(result.report.items.begin(), result.report.items.end(),
                                             [](const ZROrderCheckResult &r) { return r.level == EnZROrderCheckLevel::Block; });
        // A disclosure outranks a block: with both present this branch is passed over and the
        // disclosure is shown.
        if (result.disclosure == 0 && firstBlock != result.report.items.end() && isCapacityBlock(firstBlock->checkCode)) {
            self->handleSubmitResult(zrRejectedOrderResult(result.report));
            return;
        }
        self->revalidate();
        if (result.disclosure != 0) {
            self->showAgreementDisclosure(EnZROrderDisclosure(result.disclosure));
            return;
        }
        // Code 308 and any other refusal say why in the error popup: the form
        // has no inline place for it.
        const std::string text = result.report.primaryMessage();
        if (!text.empty())
            self->showOrderError(QString::fromStdString(text));
    });
}

// Fetches funds for the prepared request, validates it again with them, adds the afterAgreement
// findings and hands the whole to confirmOrderWarnings. It keeps the current generation, because
// this is still the same order: raising it would make the request's own stillWanted answer false.
void ZROrderPanelWidget::fetchUSOrderWarnings()
{
    IZRTradeDataService *trade = IZRTradeDataService::instance();
    if (!trade || !usOrderRequestMatches())
        return;
    // Set again for the second wait; submitOrder refuses to write while it is true.
    d->usPending = true;
    revalidate();
    QPointer<ZROrderPanelWidget> self(this);
    const quint64 generation = d->usGeneration;
    trade->fetchBidAskInfoFor(d->usRequest, [self, generation](bool ok, const ZRBidAskInfo &info) {
        if (!self || !self->d->usOrderActive || self->d->usGeneration != generation)
            return;
        ZROrderPanelState &d = *self->d;
        d.usPending = false;
        if (!self->usOrderRequestMatches()) {
            self->abortUSOrder(true);
            return;
        }
        IZRTradeOrderService *orders = IZRTradeOrderService::instance();
        if (!ok || !orders) {
            self->abortUSOrder(true);
            self->showFundsFetchError();
            return;
        }
        d.acceptBidAsk(info);
        self->applyFundsRows();
        d.usFundsContext = CZROrderSubmitReminders::fundsContext(d.usRequest, info, d.usFundsContext);
        ZROrderCheckReport report = orders->validate(d.usRequest, d.usMarketContext, d.usFundsContext);
        // Added to the same report, so these findings and those of validate are put to the user in
        // one popup.
        report.add(CZRUSOrderRules::afterAgreement(d.usRequest, d.usMarketContext, d.usFundsContext));
        self->confirmOrderWarnings(report, d.usFundsContext, false);
        self->revalidate();
    });
}

// An open popup counts even when no order is active, because prepareUSOrder drops the order before
// it shows a disclosure. The raised generation voids replies still on their way.
void ZROrderPanelWidget::abortUSOrder(bool closeDialogs)
{
    if (!d->usOrderActive && !d->agreementPopup && !d->usWarningsPopup)
        return;
    ++d->usGeneration;
    d->usOrderActive = false;
    d->usPending = false;
    d->warningsAcknowledged = false;
    if (QPointer<CZRQuestionPopup> popup = d->usWarningsPopup) {
        d->usWarningsPopup = nullptr;
        popup->close();
    }
    if (QPointer<QWidget> agreement = d->agreementPopup) {
        d->agreementPopup = nullptr;
        agreement->close();
    }
    // While a Hong Kong sequence is active the confirm and modify dialogs may belong to it, so
    // they are left alone.
    if (closeDialogs && !d->hkRemindersActive) {
        closeConfirmDialog();
        if (QPointer<QWidget> modify = d->modifyConfirmPopup) {
            d->modifyConfirmPopup = nullptr;
            modify->close();
        }
    }
    d->usRequest = {};
}

// Answers false when no order is active, so callers need no test of their own for that. Otherwise
// the trade must be unlocked, the account scope unchanged and the rebuilt form request the same as
// usRequest.
bool ZROrderPanelWidget::usOrderRequestMatches() const
{
    if (!d->usOrderActive || !d->tradeUnlocked || d->usScopeKey != zrOrderAccountScopeKey(zrCurrentTradeAccount()))
        return false;
    ZROrderRequest request;
    ZROrderMarketContext market;
    ZROrderFundsContext funds;
    d->buildOrderRequest(request, market, funds);
    return zrSameOrderRequest(request, d->usRequest);
}

// Default US session ---------------------------------------------------------

void ZROrderPanelWidget::refreshDefaultUSSession(bool force)
{
    // A session the user chose is kept.
    if (zrCodeMarket(d->code) != QLatin1String("us") || (!force && d->sessionResolved) || d->sessionUserChosen
        || isModifyMode() || !d->usContextReady)
        return;
    // The session is an order field; once the hold ends, the next market
    // refresh gives the default again.
    if (d->holdsAutomaticChanges()) {
        // With the flag cleared, a later call without force gets past the first test.
        d->sessionResolved = false;
        return;
    }
    // The form's own status is the fallback; a market status in the quote service's cache replaces
    // it.
    int status = d->usSessionStatus;
    if (const IZRQuoteDataService *quotes = IZRQuoteDataService::instance()) {
        if (const std::optional<ZRMarketStatus> cached = quotes->getMarketStatus(QStringLiteral("us")))
            status = cached->newSession;
    }
    d->timeInForce = CZRUSOrderRules::defaultTradingPeriod(d->orderType, status, d->nightTradingAvailable);
    // From here on a call without force changes nothing until the flag is cleared.
    d->sessionResolved = true;
    d->syncSessionRow();
    applyPriceRowVisibility();
    Q_EMIT viewStateChanged();
}

// Gives a first session from a cached quote while usContextReady is still false;
// refreshDefaultUSSession works once it is true, so the two do not overlap. sessionResolved is
// left false on purpose of order: the later refresh may then replace this value.
void ZROrderPanelWidget::presetUSSessionFromCache(IZRQuoteDataService &service, const QString &code,
                                                  ZRTradeSession status)
{
    if (d->sessionResolved || d->sessionUserChosen || isModifyMode() || d->usContextReady
        || d->holdsAutomaticChanges())
        return;
    const std::optional<ZRQuoteTick> quote = service.getQuote(code);
    if (!quote)
        return;
    // Without any of the three keys the quote says nothing about night trading, and the session on
    // the form is kept.
    const QJsonObject &raw = quote->raw;
    if (!raw.contains(QLatin1String("nightTrading")) && !raw.contains(QLatin1String("alphaNightTrading"))
        && !raw.contains(QLatin1String("betaNightTrading")))
        return;
    const IZRUserDataService *users = IZRUserDataService::instance();
    const std::string upstream = users ? users->userInfo().upstream : std::string();
    // The user's upstream selects the flag: with "BT", betaNightTrading true and nightTrading
    // false, night is true. An empty upstream, as when there is no user service, falls to
    // nightTrading.
    const bool night = upstream == "AL" ? quote->alphaNightTrading
                       : upstream == "BT" ? quote->betaNightTrading
                                          : quote->nightTrading;
    d->timeInForce = CZRUSOrderRules::defaultTradingPeriod(d->orderType, int(status), night);
    d->syncSessionRow();
    applyPriceRowVisibility();
}
