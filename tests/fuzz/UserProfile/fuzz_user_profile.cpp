// Readers of the user centre's profile replies ("UserDetail", "UserFlag",
// "W8SignInfo", "ClientSettingModify"): any reply bytes give an answer, and a
// profile is handed out only with a valid uin that its kept JSON repeats.
#include "ZRFuzzSupport.h"

#include "ZRBizData/User/ZRUserCenterReplies.h"
#include "ZRBizData/User/ZRUserInfoReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool validCostType(const ZRUserClientSetting &s)
{
    return !s.costPriceType || *s.costPriceType == 1 || *s.costPriceType == 2;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw = zrfuzz::bytes(data, size);
    const std::string body = raw.toStdString();
    const QJsonDocument doc = QJsonDocument::fromJson(raw);

    std::string error = "stale";
    const ZRUserDetailReply detail = zrParseUserDetailReply(body, error);
    if (detail.ok) {
        ZR_FUZZ_CHECK(error.empty());
        ZR_FUZZ_CHECK(detail.info.uin > 0);
        // The kept result reads back to the same profile.
        const QJsonDocument kept = QJsonDocument::fromJson(QByteArray::fromStdString(detail.resultJson));
        ZR_FUZZ_CHECK(kept.isObject());
        const ZRUserInfo again = zrReadUserInfo(kept.object());
        ZR_FUZZ_CHECK(again.uin == detail.info.uin);
        ZR_FUZZ_CHECK(again.accounts.size() == detail.info.accounts.size());
        ZR_FUZZ_CHECK(again.clientSetting == detail.info.clientSetting);
        const ZRUserClientSetting reparsed = zrParseClientSetting(detail.info.clientSetting);
        ZR_FUZZ_CHECK(reparsed.costPriceType == detail.info.clientSettingValues.costPriceType);
        ZR_FUZZ_CHECK(reparsed.usePreMarketPrice == detail.info.clientSettingValues.usePreMarketPrice);
        ZR_FUZZ_CHECK(validCostType(detail.info.clientSettingValues));
        // No more accounts than the array holds.
        const QJsonValue accts = kept.object().value("clientInfo").toObject().value("accts");
        ZR_FUZZ_CHECK(detail.info.accounts.size() <= size_t(accts.toArray().size()));
    } else {
        ZR_FUZZ_CHECK(detail.info.uin == 0);
        ZR_FUZZ_CHECK(detail.resultJson.empty());
        ZR_FUZZ_CHECK(doc.isObject() || error == "invalid UserDetail JSON");
    }

    const ZRUserFlagReply flag = zrReadUserFlagReply(body);
    ZR_FUZZ_CHECK(flag.jsonError == !doc.isObject());
    ZR_FUZZ_CHECK(!flag.ok || !flag.jsonError);

    const std::optional<bool> w8 = zrReadW8SignInfoReply(body);
    ZR_FUZZ_CHECK(!w8 || doc.isObject());

    // A write counts as applied only when the reply reports no error of any kind.
    const ZRClientSettingModifyReply write = zrReadClientSettingModifyReply(body);
    if (write.ok) {
        ZR_FUZZ_CHECK(doc.isObject());
        const QJsonValue e = doc.object().value("error");
        ZR_FUZZ_CHECK(e.isUndefined() || e.isNull() || (e.isObject() && e.toObject().isEmpty()));
    }

    const ZRAuthError failure =
        zrDescribeUserDetailFailure(body, {{"X-RetCode", body.substr(0, 24)}}, "reason");
    ZR_FUZZ_CHECK(failure.message == "reason" || doc.isObject());

    ZR_FUZZ_CHECK(validCostType(zrParseClientSetting(body)));
    return 0;
}
