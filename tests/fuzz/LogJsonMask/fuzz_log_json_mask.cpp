// Bodies in the trade, quote and push log lines (zr::maskedLogJson): any text
// masks without failing, within the cut it is given; a JSON text keeps its
// shape, and of every text or number under an id's or a credential's member
// (and below it) shows at most four characters behind "****"; everything
// else stays, but for a text holding JSON, which is masked the same way inside.
#include "ZRFuzzSupport.h"

#include "ZRCore/Log/ZRLogMask.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool isMaskedText(const QString &shown)
{
    return shown.startsWith(QLatin1String("****")) && shown.mid(4).toUcs4().size() <= 4;
}

// `exact`: the body is valid UTF-8, so a masked text's tail is the original's.
void checkValue(bool exact, bool masked, const QJsonValue &original, const QJsonValue &shown)
{
    if (masked && (original.isString() || original.isDouble())) {
        ZR_FUZZ_CHECK(shown.isString());
        ZR_FUZZ_CHECK(isMaskedText(shown.toString()));
        if (exact && original.isString() && QStringView(original.toString()).isValidUtf16())
            ZR_FUZZ_CHECK(shown.toString().toStdString() == zr::maskSecret(original.toString().toStdString()));
        return;
    }
    ZR_FUZZ_CHECK(original.type() == shown.type());
    switch (original.type()) {
    case QJsonValue::Object: {
        const QJsonObject from = original.toObject();
        const QJsonObject to = shown.toObject();
        ZR_FUZZ_CHECK(from.keys() == to.keys());
        // Side by side: a lookup by a key that holds replaced characters can miss.
        for (auto it = from.constBegin(), shown = to.constBegin(); it != from.constEnd(); ++it, ++shown)
            checkValue(exact, masked || zr::isMaskedLogKey(it.key().toStdString()), it.value(), shown.value());
        break;
    }
    case QJsonValue::Array: {
        const QJsonArray from = original.toArray();
        const QJsonArray to = shown.toArray();
        ZR_FUZZ_CHECK(from.size() == to.size());
        for (qsizetype i = 0; i < from.size(); ++i)
            checkValue(exact, masked, from.at(i), to.at(i));
        break;
    }
    case QJsonValue::String:
        // Only a text that holds JSON may change.
        if (original != shown)
            ZR_FUZZ_CHECK(original.toString().startsWith(QLatin1Char('{')) || original.toString().startsWith(QLatin1Char('[')));
        break;
    default:
        ZR_FUZZ_CHECK(original == shown);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = zrfuzz::bytes(data, size);
    const std::string whole = zr::maskedLogJson(body);
    const size_t cut = size / 2;
    ZR_FUZZ_CHECK(zr::maskedLogJson(body, cut).size() <= cut);

    const QJsonDocument original = QJsonDocument::fromJson(body);
    if (original.isNull())
        return 0;
    const QJsonDocument shown = QJsonDocument::fromJson(QByteArray::fromStdString(whole));
    ZR_FUZZ_CHECK(!shown.isNull());
    ZR_FUZZ_CHECK(original.isObject() == shown.isObject());
    checkValue(body.isValidUtf8(), false, original.isObject() ? QJsonValue(original.object()) : QJsonValue(original.array()),
               shown.isObject() ? QJsonValue(shown.object()) : QJsonValue(shown.array()));
    return 0;
}
