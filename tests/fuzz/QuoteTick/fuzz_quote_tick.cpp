// Quote snapshot reader: any reply bytes give a snapshot and a display text.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Model/ZRQuoteTick.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonObject obj = doc.isObject() ? doc.object() : QJsonObject();
    const ZRQuoteTick tick = ZRQuoteTick::fromJson(QStringLiteral("00700.HK"), obj);
    const QString text = tick.toDisplayString();
    // The display text is bounded by the reply, never by a number in it.
    ZR_FUZZ_CHECK(text.size() < 64 * 1024 + 64 * qsizetype(size));
    return 0;
}
