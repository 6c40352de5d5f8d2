// Account readers (assets, holdings, cash flow, statistics, wealth orders):
// any reply bytes, read by every reader, give records that keep the reading
// rules' promises: money exact, one row per array element, nesting kept.
#include "ZRFuzzTradeRules.h"

#include "ZRBizData/Trade/Model/ZRAccountOrder.h"
#include "ZRBizData/Trade/Model/ZRAccountStatistics.h"
#include "ZRBizData/Trade/Model/ZRAssetSummary.h"
#include "ZRBizData/Trade/Model/ZRAssetsDetail.h"
#include "ZRBizData/Trade/Model/ZRCashFlow.h"
#include "ZRBizData/Trade/Model/ZRHoldPosition.h"
#include "ZRBizData/Trade/Model/ZRListBase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using zrfuzz::checkDecimal;
using zrfuzz::checkQuantity;

// Elements of the array under `key`; 0 when it is not an array.
size_t arraySize(const QJsonObject &o, const char *key)
{
    // The type is tested first, so a string or an object under the key counts as 0 and the reader
    // must then have produced no rows.
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isArray() ? size_t(v.toArray().size()) : 0;
}

// Compares a record with the JSON object it was read from, so the caller must pass the very
// element behind the record.
void checkHolding(const QJsonObject &sent, const ZRHoldPosition &h)
{
    checkDecimal(sent.value("cost"), h.cost);
    checkDecimal(sent.value("price"), h.price);
    checkDecimal(sent.value("marketValue"), h.marketValue);
    checkDecimal(sent.value("holdingProfitLoss"), h.holdingProfitLoss);
    checkQuantity(sent.value("quantity"), h.quantity);
    if (!h.holdingPlPercentage.empty()) {
        const QString p = QString::fromStdString(h.holdingPlPercentage);
        bool ok = false;
        p.toDouble(&ok);
        ZR_FUZZ_CHECK(ok && !p.contains(QLatin1Char(',')) && p == p.trimmed());
    }
    // Just the JSON value true may set the flag; the number 1 or the text "true" must read as
    // false.
    ZR_FUZZ_CHECK(h.buyAble == (sent.value("buyAble") == QJsonValue(true)));
}

// Follows the nesting down: the sizes are compared first, then each child is checked against the
// element at the same index. An element that is not an object is compared as an empty object.
// Positions are only counted here.
void checkCombo(const QJsonObject &sent, const ZRComboHold &c)
{
    checkDecimal(sent.value("marketValue"), c.marketValue);
    checkDecimal(sent.value("cost"), c.cost);
    ZR_FUZZ_CHECK(c.subList.size() == arraySize(sent, "subList"));
    ZR_FUZZ_CHECK(c.positions.size() == arraySize(sent, "positions"));
    for (size_t i = 0; i < c.subList.size(); ++i)
        checkCombo(sent.value("subList").toArray().at(qsizetype(i)).toObject(), c.subList[i]);
}

// The same walk as for combos: a flow type's children must match the sent array in number at every
// level, down to the types without children.
void checkFlowType(const QJsonObject &sent, const ZRCashFlowTypeItem &t)
{
    ZR_FUZZ_CHECK(t.subFlowTypeList.size() == arraySize(sent, "subFlowTypeList"));
    for (size_t i = 0; i < t.subFlowTypeList.size(); ++i)
        checkFlowType(sent.value("subFlowTypeList").toArray().at(qsizetype(i)).toObject(), t.subFlowTypeList[i]);
}

// Two currencies are compared with the sent values; the others count only through isEmpty(), which
// must be true exactly when all the texts listed here are empty. A currency that isEmpty() takes
// into account has to be in this list too, or the two sides can differ.
void checkAmounts(const QJsonObject &sent, const ZRCurrencyAmounts &a)
{
    checkDecimal(sent.value("HKD"), a.HKD);
    checkDecimal(sent.value("USD"), a.USD);
    ZR_FUZZ_CHECK(a.isEmpty() == (a.CNH.empty() && a.HKD.empty() && a.USD.empty() && a.EUR.empty() && a.JPY.empty()
                                  && a.GBP.empty() && a.CHF.empty() && a.AUD.empty() && a.CAD.empty()
                                  && a.SGD.empty() && a.AED.empty()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    // Input that is not an object becomes an empty one, so the readers still run and have to cope
    // with every field absent.
    const QJsonObject obj = doc.isObject() ? doc.object() : QJsonObject();

    // Holdings, one row per element.
    ZRListBase<ZRHoldPosition> holdings;
    // The same object goes to all the readers, so one key can serve several of them: "list" is the
    // holdings here and the wealth order page further down.
    zrParseListBase(obj, holdings, &zrReadHoldPosition);
    ZR_FUZZ_CHECK(holdings.list.size() == arraySize(obj, "list"));
    for (size_t i = 0; i < holdings.list.size(); ++i)
        checkHolding(obj.value("list").toArray().at(qsizetype(i)).toObject(), holdings.list[i]);
    // The reply is also read as a single holding and a single combo, which lets fields at the top
    // level reach these readers without being wrapped in a list.
    checkHolding(obj, zrReadHoldPosition(obj));
    checkCombo(obj, zrReadComboHold(obj));
    // Results dropped here and in the other bare calls below are not compared with anything; the
    // reader just has to get through the object.
    zrReadSimpleHolding(obj);
    zrReadRecentStock(obj);

    // Assets: the summary reads its figures from some object of the reply.
    const ZRAssetSummary summary = zrReadAssetSummary(obj);
    // Mirrors the order in which the summary looks for its figures: a non-empty "assetsSummary",
    // then a non-empty "summary", then the reply itself. With
    // {"assetsSummary":{},"summary":{"totalAssets":{"HKD":1}}} the first is empty, so the amounts
    // must come from the second.
    const QJsonObject source = !obj.value("assetsSummary").toObject().isEmpty() ? obj.value("assetsSummary").toObject()
                               : !obj.value("summary").toObject().isEmpty()     ? obj.value("summary").toObject()
                                                                                : obj;
    checkAmounts(source.value("totalAssets").toObject(), summary.totalAssets);
    const ZRAssetsDetail detail = zrReadAssetsDetail(obj);
    // A missing or mistyped level turns into an empty object, so the expected number of holdings
    // is then 0.
    const QJsonObject hk = obj.value("positions").toObject().value("HK").toObject();
    ZR_FUZZ_CHECK(detail.positions.groupHK.holdings.size() == arraySize(hk, "holdings"));
    // No fallback here, unlike the summary above: the currency list is expected from
    // "assetsSummary" alone.
    ZR_FUZZ_CHECK(detail.summary.cashCurrencyList.size()
                  == arraySize(obj.value("assetsSummary").toObject(), "cashCurrencyList"));
    checkAmounts(obj.value("totalAssets").toObject(), zrReadTotalAssets(obj).totalAssets);
    zrReadCurrencyItem(obj);

    // Statistics.
    const ZRProfitLossTrend trend = zrReadProfitLossTrend(obj);
    // The trend's key is "record", while the cash flow below uses "records"; mixing them up would
    // compare against an absent array.
    ZR_FUZZ_CHECK(trend.records.size() == arraySize(obj, "record"));
    const ZRTodayStatistics today = zrReadTodayStatistics(obj);
    checkDecimal(obj.value("todayFilledAmount"), today.todayFilledAmount);
    checkDecimal(obj.value("summaryWithdrawBalance"), zrReadWithdrawalBalance(obj).summaryWithdrawBalance);

    // Cash flow.
    const ZRCashFlowResult flow = zrReadCashFlowResult(obj);
    ZR_FUZZ_CHECK(flow.records.size() == arraySize(obj, "records"));
    // A record that is not an object still counts as one, and its inner list must then be empty.
    for (size_t i = 0; i < flow.records.size(); ++i) {
        const QJsonObject record = obj.value("records").toArray().at(qsizetype(i)).toObject();
        ZR_FUZZ_CHECK(flow.records[i].list.size() == arraySize(record, "list"));
    }
    const ZRCashFlowItem item = zrReadCashFlowItem(obj);
    checkDecimal(obj.value("amount"), item.amount);
    const ZRCashFlowTypeListResult types = zrReadCashFlowTypeListResult(obj);
    ZR_FUZZ_CHECK(types.flowTypeList.size() == arraySize(obj, "flowTypeList"));
    ZR_FUZZ_CHECK(types.multiCurrencyList.size() == arraySize(obj, "multiCurrencyList"));
    // The sizes were matched just above, so index i names the same flow type in the reply and in
    // the result.
    for (size_t i = 0; i < types.flowTypeList.size(); ++i)
        checkFlowType(obj.value("flowTypeList").toArray().at(qsizetype(i)).toObject(), types.flowTypeList[i]);
    zrReadCashStatistics(obj);

    // Wealth orders.
    const ZRAccountOrder order = zrReadAccountOrder(obj);
    checkDecimal(obj.value("applyPrice"), order.applyPrice);
    checkDecimal(obj.value("applyAmount"), order.applyAmount);
    checkQuantity(obj.value("applyQuantity"), order.applyQuantity);
    // Each element of "list" must give an order here, just as it gave a holding earlier, whatever
    // its type.
    const ZRAccountOrderResult page = zrReadAccountOrderResult(obj);
    ZR_FUZZ_CHECK(page.list.size() == arraySize(obj, "list"));
    ZR_FUZZ_CHECK(zrReadAccountOrderCount(obj).statusCounts.size() == arraySize(obj, "statusCounts"));
    return 0;
}
