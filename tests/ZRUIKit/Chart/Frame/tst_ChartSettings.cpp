// The "chart" object as a frame reads and writes it. The root is read once per
// process, so each case reads its own file in a process of its own.
#include "ZRChartFrameTestSupport.h"

#include "common/ZRTestLogCapture.h"

#include "ZRUIKit/Chart/ZRChartKLineLayer.h"
#include "ZRUIKit/Chart/ZRChartTopBar.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

#include <csignal>

#include <sys/resource.h>

using namespace zrframetest;

namespace {

// Adds nothing to its base but the suite name. Each case states its file through
// ZR_FRAME_SETTINGS_CASE before it builds a frame, since a later change of the file would not
// reach the root already read.
class ChartSettingsTest : public SettingsProcessTest
{
};

// Casts the numbers unchecked and keeps their order, so expected lists can be written with the
// same numbers as the JSON arrays.
QList<EnZRIndicatorType> types(std::initializer_list<int> values)
{
    QList<EnZRIndicatorType> list;
    for (const int v : values)
        list.append(EnZRIndicatorType(v));
    return list;
}

// The constructor's state, which no file or an empty "chart" leaves.
void expectDefaults(ZRChartFrame &frame)
{
    EXPECT_TRUE(frame.mainIndicators().isEmpty());
    EXPECT_TRUE(frame.subIndicators().isEmpty());
    EXPECT_FALSE(frame.hollowCandle());
    // The layer answers for its own flag, so a frame that kept the value without passing it on
    // would fail in one of the two checks.
    EXPECT_FALSE(frame.klineLayer()->hollowCandle());
    EXPECT_TRUE(frame.nowPriceLineVisible());
    EXPECT_TRUE(frame.tradePointVisible());
    EXPECT_EQ(frame.adjustType(), ZRAdjustType::Forward);
    EXPECT_EQ(frame.period(), ZRKlineType::Day);
}

} // namespace

TEST_F(ChartSettingsTest, NoFileGivesDefaultsWithOneDayTimeSharePendingAndWritesNothing)
{
    ZR_FRAME_SETTINGS_CASE(QByteArray());
    ZRChartFrame frame;
    expectDefaults(frame);
    EXPECT_EQ(frame.property("zrPendingTimeShareDays").toInt(), 1);
    EXPECT_EQ(frame.topBar()->mode(), ZRChartTopBar::kOneDay);
    EXPECT_TRUE(frame.subViews().constFirst()->isHidden());
    EXPECT_FALSE(settingsFileExists());
}

TEST_F(ChartSettingsTest, AnEmptyChartObjectIsLikeNoFile)
{
    ZR_FRAME_SETTINGS_CASE(R"({"chart": {}, "other": 1})");
    // Taken before the frame exists, so the comparison at the end also covers a write made during
    // construction. A failed open gives empty bytes here, but the asserted open below stops the
    // case then.
    const QByteArray before = [] {
        QFile file(zrChartSettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ZRChartFrame frame;
    expectDefaults(frame);
    EXPECT_EQ(frame.property("zrPendingTimeShareDays").toInt(), 1);
    QFile file(zrChartSettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(ChartSettingsTest, OnlyHollowGivesHollowCandlesAndNothingPending)
{
    ZR_FRAME_SETTINGS_CASE(R"({"chart": {"hollow": true}})");
    ZRChartFrame frame;
    EXPECT_TRUE(frame.hollowCandle());
    EXPECT_TRUE(frame.klineLayer()->hollowCandle());
    // toInt() gives 0 for a missing property, so unset, zero and negative all count as nothing
    // pending. One key in "chart" is enough to lose the one pending day that an empty object gets.
    EXPECT_LE(frame.property("zrPendingTimeShareDays").toInt(), 0);
    EXPECT_EQ(frame.topBar()->mode(), ZRChartTopBar::kKline);
    EXPECT_TRUE(frame.mainIndicators().isEmpty());
    EXPECT_EQ(frame.adjustType(), ZRAdjustType::Forward);
    EXPECT_EQ(frame.period(), ZRKlineType::Day);
    // Applying the file writes nothing back.
    EXPECT_EQ(chartOnDisk().size(), 1);
}

TEST_F(ChartSettingsTest, SubKeepsKnownPaneTypesOnceAndMainRestoresSar)
{
    // From "main", the second 1, the 99, the fraction 2.5 and the string "3" are dropped, which
    // leaves 4, 1, 2 in file order. From "sub", the second 11, 42, 9 and 1e12, which is beyond a
    // 32-bit int, are dropped, which leaves 11, 10.
    ZR_FRAME_SETTINGS_CASE(R"({"chart": {"main": [4, 1, 1, 2, 99, 2.5, "3"], "sub": [11, 10, 11, 42, 9, 1e12]}})");
    ZRChartFrame frame;
    EXPECT_EQ(frame.mainIndicators(), types({4, 1, 2}));
    EXPECT_EQ(frame.subIndicators(), types({11, 10}));
    // Asserted, not expected, because the next lines index both panes. Their order follows the
    // list: 11 is MACD and 10 is VOL.
    ASSERT_EQ(frame.subLayers().size(), 2);
    EXPECT_EQ(frame.subLayers()[0]->indicatorType(), EnZRIndicatorType::MACD);
    EXPECT_EQ(frame.subLayers()[1]->indicatorType(), EnZRIndicatorType::VOL);

    // SAR, written, comes back at the next start.
    frame.setHollowCandle(true);
    // A change of one setting writes the others too, so toggling the candles stores the filtered
    // lists, without the rejected entries.
    EXPECT_EQ(chartOnDisk().value(QStringLiteral("main")).toArray(), QJsonArray({4, 1, 2}));
    EXPECT_EQ(chartOnDisk().value(QStringLiteral("sub")).toArray(), QJsonArray({11, 10}));
}

TEST_F(ChartSettingsTest, AnUnknownPeriodNameReadsDay)
{
    // Period names are case-sensitive: "Week" falls back to Day, while "week" is accepted in the
    // pending-days case below.
    ZR_FRAME_SETTINGS_CASE(R"({"chart": {"klineType": "Week"}})");
    ZRChartFrame frame;
    EXPECT_EQ(frame.period(), ZRKlineType::Day);
}

TEST_F(ChartSettingsTest, MinTenReadsTwelveAndIsWrittenBackByName)
{
    ZR_FRAME_SETTINGS_CASE(R"({"chart": {"klineType": "min10"}})");
    ZRChartFrame frame;
    EXPECT_EQ(int(frame.period()), 12);
    frame.setHollowCandle(true);
    EXPECT_EQ(chartOnDisk().value(QStringLiteral("klineType")).toString(), QStringLiteral("min10"));
}

struct AdjustCase
{
    // Used as the test's name suffix by the generator at the instantiation, so it must be unique
    // and made of plain letters and digits, as GoogleTest demands.
    const char *name;
    const char *file;
    ZRAdjustType expected;
};

// The base already brings the GoogleTest fixture, so only the parameter interface is mixed in.
class ChartSettingsAdjustTest : public SettingsProcessTest, public ::testing::WithParamInterface<AdjustCase>
{
};

TEST_P(ChartSettingsAdjustTest, ReadsOnlyExactNames)
{
    ZR_FRAME_SETTINGS_CASE(GetParam().file);
    ZRChartFrame frame;
    EXPECT_EQ(frame.adjustType(), GetParam().expected);
    EXPECT_EQ(frame.topBar()->adjustType(), int(GetParam().expected));
}

// A key that is present but not an exact name reads None, whatever its type: 7, an empty string
// and "Backward" all do. Only a missing key keeps the default, Forward.
INSTANTIATE_TEST_SUITE_P(Names, ChartSettingsAdjustTest,
                         ::testing::Values(AdjustCase{"Noward", R"({"chart": {"adjust": "noward"}})", ZRAdjustType::None},
                                           AdjustCase{"Empty", R"({"chart": {"adjust": ""}})", ZRAdjustType::None},
                                           AdjustCase{"Number", R"({"chart": {"adjust": 7}})", ZRAdjustType::None},
                                           AdjustCase{"Capital", R"({"chart": {"adjust": "Backward"}})", ZRAdjustType::None},
                                           AdjustCase{"Backward", R"({"chart": {"adjust": "backward"}})",
                                                      ZRAdjustType::Backward},
                                           AdjustCase{"Absent", R"({"chart": {"hollow": false}})", ZRAdjustType::Forward}),
                         [](const ::testing::TestParamInfo<AdjustCase> &info) { return std::string(info.param.name); });

TEST_F(ChartSettingsTest, PendingTimeShareDaysStayPendingAndAreWrittenBack)
{
    // The period comes first: its reset of the pending days does not win.
    ZR_FRAME_SETTINGS_CASE(R"({"chart": {"klineType": "week", "timeShareDays": 3}})");
    ZRChartFrame frame;
    EXPECT_EQ(frame.period(), ZRKlineType::Week);
    EXPECT_EQ(frame.property("zrPendingTimeShareDays").toInt(), 3);
    // Pending days outrank the stored period in the bar: it shows kOneDay even for three days, and
    // not kKline, although Week was read.
    EXPECT_EQ(frame.topBar()->mode(), ZRChartTopBar::kOneDay);
    frame.setHollowCandle(true);
    EXPECT_EQ(chartOnDisk().value(QStringLiteral("timeShareDays")).toInt(), 3);
}

TEST_F(ChartSettingsTest, OtherRootKeysSurviveAndChartIsReplacedWhole)
{
    ZR_FRAME_SETTINGS_CASE(R"({"chart": {"hollow": false, "legacy": 1}, "window": {"x": 3},
                               "indicator_params": {"KDJ": {"type": "KDJ", "n": 7, "k": 3, "d": 3}}})");
    ZRChartFrame frame;
    frame.setAdjustType(ZRAdjustType::Backward);
    const QJsonObject disk = settingsOnDisk();
    EXPECT_EQ(disk.value(QStringLiteral("window")).toObject().value(QStringLiteral("x")).toInt(), 3);
    EXPECT_EQ(disk.value(QStringLiteral("indicator_params")).toObject().value(QStringLiteral("KDJ")).toObject().value(
                  QStringLiteral("n")).toInt(),
              7);
    const QJsonObject chart = disk.value(QStringLiteral("chart")).toObject();
    // "chart" is rebuilt from the frame's state and not merged with what was read, so a key the
    // frame does not know disappears at the first write.
    EXPECT_FALSE(chart.contains(QStringLiteral("legacy")));
    EXPECT_EQ(chart.value(QStringLiteral("adjust")).toString(), QStringLiteral("backward"));
    // QJsonObject::keys() returns sorted names, so a new setting has to be added here at its
    // alphabetical place.
    const QStringList keys{"adjust",     "hollow",      "indicatorExpanded", "klineType",    "main",
                           "nowPrice",   "sub",         "timeShareDays",     "timeShareVol", "tradePoint"};
    EXPECT_EQ(chart.keys(), keys);
}

TEST_F(ChartSettingsTest, TheLastFrameToWriteDecidesTheChartObject)
{
    ZR_FRAME_SETTINGS_CASE(QByteArray());
    ZRChartFrame a;
    // Built before the first write, so it holds the default hollow flag and does not follow the
    // change made through the other frame.
    ZRChartFrame b;
    a.setHollowCandle(true);
    EXPECT_TRUE(chartOnDisk().value(QStringLiteral("hollow")).toBool());
    b.setPeriod(ZRKlineType::Week);
    // The second frame wrote its whole state, its own false included, over the true stored just
    // before.
    EXPECT_FALSE(chartOnDisk().value(QStringLiteral("hollow")).toBool());
    EXPECT_EQ(chartOnDisk().value(QStringLiteral("klineType")).toString(), QStringLiteral("week"));
    // A frame built later starts from the kept root, not from the file.
    ZRChartFrame c;
    EXPECT_EQ(c.period(), ZRKlineType::Week);
}

TEST_F(ChartSettingsTest, EqualValuesAndLoadingWriteNothing)
{
    ZR_FRAME_SETTINGS_CASE(R"({"chart": {"hollow": true, "adjust": "backward", "klineType": "min5"}})");
    ZRChartFrame frame;
    // With the file gone after loading, its reappearance shows that a setter wrote.
    QFile::remove(zrChartSettingsPath());
    frame.setHollowCandle(true);
    frame.setAdjustType(ZRAdjustType::Backward);
    frame.setPeriod(ZRKlineType::Min5);
    frame.setMainIndicators({});
    // MA is not taken as a sub-indicator, so the list stays empty and nothing changes. KDJ below
    // is taken, which proves that a real change does bring the file back.
    frame.setSubIndicators({EnZRIndicatorType::MA});
    EXPECT_FALSE(settingsFileExists());
    frame.setSubIndicators({EnZRIndicatorType::KDJ});
    EXPECT_TRUE(settingsFileExists());
}

TEST_F(ChartSettingsTest, AWriteCutShortKeepsThePreviousFileAndIsNeverLostSilently)
{
    ZR_FRAME_SETTINGS_CASE(R"({"chart": {"hollow": true}})");
    ZRChartFrame frame;
    ZRTestLogCapture log;
    // Files may not grow past 16 bytes (root included): every write fails midway.
    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. Ignored, it lets the oversized write return
    // an error that the code can handle.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the limit again
    // afterwards without privileges.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for every file the process writes, so just the two setters run under it and
    // the expectations wait until it is lifted.
    frame.setHollowCandle(false);
    frame.setPeriod(ZRKlineType::Month);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(chartOnDisk().value(QStringLiteral("hollow")).toBool());
    // A second entry would be a remnant of a cut write left beside the settings.
    EXPECT_EQ(QDir(QFileInfo(zrChartSettingsPath()).absolutePath()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(log.contains("[chart-settings] write of " + zrChartSettingsPath().toStdString()
                             + " failed: the settings are kept and written at the next change"));

    // The kept root holds the changes; the next write that succeeds stores them.
    frame.setAdjustType(ZRAdjustType::None);
    // Only the adjustment was set this time, yet false and "month" from the two failed writes
    // reach the disk with it.
    EXPECT_FALSE(chartOnDisk().value(QStringLiteral("hollow")).toBool());
    EXPECT_EQ(chartOnDisk().value(QStringLiteral("klineType")).toString(), QStringLiteral("month"));
}
