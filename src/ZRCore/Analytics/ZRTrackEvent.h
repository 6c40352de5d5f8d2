#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>

// The built-in analytics events.
enum EnZRTrackEvent : uint8_t {
    kZRTrackViewScreen = 1,
    kZRTrackWidgetClick = 2,
    kZRTrackUserLogin = 3,
    kZRTrackTradeLogin = 4,
    kZRTrackTradeEntrust = 5,
    kZRTrackAccountSwitch = 6,
    kZRTrackJumpOpenAccount = 7,
};

// The event name sent to the collector ("event_view_screen", ...); the empty
// text for a value outside the table.
ZRCORE_EXPORT const char *ZRTraitEventName(EnZRTrackEvent event);

// Property names the system itself sets.
inline constexpr const char *kZRPropViewName = "prop_view_name";
inline constexpr const char *kZRPropWidgetName = "prop_widget_name";
inline constexpr const char *kZRPropDuration = "prop_duration";
inline constexpr const char *kZRPropUserType = "prop_user_type";
