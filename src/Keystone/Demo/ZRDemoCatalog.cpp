/*
 * Maps the name of a demo to a function that creates it, using one constant table. zrCreateDemo
 * searches the table and builds just the demo asked for, while zrDemoNames lists the names in
 * table order. Both pass over a row without a creating function, so a listed name can also be
 * created.
 */
#include "Keystone/Demo/ZRDemoCatalog.h"

#include "Keystone/Demo/ZRAccountDemo.h"
#include "Keystone/Demo/ZRCashFlowDemo.h"
#include "Keystone/Demo/ZRChartDemo.h"
#include "Keystone/Demo/ZRDemo.h"
#include "Keystone/Demo/ZRHistoryDemo.h"
#include "Keystone/Demo/ZROrderFormDemo.h"
#include "Keystone/Demo/ZROrderListDemo.h"
#include "Keystone/Demo/ZROrderPreviewDemo.h"
#include "Keystone/Demo/ZROrderTicketDemo.h"
#include "Keystone/Demo/ZRPositionCardDemo.h"
#include "Keystone/Demo/ZRPositionListDemo.h"
#include "Keystone/Demo/ZRPositionPanelDemo.h"
#include "Keystone/Demo/ZRQuoteDetailDemo.h"
#include "Keystone/Demo/ZRQuotePanelsDemo.h"
#include "Keystone/Demo/ZRSparklineDemo.h"
#include "Keystone/Demo/ZRTradeVocabularyDemo.h"
#include "Keystone/Demo/ZRWatchListDemo.h"
#include "Keystone/Demo/ZRWindowPagesDemo.h"

namespace {

// The name is what the user types; the function pointer delays construction until the demo is
// chosen.
struct DemoEntry
{
    const char *name;
    std::unique_ptr<ZRDemo> (*create)();
};

// Gives each demo class a function of the same type, so they fit one table. Demo must derive from
// ZRDemo and have a default constructor.
template<typename Demo>
std::unique_ptr<ZRDemo> makeDemo()
{
    return std::make_unique<Demo>();
}

// One row per demo, each made by its own source in this folder.
constexpr DemoEntry kDemos[] = {
    {"account", &makeDemo<ZRAccountDemo>},
    {"cashflow", &makeDemo<ZRCashFlowDemo>},
    {"chart", &makeDemo<ZRChartDemo>},
    {"history", &makeDemo<ZRHistoryDemo>},
    {"order-form", &makeDemo<ZROrderFormDemo>},
    {"order-list", &makeDemo<ZROrderListDemo>},
    {"order-preview", &makeDemo<ZROrderPreviewDemo>},
    {"order-ticket", &makeDemo<ZROrderTicketDemo>},
    {"position-card", &makeDemo<ZRPositionCardDemo>},
    {"position-list", &makeDemo<ZRPositionListDemo>},
    {"position-panel", &makeDemo<ZRPositionPanelDemo>},
    {"quote-detail", &makeDemo<ZRQuoteDetailDemo>},
    {"quote-panels", &makeDemo<ZRQuotePanelsDemo>},
    {"sparklines", &makeDemo<ZRSparklineDemo>},
    {"trade-vocabulary", &makeDemo<ZRTradeVocabularyDemo>},
    {"watchlist", &makeDemo<ZRWatchListDemo>},
    {"window-pages", &makeDemo<ZRWindowPagesDemo>},
};

} // namespace

// The comparison is exact and case-sensitive: "chart" finds its row, "Chart" does not. An unknown
// or empty name gives null, so the caller must check the result, which it then owns.
std::unique_ptr<ZRDemo> zrCreateDemo(const QString &name)
{
    for (const DemoEntry &entry : kDemos)
        if (entry.create && name == QLatin1String(entry.name))
            return entry.create();
    return nullptr;
}

QStringList zrDemoNames()
{
    QStringList names;
    for (const DemoEntry &entry : kDemos)
        if (entry.create)
            names.append(QString::fromLatin1(entry.name));
    return names;
}
