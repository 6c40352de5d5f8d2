#include "ZRCore/Log/ZRLogSink.h"

#include <fmt/format.h>

namespace {

constexpr const char *kLevelNames[] = {"verbose", "debug", "info", "warning", "error", "fatal"};

// The record's level by the log's own numbering (0 verbose .. 5 fatal).
unsigned levelIndex(spdlog::level::level_enum level)
{
    return level >= spdlog::level::critical ? 5u : unsigned(level);
}

} // namespace

ZRLogSink::ZRLogSink(const ZRLogAppenderConfig &config)
    : m_levelMask(config.levelMask)
    , m_stamp(config.localTime, config.timeZoneOffsetSeconds)
{
}

void ZRLogSink::waitFlushed(uint64_t count)
{
    std::unique_lock lock(m_flushMutex);
    m_flushed.wait(lock, [&] { return m_flushCount >= count; });
}

void ZRLogSink::sink_it_(const spdlog::details::log_msg &msg)
{
    if (!(m_levelMask >> levelIndex(msg.level) & 1u))
        return;
    formatLine(msg);
    writeLine(m_line);
}

void ZRLogSink::flush_()
{
    flushLines();
    {
        std::lock_guard lock(m_flushMutex);
        ++m_flushCount;
    }
    m_flushed.notify_all();
}

// "2024-01-02 10:11:12.345 [info] [tid] payload\n"; the payload already
// carries the category and the call site. Built by appending: this runs for
// every record on the log's worker.
void ZRLogSink::formatLine(const spdlog::details::log_msg &msg)
{
    m_line.clear();
    m_stamp.appendTo(m_line, msg.time);
    m_line.append(" [");
    m_line.append(kLevelNames[levelIndex(msg.level)]);
    m_line.append("] [");
    const fmt::format_int thread(msg.thread_id);
    m_line.append(thread.data(), thread.size());
    m_line.append("] ");
    m_line.append(msg.payload.data(), msg.payload.size());
    m_line.push_back('\n');
}
