#pragma once

#include "ZRCore/Analytics/ZRTrackBackendConfig.h"
#include "ZRCore/Analytics/ZRTrackEvent.h"
#include "ZRCore/Analytics/ZRTrackProperties.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ZRHttpResponse;

// The machinery behind ZRTracker: the tracked identity, the preset properties
// merged into every event, the persistent queue "zr_track.db" and batched
// uploads through the backend with growing retry delays.
//
// Callers on any thread only build events and append them to an in-memory
// queue; everything else (storage, batching, sending, results) runs on the
// posting service's serial worker. The instance lives on the main thread from
// first use to process exit; init and unInit are called there.
//
// Bounds: a batch carries at most kMaxBatchEvents events; at most
// kMaxQueuedEvents wait in memory and in the table, the oldest dropped beyond;
// a batch the collector refuses as malformed (4xx other than 408 and 429) is
// dropped instead of retried.
class ZRCORE_EXPORT ZRTrackerEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSendIntervalMs = 15000;
    static constexpr int kSendThreshold = 20;
    static constexpr int kMaxBatchEvents = 200;
    static constexpr int kMaxQueuedEvents = 10000;
    static constexpr int kDeleteChunk = 500;
    static constexpr const char *kStoreFileName = "zr_track.db";
    static constexpr const char *kStoreConnection = "zr_track_db";
    static constexpr const char *kSendTimerName = "zr_track_send_timer";

    static ZRTrackerEngine &instance();

    // Chooses the backend, loads the identity and presets, starts the send
    // timer and, on the worker, opens the store and loads what it holds.
    // False for an unknown backend; true when already running.
    bool init(const ZRTrackBackendConfig &config, const std::string &backendName);
    // Stores what was handed in, closes the store and drops the backend;
    // blocks until the worker has done its part. Undelivered events stay in
    // the table for the next start.
    void unInit();
    bool isRunning() const;

    // An ordinary event ("track") for the current identity, stamped now.
    ZRTrackEvent makeEvent(const std::string &name, const ZRTrackProperties &props);
    // Dropped unless running with consent.
    void enqueue(ZRTrackEvent event);
    // Posts drain and send to the worker when running.
    void flush();

    // Switches events to the user id and queues "$SignUp" (and "profile_set"
    // when the user type is given); only while running.
    void identify(const std::string &userId, const std::string &userType);
    void resetIdentify();
    // Withdrawing while running flushes what was queued before.
    void setConsented(bool consented);
    // Read from the settings, or created and stored, on first use.
    std::string anonymousId();
    // The current distinct id: the login id when set, else the anonymous id.
    std::string distinctId();

    // Delay before retry `attempt` (1 after the first failure): 2 000 ms
    // doubling up to 32 000 ms.
    static int retryDelayMs(int attempt);

    // The stored form of one queued event (compact JSON); decoding fails only
    // for text that is not a JSON object.
    static std::string encodeWire(const ZRTrackEvent &event);
    static bool decodeWire(const std::string &wire, ZRTrackEvent &event);

private:
    ZRTrackerEngine();
    ~ZRTrackerEngine() override;

    // Worker steps.
    void drain();
    void persistEvents(const std::vector<ZRTrackEvent> &events);
    void doSend();
    void onSendResult(uint64_t generation, const ZRHttpResponse &response);
    void scheduleRetry(uint64_t generation);
    void retryDue(uint64_t generation);
    void reclaimWaitingBatch();
    void enforceQueueCap();
    void deleteEvents(const std::vector<std::string> &ids);
    bool openStore();
    void loadPendingEvents();
    void closeStore();
    void stopOnWorker();

    // Main thread, at init.
    void loadPresetProperties();
    bool isFirstDay();

    void postToWorker(std::function<void()> step);
    // Posts the step to the worker and blocks until it ran or was discarded;
    // true when it ran.
    bool runOnSerialAndWait(std::function<void()> step);

    struct Private;
    std::unique_ptr<Private> d;
};
