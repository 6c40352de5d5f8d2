/*
 * Sets the standard tabs on a bar and keeps the order count in one tab's title current. The first
 * call hangs a follower object on the bar, which asks for the count, stores the answer as a
 * property and retitles the tab. Later calls rebuild the tabs from the stored value.
 */
#include "Keystone/Demo/ZRDemoPanelTabs.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRUIKit/Position/ZRPositionPanelCard.h"
#include "ZRUIKit/Position/ZRPositionPanelView.h"

#include <QPointer>
#include <QTimer>

namespace {

struct DemoPanelTab
{
    ZRTableTopBar::StandardTab id;
    unsigned int titleId;
};
constexpr DemoPanelTab kDemoPanelTabs[] = {
    {ZRTableTopBar::PositionsTab, 60130},
    {ZRTableTopBar::TodayOrdersTab, 60192},
    {ZRTableTopBar::HistoryOrdersTab, 60128},
    {ZRTableTopBar::CashFlowTab, 60470},
};

const char *const kDemoOrderCountName = "zrDemoOrderCount";
const char *const kDemoOrderCountProperty = "count";
const char *const kDemoOrderCountAskedProperty = "asked"; // the newest request's number
constexpr int kDemoOrderCountDelayMs = 200; // the card's own reload delay

int demoOrderCount(const ZRTableTopBar *bar)
{
    // Only direct children are searched, so a like-named object deeper in the bar is not taken for
    // the follower. The result is -1 while no count is known.
    const QObject *follower = bar->findChild<QObject *>(QLatin1String(kDemoOrderCountName), Qt::FindDirectChildrenOnly);
    return follower ? follower->property(kDemoOrderCountProperty).toInt() : -1;
}

// The count lives on a child of the bar, so it survives the tabs being set
// again (a language change) and goes with the bar.
void demoFollowOrderCount(ZRTableTopBar *bar)
{
    // One follower per bar: a second would bind to order updates again and double the requests.
    if (bar->findChild<QObject *>(QLatin1String(kDemoOrderCountName), Qt::FindDirectChildrenOnly))
        return;
    auto *follower = new QObject(bar);
    follower->setObjectName(QLatin1String(kDemoOrderCountName));
    follower->setProperty(kDemoOrderCountProperty, -1);
    follower->setProperty(kDemoOrderCountAskedProperty, qulonglong(0));
    auto *timer = new QTimer(follower);
    timer->setSingleShot(true);
    timer->setInterval(kDemoOrderCountDelayMs);
    const QPointer<ZRTableTopBar> guard(bar);
    QObject::connect(timer, &QTimer::timeout, follower, [guard, follower] {
        // Only the newest request's answer counts: an older one may come later.
        const qulonglong asked = follower->property(kDemoOrderCountAskedProperty).toULongLong() + 1;
        // Once request 2 is out the stored number is 2, so a late answer to request 1 fails the
        // comparison below and is dropped.
        follower->setProperty(kDemoOrderCountAskedProperty, asked);
        const QPointer<QObject> self(follower);
        ZRPositionPanelCard::fetchOrderCount([guard, self, asked](int count) {
            // The answer may come after the bar or its follower is gone, so both pointers are
            // checked before use.
            if (!guard || !self || self->property(kDemoOrderCountAskedProperty).toULongLong() != asked)
                return;
            self->setProperty(kDemoOrderCountProperty, count);
            guard->setTabText(ZRTableTopBar::TodayOrdersTab, ZRPositionPanelView::ordersTabTitle(count));
        });
    });
    // Updates that arrive while the timer is pending restart it, so together they lead to one
    // request.
    IZRMessageDispatch::bind(
        kZRMsg_OrderUpdate, [timer](ZRMsgId, std::shared_ptr<ZRMessageBody>) { timer->start(); }, follower);
    // The first request runs from the event loop, after the caller has set its tabs.
    timer->start(0);
}

} // namespace

void zrDemoApplyPanelTabs(ZRTableTopBar *bar)
{
    if (!bar)
        return;
    // Comes before the titles are built, because demoOrderCount reads the follower's property.
    demoFollowOrderCount(bar);
    QList<ZRTableTopBar::TabDef> tabs;
    for (const DemoPanelTab &tab : kDemoPanelTabs) {
        ZRTableTopBar::TabDef def;
        def.id = tab.id;
        def.text = tab.id == ZRTableTopBar::TodayOrdersTab ? ZRPositionPanelView::ordersTabTitle(demoOrderCount(bar))
                                                           : IZRLang::tr(tab.titleId);
        def.controls = ZRTableTopBar::standardControls(tab.id);
        tabs.append(def);
    }
    bar->setTabs(tabs);
}
