#pragma once
// The exchanges' holidays: Hong Kong's general holidays that fall on a
// weekday (the lunar ones with them), New York's exchange holidays as
// observed, and the mainland's closures around its festivals (the spring
// festival and national day weeks). Hong Kong trades only its morning on
// the eves of Christmas, the new year and the lunar new year; New York
// closes at 13:00 on the day before Independence Day (when that is a
// weekday before it), the day after Thanksgiving and Christmas Eve. Lunar dates
// are known from 2005 to 2040; outside those years only the solar
// holidays are kept. Pure functions of the market ("hk", "us", anything
// else the mainland's) and the day; thread-safe.
#include <QDate>
#include <QString>

class ZRTestMarketCalendar
{
public:
    // A weekday on which the market's exchange is closed.
    static bool isHoliday(const QString &market, const QDate &day);
    // A trading day of the market with its morning session only.
    static bool isHalfDay(const QString &market, const QDate &day);
    // The minute of the day a trading day of New York ends its regular
    // session early at (13:00); 0 on a full day and on other markets.
    static int earlyClose(const QString &market, const QDate &day);
};
