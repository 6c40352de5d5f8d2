/*
 * Registers the quote cards with the shared component registry and removes them again. Each table
 * row pairs a type name and a title id with a function that makes the module factory, and
 * registration walks the table in order. All rows go in under one category, by which
 * unregisterQuoteComponents later removes them together.
 */
#include "ZRQuote/Components/ZRQuoteComponents.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Component/TplZRComponentModuleFactory.h"
#include "ZRCore/Component/ZRComponentRegistry.h"
#include "ZRQuote/Components/ZRBriefModule.h"
#include "ZRQuote/Components/ZRBrokerQueueModule.h"
#include "ZRQuote/Components/ZRDetailModule.h"
#include "ZRQuote/Components/ZRKlineModule.h"
#include "ZRQuote/Components/ZROrderbookModule.h"
#include "ZRQuote/Components/ZRTickModule.h"
#include "ZRQuote/Components/ZRWatchListModule.h"

namespace {

const QString kZRQuoteCardCategory = QStringLiteral("quote");
// What a new card follows until it is told otherwise.
const QString kZRQuoteCardFirstCode = QStringLiteral("hk00700");

template<typename Module>
std::unique_ptr<IZRComponentModuleFactory> zrCodeCardFactory()
{
    // The first code is the argument for the module's constructor, so this suits only modules that
    // take a code; the watch list row makes its factory without one.
    return std::make_unique<TplZRComponentModuleFactory<Module, QString>>(kZRQuoteCardFirstCode);
}

struct ZRQuoteCardRow
{
    const char *type;
    unsigned titleId;
    // A function and not a finished factory, because each registration hands over a newly made
    // one.
    std::unique_ptr<IZRComponentModuleFactory> (*factory)();
};

const ZRQuoteCardRow kZRQuoteCardRows[] = {
    {"quote.chart", 60031, &zrCodeCardFactory<ZRKlineModule>},
    {"quote.orderbook", 60032, &zrCodeCardFactory<ZROrderbookModule>},
    {"quote.tick", 60033, &zrCodeCardFactory<ZRTickModule>},
    {"quote.brief", 60034, &zrCodeCardFactory<ZRBriefModule>},
    {"quote.watchlist", 60035,
     [] { return std::unique_ptr<IZRComponentModuleFactory>(new TplZRComponentModuleFactory<ZRWatchListModule>); }},
    {"quote.broker_queue", 60036, &zrCodeCardFactory<ZRBrokerQueueModule>},
    {"quote.detail", 60178, &zrCodeCardFactory<ZRDetailModule>},
};

} // namespace

void registerQuoteComponents()
{
    ZRComponentRegistry &registry = ZRComponentRegistry::instance();
    for (const ZRQuoteCardRow &row : kZRQuoteCardRows) {
        // The title is looked up here, so it has the language in force at registration.
        registry.registerComponent({QString::fromLatin1(row.type), IZRLang::tr(row.titleId), kZRQuoteCardCategory},
                                   row.factory());
    }
}

int unregisterQuoteComponents()
{
    return ZRComponentRegistry::instance().unregisterCategory(kZRQuoteCardCategory);
}
