#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <string>

// A process-wide table of key=value entries read from ".env"-style files.
// Values are taken byte for byte; keys are case-sensitive.
namespace ZREnvProvider {

// Adds the file's entries, later lines and later files winning; a missing or
// unreadable file leaves the table unchanged.
ZRCORE_EXPORT void load(const std::string &path);
// The value, or the empty string when the key is absent.
ZRCORE_EXPORT std::string get(const std::string &key);
// Whether the key is present, also with an empty value.
ZRCORE_EXPORT bool has(const std::string &key);
ZRCORE_EXPORT void clear();

} // namespace ZREnvProvider
