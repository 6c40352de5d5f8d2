#include "PluginCenter/ZRPluginCenterImpl.h"

#include "PluginCenter/ZRLibrarySymbol.h"
#include "PluginCenter/ZRModuleLibrary.h"

#include <algorithm>
#include <typeinfo>

#include <dlfcn.h>

namespace {

// The load address of the shared object holding the given address, or null.
const void *objectBase(const void *address)
{
    Dl_info info{};
    return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

const void *libraryBase(void *library)
{
    void *anchor = ZRLibrarySymbol::resolve(library, "createZRPluginModule");
    return anchor ? objectBase(anchor) : nullptr;
}

} // namespace

ZRPluginCenterImpl::ZRPluginCenterImpl()
    : m_creationThread(std::this_thread::get_id())
{
}

ZRPluginCenterImpl::~ZRPluginCenterImpl() = default;

bool ZRPluginCenterImpl::loadPlugin(const std::string &path)
{
    ZRModuleLibrary loaded = ZRModuleLibrary::open(path);
    if (!loaded.module)
        return false;

    // On every way out but a registration the module is gone before the library goes.
    const std::string name = loaded.module->name();
    if (module(name)) {
        // Same module again (this library a second time, or another library of
        // the same name): the registered one stays.
        loaded.module.reset();
        dlclose(loaded.library);
        return true;
    }
    if (registerModule(std::move(loaded.module), loaded.library))
        return true;
    dlclose(loaded.library);
    return false;
}

bool ZRPluginCenterImpl::registerModule(std::shared_ptr<IZRPluginModule> module, void *library)
{
    if (!module)
        return false;
    const std::string name = module->name();
    if (name.empty() || this->module(name))
        return false;

    m_modules[name] = Entry{module, library};
    m_moduleOrder.push_back(name);
    module->onInit();
    broadcast(kZRPluginEvent_Registered, name);
    return true;
}

bool ZRPluginCenterImpl::unregisterModule(const std::string &name, bool freeLibrary)
{
    if (m_modules.find(name) == m_modules.end())
        return false;

    broadcast(kZRPluginEvent_Unregistering, name);

    auto it = m_modules.find(name);
    if (it != m_modules.end()) {
        std::shared_ptr<IZRPluginModule> module = std::move(it->second.module);
        void *library = it->second.library;
        const std::weak_ptr<IZRPluginModule> watch = module;
        if (module)
            module->onDestroy();
        module.reset();

        // Unmapping code that still has live objects (a module somebody holds,
        // a factory it left behind) crashes when those objects go; the library
        // is released only once nothing the registry knows of needs it.
        if (freeLibrary && library) {
            dropFactoriesOf(library);
            if (watch.expired())
                dlclose(library);
        }
    }

    m_modules.erase(name);
    m_moduleOrder.erase(std::remove(m_moduleOrder.begin(), m_moduleOrder.end(), name), m_moduleOrder.end());
    return true;
}

void ZRPluginCenterImpl::unregisterAllModules(bool freeLibrary)
{
    const std::vector<std::string> order = m_moduleOrder;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        unregisterModule(*it, freeLibrary);
    m_modules.clear();
    m_moduleOrder.clear();
    m_factories.clear();
}

std::shared_ptr<IZRPluginModule> ZRPluginCenterImpl::module(const std::string &name) const
{
    const auto it = m_modules.find(name);
    return it != m_modules.end() ? it->second.module : nullptr;
}

void ZRPluginCenterImpl::notifyLogin()
{
    for (size_t i = 0; i < m_moduleOrder.size(); ++i) {
        const std::string name = m_moduleOrder[i];
        if (const std::shared_ptr<IZRPluginModule> module = this->module(name)) {
            module->onLogin();
            broadcast(kZRPluginEvent_Login, name);
        }
    }
}

void ZRPluginCenterImpl::notifyLogout()
{
    const std::vector<std::string> order = m_moduleOrder;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (const std::shared_ptr<IZRPluginModule> module = this->module(*it)) {
            broadcast(kZRPluginEvent_Logout, *it);
            module->onLogout();
        }
    }
}

bool ZRPluginCenterImpl::registerInterfaceFactory(std::shared_ptr<IZRPluginInterfaceFactory> factory, bool overwrite)
{
    if (!factory)
        return false;
    std::string key = factory->name();
    auto &slot = m_factories[std::move(key)];
    if (slot && !overwrite)
        return false;
    slot = std::move(factory);
    return true;
}

void ZRPluginCenterImpl::unregisterInterfaceFactory(const std::string &typeName)
{
    m_factories.erase(typeName);
}

std::shared_ptr<IZRPluginInterface> ZRPluginCenterImpl::createInterface(const std::string &typeName)
{
    const auto it = m_factories.find(typeName);
    if (it == m_factories.end() || !it->second)
        return nullptr;
    // Held while it creates: a factory may replace or withdraw itself meanwhile.
    const std::shared_ptr<IZRPluginInterfaceFactory> factory = it->second;
    std::shared_ptr<IZRPluginInterface> object = factory->create();
    if (!object || std::this_thread::get_id() == m_creationThread || object->isThreadSafe())
        return object;
    return nullptr;
}

bool ZRPluginCenterImpl::hasInterface(const std::string &typeName) const
{
    const auto it = m_factories.find(typeName);
    return it != m_factories.end() && it->second;
}

void ZRPluginCenterImpl::broadcast(EnZRPluginEvent event, const std::string &name)
{
    auto param = std::make_shared<ZRPluginEventParam>();
    param->symbol_name = name;

    // Names first: a handler may change the registry while the walk goes on.
    std::vector<std::string> receivers;
    receivers.reserve(m_modules.size());
    for (const auto &[receiver, entry] : m_modules)
        receivers.push_back(receiver);
    for (const std::string &receiver : receivers) {
        if (const std::shared_ptr<IZRPluginModule> module = this->module(receiver))
            module->onEvent(event, param);
    }
}

void ZRPluginCenterImpl::dropFactoriesOf(void *library)
{
    const void *base = libraryBase(library);
    if (!base)
        return;
    // A factory's dynamic type (its vtable and type information) lives in the
    // library whose code made it.
    std::erase_if(m_factories, [base](const auto &item) {
        return item.second && objectBase(&typeid(*item.second)) == base;
    });
}
