/*
 * Works out a security's market from its code and builds the texts, trends and group lists a
 * watch-list row shows. Prices and percents share one digit writer, which cuts nothing itself: its
 * callers first scale the integer to the places they want. Session prices and refresh rules branch
 * on zrWatchListMarketOf, and the same market sets a price's decimals. The functions keep nothing
 * between calls except constant tables built on first use; the last recorded prices belong to the
 * caller.
 */
#include "ZRQuote/WatchList/Format/ZRWatchListFormat.h"

#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/Model/ZRSessionQuote.h"
#include "ZRBizData/Quote/ZRSessionType.h"
#include "ZRBizData/WatchList/ZRSecuGroup.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kZRFormatMaxScale = 9;
constexpr qint64 kZRFormatPow10[] = {1,         10,         100,         1000,        10000,
                                     100000,    1000000,    10000000,    100000000,   1000000000};

// value written with `decimals` places (zeros in front until there is a
// digit before the point), between an optional sign for positive values and
// an optional suffix; one allocation.
QString zrFixedPointText(qint64 value, int decimals, char plusSign = 0, char suffix = 0)
{
    // Digits (20 at most, or one more than the decimals), sign, point, suffix.
    QVarLengthArray<char, 64> buffer(std::max(decimals, 20) + 8);
    // Filled from the back, since dividing by ten yields the last digit first; the text then runs
    // from at to end with nothing to reverse.
    char *end = buffer.data() + buffer.size();
    char *at = end;
    if (suffix)
        *--at = suffix;
    // Negated as unsigned, because the lowest qint64 has no positive counterpart and a signed
    // minus would overflow.
    quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    int written = 0;
    // Runs at least once, so zero gives a digit, and continues past the last real digit until one
    // stands before the point: 5 with 2 decimals writes 5, 0, the point and 0, which reads "0.05".
    do {
        *--at = char('0' + magnitude % 10);
        magnitude /= 10;
        ++written;
        if (decimals > 0 && written == decimals)
            *--at = '.';
    } while (magnitude != 0 || (decimals > 0 && written <= decimals));
    if (value < 0)
        *--at = '-';
    else if (plusSign)
        *--at = plusSign;
    return QString::fromLatin1(at, end - at);
}

int zrTrendOfNumber(double value)
{
    // Both comparisons fail for NaN, which therefore counts as flat.
    return value > 0 ? 1 : (value < 0 ? 2 : 0);
}

} // namespace

ZRWatchListMarket zrWatchListMarketOf(const QString &code)
{
    // The code is not trimmed here, so a leading space leaves it without a market, although
    // zrWatchListDisplayCode would still strip its prefix.
    if (code.size() < 2)
        return kZRWatchListMarketNone;
    // Read in place: the watch list's rules ask this for every listed code.
    const QStringView prefix = QStringView(code).left(2);
    const auto is = [prefix](QLatin1StringView name) {
        return prefix.compare(name, Qt::CaseInsensitive) == 0;
    };
    if (is(QLatin1StringView("hk")))
        return kZRWatchListMarketHk;
    if (is(QLatin1StringView("us")))
        return kZRWatchListMarketUs;
    if (is(QLatin1StringView("sh")))
        return kZRWatchListMarketSh;
    if (is(QLatin1StringView("sz")))
        return kZRWatchListMarketSz;
    if (is(QLatin1StringView("bj")))
        return kZRWatchListMarketBj;
    return kZRWatchListMarketNone;
}

QString zrWatchListDisplayCode(const QString &code)
{
    const QString trimmed = code.trimmed();
    // A bare prefix such as "hk" stays whole, so stripping never empties the text. "cn" is
    // stripped too, although zrWatchListMarketOf knows no such market.
    if (trimmed.size() > 2) {
        static const QStringList kPrefixes = {QStringLiteral("hk"), QStringLiteral("us"), QStringLiteral("sh"),
                                              QStringLiteral("sz"), QStringLiteral("bj"), QStringLiteral("cn")};
        if (kPrefixes.contains(trimmed.left(2).toLower()))
            return trimmed.mid(2);
    }
    if (trimmed.size() > 1 && (trimmed.at(0) == QLatin1Char('a') || trimmed.at(0) == QLatin1Char('A'))
        && trimmed.at(1).isDigit())
        return trimmed.mid(1);
    return trimmed;
}

QString zrWatchListMarketKey(const QString &code)
{
    switch (zrWatchListMarketOf(code)) {
    case kZRWatchListMarketHk:
        return QStringLiteral("hk");
    case kZRWatchListMarketUs:
        return QStringLiteral("us");
    case kZRWatchListMarketSh:
    case kZRWatchListMarketSz:
    case kZRWatchListMarketBj:
        return QStringLiteral("cn");
    case kZRWatchListMarketNone:
        break;
    }
    return {};
}

// These numbers are not the enum's own: kZRWatchListMarketSh is 3 but yields 1, so a cast cannot
// replace the switch.
int zrWatchListMarketCode(const QString &code)
{
    switch (zrWatchListMarketOf(code)) {
    case kZRWatchListMarketHk:
        return 6;
    case kZRWatchListMarketUs:
        return 7;
    case kZRWatchListMarketSh:
        return 1;
    case kZRWatchListMarketSz:
        return 2;
    case kZRWatchListMarketBj:
        return 3;
    case kZRWatchListMarketNone:
        break;
    }
    return 0;
}

// Brings value from power places to the wanted places by one integer division or multiplication,
// then writes it. 123456 with power 4 and 2 decimals becomes 1234, "12.34"; 12345 with power 2 and
// 4 decimals becomes 1234500, "123.4500".
QString zrFormatFixedPoint(qint64 value, int power, int decimals)
{
    const int wanted = std::max(decimals, 0);
    const auto fallback = [&] { return zrFixedPointText(value, std::max(power, 0)); };
    qint64 scaled = value;
    if (wanted < power) {
        if (power - wanted > kZRFormatMaxScale)
            return fallback();
        // Integer division cuts toward zero, and a negative value that reaches 0 loses its minus:
        // -5 with power 3 and 2 decimals reads "0.00".
        scaled = value / kZRFormatPow10[power - wanted];
    } else if (wanted > power) {
        if (wanted - power > kZRFormatMaxScale)
            return fallback();
        const qint64 factor = kZRFormatPow10[wanted - power];
        // Outside input: a value that cannot carry the places keeps its own.
        if (value > std::numeric_limits<qint64>::max() / factor || value < std::numeric_limits<qint64>::min() / factor)
            return fallback();
        scaled = value * factor;
    }
    return zrFixedPointText(scaled, decimals > 0 ? wanted : 0);
}

QString zrFormatQuotePrice(ZRWatchListMarket market, qint64 value, int power)
{
    if (power <= 0)
        return QString::number(value);
    int decimals = power;
    switch (market) {
    case kZRWatchListMarketHk:
    case kZRWatchListMarketSh:
    case kZRWatchListMarketSz:
    case kZRWatchListMarketBj:
        decimals = 3;
        break;
    case kZRWatchListMarketUs: {
        // 0 < |value / 10^power| < 1, without a double's rounding.
        const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
        // 10^19 exceeds every qint64 magnitude, so from power 19 on the value is below one without
        // computing the power. With power 4, 9999 gives "0.9999" and 10000 gives "1.000"; zero
        // keeps three places.
        const bool belowOne = power >= 19 || magnitude < quint64(std::pow(10.0, power));
        decimals = magnitude != 0 && belowOne ? 4 : 3;
        break;
    }
    case kZRWatchListMarketNone:
        break;
    }
    return zrFormatFixedPoint(value, power, decimals);
}

namespace {

QString zrPercentText(double percent, char plusSign)
{
    // Millionths first, so the double's representation error (0.29 is
    // 0.28999...) does not cost a hundredth; then cut toward zero.
    constexpr double kLimit = 9.0e12;
    if (!std::isfinite(percent) || std::fabs(percent) > kLimit)
        return QStringLiteral("--");
    // The limit keeps the product within 9e18, under the qint64 maximum of about 9.22e18. 0.29
    // gives 290000 millionths, then 29 hundredths.
    const qint64 millionths = std::llround(percent * 1e6);
    const qint64 hundredths = millionths / 10000;
    // Handled apart so that a tiny change such as 0.004 gets no plus sign.
    if (hundredths == 0)
        return QStringLiteral("0.00%");
    return zrFixedPointText(hundredths, 2, plusSign, '%');
}

} // namespace

QString zrFormatChangePercent(double percent)
{
    return zrPercentText(percent, '+');
}

QString zrFormatPercent(double percent)
{
    return zrPercentText(percent, 0);
}

ZRWatchListSessionPrice zrFormatSessionQuote(const ZRSessionQuote &quote, int sessionType, int fallbackPower,
                                             ZRWatchListMarket market)
{
    ZRWatchListSessionPrice result;
    // Without a price or a usable power the default result goes back with valid false, which
    // zrSessionPriceOf tests to leave the night quote for prepost.
    if (quote.price <= 0)
        return result;
    const int power = quote.power > 0 ? quote.power : fallbackPower;
    if (power <= 0)
        return result;
    result.valid = true;
    result.priceText = zrFormatQuotePrice(market, quote.price, power);
    result.changeText = zrFormatChangePercent(quote.chgPct);
    result.sessionType = sessionType;
    return result;
}

ZRWatchListSessionPrice zrSessionPriceOf(const QString &code, const ZRQuoteSessionSlice &slice, int marketSessionType)
{
    const ZRWatchListMarket market = zrWatchListMarketOf(code);
    if (market == kZRWatchListMarketHk)
        return zrFormatSessionQuote(slice.adrQuote, 4, slice.power, market);
    if (market != kZRWatchListMarketUs)
        return {};
    int session = zrSessionTypeFromStatus(slice.mktStatus);
    if (session == ZRSessionNone)
        session = marketSessionType;
    if (session == ZRSessionPreMarket || session == ZRSessionAfterHours)
        return zrFormatSessionQuote(slice.prepost, session, slice.power, market);
    if (session == ZRSessionNight) {
        const ZRWatchListSessionPrice night = zrFormatSessionQuote(slice.nightQuote, ZRSessionNight, slice.power, market);
        return night.valid ? night : zrFormatSessionQuote(slice.prepost, ZRSessionAfterHours, slice.power, market);
    }
    return {};
}

bool zrNeedsSessionRefresh(const QString &code, const ZRQuoteSessionSlice &slice, int marketSessionType)
{
    switch (zrWatchListMarketOf(code)) {
    case kZRWatchListMarketHk:
        // A filled slice without a positive adrQuote price ends the refreshing; with one, the row
        // goes on asking.
        return slice.isEmpty() || slice.adrQuote.price > 0;
    case kZRWatchListMarketUs: {
        const int own = zrSessionTypeFromStatus(slice.mktStatus);
        if (own == ZRSessionNone && marketSessionType == ZRSessionNone)
            return true;
        const int session = own != ZRSessionNone ? own : marketSessionType;
        return session == ZRSessionPreMarket || session == ZRSessionAfterHours || session == ZRSessionNight;
    }
    default:
        return false;
    }
}

QList<ZRWatchListRowGroup> zrWatchListGroupsOf(const QList<ZRSecuGroup> &groups, const QString &code)
{
    return ZRWatchListMembershipIndex(groups).groupsOf(code);
}

ZRWatchListMembershipIndex::ZRWatchListMembershipIndex(const QList<ZRSecuGroup> &groups)
{
    for (const ZRSecuGroup &group : groups) {
        if (group.group_id <= 8 || group.group_hidden)
            continue;
        Entry entry{group.group_id, group.group_name, {}};
        entry.symbols.reserve(group.stocks.size());
        for (const ZRSecuId &stock : group.stocks)
            entry.symbols.insert(stock.symbol);
        // Copied before the entry is moved away in the next step. Both lists keep the order of
        // groups.
        m_noneJoined.append({entry.groupId, entry.name, false});
        m_entries.append(std::move(entry));
    }
}

QList<ZRWatchListRowGroup> ZRWatchListMembershipIndex::groupsOf(const QString &code) const
{
    // Symbols must match exactly, case included. When no group holds the code, the prebuilt list
    // is returned, and QList's implicit sharing makes that copy cheap.
    const bool joinedAny = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                       [&code](const Entry &entry) { return entry.symbols.contains(code); });
    if (!joinedAny)
        return m_noneJoined;
    QList<ZRWatchListRowGroup> entries;
    entries.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        entries.append({entry.groupId, entry.name, entry.symbols.contains(code)});
    return entries;
}

// The four trends are the digits of a base-3 number that indexes the table. A positive
// changeValue, negative changeYtd, zero change5d and positive change20d give 1 + 3*2 + 9*0 + 27*1
// = 34, and entry 34 was built with the trends 1, 2, 0 and 1.
QList<std::optional<int>> zrWatchListMetricTrends(qint64 changeValue, double changeYtd, double change5d,
                                                  double change20d)
{
    // Three trends in each of four places: 81 lists, made once.
    static const QList<QList<std::optional<int>>> kShared = [] {
        QList<QList<std::optional<int>>> all;
        for (int i = 0; i < 81; ++i) {
            // Starts with empty optionals, so metrics not set below carry no trend rather than a
            // flat one.
            QList<std::optional<int>> trends(kZRWatchListMetricCount);
            trends[2] = i % 3;
            trends[5] = i / 3 % 3;
            trends[14] = i / 9 % 3;
            trends[15] = i / 27 % 3;
            all.append(trends);
        }
        return all;
    }();
    return kShared.at(zrTrendOfNumber(double(changeValue)) + 3 * zrTrendOfNumber(changeYtd)
                      + 9 * zrTrendOfNumber(change5d) + 27 * zrTrendOfNumber(change20d));
}

int zrWatchListBadgeKind(bool first, bool second)
{
    return first ? 1 : (second ? 2 : 0);
}

bool zrPriceChanged(QHash<QString, double> &lastPrices, const QString &symbol, double price)
{
    // Written as a negation so that NaN is refused too; a refused price leaves the recorded one in
    // place.
    if (symbol.isEmpty() || !(price > 0))
        return false;
    const auto found = lastPrices.constFind(symbol);
    // Compared before the insert, which may invalidate the iterator. A first price finds no entry
    // and so counts as unchanged.
    const bool changed = found != lastPrices.cend() && *found > 0 && *found != price;
    lastPrices.insert(symbol, price);
    return changed;
}

void zrSortSymbols(QStringList &symbols, const std::function<bool(const QString &, const QString &)> &less,
                   const std::function<bool(const QString &)> &front)
{
    // less has to be a strict weak ordering. Partitioning after the sort keeps both parts sorted:
    // A, B, C, D with B and D accepted by front ends as B, D, A, C.
    if (less)
        std::stable_sort(symbols.begin(), symbols.end(), less);
    if (front)
        std::stable_partition(symbols.begin(), symbols.end(), front);
}
