#include "ZRCore/Log/ZRLogEngine.h"

#include "ZRCore/Log/ZRLogConfig.h"
#include "ZRCore/Log/ZRLogConsoleSink.h"
#include "ZRCore/Log/ZRLogFileSink.h"
#include "ZRCore/Log/ZRLogIdMask.h"
#include "ZRCore/Log/ZRLogQueue.h"
#include "ZRCore/Log/ZRLogRateLimit.h"

#include <spdlog/logger.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr auto kFlushInterval = std::chrono::seconds(1);

// A write under way, counted for close().
class WriterCount
{
public:
    explicit WriterCount(std::atomic<int> &writers)
        : m_writers(writers)
    {
        m_writers.fetch_add(1);
    }
    ~WriterCount() { m_writers.fetch_sub(1, std::memory_order_release); }

    WriterCount(const WriterCount &) = delete;
    WriterCount &operator=(const WriterCount &) = delete;

private:
    std::atomic<int> &m_writers;
};

uint64_t nextLogId()
{
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

spdlog::level::level_enum toSpdLevel(zr::EnZRLogLevel level)
{
    switch (level) {
    case zr::kZRLogVerbose:
        return spdlog::level::trace;
    case zr::kZRLogDebug:
        return spdlog::level::debug;
    case zr::kZRLogInfo:
        return spdlog::level::info;
    case zr::kZRLogWarning:
        return spdlog::level::warn;
    case zr::kZRLogError:
        return spdlog::level::err;
    case zr::kZRLogFatal:
        return spdlog::level::critical;
    }
    return spdlog::level::critical;
}

} // namespace

std::unique_ptr<ZRLogEngine> ZRLogEngine::create(const std::string &name, const std::string &configText,
                                                 const std::vector<std::string> &categoryNames, std::string &error,
                                                 const RetryClock &clock)
{
    std::unique_ptr<ZRLogEngine> engine(new ZRLogEngine);
    const auto config = ZRLogConfig::parse(configText, error);
    if (!config)
        return engine;

    std::vector<spdlog::sink_ptr> sinks;
    uint32_t levelMask = 0;
    for (const ZRLogAppenderConfig &appender : config->appenders) {
        std::shared_ptr<ZRLogSink> sink;
        if (appender.type == "compressed_file")
            sink = ZRLogFileSink::create(appender, error, clock);
        else
            sink = std::make_shared<ZRLogConsoleSink>(appender);
        if (!sink)
            return engine;
        sinks.push_back(sink);
        engine->m_lastSink = sink;
        levelMask |= appender.levelMask;
    }

    for (const std::string &category : categoryNames)
        engine->m_categoryPrefixes.push_back(category.empty() ? std::string() : "[" + category + "] ");

    if (config->async) {
        engine->m_queue = std::make_unique<ZRLogQueue>(config->bufferSize, config->reliable, std::move(sinks));
    } else {
        engine->m_logger = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
        engine->m_logger->set_level(spdlog::level::trace);
        engine->m_logger->flush_on(spdlog::level::off);
    }
    engine->m_levelMask = levelMask;
    engine->m_id = nextLogId();
    engine->m_flusher = std::thread(&ZRLogEngine::runFlusher, engine.get());
    return engine;
}

ZRLogEngine::~ZRLogEngine()
{
    close();
}

void ZRLogEngine::close()
{
    if (m_closed.exchange(true))
        return;
    m_levelMask.store(0, std::memory_order_relaxed);
    // A write that counted itself in before the exchange above may still be
    // queuing its record: it goes out with the others.
    while (m_writers.load() != 0)
        std::this_thread::yield();
    if (m_flusher.joinable()) {
        {
            std::lock_guard lock(m_flusherMutex);
            m_stopping = true;
        }
        m_flusherWake.notify_all();
        m_flusher.join();
    }
    // The queue writes out what it holds before its worker stops. The sinks
    // seal their last chunks when the last reference goes.
    m_queue.reset();
    m_logger.reset();
    m_lastSink.reset();
    m_categoryPrefixes.clear();
}

void ZRLogEngine::setProcessLog(bool processLog)
{
    m_processLog.store(processLog);
}

void ZRLogEngine::write(zr::EnZRLogLevel level, zr::EnZRLogCategory category, std::string_view text)
{
    // Counted in before the test: either close() sees this write and waits
    // for it, or the write sees the log closed.
    const WriterCount writing(m_writers);
    if (m_id == 0 || m_closed.load())
        return;
    std::string_view line = text;
    const auto index = static_cast<size_t>(category);
    thread_local std::string record;
    if (index < m_categoryPrefixes.size() && !m_categoryPrefixes[index].empty()) {
        record.assign(m_categoryPrefixes[index]);
        record.append(text);
        line = record;
    }
    thread_local std::string masked;
    if (zr::ZRLogIdMask::shared().mask(line, masked))
        line = masked;
    writeRecord(toSpdLevel(level), line);
}

void ZRLogEngine::writeRecord(spdlog::level::level_enum level, std::string_view text)
{
    if (m_queue)
        m_queue->push(level, text);
    else
        m_logger->log(level, text);
}

uint64_t ZRLogEngine::requestFlush()
{
    // Numbered under the lock so that numbers follow the queue order: the
    // sinks count flushes in the same order.
    std::lock_guard lock(m_requestMutex);
    const uint64_t number = ++m_flushRequests;
    if (m_queue)
        m_queue->pushFlush();
    else
        m_logger->flush();
    return number;
}

void ZRLogEngine::flush()
{
    if (m_id == 0 || m_closed.load())
        return;
    m_lastSink->waitFlushed(requestFlush());
}

void ZRLogEngine::runFlusher()
{
    std::unique_lock lock(m_flusherMutex);
    while (!m_flusherWake.wait_for(lock, kFlushInterval, [this] { return m_stopping; })) {
        lock.unlock();
        // The counts of repeats whose second is over, even when no call follows
        // them; written here, so the log going away elsewhere is never read.
        if (m_processLog.load())
            zr::ZRLogRateLimit::shared().writeEnded(this);
        requestFlush();
        lock.lock();
    }
}
