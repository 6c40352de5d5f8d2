#pragma once

#include "ZRBizData/Upgrade/ZRAppUpgradeInfo.h"
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QJsonObject>

#include <cstdint>
#include <string>

// Reading the content server's upgrade reply and deciding what to do with it.
// Pure functions: no I/O, no clock.
namespace ZRUpgradePolicy {

// The shapes of a "/cms/v1/AppUpgrade" reply body.
struct CheckReply
{
    enum Kind { NotObject, Rejected, Answer };
    Kind kind = NotObject;
    int32_t errorCode = 0;      // Rejected: "error"."code"
    std::string errorMessage;   // Rejected: "error"."message"
    bool needUpgrade = false;   // Answer: "result"."needUpgrade" is the integer 1
    ZRAppUpgradeInfo info;      // Answer: "result"."upgradeInfo"
};

// Never fails: a missing member or one of another JSON type reads as 0 or "".
ZRBIZDATA_EXPORT ZRAppUpgradeInfo parseUpgradeInfo(const QJsonObject &object);
// The members parseUpgradeInfo reads, written back.
ZRBIZDATA_EXPORT QJsonObject upgradeInfoToJson(const ZRAppUpgradeInfo &info);
ZRBIZDATA_EXPORT CheckReply readCheckReply(const std::string &body);

ZRBIZDATA_EXPORT ZRUpgradeDecision upgradeDecision(bool needUpgrade, const ZRAppUpgradeInfo &info, bool autoUpdate,
                                                   int32_t promptsShownToday);
// The report word of decisions 0 and 1 ("no-update", "dirty-info"); "" for the others.
ZRBIZDATA_EXPORT const char *decisionWord(EnZRUpgradeDecision decision);

// The title (or detail) for the language tag "en", "zhTc" or anything else
// (simplified Chinese), falling back to simplified Chinese when empty.
ZRBIZDATA_EXPORT std::string localizedUpgradeText(const std::string &langTag, const ZRAppUpgradeInfo &info, bool title);

// Builds of the "mas" channel are updated by their store and never check.
ZRBIZDATA_EXPORT bool isSelfUpdateBuild(const std::string &channelId);

} // namespace ZRUpgradePolicy
