// The dialogs of the order ticket's submit road: the order and modify
// confirmations, the result and error popups and the agreement offer.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/ZROrderPrepareResult.h"
#include "ZRBizData/Search/IZRSecuritySearchService.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/User/ZRUserAccount.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRNotificationPopup.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/Order/ZROrderActionConfirm.h"
#include "ZRUIKit/Order/ZROrderConfirmPopup.h"
#include "ZRUIKit/Order/ZROrderConfirmView.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderSubmitSupport.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"
#include "ZRWebView/IZRWebViewModule.h"

#include <QPointer>
#include <QTimer>

namespace {

// Dialogs answer later through signals, when the order, the account or the panel may have changed.
// The shared state therefore keeps one pointer per kind of dialog, by which handlers tell their
// own popup from a newer one, and generation numbers taken beforehand show whether the US or HK
// flow is still the same. A confirmed order passes these checks on its way to submitOrder, while a
// cancelled one aborts both flows. Accepting an agreement opens its web page and does not send the
// order.
struct ZRDisclosurePage
{
    // Serves as title of the question and again as title of the web page.
    unsigned int titleId;
    unsigned int messageId;
    CZRQuestionPopup::EnZRQuestionIcon icon;
    const char *path;
};

// The agreement each disclosure needs; null for none or an unknown one.
const ZRDisclosurePage *disclosurePage(EnZROrderDisclosure kind)
{
    // Rows follow the enum's numeric values from 1 on, so the two must change together. Static
    // storage matters as well: the confirm handler keeps a row's address after this call has
    // returned.
    static const ZRDisclosurePage kPages[] = {
        {60230, 60231, CZRQuestionPopup::kQuestion, "/pages/nightTradingRiskConfirm.html"},
        {60232, 60233, CZRQuestionPopup::kQuestion, "/portfolios/account/protocol?type=fractionalShare"},
        {60298, 60296, CZRQuestionPopup::kImportant, "/pages/agreement.html#/usStockMarket"},
    };
    // Value 1 gives row 0 and value 3 gives row 2; 0 becomes -1 and 4 becomes 3, both out of
    // range, so the result is null.
    const int index = int(kind) - 1;
    return index >= 0 && index < int(std::size(kPages)) ? &kPages[index] : nullptr;
}

constexpr int kAgreementPageWidth = 390;
constexpr int kAgreementPageHeight = 900;
constexpr unsigned int kAgreementFailedTextId = 60235;
constexpr unsigned int kOrderUnknownHeadingId = 60780;
constexpr unsigned int kModifyUnknownHeadingId = 60782;

} // namespace

// Order confirmation ----------------------------------------------------------

void ZROrderPanelWidget::openConfirmDialog()
{
    // A confirmation already on screen is used again: it leaves its submitting state, and the next
    // press submits instead of restarting the flow. Its texts are not filled in again.
    if (d->confirmPopup) {
        d->restartOnConfirm = false;
        d->confirmPopup->view()->setSubmitting(false);
        d->confirmPopup->raise();
        d->confirmPopup->activateWindow();
        return;
    }
    const PreviewValues values = previewValues();
    const QString codeText = d->view->codeText().trimmed();
    QString security = codeText;
    if (d->hasQuote && !d->quote.name.isEmpty())
        security += QLatin1Char(' ') + d->quote.name;
    // Text 60059 stays when there is no current trade account.
    QString account = IZRLang::tr(60059);
    if (const ZRUserAccount *current = zrCurrentTradeAccount())
        account = IZRLang::tr(current->type == 2 ? 60056 : 60057)
                  + QStringLiteral(" (%1)").arg(QString::fromStdString(current->subAcctId));

    auto *popup = new ZROrderConfirmPopup(this);
    d->confirmPopup = popup;
    ZROrderConfirmView *view = popup->view();
    view->setSecurityText(security);
    view->setAccountValue(account);
    view->setDirection(d->direction == 2 ? ZROrderConfirmView::kSell : ZROrderConfirmView::kBuy);
    view->setTypeValue(values.typeText);
    view->setPriceValue(values.priceText);
    view->setQuantityValue(values.quantityText);
    view->setPeriodValue(values.periodText);
    view->setSessionValue(zrCodeMarket(d->code) == QLatin1String("us") ? zrTradeSessionText(d->timeInForce)
                                                                        : QString());
    view->setTotalValue(values.amountText);
    view->setSkipNotice(false);
    // The quote's name may be in another language than the client's: the
    // directory's name replaces it when the directory knows the code, as the
    // ticket's search list names it.
    if (IZRSecuritySearchService *search = IZRSecuritySearchService::instance()) {
        // The popup may be gone when the answer comes, hence the guarded pointer. The code is
        // copied now, so the name is looked up for the security shown here and not for one the
        // ticket holds by then.
        const QPointer<ZROrderConfirmPopup> shown(popup);
        search->search(zrStripMarketPrefix(d->code), popup,
                       [shown, code = d->code, codeText](ZRSecuritySearchResult result) {
                           const QString name = zrDirectoryNameOf(result.records, code);
                           if (shown && !name.isEmpty())
                               shown->view()->setSecurityText(codeText + QLatin1Char(' ') + name);
                       });
    }

    QPointer<ZROrderPanelWidget> self(this);
    connect(popup, &ZROrderConfirmPopup::skipNoticeToggled, this, [](bool on) {
        // The box only turns the confirmation off; the trade settings turn it back on.
        if (on)
            ZRTradePreferences::setOrderConfirmEnabled(false);
    });
    connect(popup, &ZROrderConfirmPopup::confirmed, this, [this, self, popup] {
        // A confirmation the ticket has let go of sends nothing.
        if (d->confirmPopup != popup)
            return;
        // With restartOnConfirm set, the press begins the submit flow again instead of sending the
        // order as shown.
        if (d->restartOnConfirm) {
            if (d->confirmPopup)
                d->confirmPopup->view()->setSubmitting(false);
            startSubmitFlow();
            return;
        }
        // A snapshot of the flow being confirmed. submitOrder runs one turn of the event loop
        // later, and in between the flow may end or start anew: if hkGeneration was 7 at the press
        // and is 8 in the timer, nothing is sent.
        const bool hk = d->hkRemindersActive;
        const bool us = d->usOrderActive;
        const quint64 hkGeneration = d->hkGeneration;
        const quint64 usGeneration = d->usGeneration;
        QTimer::singleShot(0, this, [self, hk, us, hkGeneration, usGeneration] {
            if (!self)
                return;
            ZROrderPanelState &d = *self->d;
            if (hk && (!d.hkRemindersActive || d.hkGeneration != hkGeneration))
                return;
            // The generation alone is not enough: the ticket's present values must also still
            // match the US request.
            if (us && (d.usGeneration != usGeneration || !self->usOrderRequestMatches()))
                return;
            self->submitOrder();
        });
    });
    connect(popup, &ZROrderConfirmPopup::cancelled, this, [this] {
        // Cleared before the aborts, so that whatever they set off finds no confirmation attached.
        d->confirmPopup = nullptr;
        d->restartOnConfirm = false;
        abortUSOrder(true);
        abortHkReminders(true);
        ZRLOG_INFO(Trade, "[order-panel] order confirm cancelled");
    });
    connect(popup, &QObject::destroyed, this, [this, self] {
        QTimer::singleShot(0, this, [self] {
            // The ticket catches up with the quote only when no other confirmation has opened and
            // no write is running, as a refresh could disturb either.
            if (!self || !self->d->active || self->d->confirmPopup || self->d->submitting)
                return;
            self->applyQuoteRefresh();
            self->revalidate();
        });
    });
    // The confirmation is the one decision on screen: the fee preview beside
    // the ticket has served, and the popup stands over the middle of the window.
    if (d->previewPopup)
        d->previewPopup->close();
    popup->openFor(dialogHost());
    ZRLOG_INFO(Trade, "[order-panel] order confirm shown: security='{}' sell={}", security.toStdString(),
               d->direction == 2);
}

void ZROrderPanelWidget::closeConfirmDialog()
{
    // The local copy is needed because the member is cleared before finish(). A confirm signal
    // arriving after that no longer matches the member and sends nothing.
    QPointer<ZROrderConfirmPopup> popup = d->confirmPopup;
    d->confirmPopup = nullptr;
    d->restartOnConfirm = false;
    if (popup)
        popup->finish();
}

void ZROrderPanelWidget::openModifyConfirm(bool hk)
{
    // One dialog at a time: a second call while one is open changes nothing.
    if (!d->modifyOrder || d->modifyConfirmPopup)
        return;
    const ZROrderRequest &request = hk ? d->hkRequest : d->usRequest;
    // The handlers get the number by value, so they compare the flow of this moment with the one
    // current at the press.
    const quint64 generation = hk ? d->hkGeneration : d->usGeneration;
    ZRLOG_INFO(Trade, "[order-panel] modify confirm open: orderId='{}' hk={} price='{}' qty='{}'",
               d->modifyOrder->orderId, hk, request.price, request.quantity);
    QPointer<ZROrderPanelWidget> self(this);
    const auto onConfirm = [self, hk, generation] {
        if (!self)
            return;
        ZROrderPanelState &d = *self->d;
        d.modifyConfirmPopup = nullptr;
        // Both flows need the same generation and a request that still matches the ticket; HK also
        // needs its reminders active. An edit made behind the dialog thus drops the confirmation
        // instead of sending outdated values.
        const bool current = hk ? d.hkRemindersActive && d.hkGeneration == generation && self->hkReminderRequestMatches()
                                : d.usGeneration == generation && self->usOrderRequestMatches();
        if (current)
            self->submitOrder();
        else
            ZRLOG_WARN(Trade, "[order-panel] modify confirm dropped: intent changed (hk={})", hk);
    };
    const auto onCancel = [self] {
        // A confirm has already cleared the pointer, so a cancel reported after it does not abort
        // the order under way.
        if (!self || !self->d->modifyConfirmPopup)
            return;
        self->d->modifyConfirmPopup = nullptr;
        self->abortUSOrder(true);
        self->abortHkReminders(true);
        ZRLOG_INFO(Trade, "[order-panel] modify confirm cancelled");
    };
    CZRQuestionPopup *popup = ZROrderActionConfirm::confirmModify(this, dialogHost(), *d->modifyOrder, request.price,
                                                                  request.quantity, onConfirm, onCancel);
    // confirmModify may give no popup, and the panel is tested again after the call before its
    // state is written.
    if (self && popup)
        d->modifyConfirmPopup = popup;
}

// Results ------------------------------------------------------------------

void ZROrderPanelWidget::showOrderResult(const QString &text, EnZROrderSubmitStatus status, bool modify,
                                         unsigned int heading)
{
    const bool unknown = status == EnZROrderSubmitStatus::ResultUnknown;
    if (QWidget *open = d->resultPopup) {
        // An unknown result is never hidden behind an older one, and gives
        // way to the outcome that follows it.
        if (!unknown && !d->resultPopupUnknown) {
            open->raise();
            open->activateWindow();
            return;
        }
        // Cleared before close(), so the old popup's handler no longer recognises itself and
        // leaves outcomeUnknown in place for the result that follows.
        d->resultPopup = nullptr;
        open->close();
    }
    const bool success = status == EnZROrderSubmitStatus::Submitted;
    // A heading from the caller wins, and 0 asks for the standard one: a modify with unknown
    // outcome gets 60782, a submitted new order 60261, a failed one 60262.
    if (heading == 0)
        heading = success   ? (modify ? 60260 : 60261)
                  : unknown ? (modify ? kModifyUnknownHeadingId : kOrderUnknownHeadingId)
                            : (modify ? 60263 : 60262);
    // Parented to the confirmation while one is open, so that the result appears over it and not
    // behind it.
    QWidget *parent = d->confirmPopup ? static_cast<QWidget *>(d->confirmPopup.data()) : this;
    auto *popup = new CZRNotificationPopup(parent);
    popup->setObjectName(QStringLiteral("zrOrderResultDialog"));
    popup->setStatus(success ? CZRNotificationPopup::kNotificationSuccess : CZRNotificationPopup::kNotificationWarn);
    popup->setHeading(IZRLang::tr(heading));
    popup->setMessage(text);
    d->resultPopup = popup;
    d->resultPopupUnknown = unknown;
    QPointer<ZROrderPanelWidget> self(this);
    const auto clear = [self, popup, unknown] {
        // Both signals share this handler; whichever comes second finds the pointer changed and
        // does nothing.
        if (!self || self->d->resultPopup != popup)
            return;
        self->d->resultPopup = nullptr;
        // The trader has read the outcome: a new order is a deliberate one.
        if (unknown && self->d->outcomeUnknown) {
            self->d->outcomeUnknown.reset();
            self->revalidate();
        }
    };
    connect(popup, &CZRNotificationPopup::acknowledged, this, clear);
    connect(popup, &CZRNotificationPopup::dismissed, this, clear);
    popup->openFor(parent == this ? dialogHost() : parent->window());
}

void ZROrderPanelWidget::showOrderError(const QString &text)
{
    // The first error stays until it is closed, and others arriving meanwhile are not shown.
    if (d->errorPopup)
        return;
    auto *popup = new CZRQuestionPopup(this);
    popup->setObjectName(QStringLiteral("zrOrderErrorDialog"));
    popup->setIcon(CZRQuestionPopup::kWarn);
    popup->setMessage(text.isEmpty() ? IZRLang::tr(60249) : text);
    popup->setCancelVisible(false);
    d->errorPopup = popup;
    QPointer<ZROrderPanelWidget> self(this);
    const auto clear = [self, popup] {
        if (self && self->d->errorPopup == popup)
            self->d->errorPopup = nullptr;
    };
    connect(popup, &CZRQuestionPopup::confirmed, this, clear);
    connect(popup, &CZRQuestionPopup::cancelled, this, clear);
    popup->openFor(dialogHost());
}

void ZROrderPanelWidget::showFundsFetchError()
{
    QString text;
    // Texts are tried in order: the service's tips, then its error text, then 60228 when both are
    // empty or there is no service.
    if (const IZRTradeDataService *trade = IZRTradeDataService::instance()) {
        text = QString::fromStdString(trade->lastErrorTips());
        if (text.isEmpty())
            text = QString::fromStdString(trade->lastErrorText());
    }
    if (text.isEmpty())
        text = IZRLang::tr(60228);
    revalidate();
    showOrderError(text);
}

void ZROrderPanelWidget::clearResultHint()
{
    // Aborting the US order is all this does, so triggerDirection drops an order in progress even
    // when the side pressed is the one already chosen.
    abortUSOrder(true);
}

// Agreements -----------------------------------------------------------------

void ZROrderPanelWidget::showAgreementDisclosure(EnZROrderDisclosure disclosure)
{
    // The order that needed the agreement ends here, whether or not a page exists for it.
    abortUSOrder(true);
    revalidate();
    const ZRDisclosurePage *page = disclosurePage(disclosure);
    if (!page)
        return;
    const std::string scopeKey = zrOrderAccountScopeKey(zrCurrentTradeAccount());
    // Raised after abortUSOrder, so the number belongs to this offer. If usGeneration or the
    // account's scope key differs at the confirm, no page opens.
    const quint64 generation = ++d->usGeneration;
    auto *popup = new CZRQuestionPopup(this);
    popup->setObjectName(QStringLiteral("zrOrderAgreementDisclosure"));
    popup->setIcon(page->icon);
    popup->setTitle(IZRLang::tr(page->titleId));
    popup->setMessage(IZRLang::tr(page->messageId));
    popup->setConfirmText(IZRLang::tr(60234));
    d->agreementPopup = popup;
    QPointer<ZROrderPanelWidget> self(this);
    connect(popup, &CZRQuestionPopup::cancelled, this, [self, popup] {
        if (self && self->d->agreementPopup == popup)
            self->d->agreementPopup = nullptr;
    });
    connect(popup, &CZRQuestionPopup::confirmed, this, [self, popup, page, generation, scopeKey] {
        if (!self)
            return;
        ZROrderPanelState &d = *self->d;
        if (d.agreementPopup == popup)
            d.agreementPopup = nullptr;
        if (d.usGeneration != generation || zrOrderAccountScopeKey(zrCurrentTradeAccount()) != scopeKey)
            return;
        const std::shared_ptr<IZRWebViewModule> pages = CZRPluginCenter::createInterface<IZRWebViewModule>();
        // A missing web view module is reported with the same text as a page that fails to open.
        if (!pages) {
            self->showOrderError(IZRLang::tr(kAgreementFailedTextId));
            return;
        }
        // Success needs no action here, as the trader reads the page and the ticket stays as it
        // is; the callback reports failure alone, and only while the panel exists.
        pages->openPhonePage(self->window(), QString::fromLatin1(page->path), IZRLang::tr(page->titleId),
                             [self](EnZRH5PageOpenResult result) {
                                 if (self && result != kZRH5PageOpened)
                                     self->showOrderError(IZRLang::tr(kAgreementFailedTextId));
                             },
                             kAgreementPageWidth, kAgreementPageHeight);
    });
    popup->openFor(dialogHost());
}
