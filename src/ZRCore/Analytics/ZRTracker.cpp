#include "ZRCore/Analytics/ZRTracker.h"

#include "ZRCore/Analytics/ZRTrackConsent.h"

bool ZRTracker::isConsented()
{
    return ZRTrackConsent::isGiven();
}
