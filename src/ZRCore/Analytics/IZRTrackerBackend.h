#pragma once

#include "ZRCore/Analytics/ZRTrackBackendConfig.h"
#include "ZRCore/Analytics/ZRTrackEvent.h"
#include "ZRCore/Network/ZRHttpResponse.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <functional>
#include <string>
#include <vector>

// How a batch of analytics events travels to a collector. The tracking engine
// calls init once on the thread that starts tracking and sendBatch on its
// worker; the backend reports every outcome through the callback, exactly once.
class ZRCORE_EXPORT IZRTrackerBackend
{
public:
    using ResultCallback = std::function<void(ZRHttpResponse)>;

    virtual ~IZRTrackerBackend();

    virtual void init(const ZRTrackBackendConfig &config) = 0;
    // The callback runs where the HTTP client answers, or at once on the
    // calling thread when the backend answers itself.
    virtual void sendBatch(const std::vector<ZRTrackEvent> &events, ResultCallback callback) = 0;
    // One event as compact JSON in the collector's format; no side effects.
    virtual std::string encodeEvent(const ZRTrackEvent &event) const = 0;
};
