#pragma once

#include "PluginCenter/IZRPluginInterface.h"
#include "PluginCenter/ZRPluginCenterGlobal.h"
#include "PluginCenter/ZRPluginEventParam.h"

#include <QObject>

#include <memory>
#include <string>

// Abstract base of every plug-in module. A module library exports, with C linkage,
//   IZRPluginModule *createZRPluginModule();            // new module, no parent
//   void destroyZRPluginModule(IZRPluginModule *module); // deletes it; null ignored
// and the registry frees a module only through its own library's destroyZRPluginModule.
// Every call arrives on the thread that drives the registry.
class ZRPLUGINCENTER_EXPORT IZRPluginModule : public QObject
{
    Q_OBJECT
public:
    explicit IZRPluginModule(QObject *parent = nullptr);
    ~IZRPluginModule() override;

    // A fixed dotted lower-case name such as "zr.core" (UTF-8).
    virtual std::string name() const = 0;
    virtual void onInit();
    virtual void onDestroy();
    virtual void onLogin();
    virtual void onLogout();
    virtual void onEvent(EnZRPluginEvent event, std::shared_ptr<ZRPluginEventParam> param);
    // Not called by the registry; interfaces come from registered factories.
    virtual std::shared_ptr<IZRPluginInterface> createInterface(std::string typeName);
};

// The two entry points as the registry looks them up.
using ZRCreatePluginModuleFn = IZRPluginModule *(*)();
using ZRDestroyPluginModuleFn = void (*)(IZRPluginModule *);
