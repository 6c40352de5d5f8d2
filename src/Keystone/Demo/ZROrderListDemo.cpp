#include "Keystone/Demo/ZROrderListDemo.h"

#include "Keystone/Demo/ZRDemoInput.h"
#include "Keystone/Demo/ZRTradeListDemoWindow.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRUIKit/Order/ZRUnlockTradePopup.h"
#include "ZRUIKit/OrderList/ZROrderListWidget.h"
#include "ZRUIKit/OrderList/ZROrderSegment.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPainter>

namespace {

constexpr QSize kOrderListDemoSize(1280, 800);
constexpr unsigned int kOrderListDemoCancelLink = 60089;

bool orderListDemoLoaded(const ZROrderListWidget *list)
{
    return list && !list->segment(0).visibleRows.empty() && !list->segment(1).visibleRows.empty();
}

ZRUnlockTradePopup *orderListDemoUnlock(const ZROrderListWidget *list)
{
    if (!list)
        return nullptr;
    for (ZRUnlockTradePopup *popup : list->window()->findChildren<ZRUnlockTradePopup *>())
        if (popup->isVisible())
            return popup;
    return nullptr;
}

// Closes what a state opened.
void resetOrderListDemo(ZROrderListWidget *list)
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (ZRUnlockTradePopup *unlock = orderListDemoUnlock(list))
        unlock->close();
}

QImage orderListDemoCapture(ZROrderListWidget *list)
{
    if (!list)
        return {};
    QWidget *window = list->window();
    QImage image = window->grab().toImage();
    if (ZRUnlockTradePopup *popup = orderListDemoUnlock(list)) {
        QPainter painter(&image);
        painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), popup->grab());
    }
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
        if (!list)
            return;
        // The first open order that offers a cancel: the platform's orders change state as it fills them.
        const ZROrderSegment &open = list->segment(0);
        const QString cancel = IZRLang::tr(kOrderListDemoCancelLink);
        for (int row = 0; row < int(open.visibleRows.size()); ++row) {
            const int link = int(open.cellValue(row, ZROrderListColumns::kAction)
                                     .value(QStringLiteral("a"))
                                     .toStringList()
                                     .indexOf(cancel));
            if (link >= 0) {
                zrDemoClickOrderLink(list, row, link);
                return;
            }
        }
    };
    unlock.reached = [list] { return orderListDemoUnlock(list) != nullptr; };
    unlock.capture = [list] { return orderListDemoCapture(list); };
    states.append(unlock);
    return states;
}
