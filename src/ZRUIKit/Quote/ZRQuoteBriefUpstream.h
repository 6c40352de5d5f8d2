#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <optional>
#include <string>

// The logged-in user's quote upstream (empty without a user data service);
// none while no session with a user and a token is current.
ZRUIKIT_EXPORT std::optional<std::string> currentUpstream();
