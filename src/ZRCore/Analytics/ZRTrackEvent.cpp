/*
 * Maps each built-in event to the name the collector receives.
 */
#include "ZRCore/Analytics/ZRTrackEvent.h"

const char *ZRTraitEventName(EnZRTrackEvent event)
{
    // Without a default case, a compiler can warn when a new enumerator has no name here.
    switch (event) {
    case kZRTrackViewScreen: return "event_view_screen";
    case kZRTrackWidgetClick: return "event_widget_click";
    case kZRTrackUserLogin: return "event_user_login";
    case kZRTrackTradeLogin: return "event_trade_login";
    case kZRTrackTradeEntrust: return "event_trade_entrust";
    case kZRTrackAccountSwitch: return "event_account_switch";
    case kZRTrackJumpOpenAccount: return "event_jump_open_account";
    }
    return "";
}
