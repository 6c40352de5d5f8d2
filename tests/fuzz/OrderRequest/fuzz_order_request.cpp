// Order parameters from JSON, then the parameter checks over them: the reader
// never fails, stores the market lower-cased, and the checks stop at the first
// block with at most one entry per rule.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Order/ZROrderRequest.h"
#include "ZRBizData/Order/ZROrderValidator.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc = QJsonDocument::fromJson(zrfuzz::bytes(data, size));
    const QJsonObject o = doc.isObject() ? doc.object() : QJsonObject();
    const ZROrderRequest request = zrOrderRequestFromJson(o);
    for (char c : request.marketCode)
        ZR_FUZZ_CHECK(!(c >= 'A' && c <= 'Z'));
    if (!o.contains(QLatin1StringView("expType")))
        ZR_FUZZ_CHECK(request.expType == 1);

    ZROrderMarketContext context;
    const QJsonObject c = o.value(QLatin1StringView("context")).toObject();
    context.hasQuote = c.value(QLatin1StringView("hasQuote")).toBool();
    context.marketCode = c.value(QLatin1StringView("marketCode")).toString().toStdString();
    context.priceStep = c.value(QLatin1StringView("priceStep")).toString().toStdString();
    context.spreadCode = c.value(QLatin1StringView("spreadCode")).toInt();
    context.lotSize = c.value(QLatin1StringView("lotSize")).toInt();
    context.tradableNow = c.value(QLatin1StringView("tradableNow")).toBool(true);

    const ZROrderCheckReport report = ZROrderValidator::validate(request, context);
    ZR_FUZZ_CHECK(report.items.size() <= 14);
    for (size_t i = 0; i < report.items.size(); ++i) {
        const EnZROrderCheckLevel level = report.items[i].level;
        ZR_FUZZ_CHECK(level != EnZROrderCheckLevel::Pass);
        if (i + 1 < report.items.size())
            ZR_FUZZ_CHECK(level == EnZROrderCheckLevel::Warn);
    }
    // The US tests never contradict each other.
    if (request.needsNewOrderAgreement())
        ZR_FUZZ_CHECK(request.needsUsGate());
    return 0;
}
