#pragma once

#include "ZRCore/Image/ZRImagePixels.h"

#include <memory>

// Shared, read-only ownership of one decoded picture, or nothing (null).
// Copies share the pixels; they are freed with the last handle.
using ZRImageHandle = std::shared_ptr<const ZRImagePixels>;
