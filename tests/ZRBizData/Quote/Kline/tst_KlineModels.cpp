#include "ZRBizData/Quote/Kline/ZRHistoryMinData.h"
#include "ZRBizData/Quote/Kline/ZRKlineData.h"
#include "ZRBizData/Quote/Kline/ZRKlineItem.h"
#include "ZRBizData/Quote/Kline/ZRMinuteData.h"
#include "common/ZRTestJson.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

QJsonObject fixture(const char *name)
{
    QFile file(QString(QStringLiteral(ZR_TEST_SOURCE_DIR "/ZRBizData/Quote/Kline/fixtures/") + QLatin1StringView(name)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

void expectBar(const ZRKlineItem &bar, qint64 time, qint64 open, qint64 close, qint64 high,
               qint64 low, qint64 vol, qint64 turnover)
{
    EXPECT_EQ(bar.time, time);
    EXPECT_EQ(bar.open, open);
    EXPECT_EQ(bar.close, close);
    EXPECT_EQ(bar.high, high);
    EXPECT_EQ(bar.low, low);
    EXPECT_EQ(bar.vol, vol);
    EXPECT_EQ(bar.turnover, turnover);
}

} // namespace

TEST(KlineData, ReadsFixtureKeepingCodeTypeAndEveryElementInPlace)
{
    const QJsonObject json = fixture("kline_reply.json");
    ASSERT_FALSE(json.isEmpty());
    // The code and period are the caller's, not the object's.
    const ZRKlineData data = ZRKlineData::fromJson(json, QStringLiteral("AAPL.US"), ZRKlineType::Min5);

    EXPECT_EQ(data.code, QStringLiteral("AAPL.US"));
    EXPECT_EQ(data.type, ZRKlineType::Min5);
    EXPECT_EQ(data.adjust, ZRAdjustType::None);
    EXPECT_EQ(data.power, 3);
    EXPECT_EQ(data.total, 250);
    ASSERT_EQ(data.list.size(), 7);
    // Fractions drop toward zero.
    expectBar(data.list[0], 202401020930, 12345, 12400, 12500, -3, 1000, 12345000);
    // A number and a null in the array give bars of zeros in their places.
    expectBar(data.list[1], 0, 0, 0, 0, 0, 0, 0);
    expectBar(data.list[5], 0, 0, 0, 0, 0, 0, 0);
    // A price sent as a string of digits reads 0; the other keys still read.
    expectBar(data.list[2], 202401020931, 0, 12410, 12420, 12390, 200, 2481000);
    expectBar(data.list[6], 202401020935, 12430, 12420, 12430, 12410, 90, 1118700);
}

TEST(KlineData, MissingOrMistypedKeysGiveDefaults)
{
    const ZRKlineData empty = ZRKlineData::fromJson(QJsonObject(), QString(), static_cast<ZRKlineType>(4));
    EXPECT_EQ(empty.type, ZRKlineType::Min5);
    EXPECT_TRUE(empty.list.isEmpty());
    EXPECT_EQ(empty.power, 0);
    EXPECT_EQ(empty.total, 0);

    // "power" and "total" are read as whole 32-bit numbers only.
    const ZRKlineData odd = ZRKlineData::fromJson(
        zrtest::jsonObject(R"({"power": 2.5, "total": 4294967296, "list": {"time": 1}})"), QString(), ZRKlineType::Day);
    EXPECT_EQ(odd.power, 0);
    EXPECT_EQ(odd.total, 0);
    EXPECT_TRUE(odd.list.isEmpty());
}

TEST(KlineData, InspectionTextShowsTheFirstFiveBars)
{
    ZRKlineData data = ZRKlineData::fromJson(fixture("kline_reply.json"), QString(), ZRKlineType::Day);
    const QString text = data.toDisplayString();
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 1 + 3 + 1 + 5 + 1);
    EXPECT_EQ(lines[0], QStringLiteral("=== ZRKlineData ==="));
    EXPECT_EQ(lines[1], QStringLiteral("  code: (空)"));
    EXPECT_EQ(lines[2], QStringLiteral("  power: 3"));
    EXPECT_EQ(lines[3], QStringLiteral("  total: 250"));
    EXPECT_EQ(lines[4], QStringLiteral("--- K线 (7 根) ---"));
    EXPECT_EQ(lines[5], QStringLiteral("  ts=202401020930 o=12345 c=12400 h=12500 l=-3 v=1000"));
    EXPECT_EQ(lines[6], QStringLiteral("  ts=0 o=0 c=0 h=0 l=0 v=0"));
    EXPECT_EQ(lines[10], QStringLiteral("  ... 共 7 根"));
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));

    data.code = QStringLiteral("00700.HK");
    data.list.resize(5);
    const QStringList five = data.toDisplayString().split(QLatin1Char('\n'));
    ASSERT_EQ(five.size(), 1 + 3 + 1 + 5);
    EXPECT_EQ(five[1], QStringLiteral("  code: 00700.HK"));
    EXPECT_EQ(five[4], QStringLiteral("--- K线 (5 根) ---"));
    EXPECT_TRUE(five.last().startsWith(QStringLiteral("  ts=202401020933 ")));
}

TEST(MinuteData, ReadsPointFieldsInOrder)
{
    const ZRMinuteData point = ZRMinuteData::fromJson(zrtest::jsonObject(
        R"({"time": 930, "price": 123456, "vol": 800, "turnover": 98764800, "avg": 123450.9, "period": 3})"));
    EXPECT_EQ(point.time, 930);
    EXPECT_EQ(point.price, 123456);
    EXPECT_EQ(point.vol, 800);
    EXPECT_EQ(point.turnover, 98764800);
    EXPECT_EQ(point.avg, 123450);
    EXPECT_EQ(point.period, ZRMinutePeriod::Night);
    EXPECT_EQ(point.toDisplayString(),
              QStringLiteral("  time=930 price=123456 vol=800 turnover=98764800 avg=123450 period=3"));

    // "period" is read as a whole 32-bit number; anything else leaves intraday.
    for (const char *json : {R"({"period": 1.5})", R"({"period": "2"})", R"({})"})
        EXPECT_EQ(ZRMinuteData::fromJson(zrtest::jsonObject(json)).period, ZRMinutePeriod::Intraday) << json;
}

TEST(HistoryMinData, ReadsDayAndItsPoints)
{
    const ZRHistoryMinData day = ZRHistoryMinData::fromJson(fixture("history_min.json"));
    EXPECT_EQ(day.date, 20240105);
    EXPECT_EQ(day.preDate, 20240104);
    EXPECT_EQ(day.nextDate, 0);
    EXPECT_EQ(day.pClose, 385200);
    EXPECT_EQ(day.power, 3);
    EXPECT_EQ(day.total, 3);
    ASSERT_EQ(day.data.size(), 3);
    EXPECT_EQ(day.data[0].time, 1600);
    EXPECT_EQ(day.data[2].price, 385800);
    EXPECT_EQ(day.data[1].turnover, 115830000);
    EXPECT_EQ(day.toDisplayString(),
              QStringLiteral("--- 历史分时 ---\ndate=20240105 pClose=385.200 power=3 items=3"));
}

TEST(HistoryMinData, ReplyTypeOverridesThePointPeriods)
{
    struct Case
    {
        QJsonValue type;
        QList<ZRMinutePeriod> expected;  // for points sent with periods 0 and 1
    };
    const QList<Case> cases = {
        {4, {ZRMinutePeriod::Pre, ZRMinutePeriod::Pre}},
        {5, {ZRMinutePeriod::Post, ZRMinutePeriod::Post}},
        {6, {ZRMinutePeriod::Post, ZRMinutePeriod::Post}},
        {8, {ZRMinutePeriod::Night, ZRMinutePeriod::Night}},
        {0, {ZRMinutePeriod::Intraday, ZRMinutePeriod::Pre}},
        {7, {ZRMinutePeriod::Intraday, ZRMinutePeriod::Pre}},
        {QStringLiteral("5"), {ZRMinutePeriod::Intraday, ZRMinutePeriod::Pre}},
        {QJsonValue(QJsonValue::Undefined), {ZRMinutePeriod::Intraday, ZRMinutePeriod::Pre}},
    };
    for (const Case &c : cases) {
        QJsonObject json{{QStringLiteral("data"),
                          QJsonArray{QJsonObject{{QStringLiteral("period"), 0}},
                                     QJsonObject{{QStringLiteral("period"), 1}}}}};
        if (!c.type.isUndefined())
            json.insert(QStringLiteral("type"), c.type);
        const ZRHistoryMinData day = ZRHistoryMinData::fromJson(json);
        ASSERT_EQ(day.data.size(), 2);
        EXPECT_EQ(day.data[0].period, c.expected[0]) << c.type.toVariant().toString().toStdString();
        EXPECT_EQ(day.data[1].period, c.expected[1]) << c.type.toVariant().toString().toStdString();
    }
}

TEST(HistoryMinData, InspectionTextScalesThePreviousClose)
{
    struct Case
    {
        qint64 pClose;
        qint32 power;
        const char *shown;
    };
    for (const Case &c : {Case{5, 3, "0.005"}, Case{5, 0, "5"}, Case{-1234, 2, "-12.34"}}) {
        ZRHistoryMinData day;
        day.pClose = c.pClose;
        day.power = c.power;
        EXPECT_EQ(day.toDisplayString(),
                  QStringLiteral("--- 历史分时 ---\ndate=0 pClose=%1 power=%2 items=0")
                      .arg(QLatin1StringView(c.shown))
                      .arg(c.power));
    }
}
