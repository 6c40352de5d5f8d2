// Receipt mapper: any server code, error text and tips give one receipt with
// a text to show and a known action; known codes keep their fixed text.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Trade/Order/ZROrderReceiptMapper.h"

#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Layout: 4 bytes of code, then raw text and tips split at the first NUL.
    int32_t code = 0;
    if (size >= 4)
        std::memcpy(&code, data, 4);
    const std::string rest(reinterpret_cast<const char *>(data) + (size >= 4 ? 4 : size), size >= 4 ? size - 4 : 0);
    const size_t cut = rest.find('\0');
    const std::string raw = rest.substr(0, cut);
    const std::string tips = cut == std::string::npos ? std::string() : rest.substr(cut + 1);

    const ZROrderReceipt r = ZROrderReceiptMapper::makeFailure(code, raw, tips, 3);
    ZR_FUZZ_CHECK(!r.ok);
    ZR_FUZZ_CHECK(!r.message.empty());
    ZR_FUZZ_CHECK(r.action >= 0 && r.action <= 5);
    ZR_FUZZ_CHECK(r.tipsType == 3);
    ZR_FUZZ_CHECK(r.rawCode == code);
    ZR_FUZZ_CHECK(r.orderId.empty());
    if (code == 0)
        ZR_FUZZ_CHECK(r.action == 5);
    if (code == 100030 || code == 100032)
        ZR_FUZZ_CHECK(r.action == 1 && r.message == "交易会话已失效，请重新登录交易");
    // The shown text is the tips, the raw text itself, a fixed text, or the default.
    const std::string shown = ZROrderReceiptMapper::userFacingText(raw);
    ZR_FUZZ_CHECK(shown.empty() || shown == raw);
    ZR_FUZZ_CHECK(!tips.empty() || r.message == shown || r.message == "下单失败" || code == 100013 || code == 210013
                  || code == 100030 || code == 100032);
    return 0;
}
