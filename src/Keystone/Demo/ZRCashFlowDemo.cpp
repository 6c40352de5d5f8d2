#include "Keystone/Demo/ZRCashFlowDemo.h"

#include "Keystone/Demo/ZRCashFlowDemoWindow.h"
#include "ZRStdUI/StdUI/Menu/ZRMenuPopup.h"
#include "ZRStdUI/StdUI/ZRSvgWidget.h"
#include "ZRUIKit/CashFlow/ZRCashFlowDetailPopup.h"
#include "ZRUIKit/CashFlow/ZRCashFlowListWidget.h"
#include "ZRUIKit/CashFlow/ZRCashFlowStore.h"
#include "ZRUIKit/List/ZRTableTopBar.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr QSize kCashFlowDemoSize(1280, 800);

void closeCashFlowDemoPopups(ZRCashFlowDemoWindow *window)
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (window && window->list()->detailPopup())
        window->list()->detailPopup()->hide();
}

// Back to the list at full size, unfiltered.
void resetCashFlowDemo(ZRCashFlowDemoWindow *window)
{
    closeCashFlowDemoPopups(window);
    if (!window)
        return;
    window->resize(kCashFlowDemoSize);
    window->topBar()->setCurrentTabId(ZRTableTopBar::CashFlowTab);
    ZRCashFlowFilters filters;
    window->topBar()->setSearchText(QString());
    ZRCashFlowStore::instance()->setFilters(filters);
}

bool cashFlowDemoLoaded(ZRCashFlowDemoWindow *window)
{
    return window && ZRCashFlowStore::instance()->loadState() == ZRCashFlowLoadState::kLoaded
           && !ZRCashFlowStore::instance()->rows().isEmpty();
}

// The window with the detail popup, which is a window of its own, drawn
// where it lies over it.
QImage cashFlowDemoCapture(ZRCashFlowDemoWindow *window)
{
    if (!window)
        return {};
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    ZRCashFlowDetailPopup *detail = window->list()->detailPopup();
    if (detail && detail->isVisible())
        painter.drawPixmap(detail->mapToGlobal(QPoint(0, 0)) - origin, detail->grab());
    return image;
}

} // namespace

QWidget *ZRCashFlowDemo::createWindow(const QStringList &)
{
    m_window = new ZRCashFlowDemoWindow;
    m_window->resize(kCashFlowDemoSize);
    return m_window;
}

QList<ZRDemo::State> ZRCashFlowDemo::states()
{
    const QPointer<ZRCashFlowDemoWindow> window = m_window;
    QList<State> states;

    State list;
    list.name = QStringLiteral("list");
    list.enter = [window] { resetCashFlowDemo(window); };
    list.reached = [window] { return cashFlowDemoLoaded(window); };
    states.append(list);

    State menu;
    menu.name = QStringLiteral("menu-type");
    menu.enter = [window] {
        resetCashFlowDemo(window);
        if (window)
            Q_EMIT window->topBar()->statusFilterClicked();
    };
    menu.reached = [window] {
        if (!window || ZRCashFlowStore::instance()->flowTypes().empty())
            return false;
        for (const ZRMenuPopup *popup : window->topBar()->findChildren<ZRMenuPopup *>())
            if (popup->isVisible())
                return true;
        return false;
    };
    states.append(menu);

    State detail;
    detail.name = QStringLiteral("detail");
    detail.enter = [window] {
        resetCashFlowDemo(window);
        // A trade push may be reloading the rows; the shown ones stay and open.
        if (window && !ZRCashFlowStore::instance()->rows().isEmpty())
            Q_EMIT window->list()->detailClicked(0);
    };
    detail.reached = [window] {
        return window && window->list()->detailPopup() && window->list()->detailPopup()->isVisible();
    };
    detail.capture = [window] { return cashFlowDemoCapture(window); };
    states.append(detail);

    State wrapped;
    wrapped.name = QStringLiteral("wrapped");
    wrapped.enter = [window] {
        resetCashFlowDemo(window);
        // As wide as the wider of the tabs and the controls: too narrow for both side by side.
        if (window)
            window->resize(window->topBar()->requiredWidth(), kCashFlowDemoSize.height());
    };
    wrapped.reached = [window] { return window && window->topBar()->barHeight() == 76; };
    states.append(wrapped);

    State overflow;
    overflow.name = QStringLiteral("overflow");
    overflow.enter = [window] {
        resetCashFlowDemo(window);
        // As wide as the tabs alone: too narrow for them beside the bar's margins.
        const QWidget *tabs =
            window ? window->topBar()->findChild<QWidget *>(QStringLiteral("zrTableTopBarTabs")) : nullptr;
        if (tabs)
            window->resize(tabs->sizeHint().width(), kCashFlowDemoSize.height());
    };
    overflow.reached = [window] {
        if (!window)
            return false;
        const auto *arrow = window->topBar()->findChild<ZRSvgWidget *>(QStringLiteral("zrTableTopBarArrow"));
        return arrow && arrow->isVisible();
    };
    states.append(overflow);
    return states;
}
