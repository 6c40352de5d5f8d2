#pragma once

#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"
#include "ZRQuote/ZRQuoteGlobal.h"

#include <QString>
#include <QStringList>

struct ZRBriefQuote;
struct ZRSecuGroup;

// The watch-list row's metric texts and sort values, read from a brief quote.
// Metric ids: 0 price, 1 change percent, 2 to 17 the optional columns in the
// order of zrwatchlistcolumns. Prices are raw integers with the quote's power;
// a power of 0 or less leaves them unscaled. Stateless: any thread.

// 10^8 or more: hundred-millions with two places and text 30080; 10^4 or
// more: ten-thousands and text 30133; else no places. "--" when not finite.
ZRQUOTE_EXPORT QString zrWatchListBigNumberText(double value);
// Two places, "--" when not finite.
ZRQUOTE_EXPORT QString zrWatchListTwoDecimalText(double value);
// The eighteen texts of a quote in the code's market; the first two are the
// price and change texts the row shows in its own columns. A figure the
// security's brief card does not show for its kind (an index's turnover
// rate, a fund's P/E), or a 0 that the card reads as none (a market value),
// is "--"; a fund's market value is its asset size. The kind is the quote's
// first classification level (2 fund, 6 index, anything else a stock).
ZRQUOTE_EXPORT QStringList zrWatchListMetricTexts(const ZRBriefQuote &quote, ZRWatchListMarket market);
// The same, keeping the texts `before` (written from `was`, a quote of the
// same code) of the metrics whose figures did not change: a push moves a few
// figures of a quote, not eighteen.
ZRQUOTE_EXPORT QStringList zrWatchListMetricTexts(const ZRBriefQuote &quote, ZRWatchListMarket market,
                                                  const ZRBriefQuote &was, const QStringList &before);
// The value a sort by metric compares; NaN for a figure that does not apply,
// 0 for an unknown metric.
ZRQUOTE_EXPORT double zrWatchListSortValue(const ZRBriefQuote &quote, int metric);
// Tab title: texts 60023, 30072, 30073, 30074 for groups 0 to 3, else the group's name.
ZRQUOTE_EXPORT QString zrWatchListGroupTitle(const ZRSecuGroup &group);
