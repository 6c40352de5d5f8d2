#pragma once

#include "ZRCore/Log/ZRLogCipher.h"
#include "ZRCore/Log/ZRLogFileWriter.h"
#include "ZRCore/Log/ZRLogSink.h"

#include <memory>
#include <string>

// The "compressed_file" appender: records gathered into chunks that are
// compressed, encrypted and appended to "<base>_<YYYYMMDD>_<hhmm>_<n>.logcompr".
// A chunk is sealed when it is full and at every flush; a new file is started
// before one would outgrow max_file_size, and the name's old files are then pruned.
class ZRLogFileSink final : public ZRLogSink
{
public:
    // The sink with its first file created, or null with the reason in `error`.
    static std::shared_ptr<ZRLogFileSink> create(const ZRLogAppenderConfig &config, std::string &error);
    ~ZRLogFileSink() override;

    // Use create(), which checks that the first file could be made.
    ZRLogFileSink(const ZRLogAppenderConfig &config, ZRLogCipher::Key publicKey);

protected:
    void writeLine(std::string_view line) override;
    void flushLines() override;

private:
    bool openNextFile();
    void sealChunk();

    const ZRLogAppenderConfig m_config;
    const ZRLogCipher::Key m_publicKey;
    const size_t m_chunkLimit;
    ZRLogFileWriter m_writer;
    std::string m_pending;
    bool m_reportedFailure = false;
};
