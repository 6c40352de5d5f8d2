// Push frame envelopes: whatever the envelope reader takes from a frame is
// exactly what the document reader takes from it (topic, time, every item's
// code and record text), and a frame the document reader refuses is never
// taken.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Push/ZRPushEnvelope.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Frames reach the reader as the socket's text, so always as valid UTF-8.
    const QByteArray frame = QString::fromUtf8(zrfuzz::bytes(data, size)).toUtf8();
    const std::optional<ZRPushEnvelope> fast = zrReadPushEnvelope(frame);
    if (!fast)
        return 0;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(frame, &error);
    ZR_FUZZ_CHECK(error.error == QJsonParseError::NoError);
    ZR_FUZZ_CHECK(doc.isObject());
    ZR_FUZZ_CHECK(*fast == ZRPushEnvelope::fromFrame(doc.object()));
    return 0;
}
