/*
 * Keeps consent in one atomic; a thread that loads a new value also sees the writes made before
 * its store.
 */
#include "ZRCore/Analytics/ZRTrackConsent.h"

#include <atomic>

namespace {

std::atomic<bool> &consentFlag()
{
    static std::atomic<bool> flag{false};
    return flag;
}

} // namespace

bool ZRTrackConsent::isGiven()
{
    return consentFlag().load(std::memory_order_acquire);
}

void ZRTrackConsent::set(bool given)
{
    consentFlag().store(given, std::memory_order_release);
}
