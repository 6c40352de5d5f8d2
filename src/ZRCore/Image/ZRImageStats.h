#pragma once

#include <cstdint>

// Sizes of the caches at the time of the call and the counters since the last init.
struct ZRImageStats
{
    int64_t memoryBytes = 0;    // decoded bytes held by the memory cache
    int64_t encodedBytes = 0;   // bytes held by the encoded-bytes cache
    int64_t diskBytes = 0;      // total of the disk layer as last counted
    int64_t memoryHits = 0;
    int64_t encodedHits = 0;
    int64_t diskHits = 0;
    int64_t networkLoads = 0;   // successful downloads
    int64_t decodeFailures = 0;
    int64_t loadFailures = 0;   // failed downloads plus loads refused by the failure table
};
