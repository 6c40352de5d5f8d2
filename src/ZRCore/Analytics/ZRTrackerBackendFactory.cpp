/*
 * Creates the backend for a known name and returns null otherwise, which makes the engine's init
 * fail.
 */
#include "ZRCore/Analytics/ZRTrackerBackendFactory.h"

#include "ZRCore/Analytics/ZRTraitSensorsBackend.h"

std::unique_ptr<IZRTrackerBackend> ZRTrackerBackendFactory::create(const std::string &name)
{
    if (name == "sensors")
        return std::make_unique<ZRTraitSensorsBackend>();
    return nullptr;
}
