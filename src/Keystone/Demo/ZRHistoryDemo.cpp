#include "Keystone/Demo/ZRHistoryDemo.h"

#include "Keystone/Demo/ZRHistoryDemoWindow.h"
#include "ZRUIKit/History/ZRHistoryOrderWidget.h"
#include "ZRUIKit/History/ZRHistorySegment.h"
#include "ZRUIKit/History/ZROrderDetailPopup.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"

#include <QApplication>
#include <QPainter>

#include <memory>

namespace {

constexpr QSize kHistoryDemoSize(1280, 800);

ZROrderDetailPopup *historyDemoPopup(const ZRHistoryDemoWindow *window)
{
    return window ? window->list()->segment().detailPopup : nullptr;
}

// Back to the securities list at full size, unfiltered, nothing open.
void resetHistoryDemo(ZRHistoryDemoWindow *window, bool wealth)
{
    while (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (!window)
        return;
    if (ZROrderDetailPopup *popup = historyDemoPopup(window))
        popup->hide();
    window->resize(kHistoryDemoSize);
    ZRListFilters filters;
    if (wealth)
        filters.productTypes = {1};
    window->setFilters(filters);
}

bool historyDemoLoaded(const ZRHistoryDemoWindow *window, bool wealth)
{
    if (!window)
        return false;
    const ZRHistorySegment &s = window->list()->segment();
    return s.wealthMode == wealth && !s.loading && !s.visibleRows.empty();
}

bool historyDemoWealthHasAmounts(const ZRHistorySegment &s, const ZROrder &row)
{
    for (const ZRAccountOrder &order : s.wealthRows)
        if (order.orderId == row.orderId)
            return !order.applyNetAmount.empty();
    return false;
}

// The view row of the first filled Hong Kong order with several fills and
// fees (in wealth mode: of the first order with its amounts), else of the
// first row with a detail; -1 for none.
int historyDemoDetailRow(const ZRHistorySegment &s, bool wealth)
{
    int fallback = -1;
    for (int r = 0; r < int(s.visibleRows.size()); ++r) {
        const ZROrder *row = s.visibleRow(r);
        if (!row || (!wealth && !zrOrderCanModify(*row)))
            continue;
        if (wealth) {
            if (historyDemoWealthHasAmounts(s, *row))
                return r;
            if (fallback < 0)
                fallback = r;
            continue;
        }
        if (fallback < 0)
            fallback = r;
        if (row->marketCode == "HK" && row->transactionList.size() >= 2)
            return r;
    }
    return fallback;
}

// Opens the detail once the rows are there; reached when its content shows.
std::function<bool()> historyDemoDetailReached(const QPointer<ZRHistoryDemoWindow> &window, bool wealth,
                                               const std::shared_ptr<bool> &asked)
{
    return [window, wealth, asked] {
        if (!*asked) {
            if (!historyDemoLoaded(window, wealth))
                return false;
            const int row = historyDemoDetailRow(window->list()->segment(), wealth);
            if (row < 0)
                return false;
            *asked = true;
            window->list()->showDetailOfRow(row);
            return false;
        }
        const ZROrderDetailPopup *popup = historyDemoPopup(window);
        return popup && popup->isVisible() && popup->state() == ZROrderDetailPopup::kContent;
    };
}

// The window with the detail popup, a window of its own, drawn where it lies over it.
QImage historyDemoCapture(ZRHistoryDemoWindow *window)
{
    if (!window)
        return {};
    QImage image = window->grab().toImage();
    QPainter painter(&image);
    ZROrderDetailPopup *popup = historyDemoPopup(window);
    if (popup && popup->isVisible())
        painter.drawPixmap(popup->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), popup->grab());
    return image;
}

} // namespace

QWidget *ZRHistoryDemo::createWindow(const QStringList &)
{
    m_detailAsked = std::make_shared<bool>(false);
    m_window = new ZRHistoryDemoWindow;
    m_window->resize(kHistoryDemoSize);
    return m_window;
}

QList<ZRDemo::State> ZRHistoryDemo::states()
{
    const QPointer<ZRHistoryDemoWindow> window = m_window;
    const std::shared_ptr<bool> asked = m_detailAsked;
    QList<State> states;
    // Each mode's list, then one of its orders' detail over the same rows.
    for (const bool wealth : {false, true}) {
        State list;
        list.name = wealth ? QStringLiteral("wealth") : QStringLiteral("list");
        list.enter = [window, wealth] { resetHistoryDemo(window, wealth); };
        list.reached = [window, wealth] { return historyDemoLoaded(window, wealth); };
        // Ten years of orders come in pages.
        list.timeoutMs = 60000;
        states.append(list);

        State detail;
        detail.name = wealth ? QStringLiteral("wealth-detail") : QStringLiteral("detail");
        detail.enter = [window, wealth, asked] {
            *asked = false;
            resetHistoryDemo(window, wealth);
        };
        detail.reached = historyDemoDetailReached(window, wealth, asked);
        detail.capture = [window] { return historyDemoCapture(window); };
        states.append(detail);
    }
    return states;
}
