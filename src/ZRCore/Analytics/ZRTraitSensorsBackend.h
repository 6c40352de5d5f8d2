#pragma once

#include "ZRCore/Analytics/IZRTrackerBackend.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <string>

// The collector backend ("sensors"): a batch becomes one compact JSON array of
// event objects, gzip-compressed and posted in one request without the
// session hooks. The body and headers of the collector's answer are not read;
// the HTTP client's success flag is the outcome.
class ZRCORE_EXPORT ZRTraitSensorsBackend : public IZRTrackerBackend
{
public:
    static constexpr int kRequestTimeoutMs = 10000;

    void init(const ZRTrackBackendConfig &config) override;
    void sendBatch(const std::vector<ZRTrackEvent> &events, ResultCallback callback) override;
    std::string encodeEvent(const ZRTrackEvent &event) const override;

    // The server URL with "token=<token>" appended to its query; unchanged for an empty token.
    std::string uploadUrl() const;

private:
    ZRTrackBackendConfig m_config;
};
