#pragma once

// Folding of log lines that repeat, and the limited call-site macros built on
// it. A call that can repeat (per push, frame, item, reply or paint) uses the
// limited form: per call site and cause at most one line a second, and the
// count of the calls left out is written when their second is over. The
// cause names what repeats there ("" when the call site says it all):
//
//   ZRLOG_WARN_LIMITED(Quote, tag, "[cache] stale {} dropped code={}", tag, code);
//
// A call whose line is worth less often names its own window, and says
// whether it starts a new run of its cause (a change of state), which is
// written at once:
//
//   ZRLOG_INFO_LIMITED_WINDOW(Quote, "idle", 30000, turned, "[push] no hits subscribed={}", n);

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zr {

// Per cause, the first call is written and opens a window of the length the
// call gives (kWindowMs unless it says otherwise); later calls inside the
// window are only counted. When the window ends with calls left out, their
// count is written: on the cause's own next call, as the end of that call's
// line, or else as a line of its own carrying the text of the window's first
// call, which opens the next window. A window opened so has no text until its
// first call keeps one (formatted, not written). The end is seen by the next limited call of any cause or by
// writeEnded() (the process log calls it every second), and clear() writes
// every count still open. So a cause writes at most one line a window and no
// count is lost. A call that restarts its cause's window is written at once
// with the count so far and opens the next window, unless the window opened
// less than kWindowMs ago (then it is counted like any other).
//
// Any thread: the look-up and update of a cause are one locked step; lines
// are written outside the lock, to the process log (or the log writeEnded()
// is given, so the log's own thread never reads the process log pointer). At
// most kMaxCauses causes are kept, in the order their windows end; windows
// are let go from the front as soon as their end is seen, with no walk over
// the rest, so a full table holds only open windows, and new causes then
// share one window until room is made; its count is written at the highest
// level folded in.
class ZRCORE_EXPORT ZRLogRateLimit
{
public:
    static constexpr int64_t kWindowMs = 1000;
    static constexpr std::size_t kMaxCauses = 512;

    // Milliseconds of a monotonic clock.
    using Clock = std::function<int64_t()>;

    // A call site: its line's prefix ("[file:line][Class::function] ") and
    // what its lines are written as.
    struct Site
    {
        std::string prefix;
        EnZRLogLevel level = kZRLogWarning;
        EnZRLogCategory category = EnZRLogCategory::Root;
    };

    struct Verdict
    {
        bool write = true;
        // Not written, but its text is kept for its window's count line.
        bool keepText = false;
        uint64_t folded = 0; // calls left out in the cause's window before this one
        int64_t windowMs = kWindowMs; // that window's length
        uint64_t opening = 0; // which opening of the window the call went into
    };

    ZRLogRateLimit();
    ZRLogRateLimit(const ZRLogRateLimit &) = delete;
    ZRLogRateLimit &operator=(const ZRLogRateLimit &) = delete;

    // The one the limited macros use.
    static ZRLogRateLimit &shared();

    // Tests set their own; an empty clock restores the steady clock.
    void setClock(Clock clock);
    // Writes the count of every open window that left calls out, then
    // forgets every cause, as at shut-down or when a new process log starts.
    void clear();
    // Writes the counts of the windows that have ended to `log` (none when null).
    void writeEnded(zr_log *log);

    // A call from `site` for `cause` (what repeats there; empty when the site
    // is the cause); a window it opens lasts `windowMs`; `restart` when it
    // starts a new run. A call to be written is then handed to written(), and
    // so is a folded one whose text is kept.
    Verdict admit(const Site &site, std::string_view cause, int64_t windowMs = kWindowMs, bool restart = false);
    Verdict admit(const Site &site, const QString &cause, int64_t windowMs = kWindowMs, bool restart = false);
    Verdict admit(const Site &site, const char *cause, int64_t windowMs = kWindowMs, bool restart = false)
    {
        return admit(site, std::string_view(cause), windowMs, restart);
    }
    // Writes the admitted call's `text` (after the site's prefix) with the
    // verdict's count when the verdict says so, and keeps it as its window's
    // text when the window has none yet.
    void written(const Site &site, std::string_view cause, const Verdict &verdict, std::string text);
    void written(const Site &site, const QString &cause, const Verdict &verdict, std::string text);
    void written(const Site &site, const char *cause, const Verdict &verdict, std::string text)
    {
        written(site, std::string_view(cause), verdict, std::move(text));
    }

private:
    struct Window
    {
        std::string key; // the site's prefix, kKeySeparator, the cause
        EnZRLogLevel level = kZRLogWarning;
        EnZRLogCategory category = EnZRLogCategory::Root;
        std::string text;
        int64_t openedAt = 0;
        int64_t windowMs = kWindowMs;
        uint64_t folded = 0;
        uint64_t opening = 0;
        bool opened = false;
    };
    struct Line
    {
        EnZRLogLevel level;
        EnZRLogCategory category;
        std::string text;
    };
    struct KeyHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>()(key); }
    };

    const std::string &keyOf(const Site &site, std::string_view cause);
    bool hasEnded(const Window &window, int64_t now) const;
    void endWindowsLocked(int64_t now, std::string_view caller, Verdict &callerVerdict, std::vector<Line> &lines);
    void openLocked(Window &window, int64_t now);
    void placeLocked(std::list<Window>::iterator window);
    static Line countLine(const Window &window);
    static Line overflowLine(const Window &window);
    static void writeLines(zr_log *log, const std::vector<Line> &lines);

    std::mutex m_mutex;
    Clock m_clock;
    std::string m_key; // reused for the look-up
    std::list<Window> m_windows; // the first to end first
    std::unordered_map<std::string_view, std::list<Window>::iterator, KeyHash, std::equal_to<>> m_index;
    Window m_overflow; // shared by new causes while the table is full
    uint64_t m_openings = 0;
};

// What a written line adds for `folded` calls left out of a window of
// `windowMs`; empty for none.
ZRCORE_EXPORT std::string logFoldedSuffix(uint64_t folded, int64_t windowMs);

} // namespace zr

#define ZRLOG_AT_LIMITED(level, category, cause, windowMs, restart, fmtstr, ...)                    \
    do {                                                                                            \
        ::zr::zr_log *zr_log_obj_ = ::zr::g_zr_log_ptr.load(std::memory_order_acquire);            \
        if (zr_log_obj_ && zr_log_obj_->isEnabled((level), (category))) {                           \
            static const ::zr::ZRLogRateLimit::Site zr_log_site_{                                   \
                ::fmt::format("[{}:{}][{}] ", ::zr::logFileName(__FILE__), __LINE__,                 \
                              ::zr::logFunctionName(__PRETTY_FUNCTION__)),                          \
                (level), (category)};                                                               \
            const auto &zr_log_cause_ = (cause);                                                    \
            const ::zr::ZRLogRateLimit::Verdict zr_log_verdict_ =                                   \
                ::zr::ZRLogRateLimit::shared().admit(zr_log_site_, zr_log_cause_, (windowMs), (restart)); \
            if (zr_log_verdict_.write || zr_log_verdict_.keepText)                                  \
                ::zr::ZRLogRateLimit::shared().written(zr_log_site_, zr_log_cause_, zr_log_verdict_,  \
                                                       ::fmt::format(fmtstr __VA_OPT__(, ) __VA_ARGS__)); \
        }                                                                                           \
    } while (false)

#define ZRLOG_DEBUG_LIMITED(cat, cause, ...) \
    ZRLOG_AT_LIMITED(::zr::kZRLogDebug, ::zr::EnZRLogCategory::cat, cause, ::zr::ZRLogRateLimit::kWindowMs, false, \
                     __VA_ARGS__)
#define ZRLOG_INFO_LIMITED_WINDOW(cat, cause, windowMs, restart, ...) \
    ZRLOG_AT_LIMITED(::zr::kZRLogInfo, ::zr::EnZRLogCategory::cat, cause, windowMs, restart, __VA_ARGS__)
#define ZRLOG_INFO_LIMITED(cat, cause, ...) \
    ZRLOG_INFO_LIMITED_WINDOW(cat, cause, ::zr::ZRLogRateLimit::kWindowMs, false, __VA_ARGS__)
#define ZRLOG_WARN_LIMITED(cat, cause, ...) \
    ZRLOG_AT_LIMITED(::zr::kZRLogWarning, ::zr::EnZRLogCategory::cat, cause, ::zr::ZRLogRateLimit::kWindowMs, false, \
                     __VA_ARGS__)
#define ZRLOG_ERROR_LIMITED(cat, cause, ...) \
    ZRLOG_AT_LIMITED(::zr::kZRLogError, ::zr::EnZRLogCategory::cat, cause, ::zr::ZRLogRateLimit::kWindowMs, false, \
                     __VA_ARGS__)
