// Corporate-action dots, action reminders, IPO calendar and holidays.
#include "ModelFixtures.h"
#include "common/ZRTestJson.h"

#include "ZRBizData/Quote/Model/ZRActionDot.h"
#include "ZRBizData/Quote/Model/ZRActionReminderItem.h"
#include "ZRBizData/Quote/Model/ZRHolidayItem.h"
#include "ZRBizData/Quote/Model/ZRIPOCalendar.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject calendarPart(const char *key, int index = -1)
{
    const QJsonValue v = loadFixture(QStringLiteral("calendar.json")).value(QLatin1StringView(key));
    return index < 0 ? v.toObject() : v.toArray().at(index).toObject();
}

} // namespace

TEST(ActionDot, DotsAndActions)
{
    const ZRActionDot dots = ZRActionDot::fromJson(loadFixture(QStringLiteral("action_dot.json")));
    ASSERT_EQ(dots.list.size(), 12);
    const ZRActionDotItem &first = dots.list.at(0);
    EXPECT_EQ(first.klineDate, 20250516);
    ASSERT_EQ(first.actionList.size(), 3);
    EXPECT_EQ(first.actionList.at(0).date, 20250516); // sent as 20250516.0
    EXPECT_DOUBLE_EQ(first.actionList.at(0).eps, 3.4);
    EXPECT_EQ(first.actionList.at(0).income, 340);
    EXPECT_EQ(first.actionList.at(0).currency, QStringLiteral("HKD"));
    EXPECT_EQ(first.actionList.at(0).actType, 1);
    EXPECT_EQ(first.actionList.at(1).actType, 0); // 1.5
    EXPECT_TRUE(dots.list.at(1).actionList.isEmpty());
    ASSERT_EQ(dots.list.at(2).actionList.size(), 2);
    EXPECT_EQ(dots.list.at(2).actionList.at(1).date, 0); // a number among the actions
}

TEST(ActionDot, TextShowsTheFirstTenDots)
{
    const QStringList lines =
        ZRActionDot::fromJson(loadFixture(QStringLiteral("action_dot.json"))).toDisplayString().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), QStringLiteral("=== 公司行动 (12 条) ==="));
    // Dot 1 has three actions, dot 2 none, dot 3 two, dots 4 to 10 one each; 11 and 12 are left out.
    EXPECT_EQ(lines.size(), 1 + 3 + 0 + 2 + 7);
    EXPECT_EQ(lines.at(1), QStringLiteral("  date=20250516 末期股息 每股 3.40 港元"));
    EXPECT_EQ(lines.at(3), QStringLiteral("  date=20250602 派息日"));
    EXPECT_EQ(lines.last(), QStringLiteral("  date=20230107 事件 10"));
}

TEST(Calendar, RemindersHolidaysIpo)
{
    const ZRActionReminderItem r = ZRActionReminderItem::fromJson(calendarPart("reminders", 1));
    EXPECT_EQ(r.actionType, QStringLiteral("业绩公布"));
    EXPECT_EQ(r.displayOrder, 0);
    EXPECT_EQ(ZRActionReminderItem::fromJson(calendarPart("reminders", 0)).displayOrder, 1);

    const ZRHolidayItem h = ZRHolidayItem::fromJson(calendarPart("holidays", 1));
    EXPECT_EQ(h.date, 20260406);
    EXPECT_EQ(h.type, 0); // sent as text

    const ZRIPOCalendar ipo = ZRIPOCalendar::fromJson(calendarPart("ipo"));
    EXPECT_TRUE(ipo.ipoCancel);
    EXPECT_EQ(ipo.progress, 2);
    EXPECT_TRUE(ipo.toDisplayString().contains(QStringLiteral("\n  issueDate: (空)\n")));
    EXPECT_FALSE(ZRIPOCalendar::fromJson(zrtest::jsonObject(R"({"ipoCancel":1})")).ipoCancel);
}

// The calendar family's texts.
TEST(Calendar, GoldenText)
{
    const QStringList texts{
        ZRActionDot::fromJson(loadFixture(QStringLiteral("action_dot.json"))).toDisplayString(),
        ZRActionReminderItem::fromJson(calendarPart("reminders", 0)).toDisplayString(),
        ZRActionReminderItem::fromJson(calendarPart("reminders", 1)).toDisplayString(),
        ZRHolidayItem::fromJson(calendarPart("holidays", 0)).toDisplayString(),
        ZRHolidayItem::fromJson(calendarPart("holidays", 1)).toDisplayString(),
        ZRIPOCalendar::fromJson(calendarPart("ipo")).toDisplayString(),
    };
    EXPECT_EQ(texts.join(QLatin1Char('\n')), readFixtureText(QStringLiteral("calendar.display.txt")));
}
