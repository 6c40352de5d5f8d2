/*
 * Forwards static calls to one heap-allocated implementation object held in a static pointer. The
 * pointer is null until init or the first factory registration, and again after unInit, so the
 * forwarding methods test it first and then answer false or empty, or do nothing. Callers
 * therefore need no check of their own before asking.
 */
#include "PluginCenter/CZRPluginCenter.h"

#include "PluginCenter/ZRPluginCenterImpl.h"

ZRPluginCenterImpl *CZRPluginCenter::s_impl_ = nullptr;

bool CZRPluginCenter::init()
{
    // A repeated call keeps the existing object with its modules and factories.
    if (!s_impl_)
        s_impl_ = new ZRPluginCenterImpl;
    return s_impl_ != nullptr;
}

void CZRPluginCenter::unInit()
{
    // Detached first so that modules going away see an absent registry.
    ZRPluginCenterImpl *impl = s_impl_;
    s_impl_ = nullptr;
    delete impl;
}

bool CZRPluginCenter::loadPlugin(const std::string &path)
{
    return s_impl_ && s_impl_->loadPlugin(path);
}

bool CZRPluginCenter::loadPluginByName(const std::string &baseName)
{
    // A baseName of "core" becomes "libcore.so", with no folder added.
    return s_impl_ && s_impl_->loadPlugin("lib" + baseName + ".so");
}

bool CZRPluginCenter::registerModule(std::shared_ptr<IZRPluginModule> module)
{
    return s_impl_ && s_impl_->registerModule(std::move(module));
}

bool CZRPluginCenter::unregisterModule(const std::string &name, bool freeLibrary)
{
    return s_impl_ && s_impl_->unregisterModule(name, freeLibrary);
}

bool CZRPluginCenter::unloadPlugin(const std::string &name)
{
    return unregisterModule(name, true);
}

void CZRPluginCenter::unregisterAllModules(bool freeLibrary)
{
    if (s_impl_)
        s_impl_->unregisterAllModules(freeLibrary);
}

std::shared_ptr<IZRPluginModule> CZRPluginCenter::getPluginModule(const std::string &name)
{
    return s_impl_ ? s_impl_->module(name) : nullptr;
}

void CZRPluginCenter::notifyLogin()
{
    if (s_impl_)
        s_impl_->notifyLogin();
}

void CZRPluginCenter::notifyLogout()
{
    if (s_impl_)
        s_impl_->notifyLogout();
}

bool CZRPluginCenter::registerInterfaceFactory(std::shared_ptr<IZRPluginInterfaceFactory> factory, bool overwrite)
{
    // Goes through init() instead of just testing the pointer, so the registry exists by the time
    // it is dereferenced.
    return init() && s_impl_->registerInterfaceFactory(std::move(factory), overwrite);
}

void CZRPluginCenter::unregisterInterfaceFactory(const std::string &typeName)
{
    if (s_impl_)
        s_impl_->unregisterInterfaceFactory(typeName);
}

std::shared_ptr<IZRPluginInterface> CZRPluginCenter::_createInterface(const std::string &typeName)
{
    // An absent registry and a failed creation look the same to the caller. The createInterface
    // template casts the result unchecked, since a dynamic cast of an empty pointer stays empty.
    return s_impl_ ? s_impl_->createInterface(typeName) : nullptr;
}

bool CZRPluginCenter::_hasInterface(const std::string &typeName)
{
    return s_impl_ && s_impl_->hasInterface(typeName);
}
