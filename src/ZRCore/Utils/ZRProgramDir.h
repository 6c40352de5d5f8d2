#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <string>

// The folder of the running program (UTF-8), the data-home fallback of the
// services in ZRCore; empty while there is no application object.
ZRCORE_EXPORT std::string zrProgramDir();
