// The readers of the write replies: any reply bytes read without failing, a
// batch cancellation keeps one id per array element, and a trade login
// lifetime is only ever a bounded difference of the two times.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Trade/Model/ZRBatchCancelResult.h"
#include "ZRBizData/Trade/Model/ZRTradeLoginReply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject object = QJsonDocument::fromJson(zrfuzz::bytes(data, size)).object();

    const ZRBatchCancelResult batch = zrReadBatchCancelResult(object);
    ZR_FUZZ_CHECK(batch.successList.size() == size_t(object.value("successList").toArray().size()));
    ZR_FUZZ_CHECK(batch.failList.size() == size_t(object.value("failList").toArray().size()));

    const ZRTradeLoginReply login = zrReadTradeLoginReply(object);
    if (const std::optional<int64_t> range = login.range()) {
        ZR_FUZZ_CHECK(*range > ZRTradeLoginReply::kMinRangeMs && *range <= ZRTradeLoginReply::kMaxRangeMs);
        ZR_FUZZ_CHECK(login.timestamp <= INT64_MAX - *range && login.timestamp + *range == login.expire);
    }
    if (!object.value("session2").isString())
        ZR_FUZZ_CHECK(login.session2.empty());
    return 0;
}
