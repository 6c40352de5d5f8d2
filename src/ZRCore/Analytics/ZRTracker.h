#pragma once

#include "ZRCore/ZRCoreGlobal.h"

// The static analytics facade.
class ZRCORE_EXPORT ZRTracker
{
public:
    // Whether the user has consented to analytics in this run (false until
    // granted; a consent stored by an earlier run is not read back). Any thread.
    static bool isConsented();
};
