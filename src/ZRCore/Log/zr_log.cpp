/*
 * Defines the shared log pointer and looks up category names by index, with a bounds check so that
 * a cast value of 11 cannot read past the table.
 */
#include "ZRCore/Log/zr_log.h"

namespace zr {

std::atomic<zr_log *> g_zr_log_ptr{nullptr};

zr_log::~zr_log() = default;

const char *zrLogCategoryName(EnZRLogCategory category) noexcept
{
    static constexpr const char *kNames[kZRLogCategoryCount] = {
        "", "Core", "BaseBiz", "StdUI", "BizData", "Quote", "Trade", "News", "Network", "Plugin", "Web",
    };
    const auto index = static_cast<unsigned>(category);
    return index < kZRLogCategoryCount ? kNames[index] : "";
}

} // namespace zr
