#include "ZRBizData/Trade/Model/ZRCashFlow.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

ZRCashFlowItem zrReadCashFlowItem(const QJsonObject &o)
{
    ZRCashFlowItem r;
    r.flowId = zrJsonInt64(o, "flowId");
    r.counterNo = zrReadText(o, "counterNo");
    r.referenceId = zrReadText(o, "referenceId");
    r.subAccountId = zrReadText(o, "subAccountId");
    r.currency = zrReadText(o, "currency");
    r.amount = zrReadDecimal(o, "amount");
    r.tradeDate = zrReadText(o, "tradeDate");
    r.remark = zrReadText(o, "remark");
    r.flowType = zrJsonInt(o, "flowType");
    r.openBalance = zrReadDecimal(o, "openBalance");
    r.businessType = zrReadText(o, "businessType");
    r.cashBalance = zrReadDecimal(o, "cashBalance");
    r.stockCode = zrReadText(o, "stockCode");
    r.marketCode = zrReadText(o, "marketCode");
    r.stockName = zrReadText(o, "stockName");
    r.symbol = zrReadText(o, "symbol");
    r.productType = zrJsonInt(o, "productType");
    return r;
}

ZRCashFlowRecord zrReadCashFlowRecord(const QJsonObject &o)
{
    return {zrReadText(o, "date"), zrReadDecimal(o, "accumCashIn"), zrReadDecimal(o, "accumCashOut"),
            zrReadText(o, "currency"), zrJsonRows<ZRCashFlowItem>(o, "list", &zrReadCashFlowItem)};
}

ZRCashFlowResult zrReadCashFlowResult(const QJsonObject &result)
{
    return {zrJsonRows<ZRCashFlowRecord>(result, "records", &zrReadCashFlowRecord)};
}

ZRCashFlowTypeItem zrReadCashFlowTypeItem(const QJsonObject &o)
{
    return {zrJsonInt(o, "flowTypeId"), zrReadText(o, "flowTypeNameCn"), zrReadText(o, "flowTypeNameTc"),
            zrJsonRows<ZRCashFlowTypeItem>(o, "subFlowTypeList", &zrReadCashFlowTypeItem)};
}

ZRCashFlowTypeListResult zrReadCashFlowTypeListResult(const QJsonObject &result)
{
    ZRCashFlowTypeListResult r;
    r.flowTypeList = zrJsonRows<ZRCashFlowTypeItem>(result, "flowTypeList", &zrReadCashFlowTypeItem);
    for (const QJsonValue &currency : result.value(QLatin1StringView("multiCurrencyList")).toArray())
        r.multiCurrencyList.push_back(zrUtf8(currency.toString()));
    return r;
}

ZRCashStatistics zrReadCashStatistics(const QJsonObject &o)
{
    ZRCashStatistics r;
    r.subAccountId = zrReadText(o, "subAccountId");
    r.aeCode = zrReadText(o, "aeCode");
    r.channelCode = zrReadText(o, "channelCode");
    r.firstCashDepositTime = zrReadText(o, "firstCashDepositTime");
    r.firstCashDepositCurrency = zrReadText(o, "firstCashDepositCurrency");
    r.firstCashDepositAmount = zrReadDecimal(o, "firstCashDepositAmount");
    r.firstCashDepositAmountHKD = zrReadDecimal(o, "firstCashDepositAmountHKD");
    r.firstCashDepositAmountTimes = zrJsonInt64(o, "firstCashDepositAmountTimes");
    r.firstCashDepositAmountTotalHKD = zrReadDecimal(o, "firstCashDepositAmountTotalHKD");
    r.totalCashDepositTimes = zrJsonInt64(o, "totalCashDepositTimes");
    r.totalCashDepositAmountHKD = zrReadDecimal(o, "totalCashDepositAmountHKD");
    r.totalCashDepositTimes3m = zrJsonInt64(o, "totalCashDepositTimes3m");
    r.totalCashDepositAmountHKD3m = zrReadDecimal(o, "totalCashDepositAmountHKD3m");
    r.totalCashWithdrawTimes = zrJsonInt64(o, "totalCashWithdrawTimes");
    r.totalCashWithdrawAmountHKD = zrReadDecimal(o, "totalCashWithdrawAmountHKD");
    r.totalCashWithdrawTimes3m = zrJsonInt64(o, "totalCashWithdrawTimes3m");
    r.totalCashWithdrawAmountHKD3m = zrReadDecimal(o, "totalCashWithdrawAmountHKD3m");
    r.totalCashNetDepositAmountHKD = zrReadDecimal(o, "totalCashNetDepositAmountHKD");
    return r;
}
