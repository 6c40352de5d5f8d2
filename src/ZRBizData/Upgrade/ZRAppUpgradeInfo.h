#pragma once

#include <cstdint>
#include <string>

// One upgrade offer as the content server describes it.
struct ZRAppUpgradeInfo
{
    int64_t id = 0;
    std::string packageURL;
    std::string sha256;       // hex digest of the package; without it no package becomes ready
    int32_t updateType = 0;   // 1 forced, 2 download silently, 3 download and prompt within a daily quota
    int32_t popupNumber = 0;  // prompts allowed per day
    std::string popupTitleCn, popupTitleTc, popupTitleEn;
    std::string popupDetailCn, popupDetailTc, popupDetailEn;
};

// The verdict on one check reply.
enum EnZRUpgradeDecision : int32_t {
    kZRUpgradeNoUpdate = 0,  // no upgrade offered
    kZRUpgradeDirtyInfo = 1, // offer present but unusable
    kZRUpgradeDownload = 2,  // download the package without asking
    kZRUpgradeForced = 3,    // forced upgrade: prompt, no automatic download
    kZRUpgradeAnnounce = 4,  // announce only: automatic download is off
};

struct ZRUpgradeDecision
{
    EnZRUpgradeDecision decision = kZRUpgradeNoUpdate;
    bool prompt = false;       // the prompt may be shown
    bool download = false;     // start the download now
    bool forced = false;
    bool popupLimited = false; // a prompt was wanted but the day's quota is used up or none was given
};
