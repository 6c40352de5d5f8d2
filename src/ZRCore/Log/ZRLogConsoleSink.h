#pragma once

#include "ZRCore/Log/ZRLogSink.h"

#include <string>

// The "console" appender: record lines on standard output. Written to the
// descriptor itself, not through stdio, so a reader that stops reading blocks
// only the log's writer and never the program's own use of stdout.
class ZRLogConsoleSink final : public ZRLogSink
{
public:
    using ZRLogSink::ZRLogSink;
    ~ZRLogConsoleSink() override;

protected:
    void writeLine(std::string_view line) override;
    void flushLines() override;

private:
    std::string m_buffer;
};
