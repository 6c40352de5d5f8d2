/*
 * Turns order-status and push messages into notification cards and acts on a click on one. Both
 * handlers build an item and pass it to notify, which queues it in the ledger; drain then moves
 * items to the on-screen area until the area refuses one, and runs again when the area reports
 * free capacity. Geometry events of the content and of one widget to keep clear of set the area's
 * rectangle. Logout empties both the ledger and the area.
 */
#include "Keystone/ZRKeystoneNotifications.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "ZRBaseBiz/Config/ZRPlatformOrigins.h"
#include "ZRBizData/MessageCentre/ZRMcOpenTarget.h"
#include "ZRBizData/MessageCentre/ZRMcPushPayload.h"
#include "ZRBizData/User/IZRUserDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRCore/Network/ZRUrlPolicy.h"
#include "ZRStdUI/Notification/CZRNotificationArea.h"
#include "ZRStdUI/Notification/CZRNotificationLedger.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"
#include "ZRWebView/IZRWebPageDialogs.h"

#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <QUrl>

#include <algorithm>

namespace {

// Asks for loaded user information, not just a login, so notices that arrive before it are
// dropped. A missing service counts as logged out, which lets onMcPush use the instance without a
// second null check.
bool zrNotifyUserLoggedIn()
{
    const IZRUserDataService *user = IZRUserDataService::instance();
    return user && user->hasUserInfo();
}

} // namespace

ZRKeystoneNotifications::ZRKeystoneNotifications(QWidget *window, QWidget *content)
    : QObject(window)
    , m_content(content)
    , m_area(new CZRNotificationArea(window))
    , m_ledger(std::make_unique<CZRNotificationLedger>())
{
    // The area must exist before updateHostRect runs, and content must not be null: its geometry
    // is read at once.
    m_content->installEventFilter(this);
    updateHostRect();
    connect(m_area, &CZRNotificationArea::capacityFreed, this, &ZRKeystoneNotifications::drain);
    connect(m_area, &CZRNotificationArea::activated, this, &ZRKeystoneNotifications::onActivated);
    IZRMessageDispatch::bind(
        kZRMsg_OrderStatusNotice,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            // An order id of 0 is ignored. The status travels as an unsigned 64-bit value; going
            // through int64_t brings a negative one back, so all bits set reads as -1.
            if (body && body->p1() != 0)
                onOrderStatusNotice(body->p1(), int(int64_t(body->p2())), QString::fromStdString(body->exdata()));
        },
        this);
    IZRMessageDispatch::bind(
        kZRMsg_McPush,
        [this](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            if (body)
                onMcPush(QByteArray::fromStdString(body->exdata()));
        },
        this);
    // Cards and waiting items belong to the user who just left, so the next one must not see them.
    IZRMessageDispatch::bind(kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { clear(); }, this);
}

ZRKeystoneNotifications::~ZRKeystoneNotifications()
{
    IZRMessageDispatch::unBind(this);
}

int ZRKeystoneNotifications::pendingCount() const
{
    return m_ledger->pendingCount();
}

// Replaces the widget whose space the cards leave free; null gives the whole width back. The
// filter comes off the former widget first, so its events no longer reach this object.
void ZRKeystoneNotifications::keepClearOf(QWidget *widget)
{
    if (m_keepClear)
        m_keepClear->removeEventFilter(this);
    m_keepClear = widget;
    if (widget)
        widget->installEventFilter(this);
    updateHostRect();
}

bool ZRKeystoneNotifications::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    // Showing or hiding matters as much as moving, because a hidden widget takes no space from the
    // cards. The event is only observed, and passes on to its receiver.
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_content || watched == m_keepClear)
            updateHostRect();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ZRKeystoneNotifications::updateHostRect()
{
    // The rectangle ends one pixel before the widget. With content at x 60 and 1000 wide, right is
    // 1059; a widget at x 700 inside it has its left edge at 760, so right becomes 759. mapTo
    // requires the content to be an ancestor of the widget.
    QRect rect = m_content->geometry();
    if (m_keepClear && m_keepClear->isVisible()) {
        // The widget's left edge, in the coordinates of the content's parent.
        const int left = m_keepClear->mapTo(m_content, QPoint(0, 0)).x() + rect.left();
        rect.setRight(std::min(rect.right(), left - 1));
    }
    m_area->setHostContentRect(rect);
}

bool ZRKeystoneNotifications::notify(const ZRNotificationItem &item)
{
    // A later status of an order already shown or waiting updates its card:
    // nothing new to count.
    const bool update = m_area->mergesWithShown(item) || m_ledger->mergesWithPending(item);
    // The update test above has to come before this push, since push and drain change both places
    // it looks at. A refused item changes no card and emits nothing.
    if (!m_ledger->push(item))
        return false;
    drain();
    if (const int dropped = m_ledger->takeOverflowCount())
        ZRLOG_INFO(Core, "[host] notifications: {} waiting ones dropped for newer ones", dropped);
    // Emitted for a new item even if it is still waiting for room.
    if (!update)
        Q_EMIT notified();
    return true;
}

void ZRKeystoneNotifications::drain()
{
    // A full area still takes a mergeable item that updates a shown card.
    while (std::optional<ZRNotificationItem> next = m_ledger->take()) {
        // take has already removed the item, so a refused one must be put back or it would be
        // lost. The loop stops there; capacityFreed starts it again.
        if (!m_area->present(*next)) {
            m_ledger->requeue(std::move(*next));
            return;
        }
    }
}

void ZRKeystoneNotifications::onOrderStatusNotice(uint64_t orderId, int status, const QString &subject)
{
    if (!zrNotifyUserLoggedIn())
        return;
    const ZROrderNotificationText text = zrOrderNotificationText(EnZROrderStatus(status), subject);
    ZRNotificationItem item;
    // A later status of the same order replaces its card.
    item.type = 1;
    // Order 42 gets the merge key "order:42", while its target is the bare "42".
    item.mergeKey = "order:" + std::to_string(orderId);
    item.action = kActionOpenTrade;
    item.target = std::to_string(orderId);
    item.title = text.title;
    item.body = text.message;
    notify(item);
}

void ZRKeystoneNotifications::onMcPush(const QByteArray &json)
{
    if (!zrNotifyUserLoggedIn())
        return;
    // Malformed JSON, or JSON that is not an object, yields an empty object and is dropped below
    // without a log line.
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    if (object.isEmpty())
        return;
    const ZRMcPushPayload push = ZRMcPushPayload::fromJson(object);
    if (!push.isUserVisible() || !zrMcPushHasVisibleText(push))
        return;
    ZRNotificationItem item;
    item.messageId = push.id;
    item.key = zrMcDedupeKey(push, quint64(IZRUserDataService::instance()->hlId())).toStdString();
    // A page address that is refused costs the card only its link: title and summary are still
    // shown.
    if (push.openAction() == EnZRMcOpenAction::WebAddress && mayOpenPage(push.openTarget)) {
        item.action = kActionOpenWebAddress;
        item.target = push.openTarget.trimmed().toStdString();
    }
    item.title = push.title;
    item.body = push.summary;
    notify(item);
}

void ZRKeystoneNotifications::onActivated(int action, const QString &target, const QString &title)
{
    switch (action) {
    case kActionOpenTrade:
        Q_EMIT tradeRequested();
        break;
    case kActionOpenWebAddress: {
        // Checked again: the target came from the server.
        if (!mayOpenPage(target))
            return;
        // Asked for at the click, not earlier, because the web view module is loaded when one of
        // its interfaces is first requested.
        const std::shared_ptr<IZRWebPageDialogs> dialogs = CZRPluginCenter::createInterface<IZRWebPageDialogs>();
        if (!dialogs || !dialogs->openPageDialog(target, title))
            ZRLOG_INFO(Core, "[host] notification: no web view to open its page");
        break;
    }
    default:
        break;
    }
}

// Both the open-target rule and the platform-origin check must pass. It serves the arrival of a
// push and the later click alike, and each refusal is logged.
bool ZRKeystoneNotifications::mayOpenPage(const QString &target)
{
    const QString address = target.trimmed();
    if (zrMcOpenTargetAllowed(EnZRMcOpenAction::WebAddress, address)
        && ZRPlatformOrigins::isPlatformPage(QUrl(address, QUrl::TolerantMode)))
        return true;
    ZRLOG_WARN(Core, "[host] push page address refused (not a page of the platform): {}",
               ZRUrlPolicy::schemeAndHost(address.toStdString()));
    return false;
}

void ZRKeystoneNotifications::clear()
{
    // The ledger goes first: should emptying the area report free capacity, drain then finds
    // nothing left to show.
    m_ledger->clear();
    m_area->clear();
}
