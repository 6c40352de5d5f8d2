#pragma once

// The launcher's use of the data-home rule: it compiles its own copy of the
// header-level ZRPaths functions and links nothing of the system.
#include "ZRCore/Utils/ZRPaths.h"

#include <string>

namespace ZRPaths {

// "crash" in the data home (`fallback`, the executable's folder, when no other
// source gives one), created on the way; empty when there is no data home.
std::string crashDir(const std::string &fallback);

} // namespace ZRPaths
