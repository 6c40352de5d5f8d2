/*
 * Ties the plug-in's life cycle to what it publishes. Start-up registers the interface factories
 * and the card components, and destruction takes them out again. Login and logout start and stop
 * the sync of the shared watch-list store. Logout also reaches the page implementations through
 * the plug-in center, so that the next request for a page builds a new widget.
 */
#include "ZRQuote/Module/CZRQuoteModule.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/TplZRPluginInterfaceFactory.h"
#include "PluginCenter/TplZRPluginInterfaceFactoryUnique.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRQuote/Components/ZRQuoteComponents.h"
#include "ZRQuote/Module/CZRQuoteModuleImpl.h"
#include "ZRQuote/Module/CZRStockWatchListInterface.h"
#include "ZRQuote/Module/CZRWatchListModuleImpl.h"
#include "ZRQuote/WatchList/Store/ZRWatchListStore.h"

namespace {

// The shared page interface as its implementation, logged for diagnosis.
template<typename Interface, typename Impl>
Impl *zrQuotePageImpl(const char *missingWarning)
{
    // The raw pointer returned below outlives this local shared_ptr, so it is good only for an
    // interface whose instance is also held elsewhere.
    const std::shared_ptr<Interface> iface = CZRPluginCenter::createInterface<Interface>();
    // A cast from null gives null, so a missing interface and one of another implementation end in
    // the same warning.
    auto *impl = dynamic_cast<Impl *>(iface.get());
    if (!impl) {
        ZRLOG_WARN(Quote, "{}", missingWarning);
        return nullptr;
    }
    ZRLOG_INFO(Quote, "[quote] onLogout: iface={}, impl={}", static_cast<const void *>(iface.get()),
               static_cast<const void *>(impl));
    return impl;
}

} // namespace

CZRQuoteModule::CZRQuoteModule(QObject *parent)
    : IZRPluginModule(parent)
{
}

std::string CZRQuoteModule::name() const
{
    return "zr.quote";
}

void CZRQuoteModule::onInit()
{
    // forgetPage at logout works only on the very instance the host asked for its page, so both
    // pages need the sharing factory.
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactoryUnique<CZRQuoteModuleImpl, IZRQuoteModule>>(), false);
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactoryUnique<CZRWatchListModuleImpl, IZRWatchListModule>>(), false);
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactory<CZRStockWatchListInterface, IZRStockWatchList>>(), false);
    registerQuoteComponents();
}

void CZRQuoteModule::onDestroy()
{
    // Stopped here as well as in onLogout, so that destruction without a logout before it leaves
    // no sync running.
    ZRWatchListStore::instance().stopSync();
    const int removed = unregisterQuoteComponents();
    ZRLOG_INFO(Quote, "[quote] onDestroy: unregistered {} component(s)", removed);
    CZRPluginCenter::unregisterInterfaceFactory(IZRPluginInterfaceFactory::keyOf<IZRQuoteModule>());
    CZRPluginCenter::unregisterInterfaceFactory(IZRPluginInterfaceFactory::keyOf<IZRWatchListModule>());
    CZRPluginCenter::unregisterInterfaceFactory(IZRPluginInterfaceFactory::keyOf<IZRStockWatchList>());
}

void CZRQuoteModule::onLogin()
{
    ZRWatchListStore::instance().startSync();
}

void CZRQuoteModule::onLogout()
{
    ZRWatchListStore::instance().stopSync();
    ZRLOG_INFO(Quote, "[quote] onLogout called");
    if (auto *quote = zrQuotePageImpl<IZRQuoteModule, CZRQuoteModuleImpl>("[quote] onLogout: createInterface returned null"))
        quote->forgetPage();
    if (auto *watchList =
            zrQuotePageImpl<IZRWatchListModule, CZRWatchListModuleImpl>("[quote] onLogout: watchlist impl unavailable"))
        watchList->forgetPage();
}

IZRPluginModule *createZRPluginModule()
{
    return new CZRQuoteModule;
}

// Deletes in the library that allocated the module, which keeps new and delete on the same
// runtime.
void destroyZRPluginModule(IZRPluginModule *module)
{
    delete module;
}
