#include "ZRBizData/Trade/Model/ZRTradeTime.h"

#include <QDateTime>
#include <QTimeZone>

namespace {

constexpr qint64 kDayMs = 24LL * 3600 * 1000;

// Seconds east of UTC in force at that instant.
int offsetAt(const QTimeZone &zone, qint64 epochMs)
{
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(epochMs, Qt::UTC));
}

// The instant of a wall time (given as if it were UTC) in `zone`, with the
// offsets of the day before and the day after as the only candidates.
qint64 wallTimeToEpochMs(const QTimeZone &zone, qint64 wallMs)
{
    const int before = offsetAt(zone, wallMs - kDayMs);
    const int after = offsetAt(zone, wallMs + kDayMs);
    const auto fits = [&](int offset) { return offsetAt(zone, wallMs - offset * 1000LL) == offset; };
    const bool beforeFits = fits(before);
    const bool afterFits = before != after && fits(after);
    if (beforeFits && afterFits) // repeated hour: the earlier instant
        return wallMs - qint64(std::max(before, after)) * 1000;
    if (afterFits)
        return wallMs - qint64(after) * 1000;
    return wallMs - qint64(before) * 1000; // fits, or skipped hour: the offset before the change
}

// Fixed-width decimal digits of `text` from `at`; -1 when one is not a digit.
int digits(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// "yyyy-MM-dd" (the date parser's own reading of that format is many times slower).
QDate parseDate(QStringView text)
{
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return {};
    const int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

// "HH:mm:ss".
QTime parseTime(QStringView text)
{
    if (text.size() != 8 || text[2] != u':' || text[5] != u':')
        return {};
    const int h = digits(text, 0, 2), m = digits(text, 3, 2), sec = digits(text, 6, 2);
    return h < 0 || m < 0 || sec < 0 ? QTime() : QTime(h, m, sec);
}

} // namespace

const QTimeZone &zrTradeTimeZone(const std::string &zoneCode)
{
    static const QTimeZone newYork(QByteArrayLiteral("America/New_York"));
    static const QTimeZone shanghai(QByteArrayLiteral("Asia/Shanghai"));
    static const QTimeZone hongKong(QByteArrayLiteral("Asia/Hong_Kong"));
    static const QTimeZone none;
    if (zoneCode == "EST" || zoneCode == "EDT")
        return newYork;
    if (zoneCode == "CST")
        return shanghai;
    if (zoneCode == "HKT")
        return hongKong;
    return none;
}

int64_t zrTradeTimeToEpochMs(const std::string &text, const std::string &zoneCode)
{
    const QString trimmed = QString::fromStdString(text).trimmed();
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return 0;
    const QDate date = parseDate(QStringView(trimmed).left(blank));
    const QTime time = parseTime(QStringView(trimmed).mid(blank + 1));
    if (!date.isValid() || !time.isValid())
        return 0;
    const qint64 wallMs = QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch();
    const QTimeZone &named = zrTradeTimeZone(zoneCode);
    if (named.isValid())
        return wallTimeToEpochMs(named, wallMs);
    static const QTimeZone local = QTimeZone::systemTimeZone();
    return wallTimeToEpochMs(local.isValid() ? local : QTimeZone(QTimeZone::utc()), wallMs);
}

QDate zrMarketTradingDay(const std::string &marketCode, int64_t epochMs)
{
    const QString market = QString::fromStdString(marketCode).toLower();
    constexpr qint64 kOvernightLeadMs = 4LL * 3600 * 1000; // 20:00 is the next day's 00:00
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(epochMs, Qt::UTC);
    if (market == QLatin1String("us"))
        return QDateTime::fromMSecsSinceEpoch(epochMs + kOvernightLeadMs, Qt::UTC)
            .toTimeZone(zrTradeTimeZone("EST"))
            .date();
    const char *zone = market == QLatin1String("hk") ? "HKT"
                       : (market == QLatin1String("sh") || market == QLatin1String("sz")
                          || market == QLatin1String("cn") || market == QLatin1String("a"))
                           ? "CST"
                           : "";
    const QTimeZone &named = zrTradeTimeZone(zone);
    return named.isValid() ? at.toTimeZone(named).date() : at.toLocalTime().date();
}
