#include "ZRCore/Module/CZRCoreModule.h"

#include "CrashReport/ZRCrashReport.h"
#include "ZRCore/Analytics/ZRTracker.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Database/ZRDatabase.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLog.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRCore/Utils/ZRDataHomeAccess.h"
#include "ZRCore/Utils/ZRPaths.h"

#include <string>

CZRCoreModule::CZRCoreModule(QObject *parent)
    : IZRPluginModule(parent)
{
}

CZRCoreModule::~CZRCoreModule() = default;

std::string CZRCoreModule::name() const
{
    return "zr.core";
}

void CZRCoreModule::onInit()
{
    // The data home is closed to other users before any file of it is read
    // (the log set-up reads the settings); said once the log is up. Only a
    // home of its own: never the program's folder.
    const std::string home = ZRPaths::dataHome(std::string());
    const ZRDataHomeAccess::Report closing = ZRDataHomeAccess::close(home);
    // Each service that fails to start stays in its own failure mode; the
    // others still start.
    ZRLog::init(std::string(), "ZR");
    if (!closing.empty())
        ZRLOG_WARN(Core, "{}", ZRDataHomeAccess::describe(home, closing));
    IZRConfig::init(std::string());
    ZRClientIdentity::instance().initFromBuild();
    // The calling (main) thread becomes the dispatcher thread and, below, the network thread.
    IZRMessageDispatch::init();
    ZRPost::postInit();
    ZRNetwork::init();
    ZRDatabase::init();
    bindTrackerIdentify();
    bindSentryUser();
}

void CZRCoreModule::onDestroy()
{
    // Analytics first, while the database, network and posting service still work.
    ZRTracker::unInit();
    ZRDatabase::unInit();
    ZRNetwork::unInit();
    ZRPost::postUnInit();
    // The module's own bindings go with the dispatcher.
    IZRMessageDispatch::unInit();
    IZRConfig::unInit();
    zrlog::forceFlush();
}

void CZRCoreModule::bindTrackerIdentify()
{
    IZRMessageDispatch::bind(
        kZRMsg_LoginSuccess,
        [](ZRMsgId, std::shared_ptr<ZRMessageBody> body) {
            if (!body || !body->has_p1())
                return;
            const std::string userId = std::to_string(body->p1());
            ZRTracker::identify(userId, std::string());
            ZRCrashReport::setUser(userId);
        },
        this);
}

void CZRCoreModule::bindSentryUser()
{
    IZRMessageDispatch::bind(
        kZRMsg_Logout,
        [](ZRMsgId, std::shared_ptr<ZRMessageBody>) {
            ZRTracker::resetIdentify();
            ZRCrashReport::removeUser();
        },
        this);
}

extern "C" {

IZRPluginModule *createZRPluginModule()
{
    return new CZRCoreModule;
}

void destroyZRPluginModule(IZRPluginModule *module)
{
    delete module;
}

} // extern "C"
