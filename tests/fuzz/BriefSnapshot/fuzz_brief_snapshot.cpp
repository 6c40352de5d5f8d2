// Brief snapshot builder and quote-push matching: any server bytes as the
// quote, label and session slice objects and the rates give a snapshot of
// bounded texts; the same bytes as a push payload are matched without harm.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRUIKit/Quote/ZRQuoteBriefBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A structured input names its parts; any other document is every part.
QJsonObject briefFuzzPart(const QJsonObject &root, const char *key)
{
    // A missing key gives an undefined value, which is not an object, so a plain quote object
    // feeds quote, slice, label and rates all at once. A part that is present but holds a string
    // or an array falls back to the root too.
    const QJsonValue part = root.value(QLatin1StringView(key));
    return part.isObject() ? part.toObject() : root;
}

void checkBriefTexts(const ZRQuoteBriefSnapshot &snapshot, qsizetype bound)
{
    const QString texts[] = {snapshot.title,          snapshot.priceText,         snapshot.changeText,
                             snapshot.changePercentText, snapshot.statusText,     snapshot.statusTime,
                             snapshot.afterHours.priceText, snapshot.night.priceText, snapshot.adr.diffText,
                             snapshot.dualCounter.priceText};
    for (const QString &text : texts)
        ZR_FUZZ_CHECK(text.size() < bound);
    // The column count is fixed for any data, even an empty quote, while the groups in a column
    // and the metrics in a group may be missing.
    ZR_FUZZ_CHECK(snapshot.metricColumns.size() == 4);
    for (const ZRQuoteBriefMetricColumn &column : snapshot.metricColumns) {
        ZR_FUZZ_CHECK(column.groups.size() <= 2);
        for (const ZRQuoteBriefMetricGroup &group : column.groups)
            for (const ZRQuoteBriefMetric &metric : group.metrics)
                ZR_FUZZ_CHECK(metric.valueText.size() < bound && metric.trend >= 0 && metric.trend <= 2);
    }
    ZR_FUZZ_CHECK(snapshot.marketCapRows.size() == 0 || snapshot.marketCapRows.size() <= 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = zrfuzz::bytes(data, size);
    const QJsonDocument doc = QJsonDocument::fromJson(input);
    const QJsonObject root = doc.isObject() ? doc.object() : QJsonObject();
    static const QString kCodes[] = {QStringLiteral("hk00700"), QStringLiteral("usAAPL"),
                                     QStringLiteral("sh600000"), QStringLiteral("HKHSI")};
    QString code = root.value(QLatin1StringView("code")).toString();
    // The input length picks the fallback: 6 bytes give 6 % 4 = 2, so sh600000.
    if (code.isEmpty())
        code = kCodes[size % 4];

    ZRQuoteTick quote = ZRQuoteTick::fromJson(code, briefFuzzPart(root, "quote"));
    // Set again after parsing, so the quote carries the code used for the topics below, whatever
    // the parser left in the field.
    quote.code = code;
    const ZRQuoteSessionSlice slice = ZRQuoteSessionSlice::fromJson(briefFuzzPart(root, "slice"));
    const ZRQuoteLabel label = ZRQuoteLabel::fromJson(briefFuzzPart(root, "label"));
    ZRQuoteBriefForex rates;
    const QJsonObject rateObject = briefFuzzPart(root, "rates");
    for (auto it = rateObject.constBegin(); it != rateObject.constEnd(); ++it)
        rates.insert(it.key(), it.value().toDouble());
    // Unlike the other parts, status has no fallback to the root: without it, date and time are
    // both 0.
    const QJsonObject statusObject = root.value(QLatin1StringView("status")).toObject();
    ZRQuoteBriefStatusInput status;
    status.date = statusObject.value(QLatin1StringView("date")).toInteger();
    status.time = statusObject.value(QLatin1StringView("time")).toInteger();
    // Bit 0 of the length decides showTime and bit 1 the upstream below. The fallback code hangs
    // on the same two bits, so sh600000 comes only with showTime on and "BT" set; an input that
    // names its own code can reach the other pairings.
    status.showTime = (size & 1) == 0;

    // The bound grows with the input because texts may repeat server strings: 100 bytes allow
    // fewer than 65536 + 6400 = 71936 characters.
    const qsizetype bound = 64 * 1024 + 64 * qsizetype(size);
    for (const bool labelReady : {false, true}) {
        const std::optional<std::string> upstream =
            (size & 2) != 0 ? std::optional<std::string>("BT") : std::optional<std::string>();
        checkBriefTexts(buildBriefSnapshot(quote, slice, label, labelReady, status, upstream, rates), bound);
    }

    const QStringList topics = quoteTopicsForCode(code);
    // Matching takes the raw bytes, not the parsed document, so payloads that are not JSON are
    // tried too.
    const ZRPushEventMatch match = matchPushEvent(input, code, topics, {QStringLiteral("mkt")});
    ZR_FUZZ_CHECK(!match.primary || match.any);
    // The extra "mkt" list may raise any but must leave primary as the plain topic match gives it.
    ZR_FUZZ_CHECK(pushEventMatches(input, code, topics) == match.primary);
    const int market = matchMarketPushEvent(input, code);
    ZR_FUZZ_CHECK(market >= 0 && market <= 2);
    return 0;
}
