#include "Keystone/ZRKeystoneTradeModule.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/TplZRPluginInterfaceFactory.h"
#include "ZRBizData/Trade/Service/IZRTradeDataService.h"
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
    const IZRTradeDataService *trade = IZRTradeDataService::instance();
    const bool unlocked = trade && trade->isTradeSessionAvailable();
    // The unlock dialog of the order ticket takes the trading password; until
    // it can be shown over any window, a locked account answers false.
    ZRLOG_INFO(Core, "[host] trade login for a page: window={} unlocked={}", host ? host->objectName() : QString(),
               unlocked);
    done(unlocked);
}
