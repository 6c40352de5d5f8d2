#pragma once

#include "ZRCore/Log/ZRLogCipher.h"
#include "ZRCore/Log/ZRLogEngine.h"
#include "ZRCore/Log/ZRLogFileWriter.h"
#include "ZRCore/Log/ZRLogSink.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

// The "compressed_file" appender: records gathered into chunks that are
// compressed, encrypted and appended to "<base>_<YYYYMMDD>_<hhmm>_<n>.logcompr".
// A chunk is sealed when it is full and at every flush; a new file is started
// before one would outgrow max_file_size, and the name's old files are then pruned.
//
// When the files cannot be written (a full disk), the records of one chunk
// are held back, the oldest giving way, and a new file is tried at a
// growing interval, never leaving an empty file behind; writing resumes
// once there is room. Standard error says once when the trouble starts and
// once how much was lost. A first file that cannot be made is the same
// trouble, from the start.
class ZRLogFileSink final : public ZRLogSink
{
public:
    // The sink, or null with the reason in `error` when the key is not an
    // OpenSSH RSA public key. Its tries are paced by `clock`.
    static std::shared_ptr<ZRLogFileSink> create(const ZRLogAppenderConfig &config, std::string &error,
                                                 const ZRLogEngine::RetryClock &clock);
    ~ZRLogFileSink() override;

    // Use create(), which checks the key.
    ZRLogFileSink(const ZRLogAppenderConfig &config, ZRLogCipher::Key publicKey, ZRLogEngine::RetryClock clock);

protected:
    void writeLine(std::string_view line) override;
    void flushLines() override;

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point now() const;
    // 0, or the reason no file could be made.
    int openNextFile();
    // `force`: also while the next try is not due (the last chunk at the end).
    void sealChunk(bool force = false);
    void writeFailed(const char *what, const std::string &path, int error);
    void dropOldestBeyond(size_t bytes);
    void reportLoss();

    const ZRLogAppenderConfig m_config;
    const ZRLogCipher::Key m_publicKey;
    const size_t m_chunkLimit;
    const ZRLogEngine::RetryClock m_clock;
    ZRLogFileWriter m_writer;
    std::string m_pending;

    // While the files cannot be written.
    bool m_failing = false;
    Clock::duration m_retryDelay{};
    Clock::time_point m_nextTry{};
    uint64_t m_lostRecords = 0;
    uint64_t m_lostBytes = 0;
};
