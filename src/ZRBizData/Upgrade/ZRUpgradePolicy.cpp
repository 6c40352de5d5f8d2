/*
 * Reads the server's reply to an upgrade check and turns it into a decision, without touching
 * disk, network or settings. The body is parsed into a reply, whose offer then goes into the
 * decision together with the user's auto-update choice and the day's prompt count. Counting
 * prompts and acting on the result are left to the caller.
 */
#include "ZRBizData/Upgrade/ZRUpgradePolicy.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QJsonDocument>

namespace ZRUpgradePolicy {

namespace {

std::string readText(const QJsonObject &o, const char *key)
{
    return zrReadText(o, key).toStdString();
}

const std::string &pick(const std::string &langTag, const std::string &cn, const std::string &tc, const std::string &en)
{
    // An empty English or traditional text falls back to the "cn" one, which may itself be empty.
    if (langTag == "en" && !en.empty())
        return en;
    if (langTag == "zhTc" && !tc.empty())
        return tc;
    return cn;
}

} // namespace

ZRAppUpgradeInfo parseUpgradeInfo(const QJsonObject &o)
{
    ZRAppUpgradeInfo info;
    info.id = zrReadWhole(o, "id");
    info.packageURL = readText(o, "packageURL");
    info.sha256 = readText(o, "sha256");
    info.updateType = zrReadInteger(o, "updateType");
    info.popupNumber = zrReadInteger(o, "popupNumber");
    const QJsonObject title = o.value(QLatin1StringView("popupTitle")).toObject();
    info.popupTitleCn = readText(title, "cn");
    info.popupTitleTc = readText(title, "tc");
    info.popupTitleEn = readText(title, "en");
    const QJsonObject detail = o.value(QLatin1StringView("popupDetail")).toObject();
    info.popupDetailCn = readText(detail, "cn");
    info.popupDetailTc = readText(detail, "tc");
    info.popupDetailEn = readText(detail, "en");
    return info;
}

QJsonObject upgradeInfoToJson(const ZRAppUpgradeInfo &info)
{
    const auto q = [](const std::string &s) { return QString::fromStdString(s); };
    return QJsonObject{
        {"id", double(info.id)},
        {"packageURL", q(info.packageURL)},
        {"sha256", q(info.sha256)},
        {"updateType", info.updateType},
        {"popupNumber", info.popupNumber},
        {"popupTitle", QJsonObject{{"cn", q(info.popupTitleCn)}, {"tc", q(info.popupTitleTc)}, {"en", q(info.popupTitleEn)}}},
        {"popupDetail",
         QJsonObject{{"cn", q(info.popupDetailCn)}, {"tc", q(info.popupDetailTc)}, {"en", q(info.popupDetailEn)}}},
    };
}

CheckReply readCheckReply(const std::string &body)
{
    CheckReply reply;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body));
    // A body that is no JSON object returns the reply with its default kind, neither Rejected nor
    // Answer.
    if (!doc.isObject())
        return reply;
    const QJsonObject root = doc.object();
    // The key's presence alone decides, before "result" is looked at, so a reply carrying both
    // counts as rejected.
    if (root.contains(QLatin1StringView("error"))) {
        const QJsonObject error = root.value(QLatin1StringView("error")).toObject();
        reply.kind = CheckReply::Rejected;
        reply.errorCode = zrReadInteger(error, "code");
        reply.errorMessage = readText(error, "message");
        return reply;
    }
    reply.kind = CheckReply::Answer;
    const QJsonObject result = root.value(QLatin1StringView("result")).toObject();
    // Only the number 1 means yes. The offer is parsed either way, so callers must look at
    // needUpgrade before using it.
    reply.needUpgrade = zrReadInteger(result, "needUpgrade") == 1;
    reply.info = parseUpgradeInfo(result.value(QLatin1StringView("upgradeInfo")).toObject());
    return reply;
}

ZRUpgradeDecision upgradeDecision(bool needUpgrade, const ZRAppUpgradeInfo &info, bool autoUpdate,
                                  int32_t promptsShownToday)
{
    ZRUpgradeDecision d;
    if (!needUpgrade)
        return d;
    // An unknown type or a missing URL is reported as dirty info before any flag is set, so it
    // cannot lead to a prompt or a download.
    if (info.updateType < 1 || info.updateType > 3 || info.packageURL.empty()) {
        d.decision = kZRUpgradeDirtyInfo;
        return d;
    }
    // Type 1 returns before autoUpdate and the prompt count are considered, so neither can hold
    // back a forced upgrade.
    if (info.updateType == 1) {
        d.decision = kZRUpgradeForced;
        d.prompt = true;
        d.forced = true;
        return d;
    }
    d.decision = autoUpdate ? kZRUpgradeDownload : kZRUpgradeAnnounce;
    d.download = autoUpdate;
    if (info.updateType == 3) {
        // With popupNumber 2, counts 0 and 1 prompt and count 2 does not; with 0 it never prompts.
        // Type 2 skips this block, so popupLimited is set for type 3 alone.
        d.prompt = info.popupNumber > 0 && promptsShownToday < info.popupNumber;
        d.popupLimited = !d.prompt;
    }
    return d;
}

const char *decisionWord(EnZRUpgradeDecision decision)
{
    switch (decision) {
    case kZRUpgradeNoUpdate:
        return "no-update";
    case kZRUpgradeDirtyInfo:
        return "dirty-info";
    // Other decisions have no word here and give an empty string, not null.
    default:
        return "";
    }
}

std::string localizedUpgradeText(const std::string &langTag, const ZRAppUpgradeInfo &info, bool title)
{
    return title ? pick(langTag, info.popupTitleCn, info.popupTitleTc, info.popupTitleEn)
                 : pick(langTag, info.popupDetailCn, info.popupDetailTc, info.popupDetailEn);
}

bool isSelfUpdateBuild(const std::string &channelId)
{
    return channelId != "mas";
}

} // namespace ZRUpgradePolicy
