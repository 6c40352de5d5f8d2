/*
 * Takes a load through the memory cache, the running loads, the failure block, the encoded bytes,
 * the disk and finally a download; a local source branches off to a file read before the encoded
 * bytes are tried. Whatever yields bytes ends in startDecode, which decodes on the pool and posts
 * to onDecoded on the main thread, where the image is cached and the waiter answered. Shutdown
 * clears m_initialized for the main thread and sets m_stopped for pool jobs, and late completions
 * test these before touching any cache.
 */
#include "ZRCore/Image/ZRImageManagerImpl.h"

#include "ZRCore/Image/ZRImageKey.h"
#include "ZRCore/Image/ZRQtImageBackend.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Post/ZRPost.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <thread>

namespace zr_image {

namespace {

constexpr int64_t kFailureBlockMs = 3000;
constexpr int kShutdownWaitMs = 2000;
constexpr int kPoolExpiryMs = 30000;
constexpr int kMaxPoolThreads = 3;
constexpr const char *kPostTag = "image";

// Judged on the raw source: resource and file URLs, absolute POSIX paths and
// drive paths ("C:/", "C:\").
bool isLocalSource(const std::string &source)
{
    if (source.rfind("qrc:", 0) == 0 || source.rfind("file:", 0) == 0)
        return true;
    if (!source.empty() && source[0] == '/')
        return true;
    // The size test comes first so that the indexes are valid; "C:" alone is not taken as local.
    return source.size() > 2 && source[1] == ':' && (source[2] == '/' || source[2] == '\\');
}

// Runs on a pool thread. Empty when there is nothing to read.
std::string readLocalSource(const std::string &source)
{
    const QString name = source.size() >= 5 && source.rfind("file:", 0) == 0
                             ? QUrl(QString::fromUtf8(source), QUrl::TolerantMode).toLocalFile()
                             : QString::fromUtf8(source);
    if (name.isEmpty())
        return {};
    // Only regular files: a device or a pipe named as a picture would never end.
    QFile file(name);
    if (!QFileInfo(name).isFile() || !file.open(QIODevice::ReadOnly)) {
        ZRLOG_WARN(Core, "[image] open local source failed: {}", name);
        return {};
    }
    // An empty file gives the same empty string as a failed open, and onLocalRead reports both as
    // a failed read.
    return file.readAll().toStdString();
}

// Handled on the main thread through the application object; dropped without one.
void toMain(ZRPost::Task task)
{
    ZRPost::toMain(QPointer<QObject>(QCoreApplication::instance()), std::move(task), kPostTag);
}

ZRImageResult success(const ZRImageHandle &handle, EnZRImageOrigin origin)
{
    ZRImageResult result;
    result.status = uint8_t(EnZRImageStatus::Ok);
    result.origin = uint8_t(origin);
    result.image = handle;
    return result;
}

ZRImageResult failure(const std::string &text)
{
    ZRImageResult result;
    result.status = uint8_t(EnZRImageStatus::Failed);
    result.origin = uint8_t(EnZRImageOrigin::None);
    result.error = text;
    return result;
}

} // namespace

void ImageManagerImpl::refuse(QObject *context, const ZRImageManager::Callback &callback, const char *text)
{
    // Runs the callback before returning to the caller. Static, so it also serves when no
    // implementation exists.
    if (context && callback)
        callback(failure(text));
}

ImageManagerImpl::ImageManagerImpl() = default;

ImageManagerImpl::~ImageManagerImpl() = default;

// Builds the caches anew but keeps a backend or pool that is already there. m_stopped is not
// reset, so an object that was shut down cannot be started again; ZRImageManager::init makes a new
// one each time.
void ImageManagerImpl::init(const ZRImageManager::Options &options)
{
    m_options = options;
    m_match = VariantMatch{};
    m_clock.start();
    m_memory = std::make_unique<MemoryCache>(options.memoryBudget);
    m_encoded = std::make_unique<EncodedCache>(options.netBudget);

    m_disk.reset();
    if (!options.rootDir.empty()) {
        m_disk = std::make_unique<DiskCache>(QString::fromStdString(options.rootDir),
                                             QString::fromStdString(options.env), options.diskTtlSeconds,
                                             options.diskBudget, options.diskMaxEntryBytes);
        // The only place the disk layer is held to its budget.
        if (m_disk->enabled() && m_disk->refreshTotal() > options.diskBudget && options.diskBudget > 0)
            m_disk->trim(LruIndex::kTrimRatio);
    }
    if (!m_backend)
        m_backend = std::make_shared<QtImageBackend>();
    if (!m_pool) {
        m_pool = std::make_unique<QThreadPool>();
        // Between one and three threads: 2 cores give 2, 8 cores give 3.
        m_pool->setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, kMaxPoolThreads));
        m_pool->setExpiryTimeout(kPoolExpiryMs);
        m_pool->setThreadPriority(QThread::LowPriority);
    }
    m_initialized = true;
    ZRLOG_INFO(Core, "[image] init root={} env={} memory_budget={} net_budget={} disk_budget={}",
               m_disk ? m_disk->folder() : QStringLiteral("<memory-only>"), options.env, options.memoryBudget,
               options.netBudget, options.diskBudget);
}

// The order matters: both flags change before the wait, so that running jobs leave at their next
// check and posted results are ignored. The caches go last, after the tables and the pool.
void ImageManagerImpl::shutdown()
{
    m_initialized = false;
    m_stopped.store(true);
    m_inFlight.clear();
    m_failedUntil.clear();
    if (m_pool) {
        // Removes the jobs that have not started, so the wait below covers only the running ones.
        m_pool->clear();
        if (m_pool->waitForDone(kShutdownWaitMs)) {
            // With m_pool empty, a pool job that drops the last share of this object cannot end up
            // destroying the pool from one of its own threads.
            m_pool.reset();
        } else {
            // Deleting the pool waits for its jobs without limit: let that
            // happen off this thread. Their results are ignored.
            std::thread([pool = m_pool.release()] { delete pool; }).detach();
        }
    }
    m_memory.reset();
    m_encoded.reset();
    m_disk.reset();
    // Gives up this object's share only; a decode still running holds its own share of the
    // backend.
    m_backend.reset();
}

// Affects decodes started from now on. Jobs already queued keep the backend they captured, and
// images decoded earlier stay in the memory cache.
void ImageManagerImpl::installBackend(std::unique_ptr<IZRImageBackend> backend)
{
    if (backend)
        m_backend = std::shared_ptr<IZRImageBackend>(std::move(backend));
    else
        m_backend = std::make_shared<QtImageBackend>();
}

void ImageManagerImpl::load(QObject *context, const ZRImageRequest &request, ZRImageManager::Callback callback)
{
    // A callback may shut the manager down; this share keeps the object alive meanwhile.
    const auto self = shared_from_this();
    if (!m_initialized || request.source.empty()) {
        refuse(context, callback, m_initialized ? "empty image source" : kNotInitialized);
        return;
    }
    Waiter waiter{QPointer<QObject>(context), request, std::move(callback)};
    const std::string key = makeKey(m_options.env, request.source);

    ZRImageHandle hit;
    // A hit is answered before load returns. A miss may also mean that the source is cached, but
    // in no size that suits the request.
    if (m_memory->lookup(key, request.width, request.height, m_match, &hit, nullptr)) {
        ++m_memoryHits;
        answer(waiter, success(hit, EnZRImageOrigin::Memory));
        return;
    }
    // The waiter joins the running read or download with its own size. An entry lasts only until
    // the bytes arrive, so a load that comes during decoding does not join and starts a decode of
    // its own.
    if (const auto running = m_inFlight.find(key); running != m_inFlight.end()) {
        running->second.push_back(std::move(waiter));
        return;
    }
    // A download that fails at 10000 ms blocks its key until 13000: a load at 12999 is refused,
    // one at 13000 goes on. An expired entry stays in the table and is overwritten by the next
    // failure.
    if (const auto failed = m_failedUntil.find(key); failed != m_failedUntil.end() && nowMs() < failed->second) {
        ++m_loadFailures;
        answerFailure(waiter, "recent fetch failed");
        return;
    }
    if (isLocalSource(request.source)) {
        // The waiter must be in the table before the read starts, because completions and failAll
        // find waiters by key alone.
        m_inFlight[key].push_back(std::move(waiter));
        startLocalRead(key, request.source);
        return;
    }
    std::string encoded;
    // Reached when the bytes are still in memory but no suitable decoded image is, for example
    // after clearMemory.
    if (m_encoded->get(key, &encoded)) {
        ++m_encodedHits;
        startDecode(key, std::move(waiter), std::make_shared<const std::string>(std::move(encoded)),
                    EnZRImageOrigin::EncodedMemory);
        return;
    }
    std::string fallback;
    if (m_disk && m_disk->enabled()) {
        DiskCache::ReadResult entry = m_disk->read(QString::fromStdString(key));
        if (entry.found && !entry.stale) {
            ++m_diskHits;
            // Must come before the next statement, which moves the bytes out of the entry.
            m_encoded->put(key, entry.bytes);
            startDecode(key, std::move(waiter), std::make_shared<const std::string>(std::move(entry.bytes)),
                        EnZRImageOrigin::Disk);
            return;
        }
        // A stale entry is not used yet: it travels with the download and is served only if that
        // fails.
        if (entry.found)
            fallback = std::move(entry.bytes);
    }
    m_inFlight[key].push_back(std::move(waiter));
    // The first request decides timeout, retries and hooks for the download; those of waiters that
    // join later are not used.
    startRemoteFetch(key, request, fallback);
}

void ImageManagerImpl::startRemoteFetch(const std::string &key, const ZRImageRequest &request,
                                        const std::string &fallback)
{
    ZRHttpRequest http;
    // The address is the source as the caller wrote it; the normalised form serves only as the
    // key.
    http.url = request.source;
    http.method = "GET";
    http.timeoutMs = request.timeoutMs;
    http.retryCount = request.retryCount;
    // The completion holds a share of this object and its own copies of key and fallback, so it
    // may arrive long after load has returned, or after shutdown.
    auto done = [self = shared_from_this(), key, fallback](ZRHttpResponse response) {
        self->onRemoteFetched(key, fallback, response);
    };
    if (request.useRequestHooks)
        ZRNetwork::request(http, std::move(done));
    else
        ZRNetwork::requestRaw(http, std::move(done));
}

void ImageManagerImpl::onRemoteFetched(const std::string &key, const std::string &fallback,
                                       const ZRHttpResponse &response)
{
    // After shutdown m_encoded is null, and the code below uses it without a test.
    if (!m_initialized)
        return;
    // A successful response with an empty body counts as a failure.
    if (response.ok && !response.body.empty()) {
        ++m_networkLoads;
        m_encoded->put(key, response.body);
        if (m_disk)
            m_disk->write(QString::fromStdString(key), response.body);
        deliverBytes(key, std::make_shared<const std::string>(response.body), EnZRImageOrigin::Network);
        return;
    }
    // Counts once per failed download, however many waiters it had, and also when a stale copy
    // saves the answer.
    ++m_loadFailures;
    // No block is set on this path, so the next load that misses the memory cache tries the
    // download again.
    if (!fallback.empty()) {
        deliverBytes(key, std::make_shared<const std::string>(fallback), EnZRImageOrigin::StaleDisk);
        return;
    }
    // Set before the callbacks run, so that one that loads the same source again is refused
    // instead of starting another download.
    m_failedUntil[key] = nowMs() + kFailureBlockMs;
    failAll(key, response.ok ? std::string("empty image body") : response.error);
}

void ImageManagerImpl::startLocalRead(const std::string &key, const std::string &source)
{
    if (!m_pool) {
        failAll(key, "image backend unavailable");
        return;
    }
    // On the pool thread the job reads nothing of this object but m_stopped; the bytes go back to
    // the main thread by posting.
    m_pool->start([self = shared_from_this(), key, source] {
        if (self->m_stopped.load())
            return;
        std::string bytes = readLocalSource(source);
        if (!self->m_stopped.load())
            toMain([self, key, bytes = std::move(bytes)] { self->onLocalRead(key, bytes); });
    });
}

void ImageManagerImpl::onLocalRead(const std::string &key, const std::string &bytes)
{
    if (!m_initialized)
        return;
    // Local bytes are not put in the encoded cache and a failure sets no block, so the next load
    // that misses the memory cache reads the file again.
    if (bytes.empty())
        failAll(key, "read local image failed");
    else
        deliverBytes(key, std::make_shared<const std::string>(bytes), EnZRImageOrigin::LocalFile);
}

void ImageManagerImpl::deliverBytes(const std::string &key, const Bytes &bytes, EnZRImageOrigin origin)
{
    // Taking the entry out first means that a callback which loads the same key starts a new entry
    // and does not change the list walked here. The entry is gone when shutdown has cleared the
    // table.
    auto node = m_inFlight.extract(key);
    if (node.empty())
        return;
    // The waiters share one buffer but get a job each: two that want widths 32 and 64 cause two
    // decodes.
    for (Waiter &waiter : node.mapped())
        startDecode(key, std::move(waiter), bytes, origin);
}

void ImageManagerImpl::startDecode(const std::string &key, Waiter waiter, const Bytes &bytes,
                                   EnZRImageOrigin origin)
{
    if (!m_pool || !m_backend) {
        answerFailure(waiter, "image backend unavailable");
        return;
    }
    // Capturing the backend keeps it alive if installBackend replaces it meanwhile. The lambda is
    // mutable so that the waiter can be moved out of it.
    m_pool->start([self = shared_from_this(), backend = m_backend, key, waiter = std::move(waiter), bytes,
                   origin]() mutable {
        if (self->m_stopped.load())
            return;
        // Several pool threads may be in here at once with the same backend, so decode must bear
        // concurrent calls.
        const ZRImageHandle handle = backend->decode(*bytes, waiter.request.width, waiter.request.height,
                                                     waiter.request.devicePixelRatio);
        if (self->m_stopped.load())
            return;
        // The waiter moves on, so the caller's callback is released on the main thread.
        toMain([self, key, waiter = std::move(waiter), handle, origin] {
            self->onDecoded(key, waiter, handle, origin);
        });
    });
}

void ImageManagerImpl::onDecoded(const std::string &key, const Waiter &waiter, const ZRImageHandle &handle,
                                 EnZRImageOrigin origin)
{
    if (!m_initialized)
        return;
    // These are the images that the memory cache would ignore. The encoded bytes are kept and no
    // block is set, so a later load decodes again.
    if (!handle || handle->width < 1 || handle->height < 1 || handle->data.empty()) {
        ++m_decodeFailures;
        answerFailure(waiter, "decode failed");
        return;
    }
    // Inserted before the answer, because the callback may shut the manager down and reset
    // m_memory. An image too big for the budget can be evicted at once, but the handle keeps its
    // pixels for the answer.
    m_memory->insert(key, handle, uint8_t(origin));
    answer(waiter, success(handle, origin));
}

void ImageManagerImpl::failAll(const std::string &key, const std::string &text)
{
    auto node = m_inFlight.extract(key);
    if (node.empty())
        return;
    for (const Waiter &waiter : node.mapped())
        answerFailure(waiter, text);
}

void ImageManagerImpl::answer(const Waiter &waiter, const ZRImageResult &result) const
{
    // Tested anew for each waiter: an earlier callback may have called unInit or destroyed this
    // context, and then the remaining waiters go unanswered.
    if (m_initialized && waiter.context && waiter.callback)
        waiter.callback(result);
}

void ImageManagerImpl::answerFailure(const Waiter &waiter, const std::string &text) const
{
    answer(waiter, failure(text));
}

bool ImageManagerImpl::peekMemory(const ZRImageRequest &request, ZRImageHandle *out)
{
    if (!m_initialized || request.source.empty())
        return false;
    // Changes no counter, but a hit still marks the variant as most recently used. A null out is
    // allowed and just asks whether there is a hit.
    return m_memory->lookup(makeKey(m_options.env, request.source), request.width, request.height, m_match,
                            out, nullptr);
}

// Running loads and failure blocks are left alone, so a load in progress can fill the caches again
// afterwards.
void ImageManagerImpl::clearAll()
{
    clearMemory();
    clearDisk();
    if (m_encoded)
        m_encoded->clear();
}

void ImageManagerImpl::clearDisk()
{
    if (m_disk)
        m_disk->clear();
}

void ImageManagerImpl::clearMemory()
{
    // Pixels that callers still hold through a handle outlive this.
    if (m_memory)
        m_memory->clear();
}

ZRImageStats ImageManagerImpl::stats() const
{
    ZRImageStats stats;
    // The sizes are read from the caches now and are 0 without them; the counters have run since
    // this object was made.
    stats.memoryBytes = m_memory ? m_memory->totalBytes() : 0;
    stats.encodedBytes = m_encoded ? m_encoded->totalBytes() : 0;
    stats.diskBytes = m_disk ? m_disk->total() : 0;
    stats.memoryHits = m_memoryHits;
    stats.encodedHits = m_encodedHits;
    stats.diskHits = m_diskHits;
    stats.networkLoads = m_networkLoads;
    stats.decodeFailures = m_decodeFailures;
    stats.loadFailures = m_loadFailures;
    return stats;
}

} // namespace zr_image
