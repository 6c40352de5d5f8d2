#pragma once

#include "PluginCenter/IZRPluginInterfaceFactory.h"

#include <memory>
#include <string>

// Creates a new Impl on every create() and keeps nothing.
template<typename Impl, typename Interface>
class TplZRPluginInterfaceFactory : public IZRPluginInterfaceFactory
{
public:
    std::string name() const override { return keyOf<Interface>(); }

    std::shared_ptr<IZRPluginInterface> create() override { return std::make_shared<Impl>(); }
};
