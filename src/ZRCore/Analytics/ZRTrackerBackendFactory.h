#pragma once

#include "ZRCore/Analytics/IZRTrackerBackend.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <memory>
#include <string>

// Chooses the analytics backend by name.
class ZRCORE_EXPORT ZRTrackerBackendFactory
{
public:
    // "sensors" (exactly) gives the collector backend; any other name gives none.
    static std::unique_ptr<IZRTrackerBackend> create(const std::string &name);
};
