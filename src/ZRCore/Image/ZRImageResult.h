#pragma once

#include "ZRCore/Image/ZRImageHandle.h"

#include <cstdint>
#include <string>

enum class EnZRImageStatus : uint8_t {
    Ok = 1,     // `image` holds the picture
    Failed = 2, // `error` holds the reason
};

// Where a successful image came from.
enum class EnZRImageOrigin : uint8_t {
    None = 0,          // failures
    Memory = 1,        // decoded image from the memory cache
    EncodedMemory = 2, // decoded from encoded bytes kept in memory
    Disk = 3,          // decoded from a fresh disk entry
    Network = 4,       // decoded from a fresh download
    StaleDisk = 5,     // the download failed; the stale disk entry was decoded instead
    LocalFile = 6,     // decoded from a local file or "qrc:" resource
};

// The answer of ZRImageManager::load.
struct ZRImageResult
{
    uint8_t status = uint8_t(EnZRImageStatus::Failed); // EnZRImageStatus
    uint8_t origin = uint8_t(EnZRImageOrigin::None);   // EnZRImageOrigin; 0 on failure
    ZRImageHandle image;                               // empty on failure
    std::string error;                                 // empty on success
};
