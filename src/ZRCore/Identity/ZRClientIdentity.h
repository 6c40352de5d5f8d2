#pragma once

#include "ZRCore/Identity/ZRIdentitySnapshot.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The process-wide description of this client installation that the servers
// see, published in three forms: the six identity headers of every server
// request, a user-agent suffix for the web view, and an immutable snapshot.
//
// Filled from build constants by initFromBuild; the theme, price-colour,
// language and network code change it through the setters. Every change
// rebuilds a whole snapshot and publishes it atomically: readers never wait
// for writers. All operations may be called from any thread; listener
// callbacks run on the setter's thread after its lock is released, so a
// callback may call back in.
class ZRCORE_EXPORT ZRClientIdentity
{
public:
    using Headers = std::map<std::string, std::string>;

    static ZRClientIdentity &instance();

    // The first call fills the build values and the defaults (language "zhCn",
    // theme "black", network "WIFI", each only if still empty); later calls do nothing.
    void initFromBuild();
    // Rebuilds the snapshot (for instance after a consent change); notifies nobody.
    void refresh();

    // A default snapshot before initFromBuild.
    ZRIdentitySnapshot snapshot() const;
    std::string userAgent() const;
    // "X-source", "X-device-id", "X-device-info", "X-product", "X-lang", "X-net",
    // ordered by name; the same six with empty parts before initFromBuild.
    Headers identityHeaders() const;
    // One line for logs: user agent, headers (the device id masked) and build channel.
    std::string describe() const;

    // These three notify the listeners when the value changed (and the identity is initialised).
    void setLanguageTag(const std::string &tag);
    void setThemeName(const std::string &name);
    void setTrendColorType(int32_t type);
    // These two rebuild when the value changed and notify nobody.
    void setNetworkType(const std::string &type);
    void setLegacyIosCompatTokenEnabled(bool enabled);

    bool legacyIosCompatTokenEnabled() const;
    // The flag is not stored: does nothing.
    void persistLegacyIosCompatTokenEnabled() const;

    // Ids count up from 1.
    int32_t addChangeListener(std::function<void()> callback);
    // An id never issued does nothing.
    void removeChangeListener(int32_t id);

    ZRClientIdentity(const ZRClientIdentity &) = delete;
    ZRClientIdentity &operator=(const ZRClientIdentity &) = delete;

private:
    ZRClientIdentity();
    ~ZRClientIdentity();

    struct Private;
    // Runs `store` under the writer mutex; when it reports a change, rebuilds
    // and returns the listeners to notify once the mutex is released.
    std::vector<std::function<void()>> applyChange(const std::function<bool()> &store, bool notify);
    // Caller holds the writer mutex.
    void rebuildLocked();
    std::vector<std::function<void()>> listenerSnapshotLocked() const;
    std::shared_ptr<const ZRIdentitySnapshot> current() const;

    std::unique_ptr<Private> d;
};
