/*
 * Defines the interface's virtual destructor out of line, in one place.
 */
#include "ZRCore/Analytics/IZRTrackerBackend.h"

IZRTrackerBackend::~IZRTrackerBackend() = default;
