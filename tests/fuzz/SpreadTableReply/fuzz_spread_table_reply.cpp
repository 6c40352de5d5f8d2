// Tick-size table replies: the reader keeps only codes of 1 and up with at
// least one range, every number written as a decimal text with three places
// (thousandths); installing them takes a code only when its table is sound,
// and never more codes than were read.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Module/ZRSpreadTableReply.h"
#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRBizData/Order/ZRPriceSpread.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// "-"? digits "." three digits
bool isThousandths(const std::string &text)
{
    const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    const size_t point = text.find('.');
    if (point == std::string::npos || point == start || text.size() != point + 4)
        return false;
    for (size_t i = start; i < text.size(); ++i)
        if (i != point && (text[i] < '0' || text[i] > '9'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonValue result = doc.isObject() ? doc.object().value(QLatin1String("result")) : QJsonValue();
    const ZRSpreadTableReply reply = ZRSpreadTableReply::read(result);
    const qsizetype keys = result.toObject().value(QLatin1String("data")).toObject().size();
    ZR_FUZZ_CHECK(reply.empty == (keys == 0));
    ZR_FUZZ_CHECK(qsizetype(reply.tables.size()) <= keys);
    for (const ZRSpreadTableReply::Table &table : reply.tables) {
        ZR_FUZZ_CHECK(table.code >= 1);
        ZR_FUZZ_CHECK(!table.ranges.empty());
        for (const ZRSpreadRange &range : table.ranges)
            for (const std::string *text : {&range.from, &range.to, &range.value})
                ZR_FUZZ_CHECK(isThousandths(*text));
    }
    ZRPriceSpread::clearSpreadTables();
    const ZRSpreadTableReply::Totals totals = reply.inject("/market/v1/quote/spread");
    ZR_FUZZ_CHECK(totals.codes <= int(reply.tables.size()));
    for (const ZRSpreadTableReply::Table &table : reply.tables) {
        if (!ZRPriceSpread::usingInjectedTable(table.code))
            continue;
        for (const ZRSpreadRange &range : ZRPriceSpread::effectiveTable(table.code))
            ZR_FUZZ_CHECK(ZRDecimal::isPositive(ZRDecimal::parse(range.value)));
    }
    ZRPriceSpread::clearSpreadTables();
    return 0;
}
