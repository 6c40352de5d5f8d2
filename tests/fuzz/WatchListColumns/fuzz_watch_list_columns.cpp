// The watch list's visible-column setting ("watchlist"/"visible_columns" and
// its per-card key) holds any bytes a user or another version wrote. Only the
// sixteen known metrics may come out, never the price or change ids, and the
// fallback to the general key and the default list never crashes.
#include "ZRFuzzSupport.h"

#include "ZRQuote/WatchList/Table/ZRWatchListColumns.h"

#include <cstdlib>

namespace {

void watchListColumnsCheck(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The bytes split at the first zero: the own key's value, then the general one.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    zrwatchlistcolumns::ListSources sources;
    sources.ownValue = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    sources.generalValue = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));
    sources.hasConfigKey = size % 2 == 0;
    sources.hasDefault = size % 3 == 0;
    sources.defaultList = {QStringLiteral("volume"), QStringLiteral("bogus")};
    const QStringList list = zrwatchlistcolumns::visibleList(sources);
    for (const QString &word : list)
        watchListColumnsCheck(!word.isEmpty());
    const QByteArray flags = zrwatchlistcolumns::visibilityOf(list);
    watchListColumnsCheck(flags.size() == zrwatchlistcolumns::kMetricIdCount);
    watchListColumnsCheck(flags.at(0) == 0 && flags.at(1) == 0);
    for (int id = zrwatchlistcolumns::kFirstMetricId; id < zrwatchlistcolumns::kMetricIdCount; ++id) {
        if (flags.at(id))
            watchListColumnsCheck(list.contains(zrwatchlistcolumns::metricKey(id)));
    }
    return 0;
}
