// Orders and wealth orders of any shape through the project's order readers
// into the history cells of both modes, the wealth row conversion, the fee
// rows and the detail's extra height: nothing crashes, cells are empty
// exactly when they show nothing, and the height grows only by whole parts.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZROrder.h"
#include "ZRUIKit/History/ZRHistoryRows.h"
#include "ZRUIKit/History/ZROrderDetailContent.h"
#include "ZRUIKit/History/ZROrderDetailTexts.h"
#include "ZRUIKit/List/ZROrderDisplayTexts.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

void checkHistoryCells(const ZROrder &row)
{
    for (const bool wealth : {false, true}) {
        for (int column = -1; column <= zr_history_row::kColumnCount; ++column) {
            const ZRHistoryCellTexts texts = zrHistoryCellTexts(row, column, wealth);
            const QVariantMap cell = zrHistoryCellValue(row, column, wealth);
            ZR_FUZZ_CHECK(cell.isEmpty() == (texts.primary.isEmpty() && texts.direction.isEmpty()));
            ZR_FUZZ_CHECK(texts.secondary.isEmpty());
            const bool number = column == 5 || column == 6;
            ZR_FUZZ_CHECK(texts.alignRight == number);
        }
    }
}

void checkHistoryOrder(const ZROrder &order)
{
    checkHistoryCells(order);
    for (const std::string &upstream : {std::string(), std::string("BT")})
        for (const ZROrderFeeRow &row : zrOrderFeeRows(order, upstream))
            ZR_FUZZ_CHECK(!zrOrderDetailFeeRow(row, order, upstream).value.isEmpty());
    const int extra = zrOrderDetailExtraHeight(order);
    ZR_FUZZ_CHECK(extra >= 0);
    ZR_FUZZ_CHECK(extra < 4000 + 106 * qint64(order.transactionList.size()));
    ZR_FUZZ_CHECK(!zrOrderDetailSubmittedText(order).isEmpty());
}

void checkWealthOrder(const ZRAccountOrder &order)
{
    const ZROrder row = zrAccountOrderToOrder(order);
    ZR_FUZZ_CHECK(row.orderId == order.orderId);
    ZR_FUZZ_CHECK(row.submittedTimeMs == 0 || !order.submitTime.empty());
    checkHistoryCells(row);
    const ZRAccountOrder merged = zrMergeAccountOrderDetail(order, order);
    ZR_FUZZ_CHECK(merged.orderId == order.orderId && merged.productName == order.productName);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zrfuzz::ensureApp();
    const QJsonDocument document = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    QJsonArray items = document.isArray() ? document.array() : QJsonArray{document.object()};
    for (const QJsonValue &value : std::as_const(items)) {
        const QJsonObject object = value.toObject();
        checkHistoryOrder(zrReadOrder(object));
        checkWealthOrder(zrReadAccountOrder(object));
    }
    return 0;
}
