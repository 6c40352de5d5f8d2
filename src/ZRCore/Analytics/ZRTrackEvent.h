#pragma once

#include "ZRCore/Analytics/ZRTrackProperties.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <cstdint>
#include <string>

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

// One analytics event as the tracking engine queues, stores and uploads it.
struct ZRTrackEvent
{
    std::string type;        // "track"; "track_signup" and "profile_set" from identify
    std::string event;       // event name, may be empty
    std::string distinct_id; // login id when set, else the anonymous id, at creation
    std::string original_id; // the anonymous id on "$SignUp" only
    std::string event_id;    // random UUID, lower-case, hyphens, no braces
    int64_t time_ms = 0;     // wall clock at creation, ms since 1970-01-01 UTC
    ZRTrackProperties props; // the caller's, completed with the preset properties when queued
};
