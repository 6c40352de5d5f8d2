#pragma once

#include <cstdint>
#include <string>

// What ZRImageManager::load is asked for. All sizes of one source share one
// cache key, one download and one failure-table entry.
struct ZRImageRequest
{
    std::string source;           // http(s) URL, "qrc:" or "file:" URL, or local path (UTF-8)
    int32_t width = 0;            // wanted width in device pixels; 0 or less: natural size
    int32_t height = 0;           // wanted height in device pixels; 0 or less: natural size
    float devicePixelRatio = 1.0f; // copied into the produced pixels
    bool useRequestHooks = false; // true: downloaded through ZRNetwork::request, else requestRaw
    int32_t timeoutMs = 15000;    // timeout of the download
    int32_t retryCount = 1;       // retry count of the download
};
