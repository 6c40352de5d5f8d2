#pragma once

#include "ZRQuote/ZRQuoteGlobal.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct ZRQuoteSessionSlice;
struct ZRSecuGroup;
struct ZRSessionQuote;

// Turning watch-list quote values into row texts, and telling securities'
// markets apart. Prices are fixed-point integers with a power (the decimal
// places they carry); texts are cut, never rounded. Stateless: any thread.

enum ZRWatchListMarket : int {
    kZRWatchListMarketNone = 0,
    kZRWatchListMarketHk = 1,
    kZRWatchListMarketUs = 2,
    kZRWatchListMarketSh = 3,
    kZRWatchListMarketSz = 4,
    kZRWatchListMarketBj = 5,
};

// An extended-session price of a row.
struct ZRWatchListSessionPrice
{
    bool valid = false;
    QString priceText;
    QString changeText;
    int sessionType = 0; // 1 pre-market, 2 after-hours, 3 night, 4 second HK line; 0 when not valid
};

// One user group as a row's menu lists it.
struct ZRWatchListRowGroup
{
    int groupId = 0;
    QString name;
    bool joined = false;
    friend bool operator==(const ZRWatchListRowGroup &, const ZRWatchListRowGroup &) = default;
};

// Metric ids with a trend: change value, year-to-date, 5-day and 20-day change.
inline constexpr int kZRWatchListMetricCount = 18;

// From the code's first two letters in any case: hk, us, sh, sz, bj.
ZRQUOTE_EXPORT ZRWatchListMarket zrWatchListMarketOf(const QString &code);
// "hk", "us", "cn" (the three mainland exchanges) or empty.
ZRQUOTE_EXPORT QString zrWatchListMarketKey(const QString &code);
// The market tag's kind: 6 HK, 7 US, 1 SH, 2 SZ, 3 BJ, 0 none.
ZRQUOTE_EXPORT int zrWatchListMarketCode(const QString &code);
// The code as a row shows it: trimmed, without its market prefix ("hk00700"
// -> "00700", "A00001" -> "00001").
ZRQUOTE_EXPORT QString zrWatchListDisplayCode(const QString &code);

// value / 10^power cut toward zero to `decimals` places; a scale of more than
// nine places, or one that would overflow, writes the value with its own places.
ZRQUOTE_EXPORT QString zrFormatFixedPoint(qint64 value, int power, int decimals);
// Three places (four for a US price under 1); a market-less code keeps its own.
ZRQUOTE_EXPORT QString zrFormatQuotePrice(ZRWatchListMarket market, qint64 value, int power);
// "+1.23%", "-0.29%", "0.00%": cut to hundredths after the value is read to
// six decimals, so a percent such as 0.29 is not shown as 0.28. "--" when the
// value is not a finite percent.
ZRQUOTE_EXPORT QString zrFormatChangePercent(double percent);
// The same without the "+": a share such as an amplitude or a turnover rate,
// which is no change.
ZRQUOTE_EXPORT QString zrFormatPercent(double percent);

ZRQUOTE_EXPORT ZRWatchListSessionPrice zrFormatSessionQuote(const ZRSessionQuote &quote, int sessionType,
                                                            int fallbackPower, ZRWatchListMarket market);
// HK: the second listing's line; US: pre/post or night by the slice's (or the
// market's) session, a night without a night quote falling back to after-hours.
ZRQUOTE_EXPORT ZRWatchListSessionPrice zrSessionPriceOf(const QString &code, const ZRQuoteSessionSlice &slice,
                                                        int marketSessionType);
// Whether the row's extended-session price is still to be fetched or follows a live session.
ZRQUOTE_EXPORT bool zrNeedsSessionRefresh(const QString &code, const ZRQuoteSessionSlice &slice,
                                          int marketSessionType);

// The visible user groups (ids above 8) and whether code is in each.
ZRQUOTE_EXPORT QList<ZRWatchListRowGroup> zrWatchListGroupsOf(const QList<ZRSecuGroup> &groups, const QString &code);

// The same answer for many codes: each visible user group's symbols are
// gathered once, so a table of rows costs one set look-up per group and row.
class ZRQUOTE_EXPORT ZRWatchListMembershipIndex
{
public:
    ZRWatchListMembershipIndex() = default;
    explicit ZRWatchListMembershipIndex(const QList<ZRSecuGroup> &groups);
    // Every code in no group gets the same shared list.
    QList<ZRWatchListRowGroup> groupsOf(const QString &code) const;

private:
    struct Entry
    {
        int groupId = 0;
        QString name;
        QSet<QString> symbols;
    };
    QList<Entry> m_entries;
    QList<ZRWatchListRowGroup> m_noneJoined;
};
// Eighteen entries; change value (2), year-to-date (5), 5-day (14) and 20-day
// (15) are set: 1 up, 2 down, 0 flat. Rows with the same trends share one list.
ZRQUOTE_EXPORT QList<std::optional<int>> zrWatchListMetricTrends(qint64 changeValue, double changeYtd,
                                                                 double change5d, double change20d);
// 1 when first, else 2 when second, else 0.
ZRQUOTE_EXPORT int zrWatchListBadgeKind(bool first, bool second);
// Records the price; true when a different positive price was recorded before.
ZRQUOTE_EXPORT bool zrPriceChanged(QHash<QString, double> &lastPrices, const QString &symbol, double price);
// Stable sort by less (when set), then the symbols front accepts first (when set).
ZRQUOTE_EXPORT void zrSortSymbols(QStringList &symbols, const std::function<bool(const QString &, const QString &)> &less,
                                  const std::function<bool(const QString &)> &front);
