#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Order/ZRTradeSession.h"
#include "ZRUIKit/Order/EnZROrderDirection.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class IZRQuoteDataService;
class QJsonValue;
class ZRMessageBody;
class ZROrderPreviewView;
enum class EnZROrderDisclosure : int32_t;
enum class EnZROrderSubmitStatus : int32_t;
struct ZROrder;
struct ZROrderCheckReport;
struct ZROrderFundsContext;
struct ZROrderMarketContext;
struct ZROrderPanelState;
struct ZROrderRequest;
struct ZROrderSubmitResult;
struct ZROrderWrittenFor;
struct ZRSecuritySearchResult;

// The order ticket: picks a Hong Kong or US security by code or name,
// follows its quote, order book, buying power and sellable quantity, fills
// price and quantity from the first quote, and keeps the form for the host
// (saveState / restoreState). It hosts the painted form in a scroll area and
// puts its header into the title bar of an enclosing ZRCardFrame, else on
// top of itself. Market data flows only between start and stop; every reply
// that arrives after a newer request, a change of security, stop or the
// panel's end is dropped. Main thread.
class ZRUIKIT_EXPORT ZROrderPanelWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ZROrderPanelWidget(QWidget *parent = nullptr);
    ~ZROrderPanelWidget() override;

    // Life cycle.
    void start();
    void stop();
    // {"orderStateVersion": 2, "code", "orderType", "expType", "timeInForce",
    // "sessionUserChosen", "direction", "price", "quantity",
    // "quantityNeedsQuoteInit", "followPrice", "priceFollow"}.
    QJsonObject saveState() const;
    // Any object: missing keys keep or default their field, a direction
    // other than 1 or 2 reads as buy. Loads market data only while started.
    void restoreState(const QJsonObject &json);
    QString currentCode() const;

    // The security a trade was asked for (a chart, a list row, a holding);
    // refused (logged) while an order is being written. A write of unknown
    // outcome does not hold it: the same order sent again later still goes
    // under that write's id. A logout ends a modify and clears the code.
    void followCode(const QString &code);
    void clearCode();
    // Ready to trade a position: false, changing nothing, while an order is
    // written, for an empty code, a direction other than buy or sell, or a
    // security the ticket cannot trade.
    bool preparePositionTrade(const QString &code, EnZROrderDirection direction);

    // Modifying an open order: the form shows it and the security is fixed.
    // Refused (logged) while an order is written: its answer reads the mode.
    void beginModify(const ZROrder &order);
    void endModify();
    bool isModifyMode() const;

    // Host placement.
    // Moves the header's lock and settings buttons into the host's bar;
    // returns the header, or null for a null bar or a header gone.
    QWidget *moveTradeActionsToTitleBar(QWidget *bar);
    // The window the ticket's dialogs open over; null: the panel's window.
    void setDialogHost(QWidget *host);
    void setPositionsExpanded(bool expanded);
    void setSidePanelManaged(bool managed);
    QString surfaceToken() const;
    // The content's, with the header's height while the header is on top of the panel.
    QSize sizeHint() const override;

    // The fee preview: beside the panel in a popup, or, with the side panel
    // managed, in the host's view (sidePanelRequested(0) asks for it).
    struct PreviewValues
    {
        QString typeText;
        QString priceText;
        QString quantityText;
        QString periodText;
        QString amountText;
        QList<QPair<QString, QString>> feeRows; // the market's rows, no amounts
        QString estimatedText;
    };
    void openPreviewDialog();
    // Attaches the view the preview is shown in (a null view is ignored).
    void populatePreview(ZROrderPreviewView *view);
    PreviewValues previewValues() const;
    void setPreviewExpanded(bool expanded);

    // Whether a message-256 body announces a quote or book change of the
    // code: its exdata, one event object or an array of them, holds an event
    // of topic "qt", "ob", "pqt", "qt_nt" or "deepob_nt" whose "codes" are
    // empty or name the code in any case. Anything unreadable matches nothing.
    static bool quotePushConcernsCode(const ZRMessageBody &body, const QString &code);
    static bool orderPanelPushEventMatches(const QJsonValue &event, const QString &code);

Q_SIGNALS:
    // The user changed the form.
    void viewStateChanged();
    void previewInvalidated();
    void previewContentChanged();
    // 1: the form's second side entry; 0: the preview, when the host manages it.
    void sidePanelRequested(int kind);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Life cycle, appearance and messages.
    void retranslate();
    void initTitleBar();
    void syncSurfaceToken();
    void applySurfacePalette(const QString &token);
    void applyThemeColors();
    void applyActionArea();
    bool syncTradeSessionState();
    void onTradeSessionChanged();
    QWidget *dialogHost() const;
    void bindMessages();
    void onQuotePush(const ZRMessageBody &body);
    void onMarketSessionChanged(const ZRMessageBody &body);
    void onTradeUpdate(unsigned int id, const ZRMessageBody &body);
    void refreshFunds();

    // Security code input and selection.
    void onCodeEdited();
    void onCodeEditingFinished();
    void onSearchTriggered();
    void runSecuritySearch();
    void showSecuritySearchResults(const ZRSecuritySearchResult &result);
    void applySecuritySelection(const QString &code);
    // The form on `code` (trimmed, not empty): a modify ends, price and
    // quantity are seeded again.
    void showSecurity(const QString &code);
    // True, putting the shown code back, while modifying an order or for a
    // security the ticket cannot trade (then with a warning).
    bool refuseCodeChange(const QString &code);
    void applyCodeInput();
    void finishCodeSearch();
    void clearSecurityData();
    void triggerDirection(int direction);
    void postPanelWarning(unsigned int key, const char *dedupe);

    // Market data, quote subscriptions and funds.
    void syncQuoteSubscriptions();
    void unsubscribeQuoteSubscriptions();
    void refreshMarket(bool force);
    bool applyLiveQuoteFromCache();
    void applyQuoteRefresh();
    void applyFundsRows();
    void applyPriceRowVisibility();
    void resetPriceToLatest();
    void recheckMarket();
    void pollQuote();

    // Form choices and stepping.
    void chooseAccount();
    void chooseOrderType();
    void chooseSession();
    void choosePriceFollow();
    void syncPriceFollowVisual();
    void stepPrice(bool up);
    void stepQuantity(double delta);
    int lotSize() const;
    int quantityStepSize() const;
    void onPriceEdited();
    void onQuantityEdited();

    // Live validation.
    void revalidate();

    // Submit flow and trade unlock.
    void startSubmitFlow();
    bool ensureTradeCapability(bool notify);
    void toggleTradeLock();
    void unlockTrade(bool resume);
    void submitTradeUnlock(bool resume);
    void confirmOrderWarnings(const ZROrderCheckReport &report, const ZROrderFundsContext &funds, bool hk);
    void continueAfterWarnings(bool hk);
    void submitOrder();
    void submitHkOrder();
    void dispatchOrderWrite(const ZROrderRequest &request, const ZROrderMarketContext &context, bool option,
                            std::function<void(const ZROrderSubmitResult &)> done);
    void handleSubmitResult(const ZROrderSubmitResult &result);
    void handleSubmitFailure(const ZROrderSubmitResult &result, const QString &text, bool modify);
    // A write's answer ends the write; false (and nothing ends) when its
    // user has logged out, or another user signed in, since it was sent. An
    // answer that comes after a logout, once its user is back, is shown.
    bool takeWriteAnswer(quint64 writeGeneration, const ZROrderWrittenFor &sent, const ZROrderSubmitResult &result);
    // Logout or another user signed in: the writes in flight and the note
    // belong to the user who left (the order service keeps the writes).
    void dropWritesOfUser();
    // The user and account on the ticket changed: back to ones with writes
    // of unknown outcome, their note shows again.
    void showKeptUnknownOutcome();
    // A read of the orders showed a write of unknown outcome placed
    // (message 513, p2 4): its user is told once.
    void showUnknownWritePlaced(const ZRMessageBody &body);

    // Hong Kong reminders and US order preparation.
    void startHkReminders();
    void advanceHkReminders();
    void abortHkReminders(bool closeDialogs);
    bool hkReminderRequestMatches() const;
    void prepareUSOrder();
    void fetchUSOrderWarnings();
    void abortUSOrder(bool closeDialogs);
    bool usOrderRequestMatches() const;
    void refreshDefaultUSSession(bool force);
    void presetUSSessionFromCache(IZRQuoteDataService &service, const QString &code, ZRTradeSession status);

    // Confirmation, modify mode and results.
    void openConfirmDialog();
    void closeConfirmDialog();
    void openModifyConfirm(bool hk);
    // Written, failed or of unknown result (`status`), each with its heading
    // (`heading`, a text id, instead where it is not 0).
    void showOrderResult(const QString &text, EnZROrderSubmitStatus status, bool modify, unsigned int heading = 0);
    void showUnknownOutcome(bool modify);
    void showOrderError(const QString &text);
    void showFundsFetchError();
    void clearResultHint();
    void showAgreementDisclosure(EnZROrderDisclosure disclosure);

    // Fee preview.
    QJsonObject previewContext(bool force) const;
    void refreshPreview(bool force);
    void renderPreview();
    void fetchCurrentPreviewFees();
    void requestPreviewFees(ZROrderPreviewView *view, const ZROrderRequest &request, const std::string &accountId,
                            quint64 userId, quint64 serial);
    void invalidatePreview();
    void retryPreview();
    void updatePreviewLayout();
    void positionPreviewPopup();
    void showRebateInfo();

    std::unique_ptr<ZROrderPanelState> d;
};
