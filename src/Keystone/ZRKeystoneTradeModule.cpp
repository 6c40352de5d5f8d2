#include "Keystone/ZRKeystoneTradeModule.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/TplZRPluginInterfaceFactory.h"
#include "ZRUIKit/Order/ZRTradeUnlock.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QWidget>

void ZRKeystoneTradeModule::registerWithCenter()
{
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactory<ZRKeystoneTradeModule, IZRTradeModule>>(), true);
}

void ZRKeystoneTradeModule::unregisterFromCenter()
{
    CZRPluginCenter::unregisterInterfaceFactory(IZRPluginInterfaceFactory::keyOf<IZRTradeModule>());
}

void ZRKeystoneTradeModule::tradeLogin(QWidget *host, Completion done)
{
    if (!done)
        return;
    ZRLOG_INFO(Core, "[host] trade login for a page: window={}", host ? host->objectName() : QString());
    // The order ticket's unlock: answers at once when unlocked or when it cannot
    // start, else after the trading-password popup over the page's window closes.
    zrEnsureTradeUnlockedWithResult(host, std::move(done));
}
