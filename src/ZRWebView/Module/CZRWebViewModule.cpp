#include "ZRWebView/Module/CZRWebViewModule.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/TplZRPluginInterfaceFactoryUnique.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRWebView/Module/CZRWebPageDialogsImpl.h"
#include "ZRWebView/Module/CZRWebPageViewsImpl.h"
#include "ZRWebView/Module/CZRWebViewModuleImpl.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"

namespace {

void closeZRPhonePages()
{
    if (const std::shared_ptr<IZRWebViewModule> pages = CZRPluginCenter::createInterface<IZRWebViewModule>())
        pages->closePhonePages();
}

} // namespace

CZRWebViewModule::CZRWebViewModule(QObject *parent)
    : IZRPluginModule(parent)
{
}

std::string CZRWebViewModule::name() const
{
    return "zr.webview";
}

void CZRWebViewModule::onInit()
{
    ZRLOG_INFO(Web, "ZRWebViewModule::onInit");
    // Without the engine the interfaces still answer: that it is not running.
    ZRWebViewManager::instance().init();
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactoryUnique<CZRWebViewModuleImpl, IZRWebViewModule>>(), false);
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactoryUnique<CZRWebPageDialogsImpl, IZRWebPageDialogs>>(), false);
    CZRPluginCenter::registerInterfaceFactory(
        std::make_shared<TplZRPluginInterfaceFactoryUnique<CZRWebPageViewsImpl, IZRWebPageViews>>(), false);
}

void CZRWebViewModule::onDestroy()
{
    ZRLOG_INFO(Web, "ZRWebViewModule::onDestroy");
    closeZRPhonePages();
    CZRPluginCenter::unregisterInterfaceFactory(IZRPluginInterfaceFactory::keyOf<IZRWebViewModule>());
    CZRPluginCenter::unregisterInterfaceFactory(IZRPluginInterfaceFactory::keyOf<IZRWebPageDialogs>());
    CZRPluginCenter::unregisterInterfaceFactory(IZRPluginInterfaceFactory::keyOf<IZRWebPageViews>());
    ZRWebViewManager::instance().shutdown();
}

void CZRWebViewModule::onLogin()
{
    ZRLOG_INFO(Web, "ZRWebViewModule::onLogin");
    ZRWebViewManager::instance().injectAuthCookie(nullptr);
}

void CZRWebViewModule::onLogout()
{
    ZRLOG_INFO(Web, "ZRWebViewModule::onLogout");
    closeZRPhonePages();
    ZRWebViewManager::instance().dropQueries();
    ZRWebViewManager::instance().clearAuthCookie();
    ZRWebViewManager::instance().clearPageData();
}

IZRPluginModule *createZRPluginModule()
{
    return new CZRWebViewModule();
}

void destroyZRPluginModule(IZRPluginModule *module)
{
    delete module;
}
