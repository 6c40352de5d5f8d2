#pragma once

#include "PluginCenter/ZRPluginCenterGlobal.h"

// Base of every service interface that crosses modules through the registry.
class ZRPLUGINCENTER_EXPORT IZRPluginInterface
{
public:
    virtual ~IZRPluginInterface();

    // Whether an instance may be handed to a thread other than the registry's.
    virtual bool isThreadSafe() const = 0;
};
