#include "ZRCore/Log/ZRLogConsoleSink.h"

#include <cerrno>
#include <unistd.h>

namespace {

constexpr size_t kBufferBytes = 8192;

} // namespace

ZRLogConsoleSink::~ZRLogConsoleSink()
{
    flushLines();
}

void ZRLogConsoleSink::writeLine(std::string_view line)
{
    m_buffer.append(line);
    if (m_buffer.size() >= kBufferBytes)
        flushLines();
}

void ZRLogConsoleSink::flushLines()
{
    size_t written = 0;
    while (written < m_buffer.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, m_buffer.data() + written, m_buffer.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += size_t(n);
    }
    m_buffer.clear();
}
