#pragma once

#include "ZRCore/Image/IZRImageBackend.h"
#include "ZRCore/Image/ZRImageDiskCache.h"
#include "ZRCore/Image/ZRImageEncodedCache.h"
#include "ZRCore/Image/ZRImageManager.h"
#include "ZRCore/Image/ZRImageMemoryCache.h"
#include "ZRCore/Image/ZRImageVariantMatch.h"

#include <QElapsedTimer>
#include <QPointer>

#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QThreadPool;
struct ZRHttpResponse;

namespace zr_image {

// One caller waiting for an image.
struct Waiter
{
    QPointer<QObject> context; // null once the caller is gone, or when it gave none
    ZRImageRequest request;
    ZRImageManager::Callback callback;
};

// The state behind ZRImageManager. Tables and caches live on the main thread;
// pool jobs, queued completions and pending downloads hold shares of the
// object, so it outlives shutdown until they end, and they do nothing once
// the initialised flag is cleared. A pool job that ends after shutdown posts
// nothing: the application and the posting service may be going away, and
// past its bound the pool is deleted on a thread of its own.
class ImageManagerImpl : public std::enable_shared_from_this<ImageManagerImpl>
{
public:
    static constexpr const char *kNotInitialized = "image manager not initialized";

    ImageManagerImpl();
    ~ImageManagerImpl();

    // Answers a load refused before it started: needs only a context and a callback.
    static void refuse(QObject *context, const ZRImageManager::Callback &callback, const char *text);

    void init(const ZRImageManager::Options &options);
    void shutdown();
    bool isInitialized() const { return m_initialized; }

    void installBackend(std::unique_ptr<IZRImageBackend> backend);
    void load(QObject *context, const ZRImageRequest &request, ZRImageManager::Callback callback);
    bool peekMemory(const ZRImageRequest &request, ZRImageHandle *out);
    void clearAll();
    void clearDisk();
    void clearMemory();
    ZRImageStats stats() const;

private:
    using Bytes = std::shared_ptr<const std::string>;

    void startRemoteFetch(const std::string &key, const ZRImageRequest &request, const std::string &fallback);
    void onRemoteFetched(const std::string &key, const std::string &fallback, const ZRHttpResponse &response);
    void startLocalRead(const std::string &key, const std::string &source);
    void onLocalRead(const std::string &key, const std::string &bytes);
    void deliverBytes(const std::string &key, const Bytes &bytes, EnZRImageOrigin origin);
    void startDecode(const std::string &key, Waiter waiter, const Bytes &bytes, EnZRImageOrigin origin);
    void onDecoded(const std::string &key, const Waiter &waiter, const ZRImageHandle &handle, EnZRImageOrigin origin);
    void failAll(const std::string &key, const std::string &text);
    // Answers under the callback rule: initialised, context alive, callback set.
    void answer(const Waiter &waiter, const ZRImageResult &result) const;
    void answerFailure(const Waiter &waiter, const std::string &text) const;
    int64_t nowMs() const { return m_clock.elapsed(); }

    ZRImageManager::Options m_options;
    VariantMatch m_match;
    bool m_initialized = false;
    std::atomic<bool> m_stopped{false}; // read by pool jobs
    QElapsedTimer m_clock;
    std::unique_ptr<MemoryCache> m_memory;
    std::unique_ptr<EncodedCache> m_encoded;
    std::unique_ptr<DiskCache> m_disk;
    std::shared_ptr<IZRImageBackend> m_backend;
    std::unique_ptr<QThreadPool> m_pool;
    std::unordered_map<std::string, std::vector<Waiter>> m_inFlight;
    std::unordered_map<std::string, int64_t> m_failedUntil; // key -> deadline on m_clock

    int64_t m_memoryHits = 0;
    int64_t m_encodedHits = 0;
    int64_t m_diskHits = 0;
    int64_t m_networkLoads = 0;
    int64_t m_decodeFailures = 0;
    int64_t m_loadFailures = 0;
};

} // namespace zr_image
