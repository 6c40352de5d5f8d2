/*
 * Turns option text into a clock in two stages: apply splits the values into pairs, and momentOf
 * resolves each WHEN in the market's own time zone. The first bad pair makes the whole result
 * empty, so a caller gets either every market placed or no clock.
 */
#include "platform/Market/ZRTestMarketClockOption.h"

#include <QDateTime>
#include <QRegularExpression>

namespace ZRTestMarketClockOption {

namespace {

// Far enough back to pass any run of holidays.
constexpr int kDaysSearched = 30;

std::optional<QTime> timeOfDay(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d\\d:\\d\\d(:\\d\\d)?$"));
    // The shape test fixes the length, which then picks the format; "25:00" passes it but is
    // refused as an invalid time.
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QTime time = QTime::fromString(text, text.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

} // namespace

std::optional<qint64> momentOf(const QString &market, const QString &when, qint64 platformMs)
{
    const QTimeZone zone = ZRTestMarketClock::marketTime(market, platformMs).timeZone();
    const int split = when.indexOf(QLatin1Char('T'));
    // A "T" at index 10 follows a ten-character date. Such a moment is taken as written, without
    // asking for a trading day.
    if (split == 10) {
        const QDate day = QDate::fromString(when.left(10), QStringLiteral("yyyy-MM-dd"));
        const std::optional<QTime> time = timeOfDay(when.mid(11));
        if (!day.isValid() || !time)
            return std::nullopt;
        return QDateTime(day, *time, zone).toMSecsSinceEpoch();
    }
    const std::optional<QTime> time = timeOfDay(when);
    if (split >= 0 || !time)
        return std::nullopt;
    // A market's clock never runs ahead of the platform's: the time of its
    // latest trading day that has come by the platform's moment.
    QDate day = ZRTestMarketClock::marketTime(market, platformMs).date();
    // With the platform at 2026-12-16 08:00 UTC, "10:30" for New York would be 15:30 UTC, still to
    // come, so the 15th is taken; for Hong Kong it is 02:30 UTC, so the 16th stands.
    for (int i = 0; i < kDaysSearched; ++i, day = day.addDays(-1)) {
        const qint64 moment = QDateTime(day, *time, zone).toMSecsSinceEpoch();
        if (moment <= platformMs && ZRTestMarketClock::isTradingDay(market, day))
            return moment;
    }
    return std::nullopt;
}

std::optional<ZRTestMarketClock> apply(const ZRTestMarketClock &clock, const QStringList &values, qint64 platformMs)
{
    ZRTestMarketClock result = clock;
    for (const QString &value : values) {
        for (const QString &pair : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString market = pair.section(QLatin1Char('='), 0, 0).trimmed();
            const QString when = pair.section(QLatin1Char('='), 1).trimmed();
            // Needed because the clock would file an unknown name under the mainland.
            if (market != QLatin1String("hk") && market != QLatin1String("us") && market != QLatin1String("cn"))
                return std::nullopt;
            const std::optional<qint64> moment = momentOf(market, when, platformMs);
            if (!moment)
                return std::nullopt;
            result = result.withMarketAt(market, *moment, platformMs);
        }
    }
    return result;
}

} // namespace ZRTestMarketClockOption
