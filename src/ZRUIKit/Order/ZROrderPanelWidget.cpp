/*
 * Builds the order ticket's widget tree and connects it to the message dispatch, with the form's
 * values kept in one shared ZROrderPanelState record, d. Control enters through the view's
 * signals, bound messages, timers and event filters; handlers update d and bring the view in line
 * through retranslate, applyActionArea or revalidate. Pushes serve as notices: a matching quote
 * push leads to a read of the cache, and a trade update to a delayed refreshMarket. The
 * constructor makes the view before it binds messages, as the handlers use it, and the destructor
 * cuts filters and signals while the record still exists.
 */
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/CZRUSOrderRules.h"
#include "ZRBizData/Trade/Order/ZROrderSubmitter.h"
#include "ZRBizData/Trade/Order/ZRUnknownOrderWrites.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
#include "ZRBizData/Trade/Service/IZRTradeOrderService.h"
#include "ZRBizData/User/ZRUserAccount.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Card/ZRCardFrame.h"
#include "ZRStdUI/Theme/ZRUiResProvider.h"
#include "ZRUIKit/Order/ZROrderPanelHeader.h"
#include "ZRUIKit/Order/ZROrderPanelState.h"
#include "ZRUIKit/Order/ZROrderPanelSupport.h"
#include "ZRUIKit/Order/ZROrderPanelView.h"
#include "ZRUIKit/Order/ZROrderSecuritySearchPopup.h"
#include "ZRUIKit/Order/ZROrderSubmitSupport.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Written by saveState and handed back through restoreState to restoreTradingPeriod, which also
// gets the market and order type; a state without a version is passed on as 0.
constexpr int kOrderStateVersion = 2;
// Longer texts are not codes, prices or quantities of any saved form.
constexpr qsizetype kSavedTextLimit = 64;

const QLatin1StringView kPushTopics[] = {QLatin1StringView("qt"), QLatin1StringView("ob"), QLatin1StringView("pqt"),
                                         QLatin1StringView("qt_nt"), QLatin1StringView("deepob_nt")};

// The owner becomes the timer's parent and so deletes it. The timer is returned idle: the caller
// connects it, and it runs once something calls start().
QTimer *makePanelTimer(QObject *owner, const char *name, int intervalMs, bool singleShot)
{
    auto *timer = new QTimer(owner);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(intervalMs);
    timer->setSingleShot(singleShot);
    return timer;
}

// A body without exdata, or with text that is not JSON, gives a null document. Callers rely on
// that: isObject() is then false and array() is empty, so nothing matches.
QJsonDocument parseExdata(const ZRMessageBody &body)
{
    if (!body.has_exdata())
        return {};
    const std::string &data = body.exdata();
    // fromRawData wraps the body's bytes without copying them. That holds because fromJson
    // finishes parsing before this function returns, while the body is still alive.
    return QJsonDocument::fromJson(QByteArray::fromRawData(data.data(), qsizetype(data.size())));
}

QString savedText(const QJsonObject &json, const char *key, const QString &fallback)
{
    const QJsonValue value = json.value(QLatin1String(key));
    // The length is tested before trimming, so 60 digits followed by 5 spaces count as 65
    // characters and yield the fallback. A saved empty string is a valid value and comes back
    // empty, not as the fallback.
    if (!value.isString() || value.toString().size() > kSavedTextLimit)
        return fallback;
    return value.toString().trimmed();
}

// A price or quantity as saved: empty, or digits with at most one point, as
// the form's boxes take them.
QString savedNumber(const QJsonObject &json, const char *key, const QString &fallback)
{
    const QString text = savedText(json, key, fallback);
    // Accepts "12", "12.", "0.5" and ".5"; a lone ".", "-1", "1e5" and "1.2.3" do not match and
    // leave the field at its fallback. Being static, the pattern is compiled once.
    static const QRegularExpression kPlainNumber(QStringLiteral("^([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return text.isEmpty() || kPlainNumber.match(text).hasMatch() ? text : fallback;
}

} // namespace

ZROrderPanelWidget::ZROrderPanelWidget(QWidget *parent)
    : QWidget(parent)
    , d(std::make_unique<ZROrderPanelState>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Needs the layout set above, because without an enclosing card the header is added to it.
    // Running before the scroll area is added puts the header on top.
    initTitleBar();

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("zrOrderPanelScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setObjectName(QStringLiteral("zrOrderPanelViewport"));
    layout->addWidget(scroll);

    d->content = new QWidget(scroll);
    d->content->setObjectName(QStringLiteral("zrOrderPanelContent"));
    // Layout requests and resizes of the content arrive in eventFilter, which calls updateGeometry
    // so that the parent layout asks for sizeHint again.
    d->content->installEventFilter(this);
    scroll->setWidget(d->content);
    d->content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    syncSurfaceToken();
    // syncSurfaceToken returns early when the token found equals the stored one, so the palette is
    // applied here explicitly to colour the new viewport and content in that case too.
    applySurfacePalette(d->surfaceToken);

    auto *contentLayout = new QVBoxLayout(d->content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(8);
    d->view = new ZROrderPanelView(d->content);
    d->view->setObjectName(QStringLiteral("zrOrderPanelView"));
    connect(d->view, &ZROrderPanelView::accountClicked, this, &ZROrderPanelWidget::chooseAccount);
    // The first token sync ran before the view existed and could not pass the token on, so the
    // view gets it here.
    d->view->setSurfaceToken(d->surfaceToken);
    syncSurfaceToken();
    contentLayout->addWidget(d->view);
    contentLayout->addStretch(1);

    // None of these timers is started here. The two single-shot ones restart their 300 ms when
    // started again while pending, so quick repeated starts end in one timeout; the poll repeats
    // every 3000 ms.
    d->marketRefreshTimer = makePanelTimer(this, "zrOrderPanelMarketRefreshTimer", 300, true);
    d->previewFeeTimer = makePanelTimer(this, "zrOrderPanelPreviewFeeTimer", 300, true);
    d->quotePollTimer = makePanelTimer(this, "zrOrderPanelQuotePollTimer", 3000, false);
    connect(d->marketRefreshTimer, &QTimer::timeout, this, &ZROrderPanelWidget::recheckMarket);
    connect(d->previewFeeTimer, &QTimer::timeout, this, &ZROrderPanelWidget::fetchCurrentPreviewFees);
    connect(d->quotePollTimer, &QTimer::timeout, this, &ZROrderPanelWidget::pollQuote);

    ZROrderPanelView *view = d->view;
    connect(view, &ZROrderPanelView::codeEdited, this, &ZROrderPanelWidget::onCodeEdited);
    connect(view, &ZROrderPanelView::codeEditingFinished, this, &ZROrderPanelWidget::onCodeEditingFinished);
    connect(view, &ZROrderPanelView::searchClicked, this, &ZROrderPanelWidget::runSecuritySearch);
    connect(view, &ZROrderPanelView::priceEdited, this, &ZROrderPanelWidget::onPriceEdited);
    connect(view, &ZROrderPanelView::quantityEdited, this, &ZROrderPanelWidget::onQuantityEdited);
    connect(view, &ZROrderPanelView::priceStepRequested, this, &ZROrderPanelWidget::stepPrice);
    connect(view, &ZROrderPanelView::quantityStepRequested, this, &ZROrderPanelWidget::stepQuantity);
    connect(view, &ZROrderPanelView::orderTypeClicked, this, &ZROrderPanelWidget::chooseOrderType);
    connect(view, &ZROrderPanelView::sessionClicked, this, &ZROrderPanelWidget::chooseSession);
    connect(view, &ZROrderPanelView::priceFollowClicked, this, &ZROrderPanelWidget::choosePriceFollow);
    connect(view, &ZROrderPanelView::buyClicked, this, [this] { triggerDirection(kZROrderDirectionBuy); });
    connect(view, &ZROrderPanelView::sellClicked, this, [this] { triggerDirection(kZROrderDirectionSell); });
    connect(view, &ZROrderPanelView::submitClicked, this, &ZROrderPanelWidget::startSubmitFlow);
    connect(view, &ZROrderPanelView::unlockClicked, this, [this] { unlockTrade(false); });
    connect(view, &ZROrderPanelView::sideEntryFirstClicked, this, &ZROrderPanelWidget::openPreviewDialog);
    connect(view, &ZROrderPanelView::sideEntrySecondClicked, this, [this] { Q_EMIT sidePanelRequested(1); });

    retranslate();
    applyActionArea();
    applyFundsRows();
    d->view->setPriceFollowActive(d->priceFollow != 0);
    revalidate();
    // Comes after the view and its first texts, since the handlers use the view without a null
    // check. It also creates fundsRefreshTimer, which start's trade updates and stop depend on.
    bindMessages();
    // A ticket made while its user has writes of unknown outcome shows their note once started.
    d->shownUserId = zrCurrentOrderOwner().userId;
    IZRTradeOrderService *orders = IZRTradeOrderService::instance();
    d->unknownNoteOwed = orders && orders->unknownWrites().holdsWritesOf(d->shownUserId);
}

ZROrderPanelWidget::~ZROrderPanelWidget()
{
    if (d->unlockPopup)
        d->unlockPopup->close();
    unsubscribeQuoteSubscriptions();
    // The children go after the record: nothing of theirs may reach it then.
    if (d->searchPopup) {
        // Destroying a visible popup hides it first. With the filter still installed, that Hide
        // would come back to eventFilter in the middle of the teardown.
        d->searchPopup->removeEventFilter(this);
        delete d->searchPopup.data();
    }
    d->content->removeEventFilter(this);
    // The view is a child widget, deleted by the QWidget base destructor after d has been
    // destroyed. A signal it sent during that time must find no slot here.
    disconnect(d->view, nullptr, this, nullptr);
    if (d->previewView) {
        d->previewView->removeEventFilter(this);
        disconnect(d->previewView, nullptr, this, nullptr);
    }
    if (d->previewPopup) {
        disconnect(d->previewPopup, nullptr, this, nullptr);
        delete d->previewPopup.data();
    }
}

void ZROrderPanelWidget::bindMessages()
{
    // The quantity field's placeholder and the hints are worded by the validation.
    IZRMessageDispatch::bind(kZRMsg_LanguageChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
                                 retranslate();
                                 revalidate();
                             },
                             this);
    IZRMessageDispatch::bind(kZRMsg_Logout,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
                                 // The order is: close the unlock popup, drop the user's writes,
                                 // abort running order preparations with their dialogs, then empty
                                 // the form. The signal goes last, so listeners find the ticket
                                 // already cleared.
                                 if (d->unlockPopup)
                                     d->unlockPopup->close();
                                 dropWritesOfUser();
                                 abortUSOrder(true);
                                 abortHkReminders(true);
                                 invalidatePreview();
                                 if (d->previewPopup)
                                     d->previewPopup->close();
                                 // Nothing of the user who left may reach the next one: an
                                 // order being modified would be written on their account.
                                 endModify();
                                 clearCode();
                                 Q_EMIT previewInvalidated();
                             },
                             this);
    // The next user's profile names the account the ticket trades on; the
    // writes of a user who is no longer signed in are theirs alone.
    for (ZRMsgId id : {kZRMsg_LoginReady, kZRMsg_UserDetailRefreshed})
        IZRMessageDispatch::bind(id,
                                 [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
                                     // Two users are compared with the one signed in: the write
                                     // owner on record and the user last shown, the latter with an
                                     // empty account. Either mismatch drops the writes before the
                                     // texts and any kept note are brought up to date.
                                     if (zrAnotherUserSignedIn(d->writeOwner)
                                         || zrAnotherUserSignedIn({d->shownUserId, {}}))
                                         dropWritesOfUser();
                                     retranslate();
                                     showKeptUnknownOutcome();
                                 },
                                 this);
    IZRMessageDispatch::bind(kZRMsg_ThemeChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
                                 applyThemeColors();
                                 update();
                             },
                             this);
    IZRMessageDispatch::bind(kZRMsg_TradeSessionChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { onTradeSessionChanged(); }, this);
    IZRMessageDispatch::bind(kZRMsg_QuotePush,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
                                 if (body)
                                     onQuotePush(*body);
                             },
                             this);
    IZRMessageDispatch::bind(kZRMsg_MarketSessionChanged,
                             [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
                                 if (body)
                                     onMarketSessionChanged(*body);
                             },
                             this);
    d->fundsRefreshTimer = makePanelTimer(this, "zrOrderPanelFundsRefreshTimer", 500, true);
    connect(d->fundsRefreshTimer, &QTimer::timeout, this, &ZROrderPanelWidget::refreshFunds);
    const auto onTrade = [this](ZRMsgId id, std::shared_ptr<ZRMessageBody> body) {
        // An update without a body still means that something changed, so it is passed on as an
        // empty body. None of the p2 cases then applies, and the funds refresh is still scheduled.
        onTradeUpdate(id, body ? *body : ZRMessageBody());
    };
    for (const ZRMsgId id : {kZRMsg_OrderUpdate, kZRMsg_AccountUpdate, kZRMsg_PositionUpdate})
        IZRMessageDispatch::bind(id, onTrade, this);
}

bool ZROrderPanelWidget::orderPanelPushEventMatches(const QJsonValue &event, const QString &code)
{
    // An event that is not an object turns into an empty one here. Its topic is then an empty
    // string, which is not in kPushTopics, so the event is rejected without a separate type check.
    const QJsonObject object = event.toObject();
    const QString topic = object.value(QLatin1StringView("topic")).toString();
    if (std::find(std::begin(kPushTopics), std::end(kPushTopics), topic) == std::end(kPushTopics))
        return false;
    const QJsonValue codes = object.value(QLatin1StringView("codes"));
    // A missing "codes" key is not the same as an empty list: {"topic":"qt"} is rejected here,
    // while {"topic":"qt","codes":[]} matches whatever code is shown.
    if (!codes.isArray())
        return false;
    const QJsonArray list = codes.toArray();
    if (list.isEmpty())
        return true;
    return std::any_of(list.begin(), list.end(), [&code](const QJsonValue &entry) {
        return entry.isString() && entry.toString().compare(code, Qt::CaseInsensitive) == 0;
    });
}

bool ZROrderPanelWidget::quotePushConcernsCode(const ZRMessageBody &body, const QString &code)
{
    // Without this test an event with an empty "codes" list would match a ticket that shows no
    // security.
    if (code.isEmpty())
        return false;
    const QJsonDocument document = parseExdata(body);
    if (document.isObject())
        return orderPanelPushEventMatches(document.object(), code);
    // A null document gives an empty array, for which any_of is false. One matching event is
    // enough, since the caller then reads the cache once for the whole push.
    const QJsonArray events = document.array();
    return std::any_of(events.begin(), events.end(),
                       [&code](const QJsonValue &event) { return orderPanelPushEventMatches(event, code); });
}

void ZROrderPanelWidget::onQuotePush(const ZRMessageBody &body)
{
    // The push carries no values into the form; it tells which code changed, and the figures come
    // from the cache. d->code is compared at arrival, so a push for a previously shown security
    // has no effect.
    if (quotePushConcernsCode(body, d->code))
        applyLiveQuoteFromCache();
}

void ZROrderPanelWidget::onMarketSessionChanged(const ZRMessageBody &body)
{
    // A session the user picked, or the one of an order being modified, must not be replaced by
    // the default, and the default concerns US codes. The body must also be a single object whose
    // market is exactly "us"; an array is ignored.
    if (!d->active || isModifyMode() || d->sessionUserChosen || zrCodeMarket(d->code) != QLatin1String("us"))
        return;
    const QJsonDocument document = parseExdata(body);
    if (document.isObject() && document.object().value(QLatin1StringView("market")).toString() == QLatin1String("us"))
        refreshDefaultUSSession(true);
}

void ZROrderPanelWidget::onTradeUpdate(unsigned int id, const ZRMessageBody &body)
{
    // An order only joining or leaving the tracking changes no funds.
    if (id == kZRMsg_OrderUpdate && body.has_p2() && body.p2() == 1)
        return;
    if (id == kZRMsg_OrderUpdate && body.has_p2() && body.p2() == ZRUnknownOrderWrites::kOrderUpdateUnknownWritePlaced)
        showUnknownWritePlaced(body);
    // The write in flight got no verdict: its outcome is now checked against
    // the open orders, and the submit says so while it waits.
    if (id == kZRMsg_OrderUpdate && d->submitting && body.has_p2()
        && body.p2() == ZROrderSubmitter::kOrderUpdateResultUnknown) {
        // Keeps the write's owner and not a plain flag, so the unknown outcome stays tied to the
        // user it belongs to. The submitting test above skips results that arrive when no write is
        // in flight.
        d->outcomeUnknown = d->writeOwner;
        revalidate();
    }
    // start() on a pending single-shot timer begins its 500 ms anew. Updates at 0, 200 and 400 ms
    // thus cause one refreshFunds at about 900 ms, not three.
    if (d->active)
        d->fundsRefreshTimer->start();
}

void ZROrderPanelWidget::refreshFunds()
{
    // The conditions are tested at the timeout because up to 500 ms or more have passed since the
    // update: a write may have begun or the code been cleared. In that case this refresh is
    // dropped, not postponed.
    if (!d->active || d->submitting || d->code.isEmpty())
        return;
    ZRLOG_INFO(Trade, "[order-panel] account changed -> refresh funds (code={})", d->code);
    refreshMarket(true);
}

// Life cycle ---------------------------------------------------------------

void ZROrderPanelWidget::start()
{
    // Set before anything below asks for data, as market loading depends on the panel being
    // active.
    d->active = true;
    d->couponRefreshNeeded = true;
    ZRLOG_INFO(Trade, "[order-panel] start: code={}", d->code);
    syncTradeSessionState();
    // syncTradeSessionState updates the view only when the lock state changed. Setting it here as
    // well gives view and header the right state when it did not.
    d->view->setLocked(!d->tradeUnlocked);
    if (d->header)
        d->header->setLocked(!d->tradeUnlocked);
    d->view->setActionEnabled(!d->submitting);
    revalidate();
    syncQuoteSubscriptions();
    refreshMarket(true);
    revalidate();
    showKeptUnknownOutcome();
}

void ZROrderPanelWidget::stop()
{
    abortUSOrder(true);
    abortHkReminders(true);
    // Raising the generation makes replies to earlier market requests outdated, so that one
    // arriving after stop does not change the form.
    ++d->marketGeneration;
    d->active = false;
    d->usStatusRequested = false;
    invalidatePreview();
    unsubscribeQuoteSubscriptions();
    d->marketRefreshTimer->stop();
    d->fundsRefreshTimer->stop();
    ZRLOG_INFO(Trade, "[order-panel] stop: code={}", d->code);
}

QJsonObject ZROrderPanelWidget::saveState() const
{
    // Both follow keys are written: priceFollow holds the exact choice, followPrice just whether
    // there is one. With priceFollow 3 the state has followPrice true, and restoreState prefers
    // the number. Neither the account nor modify mode is part of the state.
    return QJsonObject{{QStringLiteral("orderStateVersion"), kOrderStateVersion},
                       {QStringLiteral("code"), d->code},
                       {QStringLiteral("orderType"), d->orderType},
                       {QStringLiteral("expType"), d->expType},
                       {QStringLiteral("timeInForce"), d->timeInForce},
                       {QStringLiteral("sessionUserChosen"), d->sessionUserChosen},
                       {QStringLiteral("direction"), d->direction},
                       {QStringLiteral("price"), d->priceText},
                       {QStringLiteral("quantity"), d->quantityText},
                       {QStringLiteral("quantityNeedsQuoteInit"), d->quantityNeedsQuoteInit},
                       {QStringLiteral("followPrice"), d->priceFollow != 0},
                       {QStringLiteral("priceFollow"), d->priceFollow}};
}

void ZROrderPanelWidget::restoreState(const QJsonObject &json)
{
    clearSecurityData();
    const QString code = savedText(json, "code", d->code);
    // An empty saved code is accepted and leaves the ticket without a security. A code whose
    // market is not recognised keeps the current one, so everything below works from d->code and
    // not from the text read.
    d->code = code.isEmpty() || !zrCodeMarket(code).isEmpty() ? code : d->code;
    const QString market = zrCodeMarket(d->code);
    // The saved number is not checked against the market here; retranslate, called further down,
    // replaces a type the market does not offer with the market's default.
    d->orderType = json.value(QLatin1StringView("orderType")).toInt(zrDefaultOrderType(market));
    int timeInForce = json.value(QLatin1StringView("timeInForce")).toInt(d->timeInForce);
    // Values outside 0, 1, 2 and 4 keep the current one; a saved 3, for example, changes nothing.
    // The result still passes through restoreTradingPeriod, which can depend on the state's
    // version, market and order type.
    if (timeInForce != 0 && timeInForce != 1 && timeInForce != 2 && timeInForce != 4)
        timeInForce = d->timeInForce;
    d->timeInForce = CZRUSOrderRules::restoreTradingPeriod(json.value(QLatin1StringView("orderStateVersion")).toInt(0),
                                                           market.toStdString(), d->orderType, timeInForce);
    d->sessionUserChosen = json.value(QLatin1StringView("sessionUserChosen")).toBool(false);
    const int direction = json.value(QLatin1StringView("direction")).toInt(d->direction);
    d->direction = direction == kZROrderDirectionSell ? kZROrderDirectionSell : kZROrderDirectionBuy;
    d->view->setSellSelected(d->direction == kZROrderDirectionSell);
    d->priceText = savedNumber(json, "price", d->priceText);
    d->quantityText = savedNumber(json, "quantity", d->quantityText);
    // Reads d->quantityText after the line above has set it. A state without "quantity" put on a
    // blank form asks for a quantity from the first quote, whereas a saved empty quantity does
    // not; a saved quantityNeedsQuoteInit flag overrides both.
    const bool quantityMissing = !json.contains(QLatin1StringView("quantity")) && d->quantityText.isEmpty();
    d->quantityNeedsQuoteInit = json.value(QLatin1StringView("quantityNeedsQuoteInit")).toBool(quantityMissing);
    // States with just the older-style boolean still work: followPrice true becomes 1 and false
    // becomes 0. A number outside 0 to 4, such as 7, is turned into 0 below, meaning no follow.
    const int follow = json.contains(QLatin1StringView("priceFollow"))
                           ? json.value(QLatin1StringView("priceFollow")).toInt(0)
                           : int(json.value(QLatin1StringView("followPrice")).toBool(false));
    d->priceFollow = follow >= 0 && follow <= 4 ? follow : 0;

    d->view->setPriceFollowActive(d->priceFollow != 0);
    d->view->setCodeText(zrStripMarketPrefix(d->code));
    d->view->setPriceText(d->priceText);
    d->view->setQuantityText(d->quantityText);
    retranslate();
    syncQuoteSubscriptions();
    if (d->active)
        refreshMarket(true);
    applyFundsRows();
    revalidate();
}

QString ZROrderPanelWidget::currentCode() const
{
    return d->code;
}

// Trade session ------------------------------------------------------------

bool ZROrderPanelWidget::syncTradeSessionState()
{
    // A missing service counts as locked. The return value says whether the state changed, not
    // whether trading is unlocked, so callers read d->tradeUnlocked afterwards.
    const IZRTradeDataService *trade = IZRTradeDataService::instance();
    const bool unlocked = trade && trade->isTradeSessionAvailable();
    if (unlocked == d->tradeUnlocked)
        return false;
    d->tradeUnlocked = unlocked;
    // A write in flight is never given up: its answer is shown, whatever the session did.
    if (unlocked && !d->submitting)
        abortUSOrder(true);
    ZRLOG_INFO(Trade, "[order-panel] trade session sync -> {}", unlocked ? "unlocked" : "locked");
    applyActionArea();
    return true;
}

void ZROrderPanelWidget::onTradeSessionChanged()
{
    if (!syncTradeSessionState())
        return;
    if (!d->tradeUnlocked) {
        // A session that locks during a write leaves the dialogs and the order flow alone, so that
        // the answer can still be shown. The lock itself is already visible, as
        // syncTradeSessionState has run applyActionArea.
        if (d->submitting)
            return;
        abortUSOrder(true);
        abortHkReminders(true);
        closeConfirmDialog();
    } else if (d->active) {
        refreshMarket(true);
    }
}

void ZROrderPanelWidget::applyActionArea()
{
    d->view->setLocked(!d->tradeUnlocked);
    if (d->header)
        d->header->setLocked(!d->tradeUnlocked);
    d->view->setActionEnabled(!d->submitting);
    revalidate();
}

// Texts --------------------------------------------------------------------

void ZROrderPanelWidget::retranslate()
{
    d->view->setSellSelected(d->direction == kZROrderDirectionSell);

    QString account;
    if (const ZRUserAccount *current = zrCurrentTradeAccount()) {
        account = IZRLang::tr(current->type == 2 ? 60056 : 60057);
        const QString sub = QString::fromStdString(current->subAcctId);
        // Shows the last four characters: "12345678" adds " (5678)". An id of four characters or
        // fewer appears whole.
        if (!sub.isEmpty())
            account += QStringLiteral(" (%1)").arg(sub.right(4));
    }
    d->view->setAccountText(account.isEmpty() ? IZRLang::tr(60059) : account);

    const QString market = zrCodeMarket(d->code);
    // This step changes state, not just wording: an order type left over from another market is
    // replaced before its text is looked up. Code that changes d->code can therefore call
    // retranslate to get a valid type.
    if (!zrOrderTypesFor(market).contains(d->orderType))
        d->orderType = zrDefaultOrderType(market);
    d->view->setOrderTypeText(IZRLang::tr(zrOrderTypeTextId(d->orderType)));
    d->syncSessionRow();
    d->view->setValidityText(IZRLang::tr(60123));
    applyPriceRowVisibility();
    applyFundsRows();
    refreshPreview(false);
}

// Title bar and surface ----------------------------------------------------

void ZROrderPanelWidget::initTitleBar()
{
    auto *header = new ZROrderPanelHeader(this);
    d->header = header;
    connect(header, &ZROrderPanelHeader::lockClicked, this, &ZROrderPanelWidget::toggleTradeLock);
    // The nearest enclosing card gets the header. The walk happens once, during construction, so
    // the card must already be an ancestor of the parent passed in; otherwise the header stays in
    // the panel and sizeHint adds its height.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *card = qobject_cast<ZRCardFrame *>(w)) {
            if (QWidget *bar = card->titleBar(); bar && bar->layout()) {
                bar->layout()->setContentsMargins(0, 0, 0, 0);
                bar->layout()->setSpacing(0);
            }
            card->setTitleBarContent(header, true);
            card->setTitleBarSeparatorVisible(false);
            return;
        }
    }
    layout()->addWidget(header);
    d->headerInPanel = true;
}

QWidget *ZROrderPanelWidget::moveTradeActionsToTitleBar(QWidget *bar)
{
    if (!bar || !d->header)
        return nullptr;
    ZROrderPanelHeader *header = d->header;
    // From here on the host's bar owns the header and deletes it with itself, which is why other
    // methods test d->header before using it.
    header->setParent(bar);
    header->setActionsOnly();
    // sizeHint must stop counting the header's height; updateGeometry below makes the parent
    // layout ask for it again.
    d->headerInPanel = false;
    // QWidget::setParent hides the widget it moves, so the header would stay invisible without
    // this call.
    header->show();
    updateGeometry();
    return header;
}

void ZROrderPanelWidget::setDialogHost(QWidget *host)
{
    d->dialogHost = host;
}

QWidget *ZROrderPanelWidget::dialogHost() const
{
    return d->dialogHost ? d->dialogHost.data() : window();
}

void ZROrderPanelWidget::setPositionsExpanded(bool expanded)
{
    d->view->setPositionsExpanded(expanded);
}

void ZROrderPanelWidget::setSidePanelManaged(bool managed)
{
    d->sidePanelManaged = managed;
}

QString ZROrderPanelWidget::surfaceToken() const
{
    return d->surfaceToken;
}

void ZROrderPanelWidget::syncSurfaceToken()
{
    QString token = QStringLiteral("ct-block-prominent");
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *card = qobject_cast<ZRCardFrame *>(w)) {
            if (!card->backgroundToken().isEmpty())
                token = card->backgroundToken();
            // The nearest card decides even when its token is empty: the default then stays, and
            // cards further out are not asked.
            break;
        }
    }
    // paintEvent calls this on every paint, and setting a palette schedules another paint. Leaving
    // when nothing changed, with the token stored before the palette is applied, keeps that from
    // going round without end.
    if (token == d->surfaceToken)
        return;
    d->surfaceToken = token;
    if (d->view)
        d->view->setSurfaceToken(token);
    applySurfacePalette(token);
}

void ZROrderPanelWidget::applySurfacePalette(const QString &token)
{
    // Viewport and content are reached through object names, which must stay the same as those set
    // in the constructor. A changed name makes this method skip the widget without any notice.
    auto *scroll = findChild<QScrollArea *>(QStringLiteral("zrOrderPanelScroll"));
    if (!scroll)
        return;
    const QColor colour = zrColorOf(token);
    const auto paintSurface = [&colour](QWidget *widget) {
        if (!widget)
            return;
        QPalette palette = widget->palette();
        // All three groups get the colour, so the surface looks the same when its window loses
        // focus or the panel is disabled.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setBrush(group, QPalette::Base, colour);
            palette.setBrush(group, QPalette::Window, colour);
        }
        widget->setPalette(palette);
    };
    paintSurface(scroll->viewport());
    paintSurface(scroll->findChild<QWidget *>(QStringLiteral("zrOrderPanelContent")));
}

void ZROrderPanelWidget::applyThemeColors()
{
    syncSurfaceToken();
    // A theme change usually leaves the token's name as it was, and syncSurfaceToken then does
    // nothing. The token now resolves to another colour, so the palette has to be applied
    // regardless.
    applySurfacePalette(d->surfaceToken);
}

// Events -------------------------------------------------------------------

bool ZROrderPanelWidget::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::event(event);
}

void ZROrderPanelWidget::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        revalidate();
    }
}

bool ZROrderPanelWidget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (d->searchPopupWatched && watched == d->searchPopupWatched.data()) {
        // The search is finished from the event loop, once the popup has completed its own hiding.
        // With this as context, the call is dropped if the panel is destroyed first.
        if (type == QEvent::Hide)
            QTimer::singleShot(0, this, [this] { finishCodeSearch(); });
        // Returns before the preview part below, where a Hide of any other watched object would
        // close the preview popup.
        return QWidget::eventFilter(watched, event);
    }
    if (d->previewViewWatched && watched == d->previewViewWatched.data()) {
        // Showing refreshes the preview a turn of the event loop later, when the view is fully
        // shown; hiding invalidates it at once.
        if (type == QEvent::Show)
            QTimer::singleShot(0, this, [this] { refreshPreview(true); });
        else if (type == QEvent::Hide)
            invalidatePreview();
    }
    if (d->previewPopup) {
        // The popup's own Close resets the form's expanded mark. For the other watched objects,
        // moving or resizing repositions the popup beside them, and hiding one of them closes it.
        if (watched == d->previewPopup) {
            if (type == QEvent::Close)
                d->view->setPreviewExpanded(false);
        } else if (type == QEvent::Move || type == QEvent::Resize) {
            positionPreviewPopup();
        } else if (type == QEvent::Hide) {
            d->previewPopup->close();
        }
    }
    if (watched == d->content && (type == QEvent::LayoutRequest || type == QEvent::Resize))
        updateGeometry();
    // The events are observed and not consumed: the base filter returns false, so the watched
    // widgets still handle them.
    return QWidget::eventFilter(watched, event);
}

QSize ZROrderPanelWidget::sizeHint() const
{
    // A layout may ask for the size while the constructor is still running, before the content
    // exists.
    if (!d->content)
        return QWidget::sizeHint();
    QSize hint = d->content->sizeHint();
    if (d->headerInPanel && d->header)
        hint.rheight() += d->header->sizeHint().height();
    return hint;
}

void ZROrderPanelWidget::paintEvent(QPaintEvent *)
{
    // A changed card token or a move under another card is noticed here, at the next paint. The
    // fill shows through because viewport and content do not paint their own background.
    syncSurfaceToken();
    QPainter painter(this);
    painter.fillRect(rect(), zrColorOf(d->surfaceToken));
}
