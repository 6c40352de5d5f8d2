// Readers of the upgrade service's outside input: the content server's check
// reply, and the files "package.json" and "popup.json" of the update folder.
// Any bytes give an answer; an offer the decision accepts carries a package
// URL and a known update type; the offer and the record read back unchanged
// from what they write.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Upgrade/ZRUpgradePackageStore.h"
#include "ZRBizData/Upgrade/ZRUpgradePolicy.h"
#include "ZRBizData/Upgrade/ZRUpgradePromptQuota.h"

#include <QJsonDocument>

#include <cmath>

namespace {

// Bounds are strict because 2^53 + 1 rounds to 2^53 as a double, so 2^53 itself could stand for
// either number.
bool exactInDouble(int64_t v)
{
    return v > -(int64_t(1) << 53) && v < (int64_t(1) << 53);
}

bool sameOffer(const ZRAppUpgradeInfo &a, const ZRAppUpgradeInfo &b)
{
    return a.id == b.id && a.packageURL == b.packageURL && a.sha256 == b.sha256 && a.updateType == b.updateType &&
           a.popupNumber == b.popupNumber && a.popupTitleCn == b.popupTitleCn && a.popupTitleTc == b.popupTitleTc &&
           a.popupTitleEn == b.popupTitleEn && a.popupDetailCn == b.popupDetailCn &&
           a.popupDetailTc == b.popupDetailTc && a.popupDetailEn == b.popupDetailEn;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw = zrfuzz::bytes(data, size);
    const std::string body = raw.toStdString();
    const bool isObject = QJsonDocument::fromJson(raw).isObject();

    const ZRUpgradePolicy::CheckReply reply = ZRUpgradePolicy::readCheckReply(body);
    // Must agree with Qt's own parse of the same bytes, in both directions.
    ZR_FUZZ_CHECK((reply.kind == ZRUpgradePolicy::CheckReply::NotObject) == !isObject);
    if (reply.kind == ZRUpgradePolicy::CheckReply::Answer) {
        const ZRAppUpgradeInfo &info = reply.info;
        // Larger ids may change on the way through JSON numbers, so the round trip is claimed only
        // inside the exact range.
        if (exactInDouble(info.id)) {
            const ZRAppUpgradeInfo again = ZRUpgradePolicy::parseUpgradeInfo(ZRUpgradePolicy::upgradeInfoToJson(info));
            ZR_FUZZ_CHECK(sameOffer(info, again));
        }
        for (bool autoUpdate : {false, true}) {
            // With a popupNumber of 1, a count of 0 may prompt, while 1 and 1000 may prompt only
            // when the decision is forced.
            for (int32_t shown : {0, 1, 1000}) {
                const ZRUpgradeDecision d = ZRUpgradePolicy::upgradeDecision(reply.needUpgrade, info, autoUpdate, shown);
                // An ordered comparison: every decision value from kZRUpgradeDownload upwards must
                // carry a URL and a type of 1 to 3, so the order of those constants matters.
                if (d.decision >= kZRUpgradeDownload) {
                    ZR_FUZZ_CHECK(!info.packageURL.empty());
                    ZR_FUZZ_CHECK(info.updateType >= 1 && info.updateType <= 3);
                }
                ZR_FUZZ_CHECK(!d.download || autoUpdate);
                ZR_FUZZ_CHECK(!(d.prompt && d.popupLimited));
                ZR_FUZZ_CHECK(!d.prompt || d.forced || shown < info.popupNumber);
            }
        }
        // Whatever the tag, the text must be one of the offer's own three titles, even an empty
        // one.
        for (const char *tag : {"en", "zhTc", "zhCn"}) {
            const std::string t = ZRUpgradePolicy::localizedUpgradeText(tag, info, true);
            ZR_FUZZ_CHECK(t == info.popupTitleCn || t == info.popupTitleTc || t == info.popupTitleEn);
        }
        // The result is dropped; the call only has to return for any URL text.
        ZRUpgradePackageStore::packageIdentity(info.packageURL);
    }

    ZRPackageMeta meta;
    // The same bytes are now read as a package record, whatever the check reply made of them.
    if (ZRUpgradePackageStore::readPackageMetaBytes(raw, meta)) {
        ZR_FUZZ_CHECK(isObject);
        ZRPackageMeta again;
        ZR_FUZZ_CHECK(ZRUpgradePackageStore::readPackageMetaBytes(ZRUpgradePackageStore::packageMetaBytes(meta), again));
        // The numbers are compared only when both are exact in a double; the text fields below
        // must match regardless.
        if (exactInDouble(meta.id) && exactInDouble(meta.size))
            ZR_FUZZ_CHECK(again.id == meta.id && again.size == meta.size);
        ZR_FUZZ_CHECK(again.identity == meta.identity && again.sha256 == meta.sha256 && again.file == meta.file);
    } else {
        // Refusal is allowed only for input that is not an object, so even {} has to be read as a
        // record.
        ZR_FUZZ_CHECK(!isObject);
    }

    // Bytes that are not an object must count as 0 prompts shown.
    const int32_t count = ZRUpgradePromptQuota::countIn(raw, QStringLiteral("1234_20240131"));
    ZR_FUZZ_CHECK(isObject || count == 0);
    return 0;
}
