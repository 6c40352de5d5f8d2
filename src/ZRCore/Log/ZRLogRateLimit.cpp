#include "ZRCore/Log/ZRLogRateLimit.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

namespace zr {

namespace {

constexpr char kKeySeparator = '\x1f';

int64_t steadyNowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string_view prefixOf(std::string_view key)
{
    return key.substr(0, key.find(kKeySeparator));
}

// "30 s", or "250 ms" for a window of no whole seconds.
std::string windowText(int64_t windowMs)
{
    return windowMs % 1000 == 0 ? fmt::format("{} s", windowMs / 1000) : fmt::format("{} ms", windowMs);
}

std::string causeText(const QString &cause)
{
    const QByteArray utf8 = cause.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

} // namespace

ZRLogRateLimit::ZRLogRateLimit()
    : m_clock(steadyNowMs)
{
}

ZRLogRateLimit &ZRLogRateLimit::shared()
{
    // Never destroyed: a thread may still log while the process exits.
    static auto *limit = new ZRLogRateLimit;
    return *limit;
}

void ZRLogRateLimit::setClock(Clock clock)
{
    std::lock_guard lock(m_mutex);
    m_clock = clock ? std::move(clock) : Clock(steadyNowMs);
}

void ZRLogRateLimit::clear()
{
    std::vector<Line> lines;
    {
        std::lock_guard lock(m_mutex);
        for (const Window &window : m_windows) {
            if (window.folded > 0)
                lines.push_back(countLine(window));
        }
        if (m_overflow.opened && m_overflow.folded > 0)
            lines.push_back(overflowLine(m_overflow));
        m_index.clear();
        m_windows.clear();
        m_overflow = Window();
    }
    writeLines(g_zr_log_ptr.load(std::memory_order_acquire), lines);
}

void ZRLogRateLimit::writeEnded(zr_log *log)
{
    std::vector<Line> lines;
    {
        std::lock_guard lock(m_mutex);
        Verdict none;
        endWindowsLocked(m_clock(), std::string_view(), none, lines);
    }
    writeLines(log, lines);
}

const std::string &ZRLogRateLimit::keyOf(const Site &site, std::string_view cause)
{
    m_key.assign(site.prefix);
    m_key.push_back(kKeySeparator);
    m_key.append(cause);
    return m_key;
}

ZRLogRateLimit::Verdict ZRLogRateLimit::admit(const Site &site, std::string_view cause, int64_t windowMs,
                                              bool restart)
{
    std::vector<Line> lines;
    Verdict verdict;
    // An empty window would end as it opens, again and again.
    windowMs = std::max<int64_t>(windowMs, 1);
    {
        std::lock_guard lock(m_mutex);
        const int64_t now = m_clock();
        const std::string &key = keyOf(site, cause);
        Verdict carried{true, false, 0, windowMs};
        endWindowsLocked(now, key, carried, lines);
        const auto found = m_index.find(std::string_view(key));
        if (found != m_index.end()) {
            Window &window = *found->second;
            if (restart && now - window.openedAt >= kWindowMs) {
                // A new run: written now with what the window left out so far.
                verdict = Verdict{true, false, window.folded, window.windowMs};
                window.windowMs = windowMs;
                openLocked(window, now);
                placeLocked(found->second);
                verdict.opening = window.opening;
            } else {
                ++window.folded;
                verdict = Verdict{false, window.text.empty(), 0, windowMs, window.opening};
            }
        } else if (m_windows.size() >= kMaxCauses) {
            // Every kept window is still open: the new causes share one.
            if (m_overflow.opened) {
                // Its count is written at the highest level folded in, under that call's site.
                if (m_overflow.key.empty() || site.level > m_overflow.level) {
                    m_overflow.key = key;
                    m_overflow.level = site.level;
                    m_overflow.category = site.category;
                }
                ++m_overflow.folded;
                verdict = Verdict{false, false, 0};
            } else {
                m_overflow.key = key;
                m_overflow.level = site.level;
                m_overflow.category = site.category;
                m_overflow.windowMs = windowMs;
                openLocked(m_overflow, now);
            }
        } else {
            Window &window = m_windows.emplace_back();
            window.key = key;
            window.level = site.level;
            window.category = site.category;
            window.windowMs = windowMs;
            openLocked(window, now);
            const auto placed = std::prev(m_windows.end());
            placeLocked(placed);
            m_index.emplace(std::string_view(window.key), placed);
            verdict = carried;
            verdict.opening = window.opening;
        }
    }
    writeLines(g_zr_log_ptr.load(std::memory_order_acquire), lines);
    return verdict;
}

ZRLogRateLimit::Verdict ZRLogRateLimit::admit(const Site &site, const QString &cause, int64_t windowMs, bool restart)
{
    return admit(site, std::string_view(causeText(cause)), windowMs, restart);
}

void ZRLogRateLimit::written(const Site &site, std::string_view cause, const Verdict &verdict, std::string text)
{
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_index.find(std::string_view(keyOf(site, cause)));
        // The window's first call keeps its text for a count written on its
        // own, unless the window has opened again since the call went in.
        if (found != m_index.end() && found->second->opening == verdict.opening && found->second->text.empty())
            found->second->text = text;
    }
    if (!verdict.write)
        return;
    zr_log *log = g_zr_log_ptr.load(std::memory_order_acquire);
    if (log && log->isEnabled(site.level, site.category))
        log->write(site.level, site.category, site.prefix + text + logFoldedSuffix(verdict.folded, verdict.windowMs));
}

void ZRLogRateLimit::written(const Site &site, const QString &cause, const Verdict &verdict, std::string text)
{
    written(site, std::string_view(causeText(cause)), verdict, std::move(text));
}

bool ZRLogRateLimit::hasEnded(const Window &window, int64_t now) const
{
    // A clock that went back ends the window too.
    const int64_t open = now - window.openedAt;
    return open < 0 || open >= window.windowMs;
}

void ZRLogRateLimit::openLocked(Window &window, int64_t now)
{
    window.openedAt = now;
    window.folded = 0;
    window.opening = ++m_openings;
    window.text.clear();
    window.opened = true;
}

void ZRLogRateLimit::placeLocked(std::list<Window>::iterator window)
{
    // Windows are kept in the order they end: from the back, past the few
    // that end later (longer windows opened before).
    const int64_t end = window->openedAt + window->windowMs;
    auto place = m_windows.end();
    while (place != m_windows.begin()) {
        const auto before = std::prev(place);
        if (before != window && before->openedAt + before->windowMs <= end)
            break;
        place = before;
    }
    m_windows.splice(place, m_windows, window);
}

void ZRLogRateLimit::endWindowsLocked(int64_t now, std::string_view caller, Verdict &callerVerdict,
                                      std::vector<Line> &lines)
{
    // Windows are kept in the order they end, so the ended ones are at the
    // front; one opened again here opens at `now` and stops the walk.
    while (!m_windows.empty() && hasEnded(m_windows.front(), now)) {
        Window &window = m_windows.front();
        if (window.key == caller || window.folded == 0) {
            // The caller's own line carries its count.
            if (window.key == caller) {
                callerVerdict.folded = window.folded;
                callerVerdict.windowMs = window.windowMs;
            }
            m_index.erase(std::string_view(window.key));
            m_windows.pop_front();
            continue;
        }
        // The count is that window's line; it opens the next one.
        lines.push_back(countLine(window));
        openLocked(window, now);
        placeLocked(m_windows.begin());
    }
    if (m_overflow.opened && hasEnded(m_overflow, now)) {
        if (m_overflow.folded > 0) {
            lines.push_back(overflowLine(m_overflow));
            openLocked(m_overflow, now);
            // Its calls name it anew.
            m_overflow.key.clear();
        } else {
            m_overflow = Window();
        }
    }
}

ZRLogRateLimit::Line ZRLogRateLimit::countLine(const Window &window)
{
    return Line{window.level, window.category,
                fmt::format("{}{}{}", prefixOf(window.key), window.text,
                            logFoldedSuffix(window.folded, window.windowMs))};
}

ZRLogRateLimit::Line ZRLogRateLimit::overflowLine(const Window &window)
{
    return Line{window.level, window.category,
                fmt::format("{}{} line{} of this and other causes not written in the last {} (more than {} "
                            "causes repeating at once)",
                            prefixOf(window.key), window.folded, window.folded == 1 ? "" : "s",
                            windowText(window.windowMs), kMaxCauses)};
}

void ZRLogRateLimit::writeLines(zr_log *log, const std::vector<Line> &lines)
{
    if (!log)
        return;
    for (const Line &line : lines) {
        if (log->isEnabled(line.level, line.category))
            log->write(line.level, line.category, line.text);
    }
}

std::string logFoldedSuffix(uint64_t folded, int64_t windowMs)
{
    return folded == 0 ? std::string()
                       : fmt::format(" (repeated {} time{} in the last {}, not written)", folded,
                                     folded == 1 ? "" : "s", windowText(windowMs));
}

} // namespace zr
