/*
 * Shows the account's order list in a window and scripts four states over it: the loaded tables, a
 * fill arriving, the unlock popup a cancel brings up, and the cancel question after it. Each state
 * acts in enter and is then judged by reached, which looks only at the list's data or at the
 * visible popups. The states run in order, since the last one types into the popup the third
 * leaves open. createWindow has to come before states(), which copies the list pointer and the
 * shared map it sets up.
 */
#include "Keystone/Demo/ZROrderListDemo.h"

#include "Keystone/Demo/ZRDemoInput.h"
#include "Keystone/Demo/ZRTradeListDemoWindow.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/StdUI/CZRQuestionPopup.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/Order/ZRUnlockTradeView.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>

namespace {

constexpr QSize kOrderListDemoSize(1280, 800);

bool orderListDemoLoaded(const ZROrderListWidget *list)
{
    // Both tables need at least one visible row; with either one empty, the "orders" state is not
    // reached.
    return list && !list->segment(0).visibleRows.empty() && !list->segment(1).visibleRows.empty();
}

// The shown popup of a kind over the list's window.
template<typename T>
T *orderListDemoShown(const ZROrderListWidget *list)
{
    if (!list)
        return nullptr;
    // Visibility is tested because a closed popup can remain a child of the window until it is
    // deleted.
    for (T *popup : list->window()->findChildren<T *>())
        if (popup->isVisible())
            return popup;
    return nullptr;
}

ZRUnlockTradePopup *orderListDemoUnlock(const ZROrderListWidget *list)
{
    return orderListDemoShown<ZRUnlockTradePopup>(list);
}

CZRQuestionPopup *orderListDemoCancelQuestion(const ZROrderListWidget *list)
{
    return orderListDemoShown<CZRQuestionPopup>(list);
}

// The cancel link of the first open order the list offers to cancel: an
// order already being cancelled or modified has none.
bool orderListDemoClickCancel(ZROrderListWidget *list)
{
    if (!list)
        return false;
    const ZROrderSegment &open = list->segment(0);
    for (int row = 0; row < int(open.visibleRows.size()); ++row) {
        const ZROrder *order = open.orderAt(row);
        // The link is the position of action 1 among the row's actions, not the action's own
        // number: actions {2, 1} give link 1. A row without an order or without that action gives
        // -1 and the search moves on.
        const qsizetype link = order ? zrOrderListActions(*order).indexOf(1) : -1;
        if (link >= 0)
            return zrDemoClickOrderLink(list, row, int(link));
    }
    return false;
}

// Closes what a state opened.
void resetOrderListDemo(ZROrderListWidget *list)
{
    // Closing one popup can uncover another beneath it, so this repeats until none is active.
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (ZRUnlockTradePopup *unlock = orderListDemoUnlock(list))
        unlock->close();
    if (CZRQuestionPopup *question = orderListDemoCancelQuestion(list))
        question->close();
}

// The window with the popup a state opened drawn where it shows.
QImage orderListDemoCapture(ZROrderListWidget *list)
{
    if (!list)
        return {};
    QWidget *window = list->window();
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    for (QWidget *popup : {static_cast<QWidget *>(orderListDemoUnlock(list)),
                           static_cast<QWidget *>(orderListDemoCancelQuestion(list))})
        if (popup)
            painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), popup->grab());
    return image;
}

} // namespace

QWidget *ZROrderListDemo::createWindow(const QStringList &)
{
    m_filledBefore = std::make_shared<std::map<std::string, std::string>>();
    auto *window = new ZRTradeListDemoWindow;
    m_list = new ZROrderListWidget;
    window->setList(m_list);
    window->resize(kOrderListDemoSize);
    m_list->start();
    return window;
}

QList<ZRDemo::State> ZROrderListDemo::states()
{
    // The lambdas hold their own copies and do not capture the demo. The QPointer turns null if
    // the list is destroyed, and the helpers accept null.
    const QPointer<ZROrderListWidget> list = m_list;
    const auto before = m_filledBefore;
    QList<State> states;

    State tables;
    tables.name = QStringLiteral("orders");
    tables.enter = [list] { resetOrderListDemo(list); };
    tables.reached = [list] { return orderListDemoLoaded(list); };
    states.append(tables);

    State fill;
    fill.name = QStringLiteral("fill");
    fill.enter = [list, before] {
        resetOrderListDemo(list);
        // The map is shared with reached, so it is emptied and refilled in place; a new map would
        // leave reached comparing with the old one.
        before->clear();
        if (list)
            for (const ZROrder &o : list->segment(0).orders)
                (*before)[o.orderId] = o.filledQuantity;
    };
    // A working order's filled quantity moved, or it left for the done table.
    fill.reached = [list, before] {
        if (!list || before->empty())
            return false;
        std::map<std::string, std::string> now;
        for (const ZROrder &o : list->segment(0).orders)
            now[o.orderId] = o.filledQuantity;
        // With {"9001": "0"} noted at the start, a current "100" or a missing 9001 both count as a
        // fill. An order that appeared later is not in the noted map and is ignored. If nothing
        // was noted, the state cannot be reached.
        for (const auto &[id, filled] : *before) {
            const auto it = now.find(id);
            if (it == now.end() || it->second != filled)
                return true;
        }
        return false;
    };
    fill.timeoutMs = 30000;
    states.append(fill);

    State unlock;
    unlock.name = QStringLiteral("cancel-unlock");
    unlock.enter = [list] {
        resetOrderListDemo(list);
        // Each skin's pass starts locked: the cancel asks for the password.
        if (ZRSessionManager::instance().isTradeSessionAvailable()) {
            // The session is cleared and the change announced before the click, so that the cancel
            // meets a locked account.
            ZRSessionManager::instance().clearTradeSession();
            IZRMessageDispatch::sendSync(kZRMsg_TradeSessionChanged, std::make_shared<ZRMessageBody>());
        }
        // If no open order offers a cancel, nothing is clicked, no popup appears and reached stays
        // false.
        orderListDemoClickCancel(list);
    };
    unlock.reached = [list] { return orderListDemoUnlock(list) != nullptr; };
    unlock.capture = [list] { return orderListDemoCapture(list); };
    states.append(unlock);

    // The trading password typed: the cancel question; left unanswered.
    State question;
    question.name = QStringLiteral("cancel-confirmation");
    question.timeoutMs = 30000;
    // Does not reset the demo as the other states do: that would close the unlock popup this one
    // needs. Without that popup it returns and does nothing.
    question.enter = [list] {
        ZRUnlockTradePopup *popup = orderListDemoUnlock(list);
        QLineEdit *field = popup ? popup->view()->findChild<QLineEdit *>() : nullptr;
        if (!field)
            return;
        zrDemoType(field, qEnvironmentVariable("ZR_TRADE_PASSWORD"));
        // Emits the view's own signal in place of a click on its confirm button, after the
        // password has been typed.
        Q_EMIT popup->view()->confirmClicked();
    };
    // Both are required: the unlock popup gone and the question visible.
    question.reached = [list] { return !orderListDemoUnlock(list) && orderListDemoCancelQuestion(list); };
    question.capture = [list] { return orderListDemoCapture(list); };
    states.append(question);
    return states;
}
