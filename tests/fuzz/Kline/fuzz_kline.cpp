// K-line and time-share replies: one bar or point per array element, in
// order, and display texts bounded by the reply.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Kline/ZRHistoryMinData.h"
#include "ZRBizData/Quote/Kline/ZRKlineData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject o = QJsonDocument::fromJson(zrfuzz::bytes(data, size)).object();
    const qsizetype bound = 64 * 1024 + 64 * qsizetype(size);

    const ZRKlineData kline = ZRKlineData::fromJson(o, QStringLiteral("00700.HK"), ZRKlineType::Day);
    ZR_FUZZ_CHECK(kline.list.size() == o.value(QLatin1String("list")).toArray().size());
    ZR_FUZZ_CHECK(kline.toDisplayString().size() < bound);

    const ZRHistoryMinData day = ZRHistoryMinData::fromJson(o);
    ZR_FUZZ_CHECK(day.data.size() == o.value(QLatin1String("data")).toArray().size());
    ZR_FUZZ_CHECK(day.toDisplayString().size() < bound);
    for (const ZRMinuteData &point : day.data)
        ZR_FUZZ_CHECK(point.toDisplayString().size() < bound);
    return 0;
}
