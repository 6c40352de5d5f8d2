#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <string>

// Cache keys of the image manager. One key names a source in the memory
// caches and on disk; the wanted size is never part of it.
namespace zr_image {

// Canonical form of a source: white space trimmed, fragment dropped; a URL
// with "://" gets its scheme and authority lower-cased; another scheme ("qrc:")
// gets the scheme lower-cased; a path (a drive letter included) gets forward
// slashes, runs of slashes collapsed.
ZRCORE_EXPORT std::string normalizeSource(const std::string &source);
// env + "|" + normalizeSource(source).
ZRCORE_EXPORT std::string makeKey(const std::string &env, const std::string &source);

} // namespace zr_image
