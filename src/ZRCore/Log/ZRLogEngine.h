#pragma once

#include "ZRCore/Log/zr_log.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <spdlog/common.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace spdlog {
class logger;
} // namespace spdlog

class ZRLogQueue;
class ZRLogSink;

// The process log over spdlog's sinks, built from the log configuration text
// (ZRLogConfig). Every line is masked by ZRLogIdMask::shared() as it is
// handed over. In async mode a call only copies its text into the queue
// (ZRLogQueue, bounded by the configured buffer size); one worker thread
// formats, compresses, encrypts and writes. Queued records are sealed into
// the files at least once a second.
//
// Calls come from any thread, also while the log closes: a write counts
// itself in before it tests whether the log is closed, and close() waits for
// the writes it counted. A closed log holds nothing but this object, which
// answers every later call by returning.
class ZRCORE_EXPORT ZRLogEngine final : public zr::zr_log
{
public:
    // What the file appenders pace their tries of a new file by while the
    // disk refuses them; the steady clock when empty.
    using RetryClock = std::function<std::chrono::steady_clock::time_point()>;

    // Always an object; its id() is 0 when the configuration is refused (the
    // reason goes to `error`). A log file that cannot be made yet (a full
    // disk, a folder not there yet) is no refusal: its records are held back
    // until one can.
    static std::unique_ptr<ZRLogEngine> create(const std::string &name, const std::string &configText,
                                               const std::vector<std::string> &categoryNames, std::string &error,
                                               const RetryClock &clock = {});
    // Closes the log (below).
    ~ZRLogEngine() override;

    // The log takes no more records: isEnabled() is false from now on and a
    // write returns at once. Waits for the writes already under way, writes
    // out every queued record, stops the worker threads and lets the sinks
    // go. The object stays usable for callers that still hold it. Once; not
    // concurrently with flush().
    void close();

    // Whether this is the process log: its flushing thread then writes the
    // counts of the limited lines whose window has ended, once a second.
    void setProcessLog(bool processLog);

    void write(zr::EnZRLogLevel level, zr::EnZRLogCategory category, std::string_view text) override;

    // Returns once every record written before the call is in the files;
    // at once when the log is closed.
    void flush();

private:
    ZRLogEngine() = default;
    void writeRecord(spdlog::level::level_enum level, std::string_view text);
    uint64_t requestFlush();
    void runFlusher();

    std::vector<std::string> m_categoryPrefixes;
    std::unique_ptr<ZRLogQueue> m_queue;   // async mode
    std::shared_ptr<spdlog::logger> m_logger; // sync mode
    std::shared_ptr<ZRLogSink> m_lastSink;

    std::mutex m_requestMutex;
    uint64_t m_flushRequests = 0;

    std::mutex m_flusherMutex;
    std::condition_variable m_flusherWake;
    bool m_stopping = false;
    std::atomic<bool> m_processLog{false};
    std::thread m_flusher;

    std::atomic<bool> m_closed{false};
    std::atomic<int> m_writers{0}; // writes under way
};
