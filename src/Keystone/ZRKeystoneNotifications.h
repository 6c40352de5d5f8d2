#pragma once

#include "Keystone/KeystoneGlobal.h"

#include <QObject>
#include <QPointer>

#include <memory>

class CZRNotificationArea;
class CZRNotificationLedger;
class QWidget;
struct ZRNotificationItem;

// The window's in-window notifications: order status notices (message 519)
// and the message centre's user-visible pushes (message 771, push type 4)
// become cards in the notification area in the upper right corner of the
// window's content (left of a widget to keep clear); what does not fit waits
// in the ledger and follows when a card goes. Repeated pushes show once. A
// click on an order card asks for the trade page; on a push card, opens its
// web address in a page dialog when that is a page of the platform
// (ZRPlatformOrigins::isPlatformPage), checked when the push comes and again
// at the click; any other address is logged and opens nothing. Nothing is
// taken while no user is logged in, and a logout clears the cards and the
// queue. Main thread.
class KEYSTONE_EXPORT ZRKeystoneNotifications : public QObject
{
    Q_OBJECT
public:
    enum EnAction {
        kActionNone = 0,
        kActionOpenTrade = 1,
        kActionOpenWebAddress = 2,
    };

    // The area is a child of the window and keeps to the content widget's
    // rectangle (a child of the window too).
    ZRKeystoneNotifications(QWidget *window, QWidget *content);
    ~ZRKeystoneNotifications() override;

    // While `widget` (a descendant of the content) is shown, the cards keep
    // to the content left of it, so they hide none of its fields.
    void keepClearOf(QWidget *widget);

    CZRNotificationArea *area() const { return m_area; }
    int pendingCount() const;
    // Queues and shows as room allows; false when it is a repeat.
    bool notify(const ZRNotificationItem &item);

Q_SIGNALS:
    // A new card was accepted: neither a repeat nor an update merged into a
    // card shown or waiting.
    void notified();
    void tradeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onOrderStatusNotice(uint64_t orderId, int status, const QString &subject);
    void onMcPush(const QByteArray &json);
    void drain();
    void onActivated(int action, const QString &target, const QString &title);
    // Whether a push's web address may open a page dialog; a refusal is logged.
    static bool mayOpenPage(const QString &target);
    void clear();
    void updateHostRect();

    QWidget *m_content = nullptr;
    QPointer<QWidget> m_keepClear;
    CZRNotificationArea *m_area = nullptr;
    std::unique_ptr<CZRNotificationLedger> m_ledger;
};
