// The indicators' parameters: read over their defaults from the stored root,
// kept per frame, written only on a real change, recomputed where shown.
#include "ZRChartFrameTestSupport.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorCR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorKDJ.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMACD.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorRSI.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorSAR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorVOL.h"
#include "ZRUIKit/Chart/ZRMainIndicatorLayer.h"
#include "ZRUIKit/Chart/ZRSubIndicatorLayer.h"

#include <QJsonArray>

using namespace zrframetest;

namespace {

// Checks how indicator parameters pass between stored JSON and a chart frame. The read tests build
// a settings root in memory and hand it to zrReadIndicatorParam, so neither a frame nor a file
// takes part. The frame tests set up a settings case first, build the frame after it, and then
// compare the frame's own copy, the file on disk and what the layers recomputed.
QJsonObject rootWith(const char *params)
{
    // The text is spliced in raw, so it has to be one complete JSON value. Text that does not
    // parse gives an empty root.
    return QJsonDocument::fromJson(QByteArray(R"({"indicator_params": )") + params + "}").object();
}

// T has to be the class that belongs to type, since the downcast is not checked at run time. A
// null result is recorded as a failure and answered with a default T, so the caller's comparison
// still runs.
template<typename T>
T read(const char *params, EnZRIndicatorType type, bool *replaced = nullptr)
{
    const std::unique_ptr<ZRIndicatorParam> param = zrReadIndicatorParam(rootWith(params), type, replaced);
    EXPECT_TRUE(param);
    return param ? static_cast<const T &>(*param) : T();
}

class IndicatorParamsTest : public SettingsProcessTest
{
};

} // namespace

TEST(IndicatorParamsReadTest, PeriodListsKeepPositiveWholeNumbersUpToTheirBound)
{
    // 0 and -3 are dropped before the bound of four is applied: six valid periods remain and the
    // first four stay. Counting the dropped entries would leave only 5 and 10.
    EXPECT_EQ(read<ZRIndicatorMA>(R"({"MA": {"periods": [5, 0, -3, 10, 20, 30, 60, 120]}})", EnZRIndicatorType::MA)
                  .periods,
              QList<int>({5, 10, 20, 30}));
    // Lists without a bound of their own stop at the editor's eight fields.
    EXPECT_EQ(read<ZRIndicatorVOL>(R"({"VOL": {"maPeriods": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10]}})", EnZRIndicatorType::VOL)
                  .maPeriods.size(),
              8);
    // 2.5 and "4" are dropped, not rounded or converted, while the repeated 3 stays.
    EXPECT_EQ(read<ZRIndicatorRSI>(R"({"RSI": {"periods": [3, 3, 2.5, "4", 9]}})", EnZRIndicatorType::RSI).periods,
              QList<int>({3, 3, 9}));
}

TEST(IndicatorParamsReadTest, SarLimitsTheStepAndRestoresAZeroPeriod)
{
    // The stored step of 30 lies above the limit of 10 and comes back as 10; the limit itself is
    // unchanged.
    const auto sar = read<ZRIndicatorSAR>(R"({"SAR": {"stepPct": 30, "limitPct": 10}})", EnZRIndicatorType::SAR);
    EXPECT_DOUBLE_EQ(sar.stepPct, 10.0);
    EXPECT_DOUBLE_EQ(sar.limitPct, 10.0);
    EXPECT_EQ(read<ZRIndicatorSAR>(R"({"SAR": {"period": 0}})", EnZRIndicatorType::SAR).period, 4);
}

TEST(IndicatorParamsReadTest, CrFallsBackToItsOlderSingleKeys)
{
    EXPECT_EQ(read<ZRIndicatorCR>(R"({"CR": {"maPeriod": 10}})", EnZRIndicatorType::CR).maPeriods, QList<int>{10});
    // Two equal single keys fold into one entry, unlike a stored list, which keeps its duplicates.
    EXPECT_EQ(read<ZRIndicatorCR>(R"({"CR": {"maPeriod": 10, "maPeriod2": 10}})", EnZRIndicatorType::CR).maPeriods,
              QList<int>{10});
    // An empty list does not block the older key, but "10" is a string and not a number, so the
    // four defaults apply.
    EXPECT_EQ(read<ZRIndicatorCR>(R"({"CR": {"maPeriods": [], "maPeriod": "10"}})", EnZRIndicatorType::CR).maPeriods,
              QList<int>({5, 10, 20, 60}));
}

TEST(IndicatorParamsReadTest, WrongShapesGiveDefaultsAndEmptyListsAreReplaced)
{
    // Starts as true so that the check below proves the reader clears the flag and does not merely
    // leave it alone.
    bool replaced = true;
    const auto kdj = read<ZRIndicatorKDJ>(R"({"KDJ": 5})", EnZRIndicatorType::KDJ, &replaced);
    EXPECT_EQ(kdj.n, 9);
    EXPECT_FALSE(replaced);
    // "indicator_params" itself of the wrong type counts as empty.
    EXPECT_EQ(read<ZRIndicatorMACD>(R"([1, 2])", EnZRIndicatorType::MACD).shortPeriod, 12);
    // A type without parameters gives null, so callers have to test the result.
    EXPECT_EQ(zrReadIndicatorParam(rootWith("{}"), EnZRIndicatorType::None), nullptr);
    EXPECT_TRUE(zrIndicatorKey(EnZRIndicatorType(7)).isEmpty());
}

TEST_F(IndicatorParamsTest, AnEmptyMaListIsReplacedAndWrittenBackAndKdjDefaultsAreNot)
{
    // The two entries are unusable in different ways: MA is an object whose periods are all
    // filtered out, KDJ is no object at all. Only the first counts as replaced.
    ZR_FRAME_SETTINGS_CASE(R"({"indicator_params": {"MA": {"type": "MA", "periods": [0, -1]}, "KDJ": 5}})");
    ZRChartFrame frame;
    const auto ma = std::static_pointer_cast<const ZRIndicatorMA>(frame.indicatorParam(EnZRIndicatorType::MA));
    EXPECT_EQ(ma->periods, QList<int>({5, 10, 20, 30}));
    // The test sets nothing, so the corrected list on disk can only come from the frame's own
    // reading.
    const QJsonObject params = settingsOnDisk().value(QStringLiteral("indicator_params")).toObject();
    EXPECT_EQ(params.value(QStringLiteral("MA")).toObject().value(QStringLiteral("periods")).toArray(),
              QJsonArray({5, 10, 20, 30}));
    EXPECT_EQ(frame.indicatorParam(EnZRIndicatorType::KDJ)->toJson().value(QStringLiteral("n")).toInt(), 9);
    EXPECT_EQ(settingsOnDisk().value(QStringLiteral("indicator_params")).toObject().value(QStringLiteral("KDJ")),
              QJsonValue(5));
}

TEST_F(IndicatorParamsTest, SetIndicatorParamWritesAndRecomputesOnlyOnARealChange)
{
    ZR_FRAME_SETTINGS_CASE(R"({"chart": {"main": [1], "sub": [10, 11]}})");
    ZRChartFrame frame;
    showFrame(frame, {900, 600});
    frame.setKlineBars(plainBars(120));
    ZRMainIndicatorLayer *overlays = frame.mainIndicatorLayer();
    const QList<ZRSubIndicatorLayer *> subs = frame.subLayers();
    ASSERT_EQ(subs.size(), 2);

    // Equal values: no file, no recompute.
    const int recomputes = overlays->recomputeCount();
    ASSERT_FALSE(subs[1]->series().lines.isEmpty());
    // The newest value of the pane's first line serves as a fingerprint: it has to differ once the
    // short period goes from 12 to 5.
    const double difBefore = subs[1]->series().lines[0].constLast();
    // The stored root holds no parameters, so the frame has the defaults and default-built objects
    // are equal to them.
    frame.setIndicatorParam(EnZRIndicatorType::MA, std::make_shared<ZRIndicatorMA>());
    frame.setIndicatorParam(EnZRIndicatorType::MACD, std::make_shared<ZRIndicatorMACD>());
    // Either outcome passes: no file at all, or a file without the member.
    EXPECT_FALSE(settingsFileExists() && settingsOnDisk().contains(QStringLiteral("indicator_params")));
    EXPECT_EQ(overlays->recomputeCount(), recomputes);

    // New MACD values: only its member is written, only its pane recomputes.
    auto macd = std::make_shared<ZRIndicatorMACD>();
    macd->shortPeriod = 5;
    frame.setIndicatorParam(EnZRIndicatorType::MACD, macd);
    macd->shortPeriod = 7; // the caller's object never reaches the frame's copy
    const QJsonObject params = settingsOnDisk().value(QStringLiteral("indicator_params")).toObject();
    // The exact key list also proves that the earlier call with equal MA values left nothing
    // behind to be written now.
    EXPECT_EQ(params.keys(), QStringList{QStringLiteral("MACD")});
    EXPECT_EQ(params.value(QStringLiteral("MACD")).toObject().value(QStringLiteral("short")).toInt(), 5);
    EXPECT_EQ(frame.indicatorParam(EnZRIndicatorType::MACD)->toJson().value(QStringLiteral("short")).toInt(), 5);
    EXPECT_EQ(overlays->recomputeCount(), recomputes);
    EXPECT_NE(subs[1]->series().lines[0].constLast(), difBefore);

    // New MA values recompute the overlays.
    auto ma = std::make_shared<ZRIndicatorMA>();
    ma->periods = {7};
    frame.setIndicatorParam(EnZRIndicatorType::MA, ma);
    // Only an increase is required; how many recomputes one change costs is left open.
    EXPECT_GT(overlays->recomputeCount(), recomputes);
    // Parameters of another indicator under a type are refused.
    frame.setIndicatorParam(EnZRIndicatorType::KDJ, std::make_shared<ZRIndicatorMA>());
    EXPECT_FALSE(settingsOnDisk().value(QStringLiteral("indicator_params")).toObject().contains(QStringLiteral("KDJ")));
}
