#include "PluginCenter/ZRDeferredModule.h"

#include "PluginCenter/CZRPluginCenter.h"
#include "PluginCenter/ZRModuleLibrary.h"

#include <QPointer>
#include <QThread>

#include <dlfcn.h>

class ZRDeferredModule::StandIn : public IZRPluginInterfaceFactory
{
public:
    StandIn(ZRDeferredModule *owner, std::string key)
        : m_owner(owner)
        , m_key(std::move(key))
    {
    }

    std::string name() const override { return m_key; }
    std::shared_ptr<IZRPluginInterface> create() override
    {
        return m_owner ? m_owner->createThroughModule(m_key) : nullptr;
    }

private:
    QPointer<ZRDeferredModule> m_owner;
    std::string m_key;
};

ZRDeferredModule::ZRDeferredModule(std::string name, std::string libraryPath, std::vector<std::string> interfaceKeys)
    : m_name(std::move(name))
    , m_path(std::move(libraryPath))
    , m_keys(std::move(interfaceKeys))
{
}

ZRDeferredModule::~ZRDeferredModule() = default;

std::string ZRDeferredModule::name() const
{
    return m_name;
}

void ZRDeferredModule::onInit()
{
    for (const std::string &key : m_keys) {
        // A refused key is not recorded, so withdrawStandIns leaves alone the factory that already
        // held it.
        if (CZRPluginCenter::registerInterfaceFactory(std::make_shared<StandIn>(this, key), false))
            m_standIns.push_back(key);
    }
}

void ZRDeferredModule::onDestroy()
{
    withdrawStandIns();
    if (!m_module)
        return;
    m_module->onDestroy();
    m_module.reset();
}

void ZRDeferredModule::onLogin()
{
    m_loggedIn = true;
    if (m_module)
        m_module->onLogin();
}

void ZRDeferredModule::onLogout()
{
    m_loggedIn = false;
    if (m_module)
        m_module->onLogout();
}

void ZRDeferredModule::onEvent(EnZRPluginEvent event, std::shared_ptr<ZRPluginEventParam> param)
{
    if (m_module)
        m_module->onEvent(event, std::move(param));
}

std::shared_ptr<IZRPluginInterface> ZRDeferredModule::createThroughModule(const std::string &key)
{
    // Module code runs on the registry's thread only.
    if (QThread::currentThread() != thread() || !load())
        return nullptr;
    return CZRPluginCenter::_createInterface(key);
}

bool ZRDeferredModule::load()
{
    // After a failed attempt m_module stays null and further calls return false without opening
    // the library again. A request refused for coming from another thread ends before this point
    // and does not use up the attempt.
    if (m_tried)
        return bool(m_module);
    m_tried = true;
    // The module registers its own factories under the same keys.
    withdrawStandIns();
    ZRModuleLibrary loaded = ZRModuleLibrary::open(m_path);
    if (loaded.module && loaded.module->name() != m_name) {
        qWarning("[plugin-center] %s is the library of %s, not of %s", m_path.c_str(), loaded.module->name().c_str(),
                 m_name.c_str());
        // The module's code is in the library, so the object has to go before the library
        // reference does.
        loaded.module.reset();
        dlclose(loaded.library);
        return false;
    }
    if (!loaded.module) {
        qWarning("[plugin-center] %s not loaded on first use: %s", m_name.c_str(), m_path.c_str());
        return false;
    }
    qInfo("[plugin-center] %s loaded on first use: %s", m_name.c_str(), m_path.c_str());
    m_module = std::move(loaded.module);
    m_module->onInit();
    // A login before the load reached only this object, so it is passed on now, once onInit has
    // run.
    if (m_loggedIn)
        m_module->onLogin();
    return true;
}

void ZRDeferredModule::withdrawStandIns()
{
    for (const std::string &key : m_standIns)
        CZRPluginCenter::unregisterInterfaceFactory(key);
    m_standIns.clear();
}
