#pragma once

#include "ZRCore/Log/ZRLogConfig.h"
#include "ZRCore/Log/ZRLogTimeStamp.h"

#include <spdlog/sinks/base_sink.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

// Common part of the log's outputs: the appender's level list, the record
// line format in the appender's time zone, and a count of completed flushes
// that lets a caller wait for its own flush request.
class ZRLogSink : public spdlog::sinks::base_sink<std::mutex>
{
public:
    explicit ZRLogSink(const ZRLogAppenderConfig &config);

    // Blocks until `count` flushes have completed.
    void waitFlushed(uint64_t count);

protected:
    // One finished record line, ending in "\n".
    virtual void writeLine(std::string_view line) = 0;
    // Hands everything written so far on to the output.
    virtual void flushLines() = 0;

    void sink_it_(const spdlog::details::log_msg &msg) final;
    void flush_() final;

private:
    void formatLine(const spdlog::details::log_msg &msg);

    const uint32_t m_levelMask;
    ZRLogTimeStamp m_stamp;
    std::string m_line;

    std::mutex m_flushMutex;
    std::condition_variable m_flushed;
    uint64_t m_flushCount = 0;
};
