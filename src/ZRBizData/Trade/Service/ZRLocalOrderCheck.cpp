/*
 * Turns an order's check outcome into the JSON object its callback receives; the report-only form
 * wraps the report in a default prepare result and reuses the other.
 */
#include "ZRBizData/Trade/Service/ZRLocalOrderCheck.h"

QJsonObject zrLocalOrderCheckJson(const ZROrderPrepareResult &result)
{
    // Stays 0 when no item blocks, as with warnings only.
    int32_t code = 0;
    for (const ZROrderCheckResult &item : result.report.items) {
        if (item.level == EnZROrderCheckLevel::Block) {
            code = item.checkCode;
            break;
        }
    }
    return QJsonObject{{QStringLiteral("localOrderCheck"), code},
                       {QStringLiteral("disclosure"), result.disclosure},
                       {QStringLiteral("message"), QString::fromStdString(result.report.primaryMessage())}};
}

QJsonObject zrLocalOrderCheckJson(const ZROrderCheckReport &report)
{
    ZROrderPrepareResult result;
    result.report = report;
    return zrLocalOrderCheckJson(result);
}
