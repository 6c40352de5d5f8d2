#pragma once

#include "ZRCore/Component/IZRComponentModuleFactory.h"

#include <memory>

// The factory of a module class that is default-constructible.
template<typename Module>
class TplZRComponentModuleFactory final : public IZRComponentModuleFactory
{
public:
    std::unique_ptr<IZRComponentModule> create() override { return std::make_unique<Module>(); }
};
