/*
 * Offers the static entry points of analytics and passes the work to the engine. Starting takes
 * the collector address from the .env file or, failing that, from the address setServerUrl stored,
 * then starts the engine and the event filter. An address that arrives late triggers the start
 * again. Tracking calls build a property bag and all end in trackWithName, which drops the event
 * unless the engine runs and consent is given.
 */
#include "ZRCore/Analytics/ZRTracker.h"

#include "ZRCore/Analytics/ZRTrackBackendConfig.h"
#include "ZRCore/Analytics/ZRTrackConsent.h"
#include "ZRCore/Analytics/ZRTrackerEngine.h"
#include "ZRCore/Analytics/ZRTrackerEventFilter.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRCore/Utils/ZREnvProvider.h"
#include "ZRCore/Utils/ZRProgramDir.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <mutex>

namespace {

constexpr const char *kUrlKey = "ZR_SENSORS_SERVER_URL";
constexpr const char *kTokenKey = "ZR_SENSORS_TOKEN";
constexpr const char *kBackendKey = "ZR_SENSORS_BACKEND";
constexpr const char *kDebugKey = "ZR_SENSORS_DEBUG";

// The collector address reported by the server environment.
struct ServerTarget
{
    // Guards url, which setServerUrl may write on one thread while init reads it on another.
    std::mutex mutex;
    std::string url;
};

ServerTarget &serverTarget()
{
    static ServerTarget target;
    return target;
}

bool onMainThread()
{
    // Before the application object exists there is no main thread to compare with, so the answer
    // is false.
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

bool ZRTracker::init()
{
    ZRTrackerEngine &engine = ZRTrackerEngine::instance();
    // Makes repeated calls harmless, for example when two late addresses have each posted an init.
    if (engine.isRunning())
        return true;

    const std::string programDir = zrProgramDir();
    if (!programDir.empty())
        ZREnvProvider::load(programDir + "/.env");
    std::string url = ZREnvProvider::get(kUrlKey);
    const char *source = "packaged .env";
    if (url.empty()) {
        {
            // The address is copied out, so the lock is not held while the engine starts.
            ServerTarget &target = serverTarget();
            std::lock_guard lock(target.mutex);
            url = target.url;
        }
        source = "server env";
        if (url.empty()) {
            ZRLOG_WARN(Core, "[tracker] sensors config missing ({} and no server env target), tracker disabled",
                       kUrlKey);
            return false;
        }
    }
    ZRLOG_INFO(Core, "[tracker] sensors target from {}", source);

    std::string backend = ZREnvProvider::get(kBackendKey);
    if (backend.empty())
        backend = "sensors";
    const std::string debug = ZREnvProvider::get(kDebugKey);

    ZRTrackBackendConfig config;
    config.serverUrl = url;
    config.token = ZREnvProvider::get(kTokenKey);
    config.debug = debug == "1" || debug == "true";
    if (!engine.init(config, backend))
        return false;
    // Installed only after the engine has started, so a failed init leaves no filter behind.
    ZRTrackerEventFilter::instance().install();
    return true;
}

void ZRTracker::unInit()
{
    // The reverse of init: the filter goes first, then the engine. Clearing the .env values comes
    // last, and the next init loads them again.
    ZRTrackerEventFilter::instance().uninstall();
    ZRTrackerEngine::instance().unInit();
    ZREnvProvider::clear();
}

void ZRTracker::setServerUrl(const std::string &url)
{
    {
        ServerTarget &target = serverTarget();
        std::lock_guard lock(target.mutex);
        // An unchanged address returns here, so repeating it does not retry a failed init.
        if (target.url == url)
            return;
        target.url = url;
    }
    // The lock is released by now. It must be, because init takes the same non-recursive mutex and
    // would otherwise deadlock on the main thread.
    if (isInitialized() || !isConsented())
        return;
    ZRLOG_INFO(Core, "[tracker] server target arrived late, retrying init");
    if (onMainThread())
        init();
    else
        ZRPost::toMain(QPointer<QObject>(QCoreApplication::instance()), [] { init(); }, "tracker init");
}

void ZRTracker::setConsented(bool consented)
{
    // The choice is written and synced before it takes effect in the engine.
    IZRConfig::setString("track", "consented", consented ? "1" : "0");
    IZRConfig::sync();
    ZRTrackerEngine::instance().setConsented(consented);
    ZRClientIdentity::instance().refresh();
}

bool ZRTracker::isConsented()
{
    return ZRTrackConsent::isGiven();
}

bool ZRTracker::isInitialized()
{
    return ZRTrackerEngine::instance().isRunning();
}

void ZRTracker::identify(const std::string &userId, const std::string &userType)
{
    ZRTrackerEngine::instance().identify(userId, userType);
}

void ZRTracker::resetIdentify()
{
    ZRTrackerEngine::instance().resetIdentify();
}

void ZRTracker::track(EnZRTrackEvent event, const ZRTrackProperties &props)
{
    trackWithName(ZRTraitEventName(event), props);
}

void ZRTracker::trackWithName(const std::string &eventName, const ZRTrackProperties &props)
{
    ZRTrackerEngine &engine = ZRTrackerEngine::instance();
    // Checked before makeEvent, so a dropped event costs no id or time stamp. The engine's enqueue
    // checks again, because either condition may change in between.
    if (!engine.isRunning() || !isConsented())
        return;
    engine.enqueue(engine.makeEvent(eventName, props));
}

void ZRTracker::trackClick(const std::string &widgetName, const std::string &viewName)
{
    ZRTrackProperties props;
    props.setString(kZRPropWidgetName, widgetName);
    if (!viewName.empty())
        props.setString(kZRPropViewName, viewName);
    track(kZRTrackWidgetClick, props);
}

void ZRTracker::trackScreen(const std::string &viewName)
{
    ZRTrackProperties props;
    props.setString(kZRPropViewName, viewName);
    track(kZRTrackViewScreen, props);
}

void ZRTracker::flush()
{
    ZRTrackerEngine::instance().flush();
}
