#pragma once

#include "ZRCore/Analytics/ZRTrackEvent.h"
#include "ZRCore/Analytics/ZRTrackProperties.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <string>

// The static analytics facade. Tracking runs once init found a collector
// address (the ".env" beside the program, else the server environment's
// address from setServerUrl); events are kept only while it runs and the user
// has consented. Every call may come from any thread; init and unInit belong
// to the main thread.
class ZRCORE_EXPORT ZRTracker
{
public:
    ZRTracker() = delete;

    // Reads the collector settings, starts the engine and the automatic
    // filter. True when tracking runs (also when it already did).
    static bool init();
    // Removes the filter, stops the engine (undelivered events stay stored)
    // and forgets the ".env" values.
    static void unInit();
    // The server environment's collector address; starts a deferred init
    // when tracking is off and consent is given.
    static void setServerUrl(const std::string &url);
    // Stores the choice ("track"/"consented"), applies it and refreshes the
    // client identity. Withdrawing still sends what was queued before.
    static void setConsented(bool consented);
    // Whether the user has consented to analytics in this run (false until
    // granted; a consent stored by an earlier run is not read back).
    static bool isConsented();
    static bool isInitialized();

    // Events from now on carry the user id; queues the sign-up link (and the
    // user type, when given). Only while tracking runs.
    static void identify(const std::string &userId, const std::string &userType);
    static void resetIdentify();

    static void track(EnZRTrackEvent event, const ZRTrackProperties &props);
    static void trackWithName(const std::string &eventName, const ZRTrackProperties &props);
    // "event_widget_click"; the view name only when not empty.
    static void trackClick(const std::string &widgetName, const std::string &viewName);
    // "event_view_screen".
    static void trackScreen(const std::string &viewName);
    // Sends what is queued now, without waiting for the timer or the threshold.
    static void flush();
};
