#pragma once

#include "ZRCore/Component/IZRComponentModule.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <memory>

// Creates the module of one component type.
class ZRCORE_EXPORT IZRComponentModuleFactory
{
public:
    virtual ~IZRComponentModuleFactory();

    // A new module on every call.
    virtual std::unique_ptr<IZRComponentModule> create() = 0;
};
