#pragma once

#include "PluginCenter/IZRPluginInterfaceFactory.h"

#include <memory>
#include <string>

// Hands out one shared Impl, created on the first create(); the instance lives
// on after the factory while callers still hold it.
template<typename Impl, typename Interface>
class TplZRPluginInterfaceFactoryUnique : public IZRPluginInterfaceFactory
{
public:
    std::string name() const override { return keyOf<Interface>(); }

    std::shared_ptr<IZRPluginInterface> create() override
    {
        if (!m_instance)
            m_instance = std::make_shared<Impl>();
        return m_instance;
    }

private:
    std::shared_ptr<Impl> m_instance;
};
