// Pushed records: whatever the byte reader takes is exactly the object
// QJsonDocument reads (members, values and their kinds), merging its members
// over a held quote gives what merging that object gives, and a record the
// document refuses is never taken.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Model/ZRQuoteMemberMerge.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRBizData/Quote/Push/ZRPushRecord.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = zrfuzz::bytes(data, size);
    ZRPushRecord record;
    if (!record.read(bytes))
        return 0;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    ZR_FUZZ_CHECK(error.error == QJsonParseError::NoError);
    ZR_FUZZ_CHECK(doc.isObject());
    const QJsonObject object = doc.object();
    ZR_FUZZ_CHECK(zrJsonObjectOf(record.members()) == object);
    ZR_FUZZ_CHECK(qsizetype(record.members().size()) == object.size());
    for (const ZRJsonMember &m : record.members()) {
        const QJsonValue expected = object.value(m.key);
        ZR_FUZZ_CHECK(m.value.type() == expected.type());
        ZR_FUZZ_CHECK(m.value == expected);
        ZR_FUZZ_CHECK(m.value.toInteger(-1) == expected.toInteger(-1));
    }

    // Laid over a held quote and over nothing, both ways the same.
    ZRQuoteTick held = ZRQuoteTick::fromJson(
        QStringLiteral("hk00700"),
        QJsonObject{{"price", 100000}, {"power", 3}, {"first", 1}, {"second", 101}, {"qtTime", 93000000}, {"pe", 12.5}});
    ZRQuoteTick viaObject = held;
    viaObject.mergeIn(object);
    zrMergeQuoteMembers(held, record.members());
    ZR_FUZZ_CHECK(held == viaObject);
    ZRQuoteTick empty;
    empty.code = QStringLiteral("hk1");
    ZRQuoteTick emptyViaObject = empty;
    emptyViaObject.mergeIn(object);
    zrMergeQuoteMembers(empty, record.members());
    ZR_FUZZ_CHECK(empty == emptyViaObject);
    return 0;
}
