#pragma once

// Folding of log lines that repeat, and the limited call-site macros built on
// it. A call that can repeat (per push, frame, item, reply or paint) uses the
// limited form: per call site and cause at most one line a second, the next
// one ending with how many were left out. The cause names what repeats there
// ("" when the call site says it all):
//
//   ZRLOG_WARN_LIMITED(Quote, tag, "[cache] stale {} dropped code={}", tag, code);

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace zr {

// Per cause, the first call is written and opens a window of kWindowMs;
// later calls inside the window are only counted; the first call after it is
// written with that count and opens the next window. So a cause writes at
// most one line a window, and a burst shows as one line, then one line saying
// how many were left out.
//
// Any thread: the look-up and update of a cause are one locked step. At most
// kMaxCauses causes are kept: when full, those whose window has ended are let
// go, and while it stays full the new causes share one window.
class ZRCORE_EXPORT ZRLogRateLimit
{
public:
    static constexpr int64_t kWindowMs = 1000;
    static constexpr std::size_t kMaxCauses = 512;

    // Milliseconds of a monotonic clock.
    using Clock = std::function<int64_t()>;

    struct Verdict
    {
        bool write = true;
        uint64_t folded = 0; // calls left out since the cause's last written line
    };

    ZRLogRateLimit();
    ZRLogRateLimit(const ZRLogRateLimit &) = delete;
    ZRLogRateLimit &operator=(const ZRLogRateLimit &) = delete;

    // The one the limited macros use.
    static ZRLogRateLimit &shared();

    // Tests set their own; an empty clock restores the steady clock.
    void setClock(Clock clock);
    // Forgets every cause, as a new process log starts.
    void clear();

    // A call from `site` (the call site, e.g. "ZRQuoteCache.cpp:574") for
    // `cause` (what repeats there; empty when the site is the cause).
    Verdict admit(std::string_view site, std::string_view cause);
    Verdict admit(std::string_view site, const QString &cause);
    Verdict admit(std::string_view site, const char *cause) { return admit(site, std::string_view(cause)); }

private:
    struct Window
    {
        int64_t openedAt = 0;
        uint64_t folded = 0;
        bool opened = false;
    };
    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
    };

    Verdict admitLocked(Window &window, int64_t now);

    std::mutex m_mutex;
    Clock m_clock;
    std::string m_key; // reused for the look-up
    std::unordered_map<std::string, Window, KeyHash, std::equal_to<>> m_windows;
    Window m_overflow;
};

// What a written line adds for its folded calls; empty for none.
ZRCORE_EXPORT std::string logFoldedSuffix(uint64_t folded);

} // namespace zr

#define ZRLOG_AT_LIMITED(level, category, cause, fmtstr, ...)                                       \
    do {                                                                                            \
        ::zr::zr_log *zr_log_obj_ = ::zr::g_zr_log_ptr;                                             \
        if (zr_log_obj_ && zr_log_obj_->isEnabled((level), (category))) {                           \
            static const ::zr::LogSite zr_log_site_{::zr::logFileName(__FILE__),                    \
                                                    ::zr::logFunctionName(__PRETTY_FUNCTION__)};    \
            static const std::string zr_log_at_ = ::fmt::format("{}:{}", zr_log_site_.file, __LINE__); \
            const ::zr::ZRLogRateLimit::Verdict zr_log_verdict_ =                                   \
                ::zr::ZRLogRateLimit::shared().admit(zr_log_at_, (cause));                          \
            if (zr_log_verdict_.write) {                                                            \
                zr_log_obj_->write((level), (category),                                             \
                    ::fmt::format("[{}:{}][{}] " fmtstr "{}", zr_log_site_.file, __LINE__,          \
                                  zr_log_site_.function __VA_OPT__(, ) __VA_ARGS__,                 \
                                  ::zr::logFoldedSuffix(zr_log_verdict_.folded)));                  \
            }                                                                                       \
        }                                                                                           \
    } while (false)

#define ZRLOG_WARN_LIMITED(cat, cause, ...) ZRLOG_AT_LIMITED(::zr::kZRLogWarning, ::zr::EnZRLogCategory::cat, cause, __VA_ARGS__)
#define ZRLOG_ERROR_LIMITED(cat, cause, ...) ZRLOG_AT_LIMITED(::zr::kZRLogError, ::zr::EnZRLogCategory::cat, cause, __VA_ARGS__)
