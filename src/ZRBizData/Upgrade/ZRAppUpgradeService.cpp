#include "ZRBizData/Upgrade/ZRAppUpgradeService.h"

#include "ZRBaseBiz/Auth/ZRSessionManager.h"
#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBizData/Upgrade/ZRUpgradeLogText.h"
#include "ZRBizData/Upgrade/ZRUpgradePackageStore.h"
#include "ZRBizData/Upgrade/ZRUpgradePolicy.h"
#include "ZRBizData/Upgrade/ZRUpgradePromptQuota.h"
#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRNetwork.h"
#include "ZRCore/Post/ZRPost.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QUuid>

using namespace ZRUpgradeLogText;
namespace Store = ZRUpgradePackageStore;
namespace Quota = ZRUpgradePromptQuota;

namespace {

constexpr int64_t kManualThrottleMs = 30000;
constexpr int32_t kCheckTimeoutMs = 8000;
// The check reply is a small JSON object.
constexpr int64_t kCheckReplyMaxBytes = int64_t(1) << 20;
const char *const kMissingDigest = "sha256 missing: the offer gives no digest to verify the package";

} // namespace

ZRAppUpgradeService::ZRAppUpgradeService(Sources sources)
    : m_sources(std::move(sources))
    , m_cancelHash(std::make_shared<std::atomic<bool>>(false))
    , m_alive(std::make_shared<bool>(true))
    , m_taskContext(std::make_unique<QObject>())
{
}

ZRAppUpgradeService::~ZRAppUpgradeService()
{
    *m_alive = false;
    m_alive.reset();
    m_cancelHash->store(true);
    // Waits for a hash that is running right now; it stops at its next chunk.
    m_taskContext.reset();
}

// ---- sources ----

std::string ZRAppUpgradeService::cmsBaseUrl() const
{
    return m_sources.cmsBaseUrl ? m_sources.cmsBaseUrl() : ZRServerConfig::instance().cmsBaseUrl();
}

std::string ZRAppUpgradeService::channelId() const
{
    return m_sources.channelId ? m_sources.channelId() : ZRClientIdentity::instance().snapshot().channelId;
}

QDate ZRAppUpgradeService::today() const
{
    return m_sources.today ? m_sources.today() : QDate::currentDate();
}

std::string ZRAppUpgradeService::langTag() const
{
    return ZRClientIdentity::instance().snapshot().langType;
}

int64_t ZRAppUpgradeService::currentUin()
{
    return ZRSessionManager::instance().currentSession().uin;
}

// ---- checks ----

void ZRAppUpgradeService::setStateListener(StateListener listener)
{
    m_listener = std::move(listener);
    publishState();
}

void ZRAppUpgradeService::checkOnStartup(bool autoUpdate)
{
    if (m_autoCheckDone)
        return;
    m_autoCheckDone = true;
    requestCheck(false, autoUpdate, false);
}

void ZRAppUpgradeService::checkManually(bool autoUpdate)
{
    if (m_inFlight) {
        ZRLOG_INFO(BizData, "[upgrade] manual check skipped: request in flight");
        return;
    }
    const int64_t now = QDateTime::currentMSecsSinceEpoch();
    if (m_lastManualCheckMs != 0 && now - m_lastManualCheckMs < kManualThrottleMs) {
        ZRLOG_INFO(BizData, "[upgrade] manual check throttled ({} ms since last)", now - m_lastManualCheckMs);
        return;
    }
    m_lastManualCheckMs = now;
    requestCheck(true, autoUpdate, false);
}

void ZRAppUpgradeService::checkWithSession(bool autoUpdate)
{
    if (!ZRUpgradePolicy::isSelfUpdateBuild(channelId())) {
        ZRLOG_INFO(BizData, "[upgrade] session check skipped: mas build does not self-update");
        return;
    }
    const int64_t uin = currentUin();
    if (uin == 0) {
        ZRLOG_DEBUG(BizData, "[upgrade] session check skipped: no uin");
        return;
    }
    if (uin == m_lastCheckedUin) {
        ZRLOG_DEBUG(BizData, "[upgrade] session check skipped: already checked for this uin");
        return;
    }
    if (m_inFlight) {
        m_pendingUin = uin;
        m_pendingAutoUpdate = autoUpdate;
        ZRLOG_INFO(BizData, "[upgrade] session check queued: request in flight");
        return;
    }
    m_lastCheckedUin = uin;
    m_autoCheckDone = true;
    ZRLOG_INFO(BizData, "[upgrade] session check: uin={}", maskUin(uin));
    requestCheck(false, autoUpdate, true);
}

void ZRAppUpgradeService::checkNow(bool autoUpdate)
{
    m_downloadRequested = true;
    m_lastManualCheckMs = 0;
    checkManually(autoUpdate);
}

void ZRAppUpgradeService::runPendingIdentityCheck()
{
    if (m_pendingUin == 0)
        return;
    const int64_t uin = m_pendingUin;
    m_pendingUin = 0;
    if (uin == m_lastCheckedUin)
        return;
    m_lastCheckedUin = uin;
    m_autoCheckDone = true;
    ZRLOG_INFO(BizData, "[upgrade] session check (queued) fires: uin={}", maskUin(uin));
    requestCheck(false, m_pendingAutoUpdate, true);
}

void ZRAppUpgradeService::requestCheck(bool manual, bool autoUpdate, bool identity)
{
    if (!ZRUpgradePolicy::isSelfUpdateBuild(channelId())) {
        m_downloadRequested = false;
        ZRLOG_INFO(BizData, "[upgrade] check skipped: mas build does not self-update");
        return;
    }
    const std::string base = cmsBaseUrl();
    if (base.empty()) {
        m_downloadRequested = false;
        ZRLOG_WARN(BizData, "[upgrade] check skipped: cms base url is empty for env {}",
                   ZRServerConfig::instance().envKey());
        return;
    }
    m_autoUpdate = autoUpdate;
    m_inFlight = true;

    const int64_t uin = currentUin();
    ZRHttpRequest request;
    request.url = base + "/cms/v1/AppUpgrade";
    request.method = "GET";
    const std::string requestId = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
    request.headers["X-request-id"] = requestId;
    request.headers["X-uin"] = uin == 0 ? std::string() : std::to_string(uin);
    request.timeoutMs = kCheckTimeoutMs;
    request.retryCount = 1;
    request.maxBodyBytes = kCheckReplyMaxBytes;

    ZRLOG_INFO(BizData, "[upgrade] checking (manual={}, identity={}, autoUpdate={}) method={} url={} requestId={}",
               manual, identity, autoUpdate, request.method, redactUrl(request.url), requestId);
    ZRLOG_INFO(BizData, "[upgrade] request params: X-uin={} {}", maskUin(uin), ZRClientIdentity::instance().describe());

    std::weak_ptr<bool> alive = m_alive;
    ZRNetwork::requestRaw(request, [this, alive](ZRHttpResponse response) {
        const std::shared_ptr<bool> token = alive.lock();
        if (!token || !*token)
            return;
        m_inFlight = false;
        onCheckResponse(response);
        runPendingIdentityCheck();
    });
}

void ZRAppUpgradeService::onCheckResponse(const ZRHttpResponse &response)
{
    if (!response.ok) {
        ZRLOG_WARN(BizData, "[upgrade] check failed: status={} reason={}", response.status, response.error);
        return;
    }
    const ZRUpgradePolicy::CheckReply reply = ZRUpgradePolicy::readCheckReply(response.body);
    if (reply.kind == ZRUpgradePolicy::CheckReply::NotObject) {
        ZRLOG_WARN(BizData, "[upgrade] check failed: response is not a json object ({} bytes)", response.body.size());
        return;
    }
    if (reply.kind == ZRUpgradePolicy::CheckReply::Rejected) {
        ZRLOG_WARN(BizData, "[upgrade] check rejected by gateway: code={} message={}", reply.errorCode,
                   reply.errorMessage);
        return;
    }

    const ZRAppUpgradeInfo &offer = reply.info;
    const QString root = Store::updateRootDir();
    const int32_t shown = Quota::popupShownToday(root, offer.id, today());
    const ZRUpgradeDecision d = ZRUpgradePolicy::upgradeDecision(reply.needUpgrade, offer, m_autoUpdate, shown);
    const char *word = ZRUpgradePolicy::decisionWord(d.decision);
    ZRLOG_INFO(BizData,
               "[upgrade] decision={} forced={} prompt={} download={} needUpgrade={} id={} type={} popupNumber={} "
               "popupShownToday={} popupLimited={} sha256={} packageUrl={}",
               *word ? std::string(word) : std::to_string(int(d.decision)), d.forced, d.prompt, d.download,
               reply.needUpgrade, offer.id, offer.updateType, offer.popupNumber, shown, d.popupLimited,
               presence(offer.sha256), redactUrl(offer.packageURL));
    if (d.decision == kZRUpgradeDirtyInfo) {
        ZRLOG_WARN(BizData, "[upgrade] dirty upgrade info ignored: updateType={} packageURL={}", offer.updateType,
                   presence(offer.packageURL, "(empty)"));
    }

    const std::string lang = langTag();
    if (d.decision == kZRUpgradeNoUpdate || d.decision == kZRUpgradeDirtyInfo) {
        m_downloadRequested = false;
        if (m_state == kZRUpgradeDownloading) {
            ZRLOG_INFO(BizData, "[upgrade] discard packages ({}): cancel in-flight download first", word);
            abandonDownload();
        }
        m_state = kZRUpgradeIdle;
        m_progress = -1;
        m_info = ZRAppUpgradeInfo();
        m_title.clear();
        m_detail.clear();
        m_packagePath.clear();
        m_error.clear();
        m_forced = false;
        m_prompt = false;
        Store::discardAllPackages(root, word);
        publishState();
        return;
    }

    const std::string newIdentity = Store::packageIdentity(offer.packageURL);
    const std::string oldIdentity = Store::packageIdentity(m_info.packageURL);
    if (m_state == kZRUpgradeDownloading && offer.id == m_info.id && newIdentity == oldIdentity) {
        m_forced = d.forced;
        m_prompt = d.prompt;
        m_title = ZRUpgradePolicy::localizedUpgradeText(lang, offer, true);
        m_detail = ZRUpgradePolicy::localizedUpgradeText(lang, offer, false);
        m_downloadRequested = false;
        ZRLOG_INFO(BizData, "[upgrade] keep in-flight download: same package (id={} identity={})", offer.id,
                   shortIdentity(newIdentity));
        return;
    }
    if (m_state == kZRUpgradeDownloading) {
        ZRLOG_INFO(BizData, "[upgrade] restart download: in-flight id={} identity={} -> id={} identity={}", m_info.id,
                   shortIdentity(oldIdentity), offer.id, shortIdentity(newIdentity));
        abandonDownload();
    }
    m_info = offer;
    m_title = ZRUpgradePolicy::localizedUpgradeText(lang, offer, true);
    m_detail = ZRUpgradePolicy::localizedUpgradeText(lang, offer, false);
    m_error.clear();
    m_packagePath.clear();
    m_progress = -1;
    m_state = kZRUpgradeAvailable;
    m_forced = d.forced;
    m_prompt = d.prompt;

    const QString found = Store::findCachedPackage(root, m_info);
    if (!found.isEmpty()) {
        m_downloadRequested = false;
        m_state = kZRUpgradeReady;
        m_progress = 100;
        m_packagePath = found.toStdString();
        ZRLOG_INFO(BizData,
                   "[upgrade] no re-download needed (auto check): local package already downloaded and matches this "
                   "upgrade -> ready: id={} path={}",
                   m_info.id, m_packagePath);
        publishState();
        return;
    }
    publishState();
    if (d.decision == kZRUpgradeAnnounce)
        ZRLOG_INFO(BizData, "[upgrade] auto-update disabled: show Update only, no download (id={})", m_info.id);
    if (d.download || m_downloadRequested)
        startDownload();
    m_downloadRequested = false;
}

// ---- prompt quota ----

bool ZRAppUpgradeService::canPromptInstall()
{
    if (m_info.id <= 0)
        return false;
    if (m_forced)
        return true;
    if (m_info.popupNumber <= 0)
        return false;
    const int32_t shown = Quota::popupShownToday(Store::updateRootDir(), m_info.id, today());
    if (shown < m_info.popupNumber)
        return true;
    ZRLOG_INFO(BizData, "[upgrade] prompt skipped: daily quota reached (today={} limit={} id={})", shown,
               m_info.popupNumber, m_info.id);
    return false;
}

void ZRAppUpgradeService::notePromptShown()
{
    if (m_info.id <= 0) {
        ZRLOG_WARN(BizData, "[upgrade] notePromptShown ignored: no upgrade info");
        return;
    }
    bumpPopupShownToday(m_info.id);
}

void ZRAppUpgradeService::bumpPopupShownToday(int64_t id)
{
    const QString root = Store::updateRootDir();
    const std::optional<int32_t> count = Quota::bumpPopupShownToday(root, id, today());
    if (!count) {
        ZRLOG_WARN(BizData, "[upgrade] cannot write popup count file: {}", Quota::popupCountFile(root));
        return;
    }
    ZRLOG_INFO(BizData, "[upgrade] popup count for id={} today={} (limit={})", id, *count, m_info.popupNumber);
}

// ---- state ----

ZRAppUpgradeState ZRAppUpgradeService::state()
{
    revalidateReadyState();
    ZRAppUpgradeState s;
    s.state = m_state;
    s.progress = m_progress;
    s.forced = m_forced;
    s.prompt = m_prompt;
    s.id = m_info.id;
    s.title = m_title;
    s.detail = m_detail;
    s.packagePath = m_packagePath;
    s.error = m_error;
    return s;
}

void ZRAppUpgradeService::publishState()
{
    if (!m_listener)
        return;
    const ZRAppUpgradeState s = state();
    // A copy: the listener may replace itself.
    const StateListener listener = m_listener;
    listener(s);
}

void ZRAppUpgradeService::revalidateReadyState()
{
    if (m_state != kZRUpgradeReady || m_packagePath.empty() || QFileInfo::exists(QString::fromStdString(m_packagePath)))
        return;
    ZRLOG_WARN(BizData, "[upgrade] ready package no longer on disk, fall back to re-download: id={} path={}", m_info.id,
               m_packagePath);
    m_state = kZRUpgradeAvailable;
    m_progress = -1;
    m_packagePath.clear();
    m_error = "package missing";
    publishState();
}

bool ZRAppUpgradeService::isPackageReady()
{
    revalidateReadyState();
    return m_state == kZRUpgradeReady && !m_packagePath.empty();
}

void ZRAppUpgradeService::launchInstaller()
{
    if (m_packagePath.empty()) {
        ZRLOG_WARN(BizData, "[upgrade] launchInstaller skipped: no ready package");
        return;
    }
    // The installer runs as root: it gets a private copy whose bytes were
    // hashed right now, never the file that was verified some time ago.
    const QString package = QString::fromStdString(m_packagePath);
    const QString copy = Store::launchCopy(Store::updateRootDir(), package, m_info.sha256);
    if (!copy.isEmpty()) {
        IZRAppUpgrade::launchInstallerAt(copy.toStdString());
        return;
    }
    // The reuse search hashes the package again: one that changed is dropped
    // and downloaded anew.
    ZRLOG_WARN(BizData, "[upgrade] launchInstaller refused: no verified copy, package checked again: id={} path={}",
               m_info.id, m_packagePath);
    m_state = kZRUpgradeAvailable;
    m_progress = -1;
    m_packagePath.clear();
    startDownload();
}

// ---- download ----

void ZRAppUpgradeService::startDownload()
{
    if (m_state == kZRUpgradeDownloading || m_state == kZRUpgradeReady)
        return;
    if (m_info.packageURL.empty()) {
        ZRLOG_WARN(BizData, "[upgrade] download skipped: package url is empty");
        return;
    }
    const QString root = Store::updateRootDir();
    QDir().mkpath(Store::packageDir(root, m_info.id));
    const QString found = Store::findCachedPackage(root, m_info);
    if (!found.isEmpty()) {
        m_state = kZRUpgradeReady;
        m_progress = 100;
        m_packagePath = found.toStdString();
        m_error.clear();
        ZRLOG_INFO(BizData,
                   "[upgrade] no re-download needed (manual download): local package already downloaded and matches "
                   "this upgrade -> ready: id={} path={}",
                   m_info.id, m_packagePath);
        publishState();
        return;
    }
    m_currentDownload = ++m_downloadCounter;
    m_state = kZRUpgradeDownloading;
    m_progress = -1;
    m_error.clear();
    m_packagePath.clear();
    publishState();
    // The listener may have changed everything.
    if (m_state == kZRUpgradeDownloading && m_currentDownload == m_downloadCounter)
        sendDownload();
}

void ZRAppUpgradeService::sendDownload()
{
    if (m_transferOutstanding != 0) {
        // The cancelled transfer still holds the downloader; go once it has reported.
        m_sendWhenIdle = true;
        ZRLOG_INFO(BizData, "[upgrade] download #{} waits for cancelled download #{} to end", m_currentDownload,
                   m_transferOutstanding);
        return;
    }
    const uint64_t number = m_currentDownload;
    ZRHttpDownloadRequest request;
    request.url = m_info.packageURL;
    request.targetDir = Store::packageDir(Store::updateRootDir(), m_info.id).toStdString();
    request.fileName = "app_" + std::to_string(m_info.id) + ".exe";
    ZRLOG_INFO(BizData, "[upgrade] download start: id={} dir={} sha256={} url={}", m_info.id, request.targetDir,
               presence(m_info.sha256), redactUrl(m_info.packageURL));

    m_transferOutstanding = number;
    std::weak_ptr<bool> alive = m_alive;
    ZRNetwork::requestDownload(
        request,
        [this, alive, number](int64_t received, int64_t total) {
            const std::shared_ptr<bool> token = alive.lock();
            if (token && *token)
                onDownloadProgress(number, received, total);
        },
        [this, alive, number](const ZRHttpResponse &response, const std::string &path) {
            const std::shared_ptr<bool> token = alive.lock();
            if (token && *token)
                onDownloadFinished(number, response, path);
        });
}

void ZRAppUpgradeService::abandonDownload()
{
    m_currentDownload = 0;
    m_sendWhenIdle = false;
    // Only our own transfer: the downloader may be busy with someone else's.
    if (m_transferOutstanding != 0)
        ZRNetwork::cancelDownload();
}

void ZRAppUpgradeService::onDownloadProgress(uint64_t number, int64_t received, int64_t total)
{
    if (number != m_currentDownload)
        return;
    m_progress = total < 1 ? -1 : int32_t(std::min<int64_t>(received * 100 / total, 100));
    publishState();
}

void ZRAppUpgradeService::onDownloadFinished(uint64_t number, const ZRHttpResponse &response, const std::string &path)
{
    if (number == m_transferOutstanding)
        m_transferOutstanding = 0;
    if (number != m_currentDownload) {
        ZRLOG_INFO(BizData, "[upgrade] in-flight download result discarded: superseded by a newer check (#{})", number);
        if (m_sendWhenIdle && m_currentDownload != 0) {
            m_sendWhenIdle = false;
            sendDownload();
        }
        return;
    }
    if (!response.ok) {
        fail(response.error);
        return;
    }
    const QString file = QString::fromStdString(path);
    if (m_info.sha256.empty()) {
        QFile::remove(file);
        fail(kMissingDigest);
        return;
    }
    // Reading a large package takes seconds: hash it on a worker.
    std::weak_ptr<bool> alive = m_alive;
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancelHash;
    const QPointer<QObject> context = m_taskContext.get();
    ZRPost::toThreadPool(
        context,
        [this, alive, cancel, context, number, file] {
            const std::string actual = Store::sha256OfFile(file, cancel.get());
            ZRPost::toMain(
                context,
                [this, alive, number, file, actual] {
                    const std::shared_ptr<bool> token = alive.lock();
                    if (token && *token)
                        onPackageHashed(number, file, actual);
                },
                "upgrade-hash-done");
        },
        "upgrade-hash");
}

void ZRAppUpgradeService::onPackageHashed(uint64_t number, const QString &path, const std::string &actual)
{
    if (number != m_currentDownload) {
        ZRLOG_INFO(BizData, "[upgrade] in-flight download result discarded: superseded by a newer check (#{})", number);
        return;
    }
    if (!Store::digestsMatch(actual, m_info.sha256)) {
        QFile::remove(path);
        ZRLOG_WARN(BizData, "[upgrade] sha256 mismatch, package removed: expected={} actual={}", m_info.sha256, actual);
        fail("sha256 mismatch");
        return;
    }
    const QFileInfo info(path);
    Store::writePackageMeta(info.absolutePath(),
                            ZRPackageMeta{m_info.id, Store::packageIdentity(m_info.packageURL), m_info.sha256,
                                          info.fileName().toStdString(), info.size()});
    Store::pruneOtherPackages(Store::updateRootDir(), path);
    m_currentDownload = 0;
    m_state = kZRUpgradeReady;
    m_progress = 100;
    m_packagePath = path.toStdString();
    m_error.clear();
    ZRLOG_INFO(BizData, "[upgrade] package ready: {}", m_packagePath);
    publishState();
}

void ZRAppUpgradeService::fail(const std::string &error)
{
    m_currentDownload = 0;
    m_state = kZRUpgradeFailed;
    m_error = error;
    publishState();
}
