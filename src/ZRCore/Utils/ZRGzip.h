#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <string>

namespace ZRGzip {

// A gzip stream of `data` built in memory; empty for empty input, on failure,
// and for inputs of 4 GiB or more.
ZRCORE_EXPORT std::string compress(const std::string &data);

} // namespace ZRGzip
