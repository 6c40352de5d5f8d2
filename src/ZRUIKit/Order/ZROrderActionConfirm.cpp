/*
 * Asks before an order is cancelled or modified and builds the texts of these questions. Both
 * entry points first read their trade preference: when it is off, the action runs inside the call
 * and null comes back; otherwise a popup is built, its answers are connected and only then is it
 * opened. A tick in the don't-remind box is stored when the user confirms, just before the action
 * runs. The value comparison decides which changes the modify question lists.
 */
#include "ZRUIKit/Order/ZROrderActionConfirm.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRUIKit/List/ZRSecurityNames.h"
#include "ZRUIKit/List/ZRTradeListSupport.h"

#include <QPointer>
#include <QStringList>

namespace {

QString orderValueOrDash(const std::string &value)
{
    return value.empty() ? QStringLiteral("--") : QString::fromStdString(value);
}

// Builds the popup but does not open it, so the callers can connect to its answers first. The
// object name is read as Latin-1.
CZRQuestionPopup *createActionConfirmPopup(QWidget *parent, const QString &title, const QString &message,
                                           const char *objectName)
{
    auto *popup = new CZRQuestionPopup(parent);
    popup->setObjectName(QLatin1String(objectName));
    popup->setIconVisible(false);
    popup->setTitle(title);
    popup->setMessage(message);
    popup->setDontRemindVisible(true);
    return popup;
}

// A popup gone before its answer counts as the box not ticked.
bool dontRemindTicked(const QPointer<CZRQuestionPopup> &popup)
{
    return popup && popup->isDontRemindChecked();
}

} // namespace

// Compares as decimals first, so that a different spelling of one number is not taken for a
// change. When a side does not parse, or the comparison gives no result, the texts must match byte
// for byte.
bool zrSameOrderValue(const std::string &a, const std::string &b)
{
    const ZRDecimal x = ZRDecimal::parse(a);
    const ZRDecimal y = ZRDecimal::parse(b);
    if (x.valid && y.valid) {
        const std::optional<int> order = ZRDecimal::compare(x, y);
        if (order)
            return *order == 0;
    }
    return a == b;
}

QString zrCancelConfirmMessage(const ZROrder &order)
{
    // The last argument is the order's own name, or its code when that name is empty.
    const QString name = ZRSecurityNames::instance()->nameOf(
        order.marketCode, order.stockCode, QString::fromStdString(order.name.empty() ? order.stockCode : order.name));
    // The price and quantity read as the row the cancel came from shows them.
    return IZRLang::tr(60608).arg(zrOrderDirectionText(order.direction), name, zrOrderPriceText(order, false),
                                  QString::fromStdString(ZRTradeListSupport::formatQuantity(order.quantity)));
}

// Lists what differs from the order as it stands. With price "10.00" and quantity "100", new
// values "10" and "200" give the quantity line and the closing line; with nothing changed, just
// the closing line is left. A changed value that is empty shows as "--".
QString zrModifyConfirmMessage(const ZROrder &order, const std::string &newPrice, const std::string &newQuantity)
{
    QStringList lines;
    if (!zrSameOrderValue(newPrice, order.price))
        lines << IZRLang::tr(60604).arg(orderValueOrDash(newPrice));
    if (!zrSameOrderValue(newQuantity, order.quantity))
        lines << IZRLang::tr(60605).arg(orderValueOrDash(newQuantity));
    lines << IZRLang::tr(60606);
    return lines.join(QLatin1Char('\n'));
}

// onConfirm must be callable, since it is invoked without a check. It can run before this function
// returns, so the caller must have its own state ready before calling.
CZRQuestionPopup *ZROrderActionConfirm::confirmCancel(QWidget *parent, QWidget *anchor, const ZROrder &order,
                                                      std::function<void()> onConfirm)
{
    if (!ZRTradePreferences::cancelConfirmEnabled()) {
        ZRLOG_INFO(Trade, "[order-confirm] cancel confirm skipped by preference: orderId='{}'", order.orderId);
        onConfirm();
        return nullptr;
    }
    ZRLOG_INFO(Trade, "[order-confirm] cancel confirm open: orderId='{}'", order.orderId);
    CZRQuestionPopup *popup = createActionConfirmPopup(parent, IZRLang::tr(60607), zrCancelConfirmMessage(order),
                                                       "zrOrderCancelConfirmation");
    const QPointer<CZRQuestionPopup> guard(popup);
    // The answer comes after this call has returned, so the lambda keeps its own copy of the order
    // id and no reference to the order. With the popup as context object, the connection ends when
    // the popup is destroyed.
    QObject::connect(popup, &CZRQuestionPopup::confirmed, popup,
                     [guard, onConfirm = std::move(onConfirm), orderId = order.orderId] {
                         const bool dontRemind = dontRemindTicked(guard);
                         ZRLOG_INFO(Trade, "[order-confirm] cancel confirmed: orderId='{}' dontRemind={}", orderId,
                                    dontRemind);
                         // Before the action, so the next cancel of any order goes unasked.
                         if (dontRemind)
                             ZRTradePreferences::setCancelConfirmEnabled(false);
                         onConfirm();
                     });
    // Dismissing runs no callback and leaves the preference alone, even with the box ticked.
    QObject::connect(popup, &CZRQuestionPopup::cancelled, popup, [orderId = order.orderId] {
        ZRLOG_INFO(Trade, "[order-confirm] cancel confirm dismissed: orderId='{}'", orderId);
    });
    popup->openFor(anchor);
    return popup;
}

CZRQuestionPopup *ZROrderActionConfirm::confirmModify(QWidget *parent, QWidget *anchor, const ZROrder &order,
                                                      const std::string &newPrice, const std::string &newQuantity,
                                                      std::function<void()> onConfirm, std::function<void()> onCancel)
{
    // This preference is separate from the one for cancelling: turning one question off leaves the
    // other in place.
    if (!ZRTradePreferences::modifyConfirmEnabled()) {
        ZRLOG_INFO(Trade, "[order-confirm] modify confirm skipped by preference: orderId='{}'", order.orderId);
        onConfirm();
        return nullptr;
    }
    CZRQuestionPopup *popup = createActionConfirmPopup(
        parent, IZRLang::tr(60603), zrModifyConfirmMessage(order, newPrice, newQuantity), "zrOrderModifyConfirmation");
    const QPointer<CZRQuestionPopup> guard(popup);
    QObject::connect(popup, &CZRQuestionPopup::confirmed, popup,
                     [guard, onConfirm = std::move(onConfirm), orderId = order.orderId] {
                         const bool dontRemind = dontRemindTicked(guard);
                         ZRLOG_INFO(Trade, "[order-confirm] modify confirmed: orderId='{}' dontRemind={}", orderId,
                                    dontRemind);
                         // Stored before the action, so a modify started from within onConfirm
                         // already finds the question turned off.
                         if (dontRemind)
                             ZRTradePreferences::setModifyConfirmEnabled(false);
                         onConfirm();
                     });
    // Unlike onConfirm, onCancel may be empty.
    QObject::connect(popup, &CZRQuestionPopup::cancelled, popup, [onCancel = std::move(onCancel)] {
        if (onCancel)
            onCancel();
    });
    popup->openFor(anchor);
    return popup;
}
