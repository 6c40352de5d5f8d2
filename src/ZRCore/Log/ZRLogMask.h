#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <string>
#include <string_view>

namespace zr {

// How a secret (key, session, uin, phone) may appear in a log line:
// "****" followed by its last four characters, or "****" alone when it has four or fewer.
ZRCORE_EXPORT std::string maskSecret(std::string_view secret);

} // namespace zr
