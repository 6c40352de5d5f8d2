#pragma once

#include "PluginCenter/IZRPluginInterface.h"
#include "PluginCenter/ZRPluginCenterGlobal.h"

#include <memory>
#include <string>
#include <typeinfo>

// A factory registered in the registry under the run-time type name of the
// interface it creates.
class ZRPLUGINCENTER_EXPORT IZRPluginInterfaceFactory
{
public:
    virtual ~IZRPluginInterfaceFactory();

    // The registry key: keyOf<Interface>() of the interface it creates.
    virtual std::string name() const = 0;
    // Empty when it cannot create.
    virtual std::shared_ptr<IZRPluginInterface> create() = 0;

    // The key under which an interface type is registered and looked up; every
    // library derives it the same way, so registering and creating sides agree.
    template<typename Interface>
    static std::string keyOf()
    {
        return typeid(Interface).name();
    }
};
