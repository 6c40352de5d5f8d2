// Message-256 payloads of any bytes through the chart's push matching and
// both data controllers' handlers (no quote service: a match reads nothing):
// nothing crashes or hangs, an empty code never matches, and the bytes and the
// message body give the same answer. The quote-status check of the time-share
// section (pushEventMatches) answers alike for the code in any letter case.
//
// Input: one byte choosing the code and K-line type, one byte choosing the
// time-share section and day count, then the payload.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Kline/ZRKlineTypeNames.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRUIKit/Chart/ZRChartDataController.h"
#include "ZRUIKit/Chart/ZRChartPushMatch.h"
#include "ZRUIKit/Chart/ZRMinuteDataController.h"
#include "ZRUIKit/Quote/ZRQuoteBriefHelpers.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool ready = [] {
        zrfuzz::ensureApp();
        return IZRMessageDispatch::init();
    }();
    (void)ready;
    if (size < 2)
        return 0;
    static const char *const codes[] = {"hk00700", "usAAPL", "sh600000", "", "HK00700", "\xc3\xa9"};
    const QString code = QString::fromUtf8(codes[data[0] % 6]);
    const auto type = ZRKlineType(data[0] / 6 % 14);
    const int section = data[1] % 6;
    const int days = data[1] / 6 % 7;
    const QByteArray exdata = zrfuzz::bytes(data + 2, size - 2);

    auto body = std::make_shared<ZRMessageBody>();
    body->set_exdata(exdata.constData(), size_t(exdata.size()));
    const QStringList klineTopics{zrKlineTypeName(type)};
    const QStringList minuteTopics = zrtimeshare::topicsFor(section, days);
    for (const QStringList &topics : {klineTopics, minuteTopics}) {
        const bool matched = zrPushNamesSeries(exdata, topics, code);
        ZR_FUZZ_CHECK(matched == zrPushNamesSeries(body, topics, code));
        ZR_FUZZ_CHECK(!matched || !code.isEmpty());
        ZR_FUZZ_CHECK(!zrPushNamesSeries(exdata, topics, QString()));
    }
    ZR_FUZZ_CHECK(!zrPushNamesSeries(std::shared_ptr<ZRMessageBody>(), klineTopics, code));

    const QStringList quoteTopics = quoteTopicsForCode(code);
    const bool quoteMatched = pushEventMatches(exdata, code, quoteTopics);
    ZR_FUZZ_CHECK(!quoteMatched || !code.isEmpty());
    ZR_FUZZ_CHECK(quoteMatched == pushEventMatches(exdata, code.toUpper(), quoteTopics));
    ZR_FUZZ_CHECK(!pushEventMatches(exdata, code, {}));

    ZRChartDataController kline;
    kline.subscribe(code, type, ZRAdjustType::Forward);
    ZRMinuteDataController minutes;
    minutes.subscribe(code, section, days);
    IZRMessageDispatch::sendSync(kZRMsg_QuotePush, body);
    ZR_FUZZ_CHECK(kline.bars().isEmpty());
    return 0;
}
