#include "Keystone/Demo/ZRDemoPanelTabs.h"

#include "ZRBaseBiz/Lang/IZRLang.h"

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

} // namespace

QList<ZRTableTopBar::TabDef> zrDemoPanelTabs()
{
    QList<ZRTableTopBar::TabDef> tabs;
    for (const DemoPanelTab &tab : kDemoPanelTabs) {
        ZRTableTopBar::TabDef def;
        def.id = tab.id;
        def.text = IZRLang::tr(tab.titleId).replace(QStringLiteral("%1"), QStringLiteral("0"));
        def.controls = ZRTableTopBar::standardControls(tab.id);
        tabs.append(def);
    }
    return tabs;
}
