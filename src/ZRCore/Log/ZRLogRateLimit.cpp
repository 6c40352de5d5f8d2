#include "ZRCore/Log/ZRLogRateLimit.h"

#include <fmt/format.h>

#include <chrono>

namespace zr {

namespace {

int64_t steadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ZRLogRateLimit::ZRLogRateLimit()
    : m_clock(steadyNowMs)
{
}

ZRLogRateLimit &ZRLogRateLimit::shared()
{
    static ZRLogRateLimit limit;
    return limit;
}

void ZRLogRateLimit::clear()
{
    std::lock_guard lock(m_mutex);
    m_windows.clear();
    m_overflow = Window();
}

void ZRLogRateLimit::setClock(Clock clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = clock ? std::move(clock) : Clock(steadyNowMs);
}

ZRLogRateLimit::Verdict ZRLogRateLimit::admit(std::string_view site, std::string_view cause)
{
    std::lock_guard lock(m_mutex);
    const int64_t now = m_clock();
    m_key.assign(site);
    m_key.push_back('\x1f');
    m_key.append(cause);
    const auto found = m_windows.find(std::string_view(m_key));
    if (found != m_windows.end())
        return admitLocked(found->second, now);
    if (m_windows.size() >= kMaxCauses) {
        // What a let-go cause had left out is not written; its next call opens a window afresh.
        std::erase_if(m_windows, [now](const auto &entry) { return now - entry.second.openedAt >= kWindowMs; });
        if (m_windows.size() >= kMaxCauses)
            return admitLocked(m_overflow, now);
    }
    return admitLocked(m_windows[m_key], now);
}

ZRLogRateLimit::Verdict ZRLogRateLimit::admit(std::string_view site, const QString &cause)
{
    const QByteArray utf8 = cause.toUtf8();
    return admit(site, std::string_view(utf8.constData(), size_t(utf8.size())));
}

ZRLogRateLimit::Verdict ZRLogRateLimit::admitLocked(Window &window, int64_t now)
{
    // A clock that went back ends the window too.
    const int64_t open = now - window.openedAt;
    if (window.opened && open >= 0 && open < kWindowMs) {
        ++window.folded;
        return Verdict{false, 0};
    }
    const Verdict verdict{true, window.folded};
    window = Window{now, 0, true};
    return verdict;
}

std::string logFoldedSuffix(uint64_t folded)
{
    return folded == 0 ? std::string() : fmt::format(" (repeated {} times since the last line)", folded);
}

} // namespace zr
