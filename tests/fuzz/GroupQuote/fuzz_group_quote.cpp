// Group quote reader and the merge of a newer quote object over an older one.
// The input object is read as a group quote; its "quote" member is the older
// object and its "push" member the newer one of the merge.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Model/ZRGroupQuote.h"
#include "ZRBizData/Quote/Model/ZRMergeQuoteFields.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonObject o = doc.isObject() ? doc.object() : QJsonObject();
    const QString code = QStringLiteral("hk00700");

    const ZRGroupQuote g = ZRGroupQuote::fromJson(o, code);
    ZR_FUZZ_CHECK(g.quote.code == code && g.orderbook.code == code && g.brokerList.code == code);
    const QJsonValue legs = o.value(QLatin1StringView("optOrderBooks"));
    ZR_FUZZ_CHECK(g.optOrderBooks.size() == (legs.isArray() ? legs.toArray().size() : 0));
    // The display text is bounded by the reply, never by a number in it.
    ZR_FUZZ_CHECK(g.toDisplayString().size() < 64 * 1024 + 64 * qsizetype(size));

    const QJsonObject older = o.value(QLatin1StringView("quote")).toObject();
    const QJsonObject newer = o.value(QLatin1StringView("push")).toObject();
    const QJsonObject merged = zrMergeQuoteFields(older, newer);
    for (auto it = newer.constBegin(); it != newer.constEnd(); ++it)
        ZR_FUZZ_CHECK(merged.value(it.key()) == it.value());
    for (auto it = older.constBegin(); it != older.constEnd(); ++it) {
        if (!newer.contains(it.key()))
            ZR_FUZZ_CHECK(merged.value(it.key()) == it.value());
    }
    for (auto it = merged.constBegin(); it != merged.constEnd(); ++it)
        ZR_FUZZ_CHECK(older.contains(it.key()) || newer.contains(it.key()));
    // Reading the merged object again keeps it as the snapshot's raw object.
    ZR_FUZZ_CHECK(ZRQuoteTick::fromJson(code, merged).raw == merged);
    return 0;
}
