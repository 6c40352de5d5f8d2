#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <spdlog/common.h>
#include <spdlog/sinks/sink.h>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// The async log's records on their way from the writing threads to the one
// worker that hands them to the sinks, in the order they came. Bounded by
// the configured bytes, but memory is taken as records come and given back
// as they go: an idle log holds next to nothing. At the bound a writer
// waits for room (blocking) or the oldest records give way (overrun); a
// flush request is never dropped.
class ZRCORE_EXPORT ZRLogQueue
{
public:
    ZRLogQueue(uint64_t maxBytes, bool blockWhenFull, std::vector<spdlog::sink_ptr> sinks);
    // Hands every queued record to the sinks, then stops the worker.
    ~ZRLogQueue();

    ZRLogQueue(const ZRLogQueue &) = delete;
    ZRLogQueue &operator=(const ZRLogQueue &) = delete;

    // Copies the text; the time and thread are the caller's.
    void push(spdlog::level::level_enum level, std::string_view text);
    // The sinks flush once every record pushed before has reached them.
    void pushFlush();

private:
    struct Record
    {
        spdlog::log_clock::time_point time;
        size_t threadId = 0;
        spdlog::level::level_enum level = spdlog::level::off;
        bool flush = false;
        std::string text;
    };

    static uint64_t bytesOf(const Record &record);
    void enqueue(Record record);
    void run();
    void deliver(const Record &record);

    const uint64_t m_maxBytes;
    const bool m_blockWhenFull;
    const std::vector<spdlog::sink_ptr> m_sinks;

    std::mutex m_mutex;
    std::condition_variable m_hasRecords;
    std::condition_variable m_hasRoom;
    std::deque<Record> m_records;
    uint64_t m_bytes = 0;
    bool m_stopping = false;
    std::thread m_worker;
};
