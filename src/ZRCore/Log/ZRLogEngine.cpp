#include "ZRCore/Log/ZRLogEngine.h"

#include "ZRCore/Log/ZRLogConfig.h"
#include "ZRCore/Log/ZRLogConsoleSink.h"
#include "ZRCore/Log/ZRLogFileSink.h"

#include <spdlog/async_logger.h>
#include <spdlog/details/thread_pool.h>
#include <spdlog/logger.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace {

// Bytes of one slot of spdlog's queue (message, time, thread, text buffer
// with inline room): the configured buffer size divided by this gives the
// queue length, so the queue takes what the configuration allows.
constexpr uint64_t kQueuedRecordBytes = sizeof(spdlog::details::async_msg);
constexpr auto kFlushInterval = std::chrono::seconds(1);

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
                                                 const std::vector<std::string> &categoryNames, std::string &error)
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
            sink = ZRLogFileSink::create(appender, error);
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
        const size_t queueLength = size_t(std::max<uint64_t>(config->bufferSize / kQueuedRecordBytes, 1024));
        engine->m_pool = std::make_shared<spdlog::details::thread_pool>(queueLength, 1);
        engine->m_logger = std::make_shared<spdlog::async_logger>(
            name, sinks.begin(), sinks.end(), engine->m_pool,
            config->reliable ? spdlog::async_overflow_policy::block : spdlog::async_overflow_policy::overrun_oldest);
    } else {
        engine->m_logger = std::make_shared<spdlog::logger>(name, sinks.begin(), sinks.end());
    }
    engine->m_logger->set_level(spdlog::level::trace);
    engine->m_logger->flush_on(spdlog::level::off);
    engine->m_flusher = std::thread(&ZRLogEngine::runFlusher, engine.get());
    engine->m_levelMask = levelMask;
    engine->m_id = nextLogId();
    return engine;
}

ZRLogEngine::~ZRLogEngine()
{
    if (m_flusher.joinable()) {
        {
            std::lock_guard lock(m_flusherMutex);
            m_stopping = true;
        }
        m_flusherWake.notify_all();
        m_flusher.join();
    }
    m_id = 0;
    // Queued records keep the logger alive; the pool's destructor lets its
    // worker finish them before it joins. The sinks seal their last chunks
    // when the last reference goes.
    m_logger.reset();
    m_pool.reset();
}

void ZRLogEngine::write(zr::EnZRLogLevel level, zr::EnZRLogCategory category, std::string_view text)
{
    if (m_id == 0)
        return;
    const auto index = static_cast<size_t>(category);
    if (index >= m_categoryPrefixes.size() || m_categoryPrefixes[index].empty()) {
        m_logger->log(toSpdLevel(level), text);
        return;
    }
    thread_local std::string record;
    record.assign(m_categoryPrefixes[index]);
    record.append(text);
    m_logger->log(toSpdLevel(level), std::string_view(record));
}

uint64_t ZRLogEngine::requestFlush()
{
    // Numbered under the lock so that numbers follow the queue order: the
    // sinks count flushes in the same order.
    std::lock_guard lock(m_requestMutex);
    const uint64_t number = ++m_flushRequests;
    m_logger->flush();
    return number;
}

void ZRLogEngine::flush()
{
    if (m_id == 0)
        return;
    m_lastSink->waitFlushed(requestFlush());
}

void ZRLogEngine::runFlusher()
{
    std::unique_lock lock(m_flusherMutex);
    while (!m_flusherWake.wait_for(lock, kFlushInterval, [this] { return m_stopping; })) {
        lock.unlock();
        requestFlush();
        lock.lock();
    }
}
