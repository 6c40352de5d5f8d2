#pragma once

#include "PluginCenter/IZRPluginModule.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <string>

// The plug-in module of ZRCore ("zr.core"). Registered before every other
// module, it starts the core services in their fixed order on the main thread
// and, unregistered after them, stops them in the fixed reverse order. It ties
// the logged-in user (message 1) and the logout (message 2) to the analytics
// identity and to the crash reporter's user.
class CZRCoreModule : public IZRPluginModule
{
    Q_OBJECT
public:
    explicit CZRCoreModule(QObject *parent = nullptr);
    ~CZRCoreModule() override;

    std::string name() const override;
    // Log "ZR", settings, client identity, message dispatch, posting service,
    // network, database, then the two message bindings.
    void onInit() override;
    // Tracking, database, network, posting service, message dispatch,
    // settings, then the log is flushed and closed.
    void onDestroy() override;

private:
    // Message 1: identify the analytics user, then set the crash reporter's user.
    void bindTrackerIdentify();
    // Message 2: reset the analytics identity, then remove the crash reporter's user.
    void bindSentryUser();
};

// The module entry points of the ZRCore library.
extern "C" {
ZRCORE_EXPORT IZRPluginModule *createZRPluginModule();
ZRCORE_EXPORT void destroyZRPluginModule(IZRPluginModule *module);
}
