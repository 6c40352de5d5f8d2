#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <string>

// Facts about the running session that every later crash report carries. The
// crash reporter itself is started by the launcher; this only adds to it, and
// does nothing harmful when no reporter runs.
class ZRCORE_EXPORT IZRCrashContext
{
public:
    // Sets the report tag "server_env" ("sit", "uat", "prd"); an empty key
    // leaves the previous tag.
    static void setServerEnvironment(const std::string &key);
};
