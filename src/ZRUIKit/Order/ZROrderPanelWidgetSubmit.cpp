// The order ticket's road to a written order: the submit flow, the trade
// unlock, the consent to warnings and the write with its outcome.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZROrderQuantity.h"
#include "ZRBizData/Order/CZROrderSubmitReminders.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Order/ZROrderPrepareResult.h"
#include "ZRBizData/Trade/Order/ZROrderReceipt.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRUIKit/Order/ZROrderConfirmPopup.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderSubmitSupport.h"
#include "ZRUIKit/Order/ZRTradeUnlock.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

namespace {

constexpr int kMarginFinancingCheck = 604;
// The same text id that advanceHkReminders uses for its financing reminder, so both popups word it
// alike.
constexpr int kFinancingReminderTextId = 60227;
constexpr unsigned int kOrderUnknownTextId = 60781;
constexpr unsigned int kModifyUnknownTextId = 60783;
constexpr unsigned int kAlreadyPlacedHeadingId = 60788;
constexpr unsigned int kAlreadyPlacedTextId = 60789;

// The text a written or refused answer is told with.
QString writeAnswerText(const ZROrderSubmitResult &result, bool modify)
{
    // An order already placed comes first, whatever messages the result carries. Next come the
    // receipt's message, the result's message and last a text by status: with both messages empty,
    // a submitted modify gives 60260, a submitted order 60261 and anything else 60249.
    if (result.alreadyPlaced)
        return IZRLang::tr(kAlreadyPlacedTextId)
            .arg(QString::fromStdString(result.orderId),
                 result.placedTime.empty() ? QStringLiteral("—") : QString::fromStdString(result.placedTime));
    const std::string &own = !result.receipt.message.empty() ? result.receipt.message : result.message;
    if (!own.empty())
        return QString::fromStdString(own);
    return IZRLang::tr(result.status == EnZROrderSubmitStatus::Submitted ? (modify ? 60260 : 60261) : 60249);
}

// The heading of that answer where it is not the one of its status.
unsigned int writeAnswerHeading(const ZROrderSubmitResult &result)
{
    return result.alreadyPlaced ? kAlreadyPlacedHeadingId : 0;
}

} // namespace

// Passes the form through a row of gates and writes no order itself. What gets through goes to
// startHkReminders for the Hong Kong market and to prepareUSOrder for every other one; both take
// their own snapshot, so the request built here serves the checks alone.
void ZROrderPanelWidget::startSubmitFlow()
{
    if (d->isSubmitBusy())
        return;
    if (!ensureTradeCapability(true))
        return;
    if (!d->tradeUnlocked) {
        // The argument true makes submitTradeUnlock call this method again after a successful
        // login, so the flow restarts from the top and repeats the gates.
        unlockTrade(true);
        return;
    }
    if (d->direction == 0 || d->code.trimmed().isEmpty()) {
        ZRLOG_INFO(Trade, "[order-panel] submit flow skipped: direction/code not ready");
        return;
    }
    ZROrderRequest request;
    ZROrderMarketContext market;
    ZROrderFundsContext funds;
    d->buildOrderRequest(request, market, funds);
    const ZROrderCheckResult support = CZRUSOrderRules::instrumentSupport(request, market);
    // A block from instrumentSupport counts only with a quote at hand; without one the flow goes
    // on to the validation below.
    if (market.hasQuote && support.level == EnZROrderCheckLevel::Block) {
        clearResultHint();
        showOrderError(QString::fromStdString(support.message));
        revalidate();
        return;
    }
    revalidate();
    if (d->validationBlocked) {
        ZRLOG_INFO(Trade, "[order-panel] submit flow stopped: validation blocked");
        return;
    }
    // The first argument is true just for direction 2 with funds available. A hit ends the flow
    // without a message from here.
    if (CZROrderQuantity::noSellableHoldings(d->direction == 2 && funds.available, funds.maxSell))
        return;
    // Without an order service this check is skipped; the market's own path then looks for the
    // service again and stops if it is still absent.
    if (IZRTradeOrderService *orders = IZRTradeOrderService::instance()) {
        const ZROrderCheckReport report = orders->validate(request, market, funds);
        if (report.blocks()) {
            handleSubmitResult(zrRejectedOrderResult(report));
            return;
        }
    }
    if (zrCodeMarket(d->code) == QLatin1String("hk"))
        startHkReminders();
    else
        prepareUSOrder();
}

// Does nothing while a write is on its way, so the trade session is not cleared under it. The
// state is synchronised before tradeUnlocked is read, since that flag decides between unlocking
// and locking. Unlocking from here passes false, so no submit follows the login.
void ZROrderPanelWidget::toggleTradeLock()
{
    if (d->submitting)
        return;
    syncTradeSessionState();
    if (!d->tradeUnlocked) {
        unlockTrade(false);
        return;
    }
    ZRSessionManager::instance().clearTradeSession();
    onTradeSessionChanged();
}

// Keeps at most one unlock popup. The resume value is bound when the popup is created: a call that
// finds one open brings it to the front, and its login then acts on the value it was opened with.
void ZROrderPanelWidget::unlockTrade(bool resume)
{
    if (!ensureTradeCapability(true))
        return;
    if (!IZRTradeDataService::instance()) {
        ZRLOG_WARN(Trade, "[order-panel] unlock skipped: trade data service not ready");
        return;
    }
    if (d->unlockPopup) {
        d->unlockPopup->raise();
        d->unlockPopup->activateWindow();
        return;
    }
    // Reached when the popup was closed while its login is still running; no second one opens
    // until the answer is in.
    if (d->unlockPending)
        return;
    // When the confirm dialog is waiting to restart the flow, the unlock popup is opened as its
    // child and hosted by its window; otherwise it belongs to the panel's window.
    QWidget *parent = d->restartOnConfirm && d->confirmPopup ? static_cast<QWidget *>(d->confirmPopup.data()) : window();
    auto *popup = new ZRUnlockTradePopup(parent);
    d->unlockPopup = popup;
    QPointer<ZROrderPanelWidget> self(this);
    connect(popup, &ZRUnlockTradePopup::submitted, this, [this, resume] { submitTradeUnlock(resume); });
    connect(popup, &ZRUnlockTradePopup::closed, popup, [self, popup] {
        // The member is emptied only if it still points to this popup, so a late signal cannot
        // clear a newer one.
        if (self && self->d->unlockPopup == popup)
            self->d->unlockPopup = nullptr;
        popup->deleteLater();
    });
    popup->openFor(parent == window() ? dialogHost() : parent->window());
}

// Sends the typed password and settles the lock by the answer. An empty password is refused in the
// popup with no login sent. The popup may be closed while the login runs, so the callback holds it
// through a QPointer.
void ZROrderPanelWidget::submitTradeUnlock(bool resume)
{
    IZRTradeDataService *trade = IZRTradeDataService::instance();
    QPointer<ZRUnlockTradePopup> popup = d->unlockPopup;
    if (!popup || d->unlockPending || !trade)
        return;
    const QString typed = popup->password();
    if (typed.isEmpty()) {
        popup->setErrorText(IZRLang::tr(60173));
        return;
    }
    clearResultHint();
    d->unlockPending = true;
    popup->setErrorText(QString());
    popup->setSubmitting(true);
    applyActionArea();
    QPointer<ZROrderPanelWidget> self(this);
    trade->tradeLogin(zrTradePasswordBytes(typed), [self, popup, resume](bool ok, const std::string &message) {
        if (!self)
            return;
        ZROrderPanelState &d = *self->d;
        d.unlockPending = false;
        // Worked out before popup->close(), whose closed handler empties unlockPopup; tested after
        // that, the resume condition below would fail. A login whose popup has been closed still
        // unlocks the trade but does not resume the submit.
        const bool current = popup && d.unlockPopup == popup;
        if (ok) {
            // An order prepared before the login is dropped; a resumed flow prepares it afresh.
            self->abortUSOrder(true);
            d.tradeUnlocked = true;
            if (current)
                popup->close();
            self->applyActionArea();
            self->refreshMarket(true);
            if (resume && current)
                self->startSubmitFlow();
            return;
        }
        IZRTradeDataService *service = IZRTradeDataService::instance();
        // A failed attempt does not by itself mean locked: the flag follows whether the service
        // still has a session.
        d.tradeUnlocked = service && service->isTradeSessionAvailable();
        if (current) {
            popup->setSubmitting(false);
            QString text = QString::fromStdString(message);
            if (text.isEmpty()) {
                // Asked only when the answer brought no text. Codes 110013 and 110031 give text
                // 60247; any other code, or 0 when there is no service, gives 60160.
                const int32_t code = service ? service->lastErrorCode() : 0;
                text = IZRLang::tr(code == 110013 || code == 110031 ? 60247 : 60160);
            }
            popup->setErrorText(text);
        }
        self->applyActionArea();
    });
}

// Joins both market paths and has three ends: a remaining block is told as a rejection, no warning
// leads straight to continueAfterWarnings, and warnings are put together in one popup. The write
// callbacks come back here when an answer is NeedsConfirm, so it can run more than once for one
// order.
void ZROrderPanelWidget::confirmOrderWarnings(const ZROrderCheckReport &report, const ZROrderFundsContext &funds,
                                              bool hk)
{
    const ZROrderRequest &request = hk ? d->hkRequest : d->usRequest;
    const ZROrderCheckReport pending = CZROrderSubmitReminders::pendingWarnings(request, report, funds);
    // The rejection is built from pending, a separate copy. After the abort, request is empty, and
    // so is report when it refers to hkReport.
    if (pending.blocks()) {
        if (hk)
            abortHkReminders(true);
        handleSubmitResult(zrRejectedOrderResult(pending));
        return;
    }
    const bool hasWarning = std::any_of(pending.items.begin(), pending.items.end(), [](const ZROrderCheckResult &r) {
        return r.level == EnZROrderCheckLevel::Warn;
    });
    if (!hasWarning) {
        continueAfterWarnings(hk);
        return;
    }
    // When a write came back for consent, the confirm dialog goes before the question appears;
    // continueAfterWarnings opens the next one.
    closeConfirmDialog();
    const std::optional<std::string> financing = CZROrderSubmitReminders::financingKey(request, funds);
    // Only what the user has not yet accepted: a financing the reminder
    // already named is not asked again.
    QStringList lines;
    for (const ZROrderCheckResult &r : pending.items) {
        if (r.level != EnZROrderCheckLevel::Warn)
            continue;
        // A usable key such as "200" is put into the reminder text. With the key missing, empty or
        // "0" the line falls back to the report's own message.
        if (r.checkCode == kMarginFinancingCheck && financing && !financing->empty() && *financing != "0")
            lines << IZRLang::tr(kFinancingReminderTextId).arg(QString::fromStdString(*financing));
        else
            lines << QString::fromStdString(r.message);
    }
    auto *popup = new CZRQuestionPopup(this);
    popup->setProperty("orderWarnings", 1);
    popup->setMessage(lines.join(QLatin1Char('\n')));
    (hk ? d->hkPopup : d->usWarningsPopup) = popup;
    const quint64 generation = hk ? d->hkGeneration : d->usGeneration;
    QPointer<ZROrderPanelWidget> self(this);
    connect(popup, &CZRQuestionPopup::cancelled, this, [this, hk] {
        if (hk)
            abortHkReminders(true);
        else
            abortUSOrder(true);
        revalidate();
    });
    connect(popup, &CZRQuestionPopup::confirmed, this, [this, self, hk, generation, pending, funds] {
        // The Hong Kong side tests hkRemindersActive itself, because its match answers true when
        // no sequence is active. A stale confirmation does nothing.
        const bool stale = hk ? (!d->hkRemindersActive || d->hkGeneration != generation || !hkReminderRequestMatches())
                              : (d->usGeneration != generation || !usOrderRequestMatches());
        if (stale)
            return;
        (hk ? d->hkPopup : d->usWarningsPopup) = nullptr;
        // The consent is recorded in the stored request, so it goes along with the write and is
        // seen by a later pendingWarnings call.
        CZROrderSubmitReminders::acknowledgeWarnings(hk ? d->hkRequest : d->usRequest, pending, funds);
        d->warningsAcknowledged = true;
        // The next step waits for the event loop, so the popup's handler can return before another
        // dialog opens. warningsAcknowledged covers just this gap. An abort may fall into it,
        // which is why the generation is compared once more before going on.
        QTimer::singleShot(0, this, [self, hk, generation] {
            if (!self)
                return;
            self->d->warningsAcknowledged = false;
            if ((hk ? self->d->hkGeneration : self->d->usGeneration) == generation)
                self->continueAfterWarnings(hk);
        });
    });
    ZRLOG_INFO(Trade, "[order-panel] warnings before order details: hk={} count={}", hk, lines.size());
    popup->openFor(dialogHost());
}

// Checks the form a last time and picks the next screen. Modify is tested first, so the preference
// for order confirmation has no say in it; for a new order with that preference off, the write
// starts from here directly.
void ZROrderPanelWidget::continueAfterWarnings(bool hk)
{
    const bool current = hk ? d->hkRemindersActive && hkReminderRequestMatches() : usOrderRequestMatches();
    if (!current)
        return;
    if (isModifyMode())
        openModifyConfirm(hk);
    else if (ZRTradePreferences::orderConfirmEnabled())
        openConfirmDialog();
    else
        submitOrder();
}

// Writes the prepared order, or hands over to submitHkOrder while a Hong Kong sequence is active.
// An order still pending, a write under way or no active order make it return without a word; a
// form that no longer matches also drops the order.
void ZROrderPanelWidget::submitOrder()
{
    if (d->hkRemindersActive) {
        submitHkOrder();
        return;
    }
    if (!ensureTradeCapability(true) || !d->usOrderActive || d->usPending || d->submitting)
        return;
    if (!usOrderRequestMatches()) {
        abortUSOrder(true);
        return;
    }
    IZRTradeOrderService *orders = IZRTradeOrderService::instance();
    if (!orders)
        return;
    orders->setFundsHint(d->usFundsContext);
    d->stampClientOrderId(d->usRequest);
    // Set before the dispatch, as the answer is judged by them: the owner is copied into the
    // callback's capture, and takeWriteAnswer reads writeOwner again.
    d->submitting = true;
    d->automaticChangesAllowed = false;
    d->writeOwner = zrCurrentOrderOwner();
    revalidate();
    QPointer<ZROrderPanelWidget> self(this);
    // Two counters with different reach. If the preparation moves from 7 to 8 while the write
    // runs, a placed or refused order is still told; if writeGeneration moves, takeWriteAnswer
    // deals with the answer by itself.
    const quint64 generation = d->usGeneration;
    const quint64 written = d->writeGeneration;
    dispatchOrderWrite(d->usRequest, d->usMarketContext, false,
                       [self, generation, written, sent = ZROrderWrittenFor{d->writeOwner, isModifyMode()}](
                           const ZROrderSubmitResult &result) {
        if (!self || !self->takeWriteAnswer(written, sent, result))
            return;
        ZROrderPanelState &d = *self->d;
        // Placed, refused or of unknown result: told whatever the session,
        // the form or the preparation did meanwhile.
        if (result.status != EnZROrderSubmitStatus::NeedsConfirm) {
            self->handleSubmitResult(result);
            return;
        }
        // Asking for consent makes sense only for the order still on the form; otherwise the
        // preparation is dropped and the form validated again.
        if (!d.usOrderActive || d.usGeneration != generation || !self->usOrderRequestMatches()) {
            self->abortUSOrder(true);
            self->revalidate();
            return;
        }
        self->closeConfirmDialog();
        // Stored so that the next submitOrder passes the answer's funds as its hint and not the
        // older ones.
        d.usFundsContext = result.funds;
        self->confirmOrderWarnings(result.report, result.funds, false);
        self->revalidate();
    });
}

// The Hong Kong counterpart of submitOrder, working on hkRequest. A missing service, a write under
// way or a changed form ends the whole sequence and closes its dialogs.
void ZROrderPanelWidget::submitHkOrder()
{
    IZRTradeOrderService *orders = IZRTradeOrderService::instance();
    if (!orders || d->submitting || !hkReminderRequestMatches()) {
        abortHkReminders(true);
        return;
    }
    // Stamped before the copy below is taken, so the stored request and the sent one carry the
    // same id.
    d->stampClientOrderId(d->hkRequest);
    d->submitting = true;
    d->automaticChangesAllowed = false;
    d->writeOwner = zrCurrentOrderOwner();
    orders->setFundsHint(d->hkFundsContext);
    revalidate();
    QPointer<ZROrderPanelWidget> self(this);
    const quint64 generation = d->hkGeneration;
    const quint64 written = d->writeGeneration;
    ZROrderRequest request = d->hkRequest;
    // Put on the copy, while hkRequest stays without it. It turns false when the widget is gone,
    // the sequence has ended or restarted, or the form no longer matches.
    request.stillWanted = [self, generation] {
        return self && self->d->hkRemindersActive && self->d->hkGeneration == generation
               && self->hkReminderRequestMatches();
    };
    dispatchOrderWrite(request, d->hkMarketContext, false,
                       [self, generation, written, sent = ZROrderWrittenFor{d->writeOwner, isModifyMode()}](
                           const ZROrderSubmitResult &result) {
        if (!self || !self->takeWriteAnswer(written, sent, result))
            return;
        ZROrderPanelState &d = *self->d;
        if (result.status != EnZROrderSubmitStatus::NeedsConfirm) {
            self->handleSubmitResult(result);
            return;
        }
        // The form itself is compared later, in the confirmed handler of the warnings and in
        // continueAfterWarnings.
        if (d.hkGeneration == generation && d.hkRemindersActive) {
            self->closeConfirmDialog();
            d.hkFundsContext = result.funds;
            self->confirmOrderWarnings(result.report, result.funds, true);
        } else {
            self->abortHkReminders(true);
        }
        self->revalidate();
    });
}

// Decides whether the caller goes on with the answer of a write. If writeGeneration has moved
// since sending, the answer is told here or dropped, and false is returned. In that branch
// submitting is left alone, because it may belong to a newer write.
bool ZROrderPanelWidget::takeWriteAnswer(quint64 writeGeneration, const ZROrderWrittenFor &sent,
                                         const ZROrderSubmitResult &result)
{
    if (d->writeGeneration != writeGeneration) {
        // Sent before a logout: told only once its user is back, as the
        // ticket would have told it then.
        const bool back = sent.owner.userId != 0 && zrCurrentOrderOwner().userId == sent.owner.userId;
        ZRLOG_INFO(Trade, "[order-panel] answer of a write sent before a logout: {}",
                   back ? "its user is back, shown" : "dropped");
        const bool unknown = result.status == EnZROrderSubmitStatus::ResultUnknown;
        // A write that never left (its session ended first) has nothing to tell.
        if (back && (unknown || zrWriteOutcomeKnown(result))) {
            // The answer is shown now, so the kept note is no longer owed. An unknown result sets
            // the hold for the sender; a known one lifts the hold only if it belongs to the same
            // owner, so that of another account stays.
            d->unknownNoteOwed = false;
            if (unknown)
                d->outcomeUnknown = sent.owner;
            else if (d->outcomeUnknown && *d->outcomeUnknown == sent.owner)
                d->outcomeUnknown.reset();
            showOrderResult(unknown ? IZRLang::tr(sent.modify ? kModifyUnknownTextId : kOrderUnknownTextId)
                                    : writeAnswerText(result, sent.modify),
                            result.status, sent.modify, writeAnswerHeading(result));
            revalidate();
        }
        return false;
    }
    // Cleared before the owner is tested, so the form does not stay in its submitting state when
    // the answer is dropped.
    d->submitting = false;
    if (zrAnotherUserSignedIn(d->writeOwner)) {
        ZRLOG_INFO(Trade, "[order-panel] write answer dropped: another user signed in since");
        return false;
    }
    return true;
}

// Cuts the panel loose from the writes of the user who leaves. The writes are not cancelled:
// raising writeGeneration sends their answers into the first branch of takeWriteAnswer. With
// shownUserId at 0, showKeptUnknownOutcome asks the service again at the next sign-in, even for
// the same user.
void ZROrderPanelWidget::dropWritesOfUser()
{
    ++d->writeGeneration;
    d->writeOwner = {};
    d->shownUserId = 0;
    d->submitting = false;
    d->outcomeUnknown.reset();
    if (QPointer<QWidget> result = d->resultPopup) {
        d->resultPopup = nullptr;
        result->close();
    }
}

// Shows the note of an unfinished write once after its user is back. Whether a note is owed is
// asked per user, when the user changes; showing it also needs the current account to hold the
// write. With the write on a second account, the flag stays set until a call finds that account in
// use.
void ZROrderPanelWidget::showKeptUnknownOutcome()
{
    const ZROrderWriteOwner owner = zrCurrentOrderOwner();
    if (owner.userId == 0)
        return;
    IZRTradeOrderService *orders = IZRTradeOrderService::instance();
    if (owner.userId != d->shownUserId) {
        d->shownUserId = owner.userId;
        d->unknownNoteOwed = orders && orders->unknownWrites().holdsWritesOf(owner.userId);
    }
    if (!d->unknownNoteOwed || !orders || !orders->unknownWrites().holdsUnknownWrite(owner.userId, owner.account))
        return;
    // Cleared before the popup is shown, so a further call does not show the note twice.
    d->unknownNoteOwed = false;
    ZRLOG_INFO(Trade, "[order-panel] user back with a write of unknown outcome: its note shown again");
    d->outcomeUnknown = owner;
    showOrderResult(IZRLang::tr(kOrderUnknownTextId), EnZROrderSubmitStatus::ResultUnknown, false);
    revalidate();
}

// Tells the signed-in user how an unknown write was decided. The body's p3 must equal the user id;
// p1 equal to kDecidedModify selects the modify text, and a missing p1 counts as a placed order.
void ZROrderPanelWidget::showUnknownWritePlaced(const ZRMessageBody &body)
{
    const ZROrderWriteOwner owner = zrCurrentOrderOwner();
    // Another user never hears of it.
    if (owner.userId == 0 || body.p3() != owner.userId)
        return;
    const bool modify = body.has_p1() && body.p1() == ZRUnknownOrderWrites::kDecidedModify;
    ZRLOG_INFO(Trade, "[order-panel] write of unknown outcome listed as order '{}': {}", body.exdata(),
               modify ? "modified" : "placed");
    IZRTradeOrderService *orders = IZRTradeOrderService::instance();
    // The hold stays while the service still lists an unknown write for this user and account, so
    // deciding one of two does not release the submit. With no service it is lifted.
    if (d->outcomeUnknown && !(orders && orders->unknownWrites().holdsUnknownWrite(owner.userId, owner.account)))
        d->outcomeUnknown.reset();
    showOrderResult(IZRLang::tr(modify ? 60260 : 60261), EnZROrderSubmitStatus::Submitted, modify);
    refreshMarket(true);
    revalidate();
}

// The write may have been carried out: nothing may send it again by accident.
// The confirmation goes, the prepared order is dropped, and the submit waits
// until the trader has closed the outcome; the open orders were read again
// before it came (the order lists show the order if it was placed).
void ZROrderPanelWidget::showUnknownOutcome(bool modify)
{
    closeConfirmDialog();
    abortUSOrder(true);
    abortHkReminders(true);
    // The hold is tied to the owner noted when the write was sent, which need not be the account
    // selected now.
    d->outcomeUnknown = d->writeOwner;
    d->unknownNoteOwed = false;
    ZRLOG_WARN(Trade, "[order-panel] {} result unknown: submit held until the outcome is closed",
               modify ? "modify" : "order");
    showOrderResult(IZRLang::tr(modify ? kModifyUnknownTextId : kOrderUnknownTextId),
                    EnZROrderSubmitStatus::ResultUnknown, modify);
    revalidate();
}

// The presence of modifyOrder chooses between modify and submit. With no order service, done is
// not called; submitOrder and submitHkOrder therefore make sure of one before they set submitting.
void ZROrderPanelWidget::dispatchOrderWrite(const ZROrderRequest &request, const ZROrderMarketContext &context,
                                            bool option, std::function<void(const ZROrderSubmitResult &)> done)
{
    IZRTradeOrderService *orders = IZRTradeOrderService::instance();
    if (!orders)
        return;
    if (d->modifyOrder)
        orders->modify(*d->modifyOrder, request, context, option, std::move(done));
    else
        orders->submit(request, context, option, std::move(done));
}

// Takes answers of writes as well as rejections made up before any write. The order of the tests
// matters: disclosure, then blocks 903 and 905, then unknown, then submitted, and what is left
// goes to handleSubmitFailure. Each of the first four drops the prepared order.
void ZROrderPanelWidget::handleSubmitResult(const ZROrderSubmitResult &result)
{
    d->submitting = false;
    d->outcomeUnknown.reset();
    if (d->confirmPopup)
        d->confirmPopup->view()->setSubmitting(false);
    // Read before endModify() below, since the texts still have to speak of a modify afterwards.
    const bool modify = isModifyMode();
    const bool finalOutcome = zrIsFinalWriteOutcome(result.status);
    // A disclosure on a final outcome is opened here only for UsMarket; any other one goes on with
    // its outcome, and handleSubmitFailure looks at it again.
    if (result.disclosure != 0 && (!finalOutcome || result.disclosure == int32_t(EnZROrderDisclosure::UsMarket))) {
        closeConfirmDialog();
        abortUSOrder(true);
        abortHkReminders(true);
        showAgreementDisclosure(EnZROrderDisclosure(result.disclosure));
        return;
    }
    const auto firstBlock = std::find_if(result.report.items.begin(), result.report.items.end(),
                                         [](const ZROrderCheckResult &r) { return r.level == EnZROrderCheckLevel::Block; });
    // A 905 that prepareUSOrder passes on as a rejected result leaves through here, with the
    // block's own message in the error popup.
    if (firstBlock != result.report.items.end() && (firstBlock->checkCode == 903 || firstBlock->checkCode == 905)) {
        closeConfirmDialog();
        abortUSOrder(true);
        abortHkReminders(true);
        showOrderError(QString::fromStdString(firstBlock->message));
        revalidate();
        return;
    }
    if (result.status == EnZROrderSubmitStatus::ResultUnknown) {
        showUnknownOutcome(modify);
        return;
    }
    const QString text = writeAnswerText(result, modify);
    const bool written = result.status == EnZROrderSubmitStatus::Submitted;
    if (written) {
        if (modify)
            endModify();
        closeConfirmDialog();
        abortUSOrder(true);
        abortHkReminders(true);
        showOrderResult(text, result.status, modify, writeAnswerHeading(result));
        refreshMarket(true);
        revalidate();
        return;
    }
    // The widget may be gone once the failure has been shown, so it is tested before the form is
    // validated again.
    QPointer<ZROrderPanelWidget> self(this);
    handleSubmitFailure(result, text, modify);
    if (self)
        revalidate();
}

// Shows the refusal and decides what stays open for another try. A final outcome goes to the
// result popup, any other to the error popup. The confirm dialog is kept where there is one,
// together with the prepared order or with a mark to restart the flow.
void ZROrderPanelWidget::handleSubmitFailure(const ZROrderSubmitResult &result, const QString &text, bool modify)
{
    const bool failed = zrIsFinalWriteOutcome(result.status);
    if (failed && d->confirmPopup
        && (result.disclosure != 0 || (d->usOrderActive && !usOrderRequestMatches())
            || (d->hkRemindersActive && !hkReminderRequestMatches()))) {
        // The prepared order can no longer be sent as it is, because a disclosure is due or the
        // form has changed. It is dropped with false, which leaves the confirm dialog open, and
        // the mark records that confirming must start over.
        d->restartOnConfirm = true;
        abortUSOrder(false);
        abortHkReminders(false);
    }
    QPointer<ZROrderPanelWidget> self(this);
    if (failed)
        showOrderResult(text, result.status, modify);
    else
        showOrderError(text);
    if (!self)
        return;
    switch (EnZRReceiptAction(result.receipt.action)) {
    case EnZRReceiptAction::Relogin:
        // The restart is marked only if a confirm dialog is open. The trade then counts as locked,
        // and unlockTrade uses this mark to open its popup over that dialog.
        d->restartOnConfirm = bool(d->confirmPopup);
        abortUSOrder(false);
        abortHkReminders(false);
        d->tradeUnlocked = false;
        applyActionArea();
        break;
    case EnZRReceiptAction::FixPrice: d->view->focusPriceInput(); break;
    case EnZRReceiptAction::FixQuantity: d->view->focusQuantityInput(); break;
    default: break;
    }
    // Without a confirm dialog the prepared order has no screen to return to, so both paths are
    // cleared; with one open, whatever is still prepared is kept.
    if (!d->confirmPopup) {
        abortUSOrder(true);
        abortHkReminders(true);
    }
}
