#pragma once

#include "PluginCenter/IZRPluginInterface.h"
#include "PluginCenter/IZRPluginInterfaceFactory.h"
#include "PluginCenter/IZRPluginModule.h"

#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// The registry's state behind CZRPluginCenter's static functions.
class ZRPluginCenterImpl
{
public:
    ZRPluginCenterImpl();
    ~ZRPluginCenterImpl();

    ZRPluginCenterImpl(const ZRPluginCenterImpl &) = delete;
    ZRPluginCenterImpl &operator=(const ZRPluginCenterImpl &) = delete;

    bool loadPlugin(const std::string &path);
    // library is the handle the module came from, null for modules given directly.
    bool registerModule(std::shared_ptr<IZRPluginModule> module, void *library = nullptr);
    bool unregisterModule(const std::string &name, bool freeLibrary);
    void unregisterAllModules(bool freeLibrary);
    std::shared_ptr<IZRPluginModule> module(const std::string &name) const;
    void notifyLogin();
    void notifyLogout();
    bool registerInterfaceFactory(std::shared_ptr<IZRPluginInterfaceFactory> factory, bool overwrite);
    void unregisterInterfaceFactory(const std::string &typeName);
    std::shared_ptr<IZRPluginInterface> createInterface(const std::string &typeName);
    bool hasInterface(const std::string &typeName) const;

private:
    struct Entry
    {
        std::shared_ptr<IZRPluginModule> module;
        void *library = nullptr;
    };

    void broadcast(EnZRPluginEvent event, const std::string &name);
    // Drops the factories whose code lives in the given library.
    void dropFactoriesOf(void *library);

    const std::thread::id m_creationThread;
    std::vector<std::string> m_moduleOrder;
    // std::string orders byte by byte, shorter first on a common prefix: the
    // order in which events are delivered.
    std::map<std::string, Entry> m_modules;
    std::map<std::string, std::shared_ptr<IZRPluginInterfaceFactory>> m_factories;
};
