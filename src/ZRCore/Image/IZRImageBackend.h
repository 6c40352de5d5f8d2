#pragma once

#include "ZRCore/Image/ZRImageHandle.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <string>

// Turns encoded image bytes into pixels of exactly the size asked for: the
// picture is scaled to cover the wanted box and the overflow is cropped evenly
// on both sides. A width or height of 0 or less keeps the natural size.
//
// Both operations run on several pool threads at once: implementations must
// not touch shared state. Every problem gives an empty handle.
class ZRCORE_EXPORT IZRImageBackend
{
public:
    IZRImageBackend() = default;
    virtual ~IZRImageBackend();

    // Empty when the bytes are not a readable image or are too large.
    virtual ZRImageHandle decode(const std::string &bytes, int32_t width, int32_t height,
                                 float devicePixelRatio) = 0;
    // A new image of the target size made from decoded pixels; empty when the
    // source is not usable.
    virtual ZRImageHandle fromPixels(const ZRImageHandle &source, int32_t width, int32_t height) = 0;

    IZRImageBackend(const IZRImageBackend &) = delete;
    IZRImageBackend &operator=(const IZRImageBackend &) = delete;
};
