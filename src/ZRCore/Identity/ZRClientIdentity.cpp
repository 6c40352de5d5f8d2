/*
 * Builds an immutable identity snapshot from build constants, system facts and a few changeable
 * settings, and publishes it through an atomic shared pointer. Writers lock the writer mutex,
 * change a field of Private and call rebuildLocked; readers load the pointer without that mutex
 * and keep their snapshot alive while newer ones replace it. Until initFromBuild has run, setters
 * store their values but publish nothing. Callbacks are copied under the mutex and called after
 * its release, because a std::mutex must not be locked again by the thread that holds it.
 */
#include "ZRCore/Identity/ZRClientIdentity.h"

#include "ZRCore/Analytics/ZRTracker.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRMacAddress.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QSysInfo>
#include <QUuid>

#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace {

// Build constants of this client: what the servers expect to read.
constexpr const char *kPlatform = "zorathquill-desktop-windows";
constexpr const char *kDevicePlatform = "windows_x86_64";
constexpr const char *kAppId = "com.zorathquill.desktop";
constexpr const char *kAppVersion = "1.0.0";
constexpr long long kBuildNumber = 2026110201;
constexpr const char *kBuildChannel = "rc";
constexpr const char *kChannelId = "direct";
constexpr const char *kProduct = "pc";
constexpr const char *kSource = "101";

constexpr const char *kConfigGroup = "app";
constexpr const char *kInstallationIdKey = "installation_id";

// Every item begins with a space, the first one too, so the result can follow another user agent
// directly: " platform/x appId/y".
void appendItem(std::string &out, const char *key, const std::string &value)
{
    out += ' ';
    out += key;
    out += '/';
    out += value;
}

std::string buildUserAgent(const ZRIdentitySnapshot &s)
{
    std::string ua;
    appendItem(ua, "platform", s.platform);
    appendItem(ua, "appId", s.appId);
    appendItem(ua, "appVersion", s.appVersion);
    appendItem(ua, "softwareVersion", s.softwareVersion);
    appendItem(ua, "systemVersion", s.systemVersion);
    appendItem(ua, "model", s.model);
    appendItem(ua, "channelId", s.channelId);
    // This item and uuid are left out when empty; the others are written even without a value.
    if (!s.ipLocation.empty())
        appendItem(ua, "ipLocation", s.ipLocation);
    appendItem(ua, "langType", s.langType);
    appendItem(ua, "skinType", s.skinType);
    appendItem(ua, "priceColorType", std::to_string(s.priceColorType));
    appendItem(ua, "insidePage", "true");
    appendItem(ua, "debuggable", s.debuggable ? "true" : "false");
    appendItem(ua, "nt", s.networkType);
    if (!s.uuid.empty())
        appendItem(ua, "uuid", s.uuid);
    return ua;
}

} // namespace

// The writer mutex guards every member except current, the one that is read without it.
struct ZRClientIdentity::Private
{
    std::mutex writer;
    std::string languageTag;
    std::string themeName;
    int32_t priceColorType = 3;
    std::string networkType;
    bool legacyIosCompatToken = false;
    bool initialised = false;
    ZRIdentitySnapshot build; // the eleven build values
    // Once set, later rebuilds take the id from memory and leave the configuration alone.
    bool installationIdLoaded = false;
    std::string installationId;
    // Null until the first rebuild after initialisation; the readers turn that into default
    // values.
    std::atomic<std::shared_ptr<const ZRIdentitySnapshot>> current;
    int32_t nextListenerId = 1;
    std::vector<std::pair<int32_t, std::function<void()>>> listeners;
};

ZRClientIdentity &ZRClientIdentity::instance()
{
    static ZRClientIdentity identity;
    return identity;
}

ZRClientIdentity::ZRClientIdentity() : d(std::make_unique<Private>()) {}

// Defined here, where Private is complete, because unique_ptr cannot delete an incomplete type.
ZRClientIdentity::~ZRClientIdentity() = default;

void ZRClientIdentity::initFromBuild()
{
    std::lock_guard lock(d->writer);
    // Tested under the lock, so of two threads arriving together just one fills the values.
    if (d->initialised)
        return;
    ZRIdentitySnapshot &b = d->build;
    b.platform = kPlatform;
    b.devicePlatform = kDevicePlatform;
    b.systemVersion = QSysInfo::productVersion().toStdString();
    if (b.systemVersion.empty())
        b.systemVersion = QSysInfo::kernelVersion().toStdString();
    b.model = QSysInfo::currentCpuArchitecture().toStdString();
    b.appId = kAppId;
    b.appVersion = kAppVersion;
    b.buildNum = std::to_string(kBuildNumber);
    // Needs appVersion and buildNum set above; "1.0.0" becomes a four-part version with the build
    // number last.
    b.softwareVersion = b.appVersion + "." + b.buildNum;
    b.buildChannel = kBuildChannel;
    b.channelId = kChannelId;
    // A value stored by a setter before this call wins: after setLanguageTag("en") the language
    // stays "en".
    if (d->languageTag.empty())
        d->languageTag = "zhCn";
    if (d->themeName.empty())
        d->themeName = "black";
    if (d->networkType.empty())
        d->networkType = "WIFI";
    // Has to be true before the rebuild, which returns at once while it is false.
    d->initialised = true;
    rebuildLocked();
    ZRLOG_INFO(Core, "[identity] initialized: platform={} appId={} appVersion={} form={}", b.platform, b.appId,
               b.appVersion, b.channelId);
}

// Each rebuild asks for the consent and the device address again, the inputs that no setter here
// stores.
void ZRClientIdentity::refresh()
{
    std::lock_guard lock(d->writer);
    rebuildLocked();
}

void ZRClientIdentity::rebuildLocked()
{
    if (!d->initialised)
        return;
    // A new object each time: a published snapshot is not written to again, so a reader holding
    // the old one never sees half a change.
    auto s = std::make_shared<ZRIdentitySnapshot>(d->build);
    s->langType = d->languageTag;
    s->skinType = d->themeName;
    s->priceColorType = d->priceColorType;
    s->debuggable = false;
    s->legacyIosCompatTokenEnabled = d->legacyIosCompatToken;
    s->networkType = d->networkType;
    // Without consent the installation id is neither read nor created, and uuid stays at its
    // default. The question is asked at every rebuild, so withdrawn consent takes even a loaded id
    // out of the next snapshot.
    if (ZRTracker::isConsented()) {
        if (!d->installationIdLoaded) {
            d->installationId = IZRConfig::getString(kConfigGroup, kInstallationIdKey, std::string());
            if (d->installationId.empty()) {
                d->installationId = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString();
                // Stored under the group and key it was read from, so that a later start finds the
                // same id instead of making another.
                IZRConfig::setString(kConfigGroup, kInstallationIdKey, d->installationId);
                IZRConfig::sync();
                ZRLOG_INFO(Core, "[identity] installation id generated");
            }
            d->installationIdLoaded = true;
        }
        s->uuid = d->installationId;
    }
    s->deviceId = ZRMacAddress::deviceMac();
    // Comes last because it is assembled from the fields above, uuid and network type included.
    s->userAgent = buildUserAgent(*s);
    d->current.store(std::move(s));
}

// The returned pointer shares ownership, so the snapshot outlives its replacement for as long as
// the caller holds it.
std::shared_ptr<const ZRIdentitySnapshot> ZRClientIdentity::current() const
{
    return d->current.load();
}

ZRIdentitySnapshot ZRClientIdentity::snapshot() const
{
    const auto s = current();
    return s ? *s : ZRIdentitySnapshot();
}

std::string ZRClientIdentity::userAgent() const
{
    const auto s = current();
    return s ? s->userAgent : std::string();
}

ZRClientIdentity::Headers ZRClientIdentity::identityHeaders() const
{
    // One load serves all six headers, so they describe the same moment even if a setter runs
    // meanwhile. s refers into held, which must therefore live as long as s.
    const auto held = current();
    const ZRIdentitySnapshot empty;
    const ZRIdentitySnapshot &s = held ? *held : empty;
    Headers headers;
    headers["X-source"] = kSource;
    headers["X-device-id"] = s.deviceId;
    headers["X-device-info"] = "platform=" + s.devicePlatform + ";osver=" + s.systemVersion + ";model=" + s.model
        + ";lang=" + s.langType + ";channel=" + s.channelId;
    headers["X-product"] = std::string("product=") + kProduct + ";version=" + s.appVersion + ";buildNum=" + s.buildNum;
    headers["X-lang"] = s.langType;
    headers["X-net"] = s.networkType;
    return headers;
}

std::string ZRClientIdentity::describe() const
{
    const auto held = current();
    std::string out = "user-agent=[" + (held ? held->userAgent : std::string()) + "] headers={";
    bool first = true;
    for (const auto &[name, value] : identityHeaders()) {
        if (!first)
            out += ", ";
        first = false;
        // The device id is the machine's MAC address.
        out += name + "=" + (name == "X-device-id" ? zr::maskSecret(value) : value);
    }
    out += "} (buildChannel=" + (held ? held->buildChannel : std::string()) + ")";
    return out;
}

// Copies the callbacks, since the list may change once the mutex is released. A listener removed
// after the copy was taken can therefore still be called once.
std::vector<std::function<void()>> ZRClientIdentity::listenerSnapshotLocked() const
{
    std::vector<std::function<void()>> callbacks;
    callbacks.reserve(d->listeners.size());
    for (const auto &listener : d->listeners)
        callbacks.push_back(listener.second);
    return callbacks;
}

std::vector<std::function<void()>> ZRClientIdentity::applyChange(const std::function<bool()> &store, bool notify)
{
    std::lock_guard lock(d->writer);
    // Setting the value already held ends here: a second setThemeName("black") causes no rebuild
    // and no callbacks.
    if (!store())
        return {};
    rebuildLocked();
    // Before initialisation the new value is kept for initFromBuild, but nothing was published
    // that listeners could read.
    if (!notify || !d->initialised)
        return {};
    return listenerSnapshotLocked();
}

namespace {

void callAll(const std::vector<std::function<void()>> &callbacks)
{
    for (const auto &callback : callbacks)
        callback();
}

} // namespace

void ZRClientIdentity::setLanguageTag(const std::string &tag)
{
    // std::exchange stores the new tag and returns the old one, so a single expression writes and
    // compares: "zhCn" to "en" gives true. applyChange has returned and released its lock before
    // callAll begins.
    callAll(applyChange([&] { return std::exchange(d->languageTag, tag) != tag; }, true));
}

void ZRClientIdentity::setThemeName(const std::string &name)
{
    callAll(applyChange([&] { return std::exchange(d->themeName, name) != name; }, true));
}

// The value is kept as priceColorType, the name it also has in the snapshot and the user agent.
void ZRClientIdentity::setTrendColorType(int32_t type)
{
    callAll(applyChange([&] { return std::exchange(d->priceColorType, type) != type; }, true));
}

void ZRClientIdentity::setNetworkType(const std::string &type)
{
    // With notify false the returned list is empty, so it can be ignored.
    applyChange([&] { return std::exchange(d->networkType, type) != type; }, false);
}

void ZRClientIdentity::setLegacyIosCompatTokenEnabled(bool enabled)
{
    applyChange([&] { return std::exchange(d->legacyIosCompatToken, enabled) != enabled; }, false);
}

bool ZRClientIdentity::legacyIosCompatTokenEnabled() const
{
    const auto s = current();
    // Reads the published snapshot, so a flag enabled before initFromBuild still reads as false
    // until that call.
    return s && s->legacyIosCompatTokenEnabled;
}

void ZRClientIdentity::persistLegacyIosCompatTokenEnabled() const {}

int32_t ZRClientIdentity::addChangeListener(std::function<void()> callback)
{
    std::lock_guard lock(d->writer);
    // Ids are not handed out again after a removal, so removing the same id twice does not hit a
    // later listener.
    const int32_t id = d->nextListenerId++;
    d->listeners.emplace_back(id, std::move(callback));
    return id;
}

void ZRClientIdentity::removeChangeListener(int32_t id)
{
    std::lock_guard lock(d->writer);
    std::erase_if(d->listeners, [id](const auto &listener) { return listener.first == id; });
}
