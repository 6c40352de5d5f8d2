#pragma once

#include "PluginCenter/IZRPluginModule.h"
#include "PluginCenter/ZRPluginCenterGlobal.h"

#include <memory>
#include <string>
#include <vector>

// Stands in the registry for a module whose library is loaded only when one
// of its interfaces is first asked for. Registered, it publishes a stand-in
// factory per interface key; the first creation through any of them, on the
// registry's thread, withdraws the stand-ins, loads the library (its own
// entry points only), checks the module's name, starts the module (onInit,
// then onLogin while a user is logged in) and hands out what the module's
// own factory creates. From then on every call and event goes on to the
// module. A library that cannot be loaded is tried once, with a warning
// line; its interfaces stay absent. A loaded library stays loaded.
class ZRPLUGINCENTER_EXPORT ZRDeferredModule : public IZRPluginModule
{
    Q_OBJECT
public:
    ZRDeferredModule(std::string name, std::string libraryPath, std::vector<std::string> interfaceKeys);
    ~ZRDeferredModule() override;

    std::string name() const override;
    void onInit() override;
    void onDestroy() override;
    void onLogin() override;
    void onLogout() override;
    void onEvent(EnZRPluginEvent event, std::shared_ptr<ZRPluginEventParam> param) override;

private:
    class StandIn;

    std::shared_ptr<IZRPluginInterface> createThroughModule(const std::string &key);
    bool load();
    void withdrawStandIns();

    const std::string m_name;
    const std::string m_path;
    const std::vector<std::string> m_keys;
    // The keys whose stand-in is registered: a key taken already keeps its factory.
    std::vector<std::string> m_standIns;
    std::shared_ptr<IZRPluginModule> m_module;
    bool m_tried = false;
    bool m_loggedIn = false;
};
