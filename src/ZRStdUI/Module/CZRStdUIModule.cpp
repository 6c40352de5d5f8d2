#include "ZRStdUI/Module/CZRStdUIModule.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRStdUI/Prefs/ZRAboutPreferences.h"
#include "ZRStdUI/Prefs/ZRNotificationPreferences.h"
#include "ZRStdUI/Prefs/ZRQuotePreferences.h"
#include "ZRStdUI/Prefs/ZRTradePreferences.h"
#include "ZRStdUI/Theme/ZRThemeManager.h"
#include "ZRStdUI/Theme/ZRTrendColor.h"

#include <new>

namespace {

ZRServerClientSetting settingFrom(const ZRMessageBody &body)
{
    ZRServerClientSetting setting;
    setting.costType = body.has_p1() ? EnZRTradeCostType(int32_t(body.p1())) : kZRTradeCostNone;
    setting.opened = body.has_p2() ? body.p2() != 0 : false;
    setting.usPreMarketPrice = body.has_p3() ? body.p3() != 0 : true;
    setting.usPostMarketPrice = body.has_p4() ? body.p4() != 0 : true;
    setting.usOvernightPrice = body.has_p5() ? body.p5() != 0 : true;
    return setting;
}

} // namespace

CZRStdUIModule::CZRStdUIModule(QObject *parent)
    : IZRPluginModule(parent)
{
}

std::string CZRStdUIModule::name() const
{
    return "zr.stdui";
}

void CZRStdUIModule::onInit()
{
    ZRLOG_INFO(StdUI, "CZRStdUIModule onInit");
    ZRThemeManager::instance().init();
    ZRTrendColor::init();
    ZRTradePreferences::init();
    ZRNotificationPreferences::init();
    ZRQuotePreferences::init();
    ZRAboutPreferences::init();
    IZRMessageDispatch::bind(
        kZRMsg_ClientSettingChanged,
        [](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            if (body)
                ZRTradePreferences::applyServerClientSetting(settingFrom(*body));
        },
        this);
}

void CZRStdUIModule::onDestroy()
{
    IZRMessageDispatch::unBind(this);
    ZRThemeManager::instance().unInit();
    ZRLOG_INFO(StdUI, "CZRStdUIModule onDestroy");
}

void CZRStdUIModule::onLogin()
{
}

void CZRStdUIModule::onLogout()
{
}

IZRPluginModule *createZRPluginModule()
{
    return new (std::nothrow) CZRStdUIModule();
}

void destroyZRPluginModule(IZRPluginModule *module)
{
    delete module;
}
