// A brief quote from the server (any JSON object) becomes the watch list's
// price text and eighteen metric texts in every market: missing fields, odd
// powers and 64-bit extremes give texts, never a crash or an overflow.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Model/ZRBriefQuote.h"
#include "ZRQuote/WatchList/Presenter/ZRWatchListRowTexts.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

namespace {

void watchListRowsCheck(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!doc.isObject())
        return 0;
    const ZRBriefQuote quote = ZRBriefQuote::fromJson(doc.object(), QStringLiteral("hk00700"));
    for (ZRWatchListMarket market : {kZRWatchListMarketNone, kZRWatchListMarketHk, kZRWatchListMarketUs,
                                     kZRWatchListMarketSh, kZRWatchListMarketSz, kZRWatchListMarketBj}) {
        watchListRowsCheck(!zrFormatQuotePrice(market, quote.price, quote.power).isEmpty());
        const QStringList texts = zrWatchListMetricTexts(quote, market);
        watchListRowsCheck(texts.size() == kZRWatchListMetricCount);
        for (const QString &text : texts)
            watchListRowsCheck(!text.isEmpty());
    }
    for (int metric = -1; metric <= kZRWatchListMetricCount; ++metric)
        (void)zrWatchListSortValue(quote, metric);
    return 0;
}
