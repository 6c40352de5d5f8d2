#pragma once

#include "ZRCore/ZRCoreGlobal.h"

// The process-wide analytics consent flag. It starts false in every run and is
// never read back from the settings: only ZRTracker::setConsented changes it
// (after storing the user's choice), and ZRTracker::isConsented reads it.
// Atomic; any thread.
class ZRCORE_EXPORT ZRTrackConsent
{
public:
    static bool isGiven();
    static void set(bool given);
};
