// Readers of the user centre's replies: any reply gives an error code,
// message, tips and counts without undefined conversions, and the log form of
// request params never shows the captcha or the ticket.
#include "ZRFuzzSupport.h"

#include "ZRBaseBiz/Login/ZRLoginProtocol.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace ZRLoginProtocol;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonObject root = doc.object();

    const std::optional<int64_t> code = readErrorCode(root);
    const QJsonValue topCode = root.value(QLatin1String("errorCode"));
    if (!root.contains(QLatin1String("error")) && topCode.isDouble() && std::isfinite(topCode.toDouble()))
        ZR_FUZZ_CHECK(code == zrfuzz::expectedWhole(topCode.toDouble()));
    const QJsonValue uin = root.value(QLatin1String("uin"));
    if (uin.isDouble() && std::isfinite(uin.toDouble()))
        ZR_FUZZ_CHECK(jsonInt64(root, "uin", -1) == zrfuzz::expectedWhole(uin.toDouble()));
    const ZRAuthError error = parseAuthError(root);
    ZR_FUZZ_CHECK(error.code == code.value_or(0));
    ZR_FUZZ_CHECK(zrIsCaptchaRequired(root, error.message) == (code ? *code == 110006
        : QString::fromStdString(error.message).contains(QLatin1String("captcha"), Qt::CaseInsensitive)));
    ZR_FUZZ_CHECK(error.message.size() <= size);
    ZR_FUZZ_CHECK(readResultCdata(root).size() <= size);
    for (const char *key : {"uin", "expire", "scene"})
        jsonInt64(root, key, -1);
    ZR_FUZZ_CHECK(maskUin(jsonInt64(root, "uin", 0)).size() <= 20);

    // The params of a request as they would be logged.
    const QJsonObject params = root.value(QLatin1String("params")).toObject();
    const QJsonObject logged = QJsonDocument::fromJson(QByteArray::fromStdString(zrRedactCaptcha(params))).object();
    for (const char *key : {"captcha", "ticket"}) {
        const QJsonValue value = params.value(QLatin1String(key));
        if (value.isString() && !value.toString().isEmpty())
            ZR_FUZZ_CHECK(logged.value(QLatin1String(key)).toString() == QLatin1String("<redacted>"));
    }

    // Header values and base64 texts of replies.
    const std::string text = jsonString(root, "date");
    parseHttpDate(text);
    const std::vector<uint8_t> decoded = decodeBase64(jsonString(root, "cdata"));
    ZR_FUZZ_CHECK(decoded.size() <= size);
    return 0;
}
