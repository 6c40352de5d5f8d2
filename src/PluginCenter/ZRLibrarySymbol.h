#pragma once

#include "PluginCenter/ZRPluginCenterGlobal.h"

#include <string>

// Looks up an exported function of an opened library (a dlopen handle) in
// that library's own file only. The platform's lookup by handle also
// searches every library it depends on, so a library without the entry point
// would hand out a dependency's as its own.
class ZRPLUGINCENTER_EXPORT ZRLibrarySymbol
{
public:
    // The address of `symbol` when the library's own file defines it; null
    // otherwise, with the reason in `error` when given (naming the file that
    // defines it instead, if one does).
    static void *resolve(void *library, const char *symbol, std::string *error = nullptr);
};
