#pragma once
// The program's "--market-clock" option: each market named put at a moment
// of its own (ZRTestMarketClock::withMarketAt), so a run can trade in Hong
// Kong's and New York's sessions at any hour. A value lists "MARKET=WHEN"
// pairs ("hk", "us" or "cn"), comma-separated; of two for one market, in one
// value or in several, the later wins. WHEN is a moment on the market's own
// wall clock, "yyyy-MM-ddTHH:mm[:ss]", or a time of day, "HH:mm[:ss]": then
// that time of the market's latest trading day at which it has come by the
// platform's moment, so that no market's clock runs ahead of the platform's.
#include "platform/Market/ZRTestMarketClock.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ZRTestMarketClockOption {

// The moment WHEN names for a market, when the platform's clock reads `platformMs`; none for another text.
std::optional<qint64> momentOf(const QString &market, const QString &when, qint64 platformMs);
// The clock with every market the values name at its moment when the
// platform's clock reads `platformMs`; none when a value is not such a list.
std::optional<ZRTestMarketClock> apply(const ZRTestMarketClock &clock, const QStringList &values, qint64 platformMs);

} // namespace ZRTestMarketClockOption
