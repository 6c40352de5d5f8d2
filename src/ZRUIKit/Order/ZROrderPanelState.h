#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Order/CZROrderInputRules.h"
#include "ZRBizData/Order/CZROrderPreviewFees.h"
#include "ZRBizData/Order/CZROrderSubmitReminders.h"
#include "ZRBizData/Order/ZROrderCheckReport.h"
#include "ZRBizData/Order/ZROrderFundsContext.h"
#include "ZRBizData/Order/ZROrderMarketContext.h"
#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Quote/Model/ZROrderbook.h"
#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRBizData/Trade/Model/ZRBidAskInfo.h"
#include "ZRBizData/Trade/Model/ZRNoloadCoupon.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/Order/ZROrderPreviewView.h"
#include "ZRUIKit/Order/ZROrderSubmitSupport.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>
#include <string>

class QTimer;
class CZRQuestionPopup;
class ZROrderConfirmPopup;
class ZROrderPanelHeader;
class ZRUnlockTradePopup;
class ZROrderPanelView;
class ZROrderSecuritySearchPopup;

// Everything the order ticket (ZROrderPanelWidget) knows, shared by the
// panel's source files: the order being entered, the market data and funds
// of its security, the flow flags, the panel's widgets, popups and timers,
// and the few rules that read only this record. Made first and deleted last
// by the panel; main thread only. Guarded pointers read null once their
// object is gone.
struct ZRUIKIT_EXPORT ZROrderPanelState
{
    // The order being entered.
    QString code;       // with its market prefix ("hk00700"); empty: none chosen
    QString lastMarket; // market of the code cleared by typing; used once by the next choice
    QString priceText;
    QString quantityText;
    int orderType = 3;
    int expType = 1;     // never changed here; saved and sent with the order
    int timeInForce = 2; // US session: 0, 2 or 4
    bool sessionResolved = false;
    bool sessionUserChosen = false;
    bool usStatusRequested = false;
    bool usContextReady = false;
    int usSessionStatus = 0;
    bool nightTradingAvailable = false;
    int direction = 1; // 1 buy, 2 sell
    std::optional<ZROrder> modifyOrder;
    int priceFollow = 0; // 0 off, 1 latest, 2 mid, 3 best bid, 4 best ask
    bool priceNeedsQuoteInit = true;
    // A price taken from an order as the gateway wrote it, to be written with
    // the quote's decimals once the quote is there.
    bool priceAwaitsQuoteDecimals = false;
    bool quantityNeedsQuoteInit = true;
    int priceHintKind = 0; // 0 none, 1 a validation message, 2 the deviation from the latest price
    std::string lastSubmitDisabledLog;
    std::string lastFractionalLog;

    // Market data and funds of `code`.
    ZRQuoteTick quote;
    bool hasQuote = false;
    ZRQuoteLabel label;
    ZROrderbook orderbook;
    bool hasOrderbook = false;
    ZRBidAskInfo bidAsk;
    bool hasBidAsk = false;
    bool bidAskFailed = false;
    // The price and quantity texts the kept funds reply was asked for: what
    // can be bought is shown only while the form still holds them.
    QString bidAskPriceText;
    QString bidAskQuantityText;
    ZRNoloadCoupon noloadCoupon;
    bool hasNoloadCoupon = false;
    std::string couponAccount;
    std::string couponPendingAccount;
    bool couponRefreshNeeded = true;
    // Raised by every market refresh, security change and stop: older replies are dropped.
    quint64 marketGeneration = 0;
    quint64 quoteSubscriberId = 0;
    QString subscribedCode;
    bool quotePollInFlight = false;

    // Flow.
    bool active = false;
    bool submitting = false;
    bool tradeUnlocked = false;
    bool validationBlocked = true;
    bool usOrderActive = false;
    bool usPending = false;
    bool unlockPending = false;
    bool hkRemindersActive = false;
    bool warningsAcknowledged = false;
    // The confirmation stays open over a dropped request: confirming it restarts the flow.
    bool restartOnConfirm = false;
    // A write ended without a verdict (it may have been carried out): the
    // submit of its owner waits, with a note, until the open orders were
    // read again and the trader has closed the outcome.
    std::optional<ZROrderWriteOwner> outcomeUnknown;
    // Raised at logout: the answer of a write sent before is no one's now.
    quint64 writeGeneration = 0;
    // Who the write in flight was sent for.
    ZROrderWriteOwner writeOwner;
    // The trader chose a price-follow mode since the last write: the form
    // may change by itself again, whatever writes are kept.
    bool automaticChangesAllowed = false;
    // The user the ticket last showed, and whether the note of that user's
    // writes of unknown outcome is still to be shown again: a user back
    // after a logout or another user sees it once, on the account it is for.
    quint64 shownUserId = 0;
    bool unknownNoteOwed = false;
    // The result popup tells an unknown outcome: the outcome that comes
    // after it takes its place.
    bool resultPopupUnknown = false;

    // The Hong Kong reminder sequence: a snapshot of the request, its live
    // funds, report and plan; the generation drops every older reply.
    bool hkFundsPending = false;
    quint64 hkGeneration = 0;
    ZROrderWriteOwner hkOwner;
    ZROrderRequest hkRequest;
    ZROrderMarketContext hkMarketContext;
    ZROrderFundsContext hkFundsContext;
    CZROrderSubmitReminders::Plan reminderPlan;
    ZROrderCheckReport hkReport;
    quint64 reminderIndex = 0;

    // The preparation of every other order, kept for the user, session,
    // environment and account of usScopeKey (memory only, never logged).
    quint64 usGeneration = 0;
    std::string usScopeKey;
    ZROrderRequest usRequest;
    ZROrderMarketContext usMarketContext;
    ZROrderFundsContext usFundsContext;

    // Widgets, popups and timers.
    ZROrderPanelView *view = nullptr;
    QWidget *content = nullptr;
    QPointer<ZROrderPanelHeader> header;
    bool headerInPanel = false;
    QPointer<QWidget> accountMenu;
    QPointer<ZROrderSecuritySearchPopup> searchPopup;
    // The same popup as a plain object: the event filter compares with it
    // while the popup is being destroyed and is no longer a search popup.
    QPointer<QObject> searchPopupWatched;
    QPointer<QWidget> previewPopup;
    QPointer<ZROrderPreviewView> previewView;
    // The preview view as a plain object, for the event filter (see searchPopupWatched).
    QPointer<QObject> previewViewWatched;
    QPointer<QWidget> rebateInfoPopup;
    QPointer<ZRUnlockTradePopup> unlockPopup;
    QPointer<ZROrderConfirmPopup> confirmPopup;
    QPointer<QWidget> modifyConfirmPopup;
    QPointer<CZRQuestionPopup> usWarningsPopup;
    QPointer<CZRQuestionPopup> hkPopup;
    QPointer<QWidget> agreementPopup;
    QPointer<QWidget> errorPopup;
    QPointer<QWidget> resultPopup;
    QPointer<QWidget> dialogHost;
    bool sidePanelManaged = false;
    QString surfaceToken = QStringLiteral("ct-block-prominent");
    QTimer *marketRefreshTimer = nullptr; // 300 ms, single shot
    QTimer *fundsRefreshTimer = nullptr;  // 500 ms, single shot
    QTimer *quotePollTimer = nullptr;     // 3000 ms, repeating
    QTimer *previewFeeTimer = nullptr;    // 300 ms, single shot

    // Fee preview: the context of the last effective refresh (empty: none),
    // the serial every invalidation raises (a fee reply carries its
    // request's), and the fees of the last accepted reply.
    QJsonObject previewStoredContext;
    quint64 previewSerial = 0;
    bool previewLayoutPending = false;
    std::optional<CZROrderPreviewFees::Values> previewFees;
    QString previewCurrency;

    // Price and quantity back to be seeded by the next quote; the session
    // no longer chosen.
    void resetOrderInputs();
    // The current owner's write of unknown outcome holds the submit, with
    // its note: its note is open, or a write sent before a logout has not
    // been answered yet.
    bool holdsUnknownOutcome() const;
    // Nothing automatic (a followed price, a default session, a followed
    // code) may change the order while a write is out or a write of the
    // user is kept with its outcome unknown: a resend must stay the same
    // order. The trader's own choice of a follow mode lifts it until the
    // next write.
    bool holdsAutomaticChanges() const;
    // Gives `request` the client order id it goes out under: the id of the
    // current user's kept write of the same order, else a new one.
    void stampClientOrderId(ZROrderRequest &request) const;
    // What the price and the quantity box say of a text they do not take
    // whole (kind None: taken).
    CZROrderInputRules::InputRefusal priceRefusal() const;
    CZROrderInputRules::InputRefusal quantityRefusal() const;
    // Either box holds a text it does not take: nothing is priced or asked for from the form.
    bool inputRefused() const
    {
        return priceRefusal().kind != CZROrderInputRules::Refusal::None
               || quantityRefusal().kind != CZROrderInputRules::Refusal::None;
    }
    // Keeps the buying power of a live funds reply (no longer failed), asked
    // for the form's current price and quantity.
    void acceptBidAsk(const ZRBidAskInfo &info);
    // Whether the kept funds reply was asked for the price and quantity the form holds now.
    bool bidAskMatchesForm() const
    {
        return hasBidAsk && bidAskPriceText == priceText && bidAskQuantityText == quantityText;
    }

    // The latest price of the session the security trades in; empty without a quote.
    QString latestSessionPrice() const;
    // The same, on its tick (rounded down).
    QString latestPriceText() const;
    // The price the follow mode asks for now; empty when it cannot tell.
    QString followPriceText() const;
    // Moves the price to the followed one unless an order decision is open;
    // true when it changed.
    bool applyFollowPrice();
    // Writes a price that awaits them with the quote's decimals, once a quote is there.
    void applyQuoteDecimalsToPrice();
    // Price times quantity in the market's decimals; market orders at the last price.
    QString orderAmount() const;
    // Text 60209 or 60210 with the typed price's distance from the latest
    // price in percent; empty while following or below 0.01 %.
    QString priceDeviationHint() const;

    // The form as the order pipeline reads it: the request, the market facts
    // of its security and the funds it is checked against. No server call.
    void buildOrderRequest(ZROrderRequest &request, ZROrderMarketContext &market, ZROrderFundsContext &funds) const;

    // Busy: a write, a reminder sequence or preparation in flight, or a
    // dialog of the submit road open (a confirmation left for a restart aside).
    bool isSubmitBusy() const;
    bool isOrderTypeEnabled(int type) const;
    void syncSessionRow();
};
