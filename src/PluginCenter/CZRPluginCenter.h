#pragma once

#include "PluginCenter/IZRPluginInterface.h"
#include "PluginCenter/IZRPluginInterfaceFactory.h"
#include "PluginCenter/IZRPluginModule.h"
#include "PluginCenter/ZRPluginCenterGlobal.h"

#include <memory>
#include <string>

class ZRPluginCenterImpl;

// The process-wide registry of plug-in modules and interface factories.
//
// Everything but _createInterface runs on the thread that created the registry
// (the first init or registerInterfaceFactory). Before init and after unInit every
// operation except init and registerInterfaceFactory does nothing and returns
// false or empty. Failures are silent (nothing is logged or shown) but for a
// library refused by loadPlugin for want of its own entry points: a warning line.
//
// Module calls and events, in order:
//   registration    onInit, then event 1 naming it
//   notifyLogin     per module in registration order: onLogin, then event 3 naming it
//   notifyLogout    per module in reverse order: event 4 naming it, then onLogout
//   unregistration  event 2 naming it, onDestroy, the registry's reference dropped
// Every event reaches every registered module in byte order of module names.
class ZRPLUGINCENTER_EXPORT CZRPluginCenter
{
public:
    // True once the registry exists (also when it already did).
    static bool init();
    // Drops modules and factories without any call to them; libraries stay loaded.
    static void unInit();

    // Loads a module library (UTF-8 path), creates its module and registers it.
    // Both entry points must be the library's own: one it would only reach
    // through a library it links is not taken.
    // A library whose module name is registered already counts as loaded: its new
    // module is destroyed again and the library reference released.
    static bool loadPlugin(const std::string &path);
    // loadPlugin of "lib" + baseName + ".so", found by the platform's library
    // search (which includes this library's own folder).
    static bool loadPluginByName(const std::string &baseName);

    // False for a null module, an empty name or a name already registered.
    static bool registerModule(std::shared_ptr<IZRPluginModule> module);
    // False when no module has that name. With freeLibrary, the module's library
    // is released once the registry holds nothing made by it any more.
    static bool unregisterModule(const std::string &name, bool freeLibrary);
    static bool unloadPlugin(const std::string &name);
    // Reverse registration order, then drops every interface factory as well.
    static void unregisterAllModules(bool freeLibrary);
    static std::shared_ptr<IZRPluginModule> getPluginModule(const std::string &name);

    static void notifyLogin();
    static void notifyLogout();

    // Creates the registry when it does not exist yet. The key is factory->name();
    // a taken key fails unless overwrite is set.
    static bool registerInterfaceFactory(std::shared_ptr<IZRPluginInterfaceFactory> factory, bool overwrite);
    static void unregisterInterfaceFactory(const std::string &typeName);

    // The interface created by the factory registered for Interface; empty when
    // there is none, when the object is not an Interface, or when called off the
    // registry's thread for an object that is not thread-safe.
    template<typename Interface>
    static std::shared_ptr<Interface> createInterface()
    {
        return std::dynamic_pointer_cast<Interface>(
            _createInterface(IZRPluginInterfaceFactory::keyOf<Interface>()));
    }

    // Whether a factory is registered for Interface (a module loaded on its
    // first use counts); nothing is created or loaded.
    template<typename Interface>
    static bool hasInterface()
    {
        return _hasInterface(IZRPluginInterfaceFactory::keyOf<Interface>());
    }

private:
    // Its stand-in factories create through the module they load.
    friend class ZRDeferredModule;

    static std::shared_ptr<IZRPluginInterface> _createInterface(const std::string &typeName);
    static bool _hasInterface(const std::string &typeName);

    static ZRPluginCenterImpl *s_impl_;
};
