// The order ticket's reading of message 256: any bytes as the push body's
// exdata, matched against a few codes. It never crashes, never matches for
// an empty code, and a code matches whatever its letter case.
#include "ZRFuzzSupport.h"

#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRUIKit/Order/ZROrderPanelWidget.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZRMessageBody body;
    body.set_exdata(reinterpret_cast<const char *>(data), size);
    ZR_FUZZ_CHECK(!ZROrderPanelWidget::quotePushConcernsCode(body, QString()));
    for (const char *code : {"hk00700", "usAAPL", "sh600000"}) {
        const QString lower = QString::fromLatin1(code);
        const bool matches = ZROrderPanelWidget::quotePushConcernsCode(body, lower);
        ZR_FUZZ_CHECK(ZROrderPanelWidget::quotePushConcernsCode(body, lower.toUpper()) == matches);
    }
    ZRMessageBody empty;
    ZR_FUZZ_CHECK(!ZROrderPanelWidget::quotePushConcernsCode(empty, QStringLiteral("hk00700")));
    return 0;
}
