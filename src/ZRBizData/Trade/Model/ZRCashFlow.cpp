#include "ZRBizData/Trade/Model/ZRCashFlow.h"

#include "ZRBizData/Trade/Model/ZRTradeJsonReader.h"

ZRCashFlowItem zrReadCashFlowItem(const QJsonObject &o)
{
    ZRCashFlowItem r;
    r.flowId = zrJsonInt64(o, "flowId");
    r.counterNo = zrReadUtf8Text(o, "counterNo");
    r.referenceId = zrReadUtf8Text(o, "referenceId");
    r.subAccountId = zrReadUtf8Text(o, "subAccountId");
    r.currency = zrReadUtf8Text(o, "currency");
    r.amount = zrReadDecimal(o, "amount");
    r.tradeDate = zrReadUtf8Text(o, "tradeDate");
    r.remark = zrReadUtf8Text(o, "remark");
    r.flowType = zrJsonInt(o, "flowType");
    r.openBalance = zrReadDecimal(o, "openBalance");
    r.businessType = zrReadUtf8Text(o, "businessType");
    r.cashBalance = zrReadDecimal(o, "cashBalance");
    r.stockCode = zrReadUtf8Text(o, "stockCode");
    r.marketCode = zrReadUtf8Text(o, "marketCode");
    r.stockName = zrReadUtf8Text(o, "stockName");
    r.symbol = zrReadUtf8Text(o, "symbol");
    r.productType = zrJsonInt(o, "productType");
    return r;
}

ZRCashFlowRecord zrReadCashFlowRecord(const QJsonObject &o)
{
    return {zrReadUtf8Text(o, "date"), zrReadDecimal(o, "accumCashIn"), zrReadDecimal(o, "accumCashOut"),
            zrReadUtf8Text(o, "currency"), zrJsonRows<ZRCashFlowItem>(o, "list", &zrReadCashFlowItem)};
}

ZRCashFlowResult zrReadCashFlowResult(const QJsonObject &result)
{
    return {zrJsonRows<ZRCashFlowRecord>(result, "records", &zrReadCashFlowRecord)};
}

ZRCashFlowTypeItem zrReadCashFlowTypeItem(const QJsonObject &o)
{
    return {zrJsonInt(o, "flowTypeId"), zrReadUtf8Text(o, "flowTypeNameCn"), zrReadUtf8Text(o, "flowTypeNameTc"),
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
    r.subAccountId = zrReadUtf8Text(o, "subAccountId");
    r.aeCode = zrReadUtf8Text(o, "aeCode");
    r.channelCode = zrReadUtf8Text(o, "channelCode");
    r.firstCashDepositTime = zrReadUtf8Text(o, "firstCashDepositTime");
    r.firstCashDepositCurrency = zrReadUtf8Text(o, "firstCashDepositCurrency");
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
