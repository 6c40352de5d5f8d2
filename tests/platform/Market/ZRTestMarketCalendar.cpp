#include "platform/Market/ZRTestMarketCalendar.h"

#include <vector>

namespace {

constexpr int kCalendarFirstYear = 2005;
constexpr int kCalendarLastYear = 2100;

enum CalendarFlag : quint8 {
    HongKongClosed = 1,
    NewYorkClosed = 2,
    MainlandClosed = 4,
    HongKongHalfDay = 8,
    NewYorkEarlyClose = 16,
};

// The Gregorian dates (month * 100 + day) of the lunar new year, Buddha's
// birthday, the dragon boat festival, mid-autumn and the double ninth.
struct LunarYear
{
    int year;
    int newYear;
    int buddha;
    int dragonBoat;
    int midAutumn;
    int doubleNinth;
};

constexpr LunarYear kLunarYears[] = {
    {2005, 209, 515, 611, 918, 1011}, {2006, 129, 505, 531, 1006, 1030}, {2007, 218, 524, 619, 925, 1019},
    {2008, 207, 512, 608, 914, 1007}, {2009, 126, 502, 528, 1003, 1026}, {2010, 214, 521, 616, 922, 1016},
    {2011, 203, 510, 606, 912, 1005}, {2012, 123, 428, 623, 930, 1023}, {2013, 210, 517, 612, 919, 1013},
    {2014, 131, 506, 602, 908, 1002}, {2015, 219, 525, 620, 927, 1021}, {2016, 208, 514, 609, 915, 1009},
    {2017, 128, 503, 530, 1004, 1028}, {2018, 216, 522, 618, 924, 1017}, {2019, 205, 512, 607, 913, 1007},
    {2020, 125, 430, 625, 1001, 1025}, {2021, 212, 519, 614, 921, 1014}, {2022, 201, 508, 603, 910, 1004},
    {2023, 122, 526, 622, 929, 1023}, {2024, 210, 515, 610, 917, 1011}, {2025, 129, 505, 531, 1006, 1029},
    {2026, 217, 524, 619, 925, 1018}, {2027, 206, 513, 609, 915, 1008}, {2028, 126, 502, 528, 1003, 1026},
    {2029, 213, 520, 616, 922, 1016}, {2030, 203, 509, 605, 912, 1005}, {2031, 123, 528, 624, 1001, 1024},
    {2032, 211, 516, 612, 919, 1012}, {2033, 131, 506, 601, 908, 1001}, {2034, 219, 525, 620, 927, 1020},
    {2035, 208, 515, 610, 916, 1009}, {2036, 128, 503, 530, 1004, 1027}, {2037, 215, 522, 618, 924, 1017},
    {2038, 204, 511, 607, 913, 1007}, {2039, 124, 430, 527, 1002, 1026}, {2040, 212, 518, 614, 920, 1014},
};

// Days New York's exchange closed outside its calendar (national mourning, a storm).
constexpr int kNewYorkClosures[] = {20070102, 20121029, 20121030, 20181205, 20250109};
// The mainland's closures outside its rules (a longer May Day in 2019, the
// spring festival extended in 2020), and a festival on a Sunday in 2015
// that gave no Monday off.
constexpr int kMainlandClosures[] = {20190502, 20190503, 20200131};
constexpr int kMainlandOpenings[] = {20150928};

QDate lunarDate(int year, int monthDay)
{
    return QDate(year, monthDay / 100, monthDay % 100);
}

QDate easterSunday(int year)
{
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

// The solar term of pure brightness, the 4th or 5th of April in this century.
QDate qingming(int year)
{
    const int y = year % 100;
    return QDate(year, 4, (y * 2422 + 48100) / 10000 - y / 4);
}

// The n-th (from 1) given weekday of a month; n = -1 the last.
QDate weekdayOfMonth(int year, int month, int weekday, int n)
{
    if (n < 0) {
        QDate day = QDate(year, month, 1).addMonths(1).addDays(-1);
        while (day.dayOfWeek() != weekday)
            day = day.addDays(-1);
        return day;
    }
    QDate day(year, month, 1);
    while (day.dayOfWeek() != weekday)
        day = day.addDays(1);
    return day.addDays(7 * (n - 1));
}

bool isWeekend(const QDate &day)
{
    return day.dayOfWeek() > 5;
}

class CalendarTable
{
public:
    CalendarTable()
        : m_first(QDate(kCalendarFirstYear, 1, 1).toJulianDay())
        , m_flags(size_t(QDate(kCalendarLastYear + 1, 1, 1).toJulianDay() - m_first), 0)
    {
        for (int year = kCalendarFirstYear; year <= kCalendarLastYear; ++year) {
            const LunarYear *lunar = nullptr;
            for (const LunarYear &l : kLunarYears)
                lunar = l.year == year ? &l : lunar;
            markHongKong(year, lunar);
            markNewYork(year);
            markMainland(year, lunar);
        }
        for (const int packed : kNewYorkClosures)
            mark(dayOf(packed), NewYorkClosed);
        for (const int packed : kMainlandClosures)
            mark(dayOf(packed), MainlandClosed);
        for (const int packed : kMainlandOpenings)
            unmark(dayOf(packed), MainlandClosed);
    }

    bool has(const QDate &day, quint8 flag) const
    {
        const qint64 at = day.toJulianDay() - m_first;
        return day.isValid() && at >= 0 && at < qint64(m_flags.size()) && (m_flags[size_t(at)] & flag) != 0;
    }

private:
    static QDate dayOf(int packed) { return QDate(packed / 10000, packed / 100 % 100, packed % 100); }

    void mark(const QDate &day, quint8 flag)
    {
        const qint64 at = day.toJulianDay() - m_first;
        if (at >= 0 && at < qint64(m_flags.size()))
            m_flags[size_t(at)] |= flag;
    }

    void unmark(const QDate &day, quint8 flag)
    {
        const qint64 at = day.toJulianDay() - m_first;
        if (at >= 0 && at < qint64(m_flags.size()))
            m_flags[size_t(at)] &= quint8(~flag);
    }

    // A Hong Kong holiday on a Sunday, or on another holiday, moves to the next free day.
    void hongKongHoliday(QDate day)
    {
        while (day.dayOfWeek() == 7 || has(day, HongKongClosed))
            day = day.addDays(1);
        mark(day, HongKongClosed);
    }

    void markHongKong(int year, const LunarYear *lunar)
    {
        hongKongHoliday(QDate(year, 1, 1));
        const QDate easter = easterSunday(year);
        mark(easter.addDays(-2), HongKongClosed);
        mark(easter.addDays(-1), HongKongClosed);
        mark(easter.addDays(1), HongKongClosed);
        if (lunar) {
            // The first three days; a fourth when one of them is a Sunday.
            const QDate newYear = lunarDate(year, lunar->newYear);
            bool sunday = false;
            for (int i = 0; i < 3; ++i) {
                mark(newYear.addDays(i), HongKongClosed);
                sunday = sunday || newYear.addDays(i).dayOfWeek() == 7;
            }
            if (sunday)
                mark(newYear.addDays(3), HongKongClosed);
        }
        hongKongHoliday(qingming(year));
        hongKongHoliday(QDate(year, 5, 1));
        hongKongHoliday(QDate(year, 7, 1));
        hongKongHoliday(QDate(year, 10, 1));
        if (lunar) {
            hongKongHoliday(lunarDate(year, lunar->buddha));
            hongKongHoliday(lunarDate(year, lunar->dragonBoat));
            hongKongHoliday(lunarDate(year, lunar->midAutumn).addDays(1));
            hongKongHoliday(lunarDate(year, lunar->doubleNinth));
        }
        // Christmas Day and the first weekday after it.
        const QDate christmas(year, 12, 25);
        mark(christmas, HongKongClosed);
        if (christmas.dayOfWeek() == 7)
            mark(christmas.addDays(1), HongKongClosed);
        hongKongHoliday(christmas.addDays(1));
        for (const QDate &eve : {QDate(year, 12, 24), QDate(year, 12, 31),
                                 lunar ? lunarDate(year, lunar->newYear).addDays(-1) : QDate()}) {
            if (eve.isValid() && !isWeekend(eve) && !has(eve, HongKongClosed))
                mark(eve, HongKongHalfDay);
        }
    }

    // A Saturday holiday is kept on the Friday before it, a Sunday one on the Monday after.
    void newYorkObserved(const QDate &day)
    {
        mark(day.dayOfWeek() == 6 ? day.addDays(-1) : day.dayOfWeek() == 7 ? day.addDays(1) : day, NewYorkClosed);
    }

    void markNewYork(int year)
    {
        // A new year's day on a Saturday is not made up on the year before.
        const QDate newYear(year, 1, 1);
        if (newYear.dayOfWeek() != 6)
            newYorkObserved(newYear);
        mark(weekdayOfMonth(year, 1, 1, 3), NewYorkClosed);
        mark(weekdayOfMonth(year, 2, 1, 3), NewYorkClosed);
        mark(easterSunday(year).addDays(-2), NewYorkClosed);
        mark(weekdayOfMonth(year, 5, 1, -1), NewYorkClosed);
        if (year >= 2022)
            newYorkObserved(QDate(year, 6, 19));
        newYorkObserved(QDate(year, 7, 4));
        mark(weekdayOfMonth(year, 9, 1, 1), NewYorkClosed);
        const QDate thanksgiving = weekdayOfMonth(year, 11, 4, 4);
        mark(thanksgiving, NewYorkClosed);
        newYorkObserved(QDate(year, 12, 25));
        // Early closes: the 3rd of July on Monday to Thursday (a Friday 3rd keeps
        // the holiday of a Saturday 4th), the Friday after Thanksgiving, and
        // Christmas Eve on Monday to Thursday (a Friday eve keeps a Saturday's).
        const QDate july3(year, 7, 3);
        if (july3.dayOfWeek() <= 4)
            mark(july3, NewYorkEarlyClose);
        mark(thanksgiving.addDays(1), NewYorkEarlyClose);
        const QDate christmasEve(year, 12, 24);
        if (christmasEve.dayOfWeek() <= 4)
            mark(christmasEve, NewYorkEarlyClose);
    }

    void mainlandDays(const QDate &from, int days)
    {
        for (int i = 0; i < days; ++i)
            mark(from.addDays(i), MainlandClosed);
    }

    // A festival of one day makes a long weekend: on a weekend the Monday
    // after it closes, on a Tuesday the Monday before, on a Thursday the Friday after.
    void mainlandFestival(const QDate &day)
    {
        mark(day, MainlandClosed);
        switch (day.dayOfWeek()) {
        case 2:
            mark(day.addDays(-1), MainlandClosed);
            break;
        case 4:
            mark(day.addDays(1), MainlandClosed);
            break;
        case 6:
            mark(day.addDays(2), MainlandClosed);
            break;
        case 7:
            mark(day.addDays(1), MainlandClosed);
            break;
        default:
            break;
        }
    }

    void markMainland(int year, const LunarYear *lunar)
    {
        mainlandFestival(QDate(year, 1, 1));
        if (lunar) {
            // The spring festival week from its eve: seven days, eight from 2024;
            // 2014's began on the first day.
            const QDate newYear = lunarDate(year, lunar->newYear);
            if (year == 2014)
                mainlandDays(newYear, 7);
            else
                mainlandDays(newYear.addDays(-1), year >= 2024 ? 8 : 7);
        }
        if (year >= 2008)
            mainlandFestival(qingming(year));
        if (year >= 2020) {
            // Five days; a May Day on a Sunday or Monday starts them on the Saturday before.
            const QDate mayDay(year, 5, 1);
            const int dow = mayDay.dayOfWeek();
            mainlandDays(dow == 7 ? mayDay.addDays(-1) : dow == 1 ? mayDay.addDays(-2) : mayDay, 5);
        } else if (year >= 2008) {
            mainlandFestival(QDate(year, 5, 1));
        } else {
            mainlandDays(QDate(year, 5, 1), 7);
        }
        bool midAutumnInGoldenWeek = false;
        if (lunar && year >= 2008) {
            mainlandFestival(lunarDate(year, lunar->dragonBoat));
            const QDate midAutumn = lunarDate(year, lunar->midAutumn);
            midAutumnInGoldenWeek = midAutumn >= QDate(year, 10, 1) && midAutumn <= QDate(year, 10, 8);
            if (!midAutumnInGoldenWeek)
                mainlandFestival(midAutumn);
        }
        // National day's week, a day longer when mid-autumn falls in it.
        mainlandDays(QDate(year, 10, 1), midAutumnInGoldenWeek ? 8 : 7);
    }

    qint64 m_first = 0;
    std::vector<quint8> m_flags;
};

const CalendarTable &calendarTable()
{
    static const CalendarTable table;
    return table;
}

quint8 closedFlagOf(const QString &market)
{
    if (market == QLatin1String("hk"))
        return HongKongClosed;
    return market == QLatin1String("us") ? NewYorkClosed : MainlandClosed;
}

} // namespace

bool ZRTestMarketCalendar::isHoliday(const QString &market, const QDate &day)
{
    return !isWeekend(day) && calendarTable().has(day, closedFlagOf(market));
}

bool ZRTestMarketCalendar::isHalfDay(const QString &market, const QDate &day)
{
    return market == QLatin1String("hk") && calendarTable().has(day, HongKongHalfDay);
}

int ZRTestMarketCalendar::earlyClose(const QString &market, const QDate &day)
{
    return market == QLatin1String("us") && !isWeekend(day) && !calendarTable().has(day, NewYorkClosed)
                   && calendarTable().has(day, NewYorkEarlyClose)
               ? 13 * 60
               : 0;
}
