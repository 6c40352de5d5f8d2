// Order readers: any reply bytes, read as an order-list page and as one
// order's detail, give rows that keep the reading rules' promises.
#include "ZRFuzzTradeRules.h"

#include "ZRBizData/Trade/Model/ZRListBase.h"
#include "ZRBizData/Trade/Model/ZROrder.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using zrfuzz::checkDecimal;
using zrfuzz::checkQuantity;

// Holds one parsed order against the JSON object it was read from. Page rows and the single detail
// both go through here, so a rule added here binds both readers.
void checkOrder(const QJsonObject &sent, const ZROrder &o)
{
    checkDecimal(sent.value("price"), o.price);
    checkDecimal(sent.value("averageCost"), o.averageCost);
    checkDecimal(sent.value("filledAmount"), o.filledAmount);
    checkQuantity(sent.value("quantity"), o.quantity);
    checkQuantity(sent.value("filledQuantity"), o.filledQuantity);
    // The CBOR form tells an integer from a fraction or text. An id such as 9007199254740993 is
    // compared digit for digit, where a double would round it; other ids are not compared.
    const QCborValue id = QCborValue::fromJsonValue(sent.value("orderId"));
    if (id.isInteger())
        ZR_FUZZ_CHECK(o.orderId == std::to_string(id.toInteger()));
    const QCborValue clientId = QCborValue::fromJsonValue(sent.value("clientId"));
    if (clientId.isInteger())
        ZR_FUZZ_CHECK(o.clientId == clientId.toInteger());
    const QJsonValue fills = sent.value("transactionList");
    // Only an upper bound: the reader may drop fills, but without an array there must be none.
    ZR_FUZZ_CHECK(o.transactionList.size() <= size_t(fills.isArray() ? fills.toArray().size() : 0));
    // Presence alone counts, so a "canCancel" of null or false still sets the flag.
    ZR_FUZZ_CHECK(o.hasCanCancel == sent.contains("canCancel"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonObject obj = doc.isObject() ? doc.object() : QJsonObject();

    ZRListBase<ZROrder> page;
    zrParseListBase(obj, page, &zrReadOrder);
    const QJsonValue list = obj.value("list");
    const QJsonArray rows = list.toArray();
    // One row per element, none skipped, none invented.
    ZR_FUZZ_CHECK(page.list.size() == size_t(list.isArray() ? rows.size() : 0));
    // Indexing relies on the size check above. An element that is not an object is checked as an
    // empty one.
    for (qsizetype i = 0; i < rows.size(); ++i)
        checkOrder(rows.at(i).toObject(), page.list[size_t(i)]);

    checkOrder(obj, zrReadOrder(obj));
    return 0;
}
