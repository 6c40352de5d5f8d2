#pragma once

#include "ZRBizData/Upgrade/IZRAppUpgrade.h"
#include "ZRBizData/Upgrade/ZRAppUpgradeInfo.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QDate>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QObject;
struct ZRHttpResponse;

// Keeps the client up to date: asks the content server for an offer, decides
// from the reply whether to download, announce or force it, counts prompts per
// day, brings the package to disk (reuse or download, then a SHA-256 check on
// a worker thread) and hands it to the installer. Publishes one state record
// to a single listener. Main thread only; replies, reports and hash results
// that arrive after the service is gone change nothing.
class ZRBIZDATA_EXPORT ZRAppUpgradeService : public IZRAppUpgrade
{
public:
    // What the service reads from the rest of the process; an empty function
    // reads the live source (server configuration, client identity, local date).
    struct Sources
    {
        std::function<std::string()> cmsBaseUrl;
        std::function<std::string()> channelId;
        std::function<QDate()> today;
    };

    explicit ZRAppUpgradeService(Sources sources = {});
    ~ZRAppUpgradeService() override;

    ZRAppUpgradeService(const ZRAppUpgradeService &) = delete;
    ZRAppUpgradeService &operator=(const ZRAppUpgradeService &) = delete;

    void setStateListener(StateListener listener) override;
    void checkOnStartup(bool autoUpdate) override;
    void checkManually(bool autoUpdate) override;
    void checkWithSession(bool autoUpdate) override;
    void checkNow(bool autoUpdate) override;
    void startDownload() override;
    bool isPackageReady() override;
    ZRAppUpgradeState state() override;
    void notePromptShown() override;
    bool canPromptInstall() override;
    void launchInstaller() override;

private:
    void requestCheck(bool manual, bool autoUpdate, bool identity);
    void onCheckResponse(const ZRHttpResponse &response);
    void runPendingIdentityCheck();
    void bumpPopupShownToday(int64_t id);
    void publishState();
    void revalidateReadyState();

    // Downloads are numbered; only the current number's reports count.
    void sendDownload();
    void onDownloadProgress(uint64_t number, int64_t received, int64_t total);
    void onDownloadFinished(uint64_t number, const ZRHttpResponse &response, const std::string &path);
    void onPackageHashed(uint64_t number, const QString &path, const std::string &actual);
    // Drops the current download; a transfer still running is cancelled and
    // its report ignored when it comes.
    void abandonDownload();
    void fail(const std::string &error);

    std::string cmsBaseUrl() const;
    std::string channelId() const;
    QDate today() const;
    std::string langTag() const;
    static int64_t currentUin();

    Sources m_sources;
    StateListener m_listener;
    EnZRUpgradeState m_state = kZRUpgradeIdle;
    int32_t m_progress = -1;
    ZRAppUpgradeInfo m_info;
    std::string m_title;
    std::string m_detail;
    std::string m_packagePath;
    std::string m_error;
    bool m_forced = false;
    bool m_prompt = false;
    bool m_autoCheckDone = false;
    bool m_inFlight = false;
    bool m_downloadRequested = false;
    bool m_autoUpdate = true;
    int64_t m_lastManualCheckMs = 0;
    int64_t m_lastCheckedUin = 0;
    int64_t m_pendingUin = 0;
    bool m_pendingAutoUpdate = true;

    uint64_t m_downloadCounter = 0;
    uint64_t m_currentDownload = 0;     // the download the state follows; 0: none
    uint64_t m_transferOutstanding = 0; // a transfer whose completion has not come yet; 0: none
    bool m_sendWhenIdle = false;        // the current download waits for that completion

    // Tells a running hash to stop early when the service goes.
    std::shared_ptr<std::atomic<bool>> m_cancelHash;
    std::shared_ptr<bool> m_alive;
    // Context of the hash tasks; deleted first in the destructor, which waits
    // for a running task (it stops at its next chunk).
    std::unique_ptr<QObject> m_taskContext;
};
