// Bodies in the proxy's log lines: any text masks without failing; a JSON
// object keeps its shape and shows of a text under a key holding "session"
// at most its last four characters behind "****" (only when longer than 8;
// the half of a split character pair left out),
// and of any other text its length, unless its key is one the log keeps; a
// number under an id's key (and in a list under one) only its last four digits.
#include "ZRFuzzSupport.h"

#include "ZRCore/Log/ZRLogMask.h"
#include "ZRWebView/WebView/ZRWebViewBridge.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

void checkMaskedValue(const QString &key, const QJsonValue &original, const QJsonValue &masked);

void checkMaskedText(const QString &key, const QString &original, const QString &masked)
{
    if (key.contains(QLatin1String("session"), Qt::CaseInsensitive)) {
        if (original.size() > 8) {
            QString tail = original.right(4);
            if (tail.front().isLowSurrogate())
                tail.remove(0, 1);
            ZR_FUZZ_CHECK(masked == QStringLiteral("****") + tail);
        } else
            ZR_FUZZ_CHECK(masked == QStringLiteral("***"));
        return;
    }
    if (key == QLatin1String("id") || key == QLatin1String("jsonrpc") || key == QLatin1String("method")
        || key == QLatin1String("message")) {
        ZR_FUZZ_CHECK(masked == original);
        return;
    }
    ZR_FUZZ_CHECK(masked == QStringLiteral("***(len=%1)").arg(original.size()));
}

bool isIdKey(const QString &key)
{
    return zr::isMaskedLogKey(key.toStdString());
}

void checkMaskedValue(const QString &key, const QJsonValue &original, const QJsonValue &masked)
{
    if (original.isDouble() && isIdKey(key)) {
        ZR_FUZZ_CHECK(masked.isString());
        const QString shown = masked.toString();
        ZR_FUZZ_CHECK(shown.startsWith(QLatin1String("****")) && shown.size() <= 8);
        return;
    }
    ZR_FUZZ_CHECK(original.type() == masked.type());
    switch (original.type()) {
    case QJsonValue::String:
        checkMaskedText(key, original.toString(), masked.toString());
        break;
    case QJsonValue::Object: {
        const QJsonObject from = original.toObject();
        const QJsonObject to = masked.toObject();
        ZR_FUZZ_CHECK(from.keys() == to.keys());
        // Side by side: a lookup by a key that holds replaced characters can miss.
        for (auto it = from.constBegin(), shown = to.constBegin(); it != from.constEnd(); ++it, ++shown)
            checkMaskedValue(it.key(), it.value(), shown.value());
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray from = original.toArray();
        const QJsonArray to = masked.toArray();
        ZR_FUZZ_CHECK(from.size() == to.size());
        for (qsizetype i = 0; i < from.size(); ++i)
            checkMaskedValue(isIdKey(key) ? key : QString(), from.at(i), to.at(i));
        break;
    }
    default:
        ZR_FUZZ_CHECK(original == masked);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString body = QString::fromUtf8(zrfuzz::bytes(data, size));
    const QString masked = ZRWebViewBridge::maskBodyForLog(body);
    const QJsonDocument original = QJsonDocument::fromJson(body.toUtf8());
    if (!original.isObject()) {
        ZR_FUZZ_CHECK(masked == QStringLiteral("<non-json len=%1>").arg(body.size()));
        return 0;
    }
    const QJsonDocument shown = QJsonDocument::fromJson(masked.toUtf8());
    ZR_FUZZ_CHECK(shown.isObject());
    checkMaskedValue(QString(), original.object(), shown.object());
    return 0;
}
