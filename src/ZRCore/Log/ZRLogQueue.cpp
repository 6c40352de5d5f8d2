/*
 * Writers append records under m_mutex, while one worker thread swaps the whole deque out and
 * hands it to the sinks without holding that lock. m_bytes counts the queued records plus the
 * batch being written, so the bound covers a batch until it is done. m_hasRecords wakes the worker
 * and m_hasRoom wakes writers waiting for space.
 */
#include "ZRCore/Log/ZRLogQueue.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/details/os.h>

ZRLogQueue::ZRLogQueue(uint64_t maxBytes, bool blockWhenFull, std::vector<spdlog::sink_ptr> sinks)
    : m_maxBytes(maxBytes)
    , m_blockWhenFull(blockWhenFull)
    , m_sinks(std::move(sinks))
{
    m_worker = std::thread(&ZRLogQueue::run, this);
}

ZRLogQueue::~ZRLogQueue()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        m_stopping = true;
    }
    m_hasRecords.notify_all();
    m_worker.join();
}

void ZRLogQueue::push(spdlog::level::level_enum level, std::string_view text)
{
    enqueue(Record{spdlog::log_clock::now(), spdlog::details::os::thread_id(), level, false, std::string(text)});
}

void ZRLogQueue::pushFlush()
{
    enqueue(Record{spdlog::log_clock::now(), spdlog::details::os::thread_id(), spdlog::level::off, true, {}});
}

uint64_t ZRLogQueue::bytesOf(const Record &record)
{
    // Enqueue, overrun and run() must all get the same sum for a record, or m_bytes drifts; the
    // text is not changed while queued.
    return sizeof(Record) + record.text.size();
}

void ZRLogQueue::enqueue(Record record)
{
    const uint64_t bytes = bytesOf(record);
    {
        std::unique_lock lock(m_mutex);
        if (m_blockWhenFull) {
            // A record larger than the whole bound still goes once nothing else is held.
            m_hasRoom.wait(lock, [&] { return m_bytes == 0 || m_bytes + bytes <= m_maxBytes; });
        } else {
            // The records the worker is writing out cannot give way; they go soon.
            for (auto it = m_records.begin(); it != m_records.end() && m_bytes + bytes > m_maxBytes;) {
                // With a bound of 1000, 600 bytes in the worker's batch and 300 queued, a 300-byte
                // record drops queued ones until m_bytes is at most 700. If only flush requests
                // remain, it is added even above the bound.
                if (it->flush) {
                    ++it;
                    continue;
                }
                m_bytes -= bytesOf(*it);
                it = m_records.erase(it);
            }
        }
        m_bytes += bytes;
        m_records.push_back(std::move(record));
    }
    m_hasRecords.notify_one();
}

void ZRLogQueue::run()
{
    std::deque<Record> batch;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_hasRecords.wait(lock, [this] { return m_stopping || !m_records.empty(); });
            if (m_records.empty())
                return; // stopping, everything written
            // Everything queued at once: writers go on filling the queue while the sinks work.
            batch.swap(m_records);
        }
        uint64_t written = 0;
        for (const Record &record : batch) {
            deliver(record);
            written += bytesOf(record);
        }
        batch.clear();
        {
            std::lock_guard lock(m_mutex);
            // Subtracts the batch's sum instead of resetting to zero, because writers may have
            // added records meanwhile.
            m_bytes -= written;
        }
        m_hasRoom.notify_all();
    }
}

void ZRLogQueue::deliver(const Record &record)
{
    if (record.flush) {
        for (const spdlog::sink_ptr &sink : m_sinks)
            sink->flush();
        return;
    }
    spdlog::details::log_msg message(record.time, spdlog::source_loc{}, spdlog::string_view_t(), record.level,
                                     spdlog::string_view_t(record.text.data(), record.text.size()));
    message.thread_id = record.threadId;
    for (const spdlog::sink_ptr &sink : m_sinks) {
        if (sink->should_log(record.level))
            sink->log(message);
    }
}
