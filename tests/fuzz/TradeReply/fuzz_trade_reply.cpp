// Trade gateway reply envelope: any body is a success with its "result" or a
// failure whose text names its class and agrees with its code.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Trade/Transport/ZRTradeReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ZRTradeReply r = zrParseTradeReply(zrfuzz::bytes(data, size));
    if (r.ok) {
        ZR_FUZZ_CHECK(!r.parseError);
        ZR_FUZZ_CHECK(!r.result.isUndefined());
        ZR_FUZZ_CHECK(r.errorText.isEmpty() && r.errorCode == 0 && r.errorTips.isEmpty() && r.tipsType == 0);
        return 0;
    }
    ZR_FUZZ_CHECK(r.result.isNull());
    if (r.parseError) {
        ZR_FUZZ_CHECK(r.errorText.startsWith(QLatin1String("JSON parse error: ")));
        ZR_FUZZ_CHECK(r.errorCode == 0);
    } else {
        ZR_FUZZ_CHECK(r.errorText.startsWith(QStringLiteral("code=%1 ").arg(r.errorCode)));
    }
    return 0;
}
