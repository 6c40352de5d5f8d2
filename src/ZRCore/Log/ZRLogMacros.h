#pragma once

// Call-site logging. A call checks the log pointer, its id, the level and the
// category before any argument is formatted, so a disabled call costs a few loads.
//
//   ZRLOG_INFO(Core, "[post] pool ready, threads={}", n);
//
// The text is prefixed with "[file:line][Class::function] ".

#include "ZRCore/Log/zr_log.h"

#include <QByteArray>
#include <QString>

#include <fmt/format.h>

#include <string_view>

template<>
struct fmt::formatter<QString> : fmt::formatter<std::string_view>
{
    template<typename Ctx>
    auto format(const QString &s, Ctx &ctx) const
    {
        const QByteArray utf8 = s.toUtf8();
        return fmt::formatter<std::string_view>::format(std::string_view(utf8.constData(), size_t(utf8.size())), ctx);
    }
};

template<>
struct fmt::formatter<QByteArray> : fmt::formatter<std::string_view>
{
    template<typename Ctx>
    auto format(const QByteArray &b, Ctx &ctx) const
    {
        return fmt::formatter<std::string_view>::format(std::string_view(b.constData(), size_t(b.size())), ctx);
    }
};

namespace zr {

// A call site's file and function names, worked out on its first written call.
struct LogSite
{
    const char *file;
    std::string_view function;
};

} // namespace zr

#define ZRLOG_AT(level, category, fmtstr, ...)                                                      \
    do {                                                                                            \
        ::zr::zr_log *zr_log_obj_ = ::zr::g_zr_log_ptr.load(std::memory_order_acquire);            \
        if (zr_log_obj_ && zr_log_obj_->isEnabled((level), (category))) {                           \
            static const ::zr::LogSite zr_log_site_{::zr::logFileName(__FILE__),                    \
                                                    ::zr::logFunctionName(__PRETTY_FUNCTION__)};    \
            zr_log_obj_->write((level), (category),                                                 \
                ::fmt::format("[{}:{}][{}] " fmtstr, zr_log_site_.file, __LINE__,                   \
                              zr_log_site_.function __VA_OPT__(, ) __VA_ARGS__));                   \
        }                                                                                           \
    } while (false)

#define ZRLOG_VERBOSE(cat, ...) ZRLOG_AT(::zr::kZRLogVerbose, ::zr::EnZRLogCategory::cat, __VA_ARGS__)
#define ZRLOG_DEBUG(cat, ...) ZRLOG_AT(::zr::kZRLogDebug, ::zr::EnZRLogCategory::cat, __VA_ARGS__)
#define ZRLOG_INFO(cat, ...) ZRLOG_AT(::zr::kZRLogInfo, ::zr::EnZRLogCategory::cat, __VA_ARGS__)
#define ZRLOG_WARN(cat, ...) ZRLOG_AT(::zr::kZRLogWarning, ::zr::EnZRLogCategory::cat, __VA_ARGS__)
#define ZRLOG_ERROR(cat, ...) ZRLOG_AT(::zr::kZRLogError, ::zr::EnZRLogCategory::cat, __VA_ARGS__)
#define ZRLOG_FATAL(cat, ...) ZRLOG_AT(::zr::kZRLogFatal, ::zr::EnZRLogCategory::cat, __VA_ARGS__)
