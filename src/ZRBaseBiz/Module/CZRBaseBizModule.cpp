/*
 * Wires a plug-in module's life cycle to the services it starts. onInit builds the environment
 * step by step and registers the login service last, when configuration, language tables, database
 * and session manager have been set up. onLogin and onLogout form the inner pair, adding and
 * removing the request hooks, while onDestroy withdraws the service and then releases the language
 * tables.
 */
#include "ZRBaseBiz/Module/CZRBaseBizModule.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/TplZRPluginInterfaceFactoryUnique.h"
#include "ZRBaseBiz/Auth/ZRAuthPlugin.h"
#include "ZRBaseBiz/Auth/ZRLoginServiceImpl.h"
#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Utils/ZRPaths.h"

#include <QCoreApplication>

CZRBaseBizModule::CZRBaseBizModule(QObject *parent)
    : IZRPluginModule(parent)
{
}

std::string CZRBaseBizModule::name() const
{
    return "zr.basebiz";
}

void CZRBaseBizModule::onInit()
{
    // Comes first because the reporting targets applied next are read from the loaded
    // configuration instance.
    ZRServerConfig::loadFromConfig();
    ZRServerConfig::instance().applyReportingTargets();
    const std::string appDir = QCoreApplication::applicationDirPath().toStdString();
    IZRLang::init(appDir + "/Languages");
    ZRDatabase::open(ZRPaths::dataHome(appDir) + "/zr_data.db");
    ZRSessionManager::instance().init();
    // Without overwrite: a factory still registered stays, and one removed by
    // an earlier onDestroy is registered again so a restarted module offers
    // the service once more.
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactoryUnique<ZRLoginServiceImpl, IZRLoginService>>(), false);
    ZRLOG_INFO(BaseBiz, "ZRBaseBiz onInit done (login service registered)");
}

void CZRBaseBizModule::onDestroy()
{
    // The key is derived from the interface type, so it names the factory that onInit registered
    // for IZRLoginService.
    CZRPluginCenter::unregisterInterfaceFactory(IZRPluginInterfaceFactory::keyOf<IZRLoginService>());
    IZRLang::unInit();
}

void CZRBaseBizModule::onLogin()
{
    ZRLOG_INFO(BaseBiz, "ZRBaseBiz onLogin — installing auth hooks");
    // The hooks are in place before the session extension is tried.
    ZRAuthPlugin::installHooks();
    ZRSessionManager::instance().tryExtendSession();
}

void CZRBaseBizModule::onLogout()
{
    ZRLOG_INFO(BaseBiz, "ZRBaseBiz onLogout — removing auth hooks");
    ZRAuthPlugin::removeHooks();
}

IZRPluginModule *createZRPluginModule()
{
    return new CZRBaseBizModule();
}

// Modules from createZRPluginModule must come back here, so that new and delete run in the same
// library.
void destroyZRPluginModule(IZRPluginModule *module)
{
    delete module;
}
