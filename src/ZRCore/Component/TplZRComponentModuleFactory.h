#pragma once

#include "ZRCore/Component/IZRComponentModuleFactory.h"

#include <memory>
#include <tuple>

// The factory of a module class: each module is built from the arguments the
// factory was given (none for a default-constructible module).
template<typename Module, typename... Args>
class TplZRComponentModuleFactory final : public IZRComponentModuleFactory
{
public:
    explicit TplZRComponentModuleFactory(Args... args)
        : m_args(std::move(args)...)
    {
    }

    std::unique_ptr<IZRComponentModule> create() override
    {
        return std::apply([](const Args &...args) { return std::make_unique<Module>(args...); }, m_args);
    }

private:
    std::tuple<Args...> m_args;
};
