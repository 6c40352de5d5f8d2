#include "ZRCore/Log/ZRLogSink.h"

#include "ZRCore/Log/zr_log.h"

#include <fmt/format.h>

namespace {

// The record's level by the log's own numbering (0 verbose .. 5 fatal).
unsigned levelIndex(spdlog::level::level_enum level)
{
    return level >= spdlog::level::critical ? 5u : unsigned(level);
}

bool isControl(unsigned char c)
{
    return c < 0x20 || c == 0x7f;
}

// The record's text with control characters written out as text (a line
// break as backslash-n, ESC as backslash-x1b):
// texts from servers must not start a forged line or reach a terminal as an
// escape sequence. Everything else, UTF-8 included, is kept as it is.
void appendEscaped(std::string &line, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!isControl(c))
            continue;
        line.append(text.data() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
        case '\n': line.append("\\n"); break;
        case '\r': line.append("\\r"); break;
        case '\t': line.append("\\t"); break;
        default:
            line.append("\\x");
            line.push_back(kHex[c >> 4]);
            line.push_back(kHex[c & 0xf]);
        }
    }
    line.append(text.data() + plainFrom, text.size() - plainFrom);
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
    m_line.append(zr::kZRLogLevelNames[levelIndex(msg.level)]);
    m_line.append("] [");
    const fmt::format_int thread(msg.thread_id);
    m_line.append(thread.data(), thread.size());
    m_line.append("] ");
    appendEscaped(m_line, std::string_view(msg.payload.data(), msg.payload.size()));
    m_line.push_back('\n');
}
