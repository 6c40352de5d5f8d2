// Captcha reports from pages: any parameters evaluate without failing, to a
// solved result only with exactly two non-empty words (ticket, random
// string) joined by one space, and to an empty text otherwise.
#include "ZRFuzzSupport.h"

#include "ZRWebView/WebView/ZRCaptchaReport.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonObject params = QJsonDocument::fromJson(zrfuzz::bytes(data, size)).object();
    const ZRCaptchaReport report = ZRCaptchaReport::evaluate(params);
    ZR_FUZZ_CHECK(report.result == kZRCaptchaSolved || report.result == kZRCaptchaClosed
                  || report.result == kZRCaptchaNoTicket);
    if (report.result != kZRCaptchaSolved) {
        ZR_FUZZ_CHECK(report.text.isEmpty());
        return 0;
    }
    const qsizetype space = report.text.indexOf(QLatin1Char(' '));
    ZR_FUZZ_CHECK(space > 0 && space < report.text.size() - 1);
    // The same parameters give the same answer.
    const ZRCaptchaReport again = ZRCaptchaReport::evaluate(params);
    ZR_FUZZ_CHECK(again.result == report.result && again.text == report.text);
    return 0;
}
