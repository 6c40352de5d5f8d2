#pragma once

#include "ZRCore/Image/IZRImageBackend.h"
#include "ZRCore/Image/ZRImageHandle.h"
#include "ZRCore/Image/ZRImageRequest.h"
#include "ZRCore/Image/ZRImageResult.h"
#include "ZRCore/Image/ZRImageStats.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QObject;

// The image loader of the client. A source (http(s) URL, "qrc:" or "file:"
// URL, local path) is answered at the wanted size from, in this order: the
// memory cache of decoded images, the encoded bytes kept in memory, the disk
// cache, or a download through ZRNetwork; local sources are read on the pool.
// Concurrent loads of one source share one read or download, and each is
// decoded at its own size on a small pool of low-priority threads. A failed
// download blocks further loads of its source for 3 s.
//
// Every call is made on the main thread. Callbacks run at most once, on the
// main thread: before load returns (memory hit, refusals) or later from the
// event loop; never after the context is destroyed or after unInit, and never
// without a context. Inert before init and after unInit.
class ZRCORE_EXPORT ZRImageManager
{
public:
    struct Options
    {
        std::string rootDir;                    // folder of the disk layer; empty: memory only
        std::string env;                        // prefix of every cache key, name of the disk folder
        int64_t memoryBudget = 33554432;        // decoded pixel bytes in memory
        int64_t netBudget = 8388608;            // encoded bytes in memory
        int64_t diskBudget = 134217728;         // disk layer, enforced at init
        int64_t diskMaxEntryBytes = 4194304;    // largest body stored on disk; 0 or less: no limit
        int32_t diskTtlSeconds = 604800;        // age at which a disk entry is stale; 0 or less: never
        // A negative budget counts as 0; a budget of 0 means no limit.
    };

    using Callback = std::function<void(const ZRImageResult &)>;

    // Drops any running implementation and starts a fresh one: empty memory
    // caches, counters at 0, the default backend; the disk layer keeps its
    // files and is trimmed to 80 % of its budget when over it.
    static void init(const Options &options);
    // Pending loads are dropped unanswered; waits up to 2000 ms for running
    // pool jobs. Nothing when not initialised.
    static void unInit();
    static bool isInitialized();

    // Replaces the decoding backend of the running implementation (null: the
    // default one); without one the backend is destroyed. Install after init.
    static void installBackend(std::unique_ptr<IZRImageBackend> backend);

    static void load(QObject *context, const ZRImageRequest &request, Callback callback);
    // Fills the caches, answers nobody.
    static void prefetch(const ZRImageRequest &request);
    // A memory-cache hit for the wanted size, counted nowhere.
    static bool peekMemory(const ZRImageRequest &request, ZRImageHandle *out);

    static void clearAll();
    static void clearDisk();
    // The decoded images only; the encoded bytes stay.
    static void clearMemory();
    // All zero without an implementation.
    static ZRImageStats stats();
};
