// The order ticket's fee preview: the view it is shown in, the context the
// estimate depends on, the fee request and when its reply is stale, and the
// popup pinned to the ticket's top-right corner.
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZROrderInputRules.h"
#include "ZRBizData/Order/CZROrderPreviewFees.h"
#include "ZRBizData/Order/CZROrderQuantity.h"
#include "ZRBizData/Order/CZRTradeCapability.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRBizData/User/ZRUserInfo.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRStdUI/StdUI/Popup/ZRPopup.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderPreviewFeeRows.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <QLayout>
#include <QScreen>
#include <QTimer>

namespace {

// Shared by the first layout in openPreviewDialog and the later ones in updatePreviewLayout, so
// the popup keeps its width when its content changes.
constexpr int kPreviewPopupWidth = 520;

// A typed number as the preview shows it, or "--" when its box refuses the
// text or it is not above zero.
QString previewNumberText(const QString &typed, const CZROrderInputRules::InputRefusal &refusal)
{
    // The refusal is tested before the text is normalized, so a refused text cannot turn into a
    // number here. An accepted one is shown in its normalized form, not as typed.
    if (refusal.kind != CZROrderInputRules::Refusal::None)
        return QStringLiteral("--");
    const std::string normalized = CZROrderQuantity::normalizeInputNumber(typed.trimmed().toStdString());
    if (!ZRDecimal::isPositive(ZRDecimal::parse(normalized)))
        return QStringLiteral("--");
    return QString::fromStdString(normalized);
}

QList<ZROrderPreviewView::FeeRow> plainFeeRows(const QList<QPair<QString, QString>> &rows)
{
    // A pair carries just a label and a value, so the row's two remaining fields are set to false
    // and an empty text.
    QList<ZROrderPreviewView::FeeRow> out;
    out.reserve(rows.size());
    for (const auto &row : rows)
        out.append({row.first, row.second, false, QString()});
    return out;
}

} // namespace

void ZROrderPanelWidget::openPreviewDialog()
{
    // When a side panel hosts the preview, the ticket just asks for it by signal and creates no
    // popup of its own.
    if (d->sidePanelManaged) {
        Q_EMIT sidePanelRequested(0);
        return;
    }
    // A second call while the popup is visible closes it, which makes the action a toggle.
    if (d->previewPopup && d->previewPopup->isVisible()) {
        d->previewPopup->close();
        return;
    }
    auto *popup = new ZRPopup(this);
    popup->setObjectName(QStringLiteral("zrOrderPreviewPopup"));
    // Non-modal, so the ticket can still be edited while its estimate is on show.
    popup->setWindowModality(Qt::NonModal);
    popup->setNavigationVisible(false);
    popup->setTitle(IZRLang::tr(60206));
    auto *view = new ZROrderPreviewView;
    popup->setContentWidget(view);
    d->previewPopup = popup;
    populatePreview(view);
    // Qt clears guarded pointers to an object before it emits destroyed. A pointer that is set
    // here therefore belongs to a newer popup, and the ticket stays marked as expanded.
    connect(popup, &QObject::destroyed, this, [this] {
        if (!d->previewPopup)
            d->view->setPreviewExpanded(false);
    });
    popup->installEventFilter(this);
    // The popup is a window of its own and does not follow the ticket, so this object watches the
    // panel and its whole parent chain for events. On a reopening Qt moves a filter already
    // installed to the front and does not add it twice.
    for (QWidget *w = this; w; w = w->parentWidget())
        w->installEventFilter(this);
    // The layout comes before the positioning, which reads the popup's width.
    popup->applyLayout(window(), kPreviewPopupWidth, -1);
    positionPreviewPopup();
    popup->present();
    d->view->setPreviewExpanded(true);
}

void ZROrderPanelWidget::setPreviewExpanded(bool expanded)
{
    d->view->setPreviewExpanded(expanded);
}

void ZROrderPanelWidget::populatePreview(ZROrderPreviewView *view)
{
    if (!view)
        return;
    // A replaced view is cut off completely; otherwise its retry and tag clicks would keep acting
    // on the ticket.
    if (d->previewView && d->previewView != view) {
        disconnect(d->previewView, &ZROrderPreviewView::retryRequested, this, nullptr);
        disconnect(d->previewView, &ZROrderPreviewView::feeTagClicked, this, nullptr);
        d->previewView->removeEventFilter(this);
    }
    // Runs before the new view is stored, so a reply meant for the former view carries an outdated
    // serial.
    invalidatePreview();
    d->previewView = view;
    d->previewViewWatched = view;
    view->installEventFilter(this);
    connect(view, &ZROrderPreviewView::retryRequested, this, &ZROrderPanelWidget::retryPreview, Qt::UniqueConnection);
    // Qt::UniqueConnection does not work with lambdas, so the former connection is removed by
    // hand. Populating the same view twice would otherwise stack a second one.
    disconnect(view, &ZROrderPreviewView::feeTagClicked, this, nullptr);
    connect(view, &ZROrderPreviewView::feeTagClicked, this, [this] { showRebateInfo(); });
    // Forced because the view is not visible yet when openPreviewDialog calls this, and an
    // unforced refresh returns for a hidden view.
    refreshPreview(true);
}

void ZROrderPanelWidget::showRebateInfo()
{
    // One notice at a time.
    if (d->rebateInfoPopup || !d->previewView)
        return;
    auto *popup = new CZRQuestionPopup(this);
    popup->setObjectName(QStringLiteral("zrCommissionRebateInfo"));
    popup->setIconVisible(false);
    popup->setCancelVisible(false);
    popup->setTitle(IZRLang::tr(60695));
    popup->setMessage(IZRLang::tr(60696));
    popup->setConfirmText(IZRLang::tr(60697));
    d->rebateInfoPopup = popup;
    popup->openFor(d->previewView);
}

QJsonObject ZROrderPanelWidget::previewContext(bool force) const
{
    // Returns what the estimate depends on as one JSON object. Its content is compared to tell
    // whether a shown or requested estimate still fits, and an empty object means that no estimate
    // can be asked for.
    ZROrderRequest request;
    ZROrderMarketContext market;
    ZROrderFundsContext funds;
    d->buildOrderRequest(request, market, funds);
    // force lifts the visibility test for the preview view alone; the panel itself must still be
    // active, visible and hold a quote.
    if (!d->active || !isVisible() || !d->previewView || (!force && !d->previewView->isVisible()) || !d->hasQuote)
        return {};
    // A text a box refuses is estimated as nothing, never as the number its digits make.
    if (d->inputRefused())
        return {};
    const IZRUserDataService *users = IZRUserDataService::instance();
    const ZRUserAccount *account = zrCurrentTradeAccount();
    const IZRTradeDataService *trade = IZRTradeDataService::instance();
    if (!users || users->userInfo().uin <= 0 || !account || !trade || !trade->isReady())
        return {};
    if (CZRTradeCapability::forCode(d->code.toStdString()) != EnZRTradeCapabilityReason::Tradable)
        return {};
    // Account and user id are passed in with the order, so the same order under another account
    // counts as another context.
    return zrPreviewContextOf(request, account->subAcctId, quint64(users->userInfo().uin));
}

ZROrderPanelWidget::PreviewValues ZROrderPanelWidget::previewValues() const
{
    PreviewValues values;
    values.typeText = IZRLang::tr(zrOrderTypeTextId(d->orderType));
    values.periodText = IZRLang::tr(60123);
    // Order types 9 and 2 show a fixed text whatever the price box holds.
    const bool noPrice = d->orderType == 9 || d->orderType == 2;
    values.priceText = noPrice ? IZRLang::tr(60680) : previewNumberText(d->view->priceText(), d->priceRefusal());
    values.quantityText = previewNumberText(d->view->quantityText(), d->quantityRefusal());
    const QString amount = d->view->amountText();
    // Taken from the ticket's own amount label, so both show the same figure with the same
    // currency. Without a code or a quote it becomes "--".
    values.amountText = d->code.isEmpty() || !d->hasQuote || amount.isEmpty() ? QStringLiteral("--") : amount;
    // Called with empty fees, zrPreviewFeeRows still gives the market's rows, which serve as
    // placeholders and keep the layout until an estimate arrives.
    for (const ZROrderPreviewView::FeeRow &row : zrPreviewFeeRows(zrCodeMarket(d->code), {}, {}))
        values.feeRows.append({row.label, row.value});
    values.estimatedText = QStringLiteral("--");
    return values;
}

void ZROrderPanelWidget::refreshPreview(bool force)
{
    // Can be called after any change to the form: the texts are redrawn each time, while a new
    // estimate is prepared just when the context or the number of fee rows changed, or when
    // forced.
    ZROrderPreviewView *view = d->previewView;
    if (!view || (!force && !view->isVisible()))
        return;
    renderPreview();
    view->setLoadingHeightHint(sizeHint().height());
    const QJsonObject context = previewContext(force);
    const PreviewValues values = previewValues();
    // The expected number of rows is counted from the held fees, or from the placeholders without
    // them. A difference from the view means its rows no longer fit the market.
    const int rowCount = d->previewFees
                             ? int(zrPreviewFeeRows(zrCodeMarket(d->code), *d->previewFees, d->previewCurrency).size())
                             : int(values.feeRows.size());
    if (force || context != d->previewStoredContext || rowCount != view->feeRowCount()) {
        // Must come before the next line, since it empties previewStoredContext. In the other
        // order the new context would be lost and fetchCurrentPreviewFees would see a mismatch.
        invalidatePreview();
        d->previewStoredContext = context;
        // With an empty context no request will follow, so the placeholders are shown as content
        // and not as something still loading.
        view->setRequestState(context.isEmpty() ? ZROrderPreviewView::Content : ZROrderPreviewView::Loading);
        view->setFeeRows(plainFeeRows(values.feeRows));
        view->setEstimatedValue(values.estimatedText);
        view->setStatusText({});
        // The request waits for the timer. invalidatePreview stops it on each new change, so a
        // quick run of edits ends in one request for the last of them.
        if (!context.isEmpty())
            d->previewFeeTimer->start();
    }
    updatePreviewLayout();
}

void ZROrderPanelWidget::renderPreview()
{
    // Fills the view from the panel's state without requesting anything or changing that state, so
    // it can be repeated freely.
    ZROrderPreviewView *view = d->previewView;
    if (!view)
        return;
    QString accountText = IZRLang::tr(60059);
    if (const ZRUserAccount *account = zrCurrentTradeAccount())
        accountText = IZRLang::tr(account->type == 2 ? 60056 : 60057) +
                      QStringLiteral(" (%1)").arg(QString::fromStdString(account->subAcctId));
    const bool sell = d->direction == 2;
    const QString code = d->code.isEmpty() ? QStringLiteral("--") : zrStripMarketPrefix(d->code);
    const QString name = d->hasQuote && !d->quote.name.isEmpty() ? d->quote.name : QStringLiteral("--");
    view->setIdentityValues(accountText, IZRLang::tr(sell ? 60095 : 60094), name, code);
    view->setDirection(sell ? ZROrderPreviewView::kSell : ZROrderPreviewView::kBuy);

    // For a code that may not be traded, the order's values become "--", while account, direction,
    // name and code stay readable.
    const bool tradable = !d->code.isEmpty() && CZRTradeCapability::forCode(d->code.toStdString()) ==
                                                    EnZRTradeCapabilityReason::Tradable;
    const PreviewValues values = previewValues();
    const QString none = QStringLiteral("--");
    view->setTypeValue(tradable ? values.typeText : none);
    view->setPriceValue(tradable ? values.priceText : none);
    view->setQuantityValue(tradable ? values.quantityText : none);
    view->setPeriodValue(tradable ? values.periodText : none);
    view->setTotalValue(tradable ? values.amountText : none);
    const QString market = zrCodeMarket(d->code);
    // Outside the US market the text is empty and not "--", as the order has no session to show
    // there.
    view->setSessionValue(tradable && market == QLatin1String("us") ? IZRLang::tr(zrTradeSessionTextId(d->timeInForce))
                                                                    : QString());
    // Fees are also held after a failed reply, then as empty values. That is why the total is
    // tested again before the currency is appended to it.
    if (d->previewFees) {
        view->setFeeRows(zrPreviewFeeRows(market, *d->previewFees, d->previewCurrency));
        const std::string &total = d->previewFees->total;
        view->setEstimatedValue(total.empty() ? none : QString::fromStdString(total) + u' ' + d->previewCurrency);
    } else {
        view->setFeeRows(plainFeeRows(values.feeRows));
    }
    view->setStatusText({});
}

void ZROrderPanelWidget::fetchCurrentPreviewFees()
{
    // The context is worked out anew when the request is due. If it no longer equals the stored
    // one, the refresh starts over under a new serial and nothing is sent for the outdated form.
    const QJsonObject context = previewContext(false);
    if (context.isEmpty() || context != d->previewStoredContext) {
        refreshPreview(true);
        return;
    }
    ZROrderRequest request;
    ZROrderMarketContext market;
    ZROrderFundsContext funds;
    d->buildOrderRequest(request, market, funds);
    const IZRUserDataService *users = IZRUserDataService::instance();
    const ZRUserAccount *account = zrCurrentTradeAccount();
    if (!users || !account)
        return;
    // The serial is passed on as it stands at sending, so that the reply can be matched with it.
    requestPreviewFees(d->previewView, request, account->subAcctId, quint64(users->userInfo().uin), d->previewSerial);
}

void ZROrderPanelWidget::requestPreviewFees(ZROrderPreviewView *view, const ZROrderRequest &request,
                                            const std::string &accountId, quint64 userId, quint64 serial)
{
    IZRTradeDataService *trade = IZRTradeDataService::instance();
    if (!trade)
        return;
    // The parameters are built from the order alone; the account is added afterwards, with the
    // same id under both keys.
    QJsonObject params = CZROrderPreviewFees::parameters(request);
    const QString account = QString::fromStdString(accountId);
    params.insert(QStringLiteral("subAccountId"), account);
    params.insert(QStringLiteral("applyAccountId"), account);
    // Panel and view can each be destroyed before the reply, so both are guarded. The context is
    // copied because invalidatePreview empties the stored one.
    trade->fetchOrderFillPreview(
        params, [panel = QPointer<ZROrderPanelWidget>(this), guardedView = QPointer<ZROrderPreviewView>(view), request,
                 accountId, userId, serial, context = d->previewStoredContext](bool ok, const ZROrderFillPreview &reply) {
            if (!panel)
                return;
            ZROrderPanelState &s = *panel->d;
            // A request sent under serial 4 is dropped once an edit has raised it to 5, even if
            // the same view is still showing.
            if (!guardedView || !guardedView->isVisible() || guardedView != s.previewView || serial != s.previewSerial)
                return;
            // Catches a change of the form for which refreshPreview has not run yet, so that the
            // serial is still the same.
            if (panel->previewContext(false) != context)
                return;
            const IZRUserDataService *users = IZRUserDataService::instance();
            const ZRUserAccount *current = zrCurrentTradeAccount();
            if (!users || !current || current->subAcctId != accountId || quint64(users->userInfo().uin) != userId)
                return;
            const QString replyCurrency = QString::fromStdString(reply.orderPreview.currency);
            const QString currency = QString::fromStdString(request.currency);
            // A reply without a currency is accepted; one that names it must match regardless of
            // case. "usd" fits "USD", while "HKD" against "USD" discards the fees.
            const bool currencyMatches =
                replyCurrency.isEmpty() || replyCurrency.compare(currency, Qt::CaseInsensitive) == 0;
            // A failed or mismatched reply stores empty values, not an unset optional, so the test
            // for failure below can read through it.
            s.previewFees = ok && currencyMatches ? CZROrderPreviewFees::calculate(request.marketCode,
                                                                                  reply.orderPreview.feePreview,
                                                                                  reply.noloadCoupon)
                                                  : CZROrderPreviewFees::Values{};
            s.previewCurrency = currency;
            // An estimate without its total or its commission is no estimate.
            const bool failed = s.previewFees->total.empty() || s.previewFees->commissionCharge.empty();
            guardedView->setRequestState(failed ? ZROrderPreviewView::Failed : ZROrderPreviewView::Content);
            // The rows are filled first, because the layout is fitted to them.
            panel->renderPreview();
            panel->updatePreviewLayout();
        });
}

void ZROrderPanelWidget::invalidatePreview()
{
    // Raising the serial makes requests under way stale, and stopping the timer cancels one not
    // sent yet. The view is not touched, so a caller that keeps it has to redraw.
    ++d->previewSerial;
    d->previewStoredContext = QJsonObject();
    d->previewFees.reset();
    d->previewFeeTimer->stop();
}

void ZROrderPanelWidget::retryPreview()
{
    // Accepted in the failed state alone, so a further click while loading sends nothing. It is
    // forced because the context has not changed and would otherwise cause no new request.
    if (d->previewView && d->previewView->requestState() == ZROrderPreviewView::Failed)
        refreshPreview(true);
}

void ZROrderPanelWidget::updatePreviewLayout()
{
    // Several calls before control returns to the event loop end in one layout pass.
    if (d->previewLayoutPending)
        return;
    d->previewLayoutPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared first, so a change made during this pass can schedule the next one.
        d->previewLayoutPending = false;
        if (!d->previewView || !d->previewView->isVisible())
            return;
        // The layout keeps the popup's position, and the pinning after it corrects that for the
        // new size. A view hosted in a side panel has no popup and relies on the signal below.
        if (auto *popup = qobject_cast<ZRPopup *>(d->previewPopup.data()); popup && popup->isVisible()) {
            popup->applyLayout(window(), kPreviewPopupWidth, -1, ZRPopup::kKeepPosition);
            positionPreviewPopup();
        }
        Q_EMIT previewContentChanged();
    });
}

void ZROrderPanelWidget::positionPreviewPopup()
{
    QWidget *popup = d->previewPopup;
    if (!popup)
        return;
    // The popup's margins are taken off so that its content, not its outer edge, meets the
    // ticket's top-right corner. Without a layout they count as zero.
    const QMargins margins = popup->layout() ? popup->layout()->contentsMargins() : QMargins();
    // Beside the panel: on its right, or on its left where only the left has
    // room on the screen (a ticket at the right edge of a full-screen window).
    QPoint at = mapToGlobal(QPoint(width(), 0)) - QPoint(margins.left(), margins.top());
    const QScreen *screen = this->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    // On the left side the content's right edge meets the ticket: with the ticket at x 1000, a
    // width of 520 and a right margin of 10, the popup starts at 490.
    const int leftX = mapToGlobal(QPoint(0, 0)).x() - popup->width() + margins.right();
    // QRect::right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919, a popup
    // of 520 at 1400 ends at 1920 and still fits. If the left has no room either, it stays on the
    // right.
    if (room.isValid() && at.x() + popup->width() > room.right() + 1 && leftX >= room.left())
        at.setX(leftX);
    popup->move(at);
}
