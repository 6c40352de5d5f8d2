#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <atomic>
#include <cstdint>
#include <cstddef>
#include <string_view>

namespace zr {

// Level numbers as the log files carry them.
enum EnZRLogLevel : uint8_t {
    kZRLogVerbose = 0,
    kZRLogDebug = 1,
    kZRLogInfo = 2,
    kZRLogWarning = 3,
    kZRLogError = 4,
    kZRLogFatal = 5,
};
// The level names in level order, as settings and log lines spell them.
inline constexpr std::string_view kZRLogLevelNames[] = {"verbose", "debug", "info", "warning", "error", "fatal"};

// Every library logs under a category of its own; the index is what a call passes.
enum class EnZRLogCategory : uint8_t {
    Root = 0,
    Core = 1,
    BaseBiz = 2,
    StdUI = 3,
    BizData = 4,
    Quote = 5,
    Trade = 6,
    News = 7,
    Network = 8,
    Plugin = 9,
    Web = 10,
};
inline constexpr int kZRLogCategoryCount = 11;

// The category names in index order, as the log object is created with them.
ZRCORE_EXPORT const char *zrLogCategoryName(EnZRLogCategory category) noexcept;

// The process log object. Call sites only test isEnabled() and hand over the
// finished text; how records reach their appenders is the implementation's.
class ZRCORE_EXPORT zr_log
{
public:
    virtual ~zr_log();

    // 0 when the log could not be created; such a log takes no records.
    uint64_t id() const noexcept { return m_id; }

    bool isEnabled(EnZRLogLevel level, EnZRLogCategory category) const noexcept
    {
        return m_id != 0
            && (m_levelMask.load(std::memory_order_relaxed) >> level & 1u)
            && (m_categoryMask.load(std::memory_order_relaxed) >> static_cast<unsigned>(category) & 1u);
    }

    virtual void write(EnZRLogLevel level, EnZRLogCategory category, std::string_view text) = 0;

protected:
    uint64_t m_id = 0;
    std::atomic<uint32_t> m_levelMask{0};
    std::atomic<uint32_t> m_categoryMask{(1u << kZRLogCategoryCount) - 1};
};

// Null until the log set-up succeeds and again after shut-down; every call
// site reads it, on any thread. A log set here stays readable for as long as
// a call may hold it: the process log is closed at shut-down, never freed.
ZRCORE_EXPORT extern std::atomic<zr_log *> g_zr_log_ptr;

// The base name of a source path, computed where the call site is compiled.
constexpr const char *logFileName(const char *path) noexcept
{
    const char *name = path;
    for (const char *p = path; *p; ++p) {
        if (*p == '/' || *p == '\\')
            name = p + 1;
    }
    return name;
}

// "Scope::function" from the compiler's full signature text
// ("static bool ZRDatabase::execute(const QString&, ...)" gives "ZRDatabase::execute"),
// so log lines name the function with its class. A leading anonymous namespace
// is dropped in both compilers' spellings: GCC's "{anonymous}::" and clang's
// "(anonymous namespace)::", whose parenthesis and blank are not the
// signature's.
constexpr std::string_view logFunctionName(std::string_view pretty) noexcept
{
    constexpr std::string_view clangAnonymous = "(anonymous namespace)";
    std::size_t open = std::string_view::npos;
    int depth = 0;
    for (std::size_t i = 0; i < pretty.size(); ++i) {
        const char c = pretty[i];
        if (c == '<')
            ++depth;
        else if (c == '>' && depth > 0)
            --depth;
        else if (c == '(' && pretty.substr(i, clangAnonymous.size()) == clangAnonymous)
            i += clangAnonymous.size() - 1;
        else if (c == '(' && depth == 0) {
            open = i;
            break;
        }
    }
    if (open == std::string_view::npos)
        return pretty;
    std::size_t begin = 0;
    depth = 0;
    for (std::size_t i = open; i > 0; --i) {
        const char c = pretty[i - 1];
        if (c == '>')
            ++depth;
        else if (c == '<' && depth > 0)
            --depth;
        else if (c == ')' && i >= clangAnonymous.size()
                 && pretty.substr(i - clangAnonymous.size(), clangAnonymous.size()) == clangAnonymous)
            i -= clangAnonymous.size() - 1;
        else if (c == ' ' && depth == 0) {
            begin = i;
            break;
        }
    }
    std::string_view name = pretty.substr(begin, open - begin);
    constexpr std::string_view anonymousPrefixes[] = {"{anonymous}::", "(anonymous namespace)::"};
    for (const std::string_view anonymous : anonymousPrefixes) {
        if (name.substr(0, anonymous.size()) == anonymous)
            name.remove_prefix(anonymous.size());
    }
    return name;
}

} // namespace zr
