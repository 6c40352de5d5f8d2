#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <cstdint>
#include <functional>
#include <string>

// The state of the upgrade service.
enum EnZRUpgradeState : int32_t {
    kZRUpgradeIdle = 0,        // no offer known
    kZRUpgradeAvailable = 1,   // an offer is known, no verified package on disk
    kZRUpgradeDownloading = 2, // the package is being downloaded or verified
    kZRUpgradeReady = 3,       // a verified package is on disk at packagePath
    kZRUpgradeFailed = 4,      // the last download failed or did not verify; see error
};

// What the host shows: one record, handed to the listener on every change.
struct ZRAppUpgradeState
{
    EnZRUpgradeState state = kZRUpgradeIdle;
    int32_t progress = -1;     // percent 0-100, -1 when no percentage can be given
    bool forced = false;       // the offer is a forced upgrade
    bool prompt = false;       // the last evaluated reply allowed a prompt
    int64_t id = 0;            // the current offer, 0 when none
    std::string title;         // prompt title in the user's language
    std::string detail;        // prompt text in the user's language
    std::string packagePath;   // the verified package while ready, else empty
    std::string error;         // why the last download failed, else empty
};

// The application upgrade service as the host application sees it. The
// business-data module publishes the one service; consumers accept a null
// instance(). Main thread only.
class ZRBIZDATA_EXPORT IZRAppUpgrade
{
public:
    using StateListener = std::function<void(ZRAppUpgradeState)>;

    virtual ~IZRAppUpgrade() {}

    // Replaces the listener, then publishes the current state to it at once.
    virtual void setStateListener(StateListener listener) = 0;
    // The run's automatic check: only the first call (or a session check before it) sends.
    virtual void checkOnStartup(bool autoUpdate) = 0;
    // A check the user asked for; skipped while one is in flight, throttled to one in 30 s.
    virtual void checkManually(bool autoUpdate) = 0;
    // A check once for each logged-in user; queued behind a check in flight.
    virtual void checkWithSession(bool autoUpdate) = 0;
    // A manual check that is never throttled and downloads what it finds.
    virtual void checkNow(bool autoUpdate) = 0;
    // Brings the offer's package to disk: reuse or download (idle, available or failed only).
    virtual void startDownload() = 0;
    // A verified package is on disk (checked against the disk first).
    virtual bool isPackageReady() = 0;
    virtual ZRAppUpgradeState state() = 0;
    // Counts one shown prompt for the current offer and today.
    virtual void notePromptShown() = 0;
    // Whether a prompt may be shown now (forced, or within the day's quota).
    virtual bool canPromptInstall() = 0;
    // Hands a private copy of the ready package, hashed right before, to its
    // installer; the state does not change. A package that no longer matches
    // the offer is dropped and downloaded again instead.
    virtual void launchInstaller() = 0;

    static IZRAppUpgrade *instance();
    // Null withdraws it.
    static void setInstance(IZRAppUpgrade *service);
    // Starts the installer of the package at that path (UTF-8), without an instance.
    static void launchInstallerAt(const std::string &path);
};
