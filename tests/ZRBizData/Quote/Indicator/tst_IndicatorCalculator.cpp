/*
 * Runs the indicator calculator over fixed, empty and generated bars and checks the shape of what
 * it returns: line names, line lengths, where the first value stands, and validity. A test takes a
 * default parameter object for a type, may load settings into it, and passes it with the bars to
 * calculate, which picks the indicator from the parameter's type. Lines are as long as the bars
 * and hold NaN until an indicator has enough of them, so positions in a line match positions in
 * the bars. The indicators' exact values are not compared here.
 */
#include "IndicatorTestSupport.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorARBR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMA.h"

#include <QJsonObject>

namespace {

// The types the loops below run over. A type that is missing here goes untested with empty bars
// and with the largest periods, so a new indicator has to be added to this list as well as to the
// expectation tables.
const QList<EnZRIndicatorType> kAllTypes = {
    EnZRIndicatorType::MA,   EnZRIndicatorType::EMA, EnZRIndicatorType::BOLL, EnZRIndicatorType::SAR,
    EnZRIndicatorType::VOL,  EnZRIndicatorType::MACD, EnZRIndicatorType::KDJ, EnZRIndicatorType::RSI,
    EnZRIndicatorType::WR,   EnZRIndicatorType::DMA, EnZRIndicatorType::ARBR, EnZRIndicatorType::EMV,
    EnZRIndicatorType::CR,
};

// A parameter object of no indicator class, to reach the calculator's
// fallback for types outside the table.
class ForeignParam : public ZRIndicatorParam
{
public:
    // Takes any type value and gives the base the name X. The test that uses it expects an empty
    // series name, so X must not leak into the result.
    explicit ForeignParam(EnZRIndicatorType type)
        : ZRIndicatorParam(type, QStringLiteral("X"))
    {
    }
    std::unique_ptr<ZRIndicatorParam> clone() const override { return std::make_unique<ForeignParam>(*this); }
    QJsonObject toJson() const override { return {}; }
    void fromJson(const QJsonObject &) override {}
};

} // namespace

TEST(IndicatorCalculator, ToBarsScalesPricesAndTurnoverOnly)
{
    ZRKlineItem item;
    // Too large for 32 bits, so the check on time also shows that it is carried at full width.
    item.time = 202401020930;
    item.open = 123;
    item.high = 125;
    item.low = 120;
    item.close = 124;
    item.vol = 500;
    item.turnover = 990;

    // Power is the number of decimal places to shift: with 1, the open of 123 becomes 12.3 and the
    // turnover of 990 becomes 99.0, while the volume stays 500.
    const QList<ZRQuoteBar> scaled = ZRIndicatorCalculator::toBars({item}, 1);
    ASSERT_EQ(scaled.size(), 1);
    EXPECT_EQ(scaled[0].time, 202401020930);
    EXPECT_DOUBLE_EQ(scaled[0].open, 12.3);
    EXPECT_DOUBLE_EQ(scaled[0].high, 12.5);
    EXPECT_DOUBLE_EQ(scaled[0].low, 12.0);
    EXPECT_DOUBLE_EQ(scaled[0].close, 12.4);
    EXPECT_DOUBLE_EQ(scaled[0].volume, 500.0);
    EXPECT_DOUBLE_EQ(scaled[0].turnover, 99.0);

    // Power 0 leaves prices and turnover as they are.
    const QList<ZRQuoteBar> plain = ZRIndicatorCalculator::toBars({item}, 0);
    EXPECT_DOUBLE_EQ(plain[0].open, 123.0);
    EXPECT_DOUBLE_EQ(plain[0].turnover, 990.0);
    // A negative power multiplies: with -1 the close of 124 becomes 1240.
    EXPECT_DOUBLE_EQ(ZRIndicatorCalculator::toBars({item}, -1)[0].close, 1240.0);
    EXPECT_TRUE(ZRIndicatorCalculator::toBars({}, 2).isEmpty());
}

TEST(IndicatorCalculator, FixtureThroughEveryIndicatorWithDefaults)
{
    const QList<ZRQuoteBar> bars = fixtureBars();
    // fixtureBars gives an empty list when the file cannot be opened, so this stops the test
    // before it indexes the first bar.
    ASSERT_EQ(bars.size(), 120);
    EXPECT_EQ(bars[0].time, 20240102);
    EXPECT_DOUBLE_EQ(bars[0].open, 15.23);
    EXPECT_DOUBLE_EQ(bars[0].close, 14.93);
    EXPECT_DOUBLE_EQ(bars[0].volume, 422214.0);

    struct Expected
    {
        EnZRIndicatorType type;
        QList<QString> names;
        // Equals the number of NaN values in front, since the index counts from 0.
        QList<qsizetype> first;  // index of each line's first value
        bool histogram;
        const char *text;
    };
    // A plain window of n bars first fills at index n-1, so MA5 starts at 4. RSI and BR start one
    // later because they also need the bar before. EMA and MACD have a value from the first bar.
    // Averages of a line add to its start: AMA begins at 49+9=58 and MAEMV at 26+8=34. The CR
    // averages are also shifted by n/2.5+1 bars, which gives 4+3=7 for period 5 and 59+25=84 for
    // period 60.
    const QList<Expected> table = {
        {EnZRIndicatorType::MA, {"MA5", "MA10", "MA20", "MA30"}, {4, 9, 19, 29}, false, "5,10,20,30"},
        {EnZRIndicatorType::EMA, {"EMA5", "EMA10", "EMA20", "EMA60"}, {0, 0, 0, 0}, false, "5,10,20,60"},
        {EnZRIndicatorType::BOLL, {"MID", "UPPER", "LOWER"}, {19, 19, 19}, false, "20,2"},
        {EnZRIndicatorType::SAR, {"BB"}, {3}, false, "4,2,20"},
        {EnZRIndicatorType::VOL, {"MAVOL5", "MAVOL10", "MAVOL20"}, {4, 9, 19}, true, "5,10,20"},
        {EnZRIndicatorType::MACD, {"DIF", "DEA"}, {0, 0}, true, "12,26,9"},
        {EnZRIndicatorType::KDJ, {"K", "D", "J"}, {8, 8, 8}, false, "9,3,3"},
        {EnZRIndicatorType::RSI, {"RSI1", "RSI2", "RSI3"}, {6, 12, 24}, false, "6,12,24"},
        {EnZRIndicatorType::WR, {"WR1", "WR2"}, {9, 5}, false, "10,6"},
        {EnZRIndicatorType::DMA, {"DMA", "AMA"}, {49, 58}, false, "10,50,10"},
        {EnZRIndicatorType::ARBR, {"AR", "BR"}, {25, 26}, false, "26"},
        {EnZRIndicatorType::EMV, {"EMV", "MAEMV"}, {26, 34}, false, "14,9"},
        {EnZRIndicatorType::CR, {"CR", "MA1", "MA2", "MA3", "MA4"}, {0, 7, 14, 28, 84}, false, "26,5,10,20,60"},
    };
    // Catches a type that was added to the common list but not to this table, or the other way
    // round.
    ASSERT_EQ(table.size(), kAllTypes.size());
    for (const Expected &e : table) {
        const auto param = ZRIndicatorCalculator::defaultParam(e.type);
        const ZRIndicatorSeries series = ZRIndicatorCalculator::calculate(bars, *param);
        const std::string tag = param->name().toStdString();
        EXPECT_EQ(series.type, e.type) << tag;
        EXPECT_EQ(series.name, param->name()) << tag;
        EXPECT_EQ(series.paramText, QLatin1StringView(e.text)) << tag;
        EXPECT_TRUE(series.valid) << tag;
        EXPECT_EQ(series.lineNames, e.names) << tag;
        // The lines are indexed together with the expected names and first values below, so their
        // number has to be right before the loop starts.
        ASSERT_EQ(series.lines.size(), e.names.size()) << tag;
        for (qsizetype j = 0; j < series.lines.size(); ++j) {
            const QList<double> &line = series.lines[j];
            ASSERT_EQ(line.size(), bars.size()) << tag << " line " << j;
            // NaN exactly before the first index, a number from there on.
            EXPECT_EQ(firstNumber(line), e.first[j]) << tag << " line " << j;
            // The check before this only finds where the values begin. This loop rules out gaps
            // and infinities after that point, such as those a division by zero would leave.
            for (qsizetype i = e.first[j]; i < line.size(); ++i)
                ASSERT_TRUE(std::isfinite(line[i])) << tag << " line " << j << " index " << i;
        }
        if (e.histogram) {
            ASSERT_EQ(series.histogram.size(), bars.size()) << tag;
            // The histogram has a number from the first bar on, even where lines of the same
            // series still wait for their window.
            EXPECT_EQ(firstNumber(series.histogram), 0) << tag;
        } else {
            EXPECT_TRUE(series.histogram.isEmpty()) << tag;
        }
    }
}

TEST(IndicatorCalculator, EmptyBarsGiveEmptyLinesAndNoValidity)
{
    // Kept apart from the table above because CR differs: it has five lines with bars and none
    // without.
    const QMap<EnZRIndicatorType, QList<QString>> names = {
        {EnZRIndicatorType::MA, {"MA5", "MA10", "MA20", "MA30"}},
        {EnZRIndicatorType::EMA, {"EMA5", "EMA10", "EMA20", "EMA60"}},
        {EnZRIndicatorType::BOLL, {"MID", "UPPER", "LOWER"}},
        {EnZRIndicatorType::SAR, {"BB"}},
        {EnZRIndicatorType::VOL, {"MAVOL5", "MAVOL10", "MAVOL20"}},
        {EnZRIndicatorType::MACD, {"DIF", "DEA"}},
        {EnZRIndicatorType::KDJ, {"K", "D", "J"}},
        {EnZRIndicatorType::RSI, {"RSI1", "RSI2", "RSI3"}},
        {EnZRIndicatorType::WR, {"WR1", "WR2"}},
        {EnZRIndicatorType::DMA, {"DMA", "AMA"}},
        {EnZRIndicatorType::ARBR, {"AR", "BR"}},
        {EnZRIndicatorType::EMV, {"EMV", "MAEMV"}},
        {EnZRIndicatorType::CR, {}},  // CR keeps no line at all
    };
    for (EnZRIndicatorType type : kAllTypes) {
        const auto param = ZRIndicatorCalculator::defaultParam(type);
        const ZRIndicatorSeries series = ZRIndicatorCalculator::calculate({}, *param);
        const std::string tag = param->name().toStdString();
        EXPECT_EQ(series.type, type) << tag;
        EXPECT_FALSE(series.valid) << tag;
        // The other types still name their lines without bars, so a legend can be drawn before
        // data has arrived.
        EXPECT_EQ(series.lineNames, names.value(type)) << tag;
        ASSERT_EQ(series.lines.size(), series.lineNames.size()) << tag;
        for (const QList<double> &line : series.lines)
            EXPECT_TRUE(line.isEmpty()) << tag;
        EXPECT_TRUE(series.histogram.isEmpty()) << tag;
    }

    // The loop does not look at the series name or the parameter text; this checks for one type
    // that both are filled even without bars.
    ZRIndicatorARBR arbr;
    const ZRIndicatorSeries series = ZRIndicatorCalculator::calculate({}, arbr);
    EXPECT_EQ(series.type, EnZRIndicatorType::ARBR);
    EXPECT_EQ(series.name, QStringLiteral("ARBR"));
    EXPECT_EQ(series.paramText, QStringLiteral("26"));
}

TEST(IndicatorCalculator, TypesWithoutIndicatorGiveTheEmptySeries)
{
    const QList<ZRQuoteBar> bars = barsAt({1, 2, 3});
    // Numbers for which the calculator has no indicator, zero and a negative one among them.
    for (int type : {0, 5, 19, -4}) {
        const ForeignParam param(static_cast<EnZRIndicatorType>(type));
        const ZRIndicatorSeries series = ZRIndicatorCalculator::calculate(bars, param);
        // The result reports None, not the type that was asked for, so a caller can recognise the
        // fallback.
        EXPECT_EQ(series.type, EnZRIndicatorType::None) << type;
        EXPECT_TRUE(series.name.isEmpty()) << type;
        EXPECT_TRUE(series.paramText.isEmpty()) << type;
        EXPECT_TRUE(series.lines.isEmpty()) << type;
        EXPECT_FALSE(series.valid) << type;
        EXPECT_TRUE(ZRIndicatorCalculator::paramText(param).isEmpty()) << type;
    }
}

TEST(IndicatorCalculator, DirectCallsLeaveTheParameterTextEmpty)
{
    // Calls the indicator itself, past the calculator. The parameter text is filled in by the
    // calculator, so it stays empty on this way.
    const ZRIndicatorSeries series = ZRIndicatorMA::calculate(barsAt({1, 2, 3}), ZRIndicatorMA());
    EXPECT_TRUE(series.paramText.isEmpty());
    // Valid does not mean that there are values: the shortest default period is 5, so three bars
    // fill no window, yet the series is valid.
    EXPECT_TRUE(series.valid);
    EXPECT_EQ(series.lines.size(), 4);
    for (const QList<double> &line : series.lines)
        EXPECT_EQ(firstNumber(line), 3);
}

// Periods come from stored settings: the largest one a setting can hold must
// neither overflow an index nor allocate by the period.
TEST(IndicatorCalculator, LargestStoredPeriodsStayBounded)
{
    const QList<ZRQuoteBar> bars = walkBars(50, 100.0, 2.0, 7);
    // 2147483647 is the largest 32-bit int, so adding even 1 to it in int arithmetic overflows.
    // 1073741824 is half of 2 to the 31st, so doubling it overflows too.
    const QList<const char *> stored = {
        R"({"periods":[2147483647]})", R"({"period":2147483647,"k":2})",
        R"({"period":2147483647})", R"({"maPeriods":[2147483647]})",
        R"({"short":2147483647,"long":2147483647,"signal":2147483647})",
        R"({"n":2147483647,"k":2147483647,"d":2147483647})",
        R"({"n1":2147483647,"n2":2147483647})",
        R"({"short":2147483647,"long":2147483647,"ama":2147483647})",
        R"({"period":2147483647,"maPeriod":2147483647})",
        R"({"period":2147483647,"maPeriods":[2147483647,1073741824]})",
    };
    for (EnZRIndicatorType type : kAllTypes) {
        const auto param = ZRIndicatorCalculator::defaultParam(type);
        // Every text is loaded into every type, so no table of which type reads which key is
        // needed. Keys a type does not know must do no harm.
        for (const char *json : stored)
            param->fromJson(QJsonDocument::fromJson(json).object());
        const ZRIndicatorSeries series = ZRIndicatorCalculator::calculate(bars, *param);
        const std::string tag = param->name().toStdString();
        // SAR alone needs more bars than its period to be valid.
        EXPECT_EQ(series.valid, type != EnZRIndicatorType::SAR) << tag;
        EXPECT_FALSE(series.lines.isEmpty()) << tag;
        // The length follows the bars, 50 here, however large the period. An indicator that sized
        // or shifted a line by its period would fail this.
        for (const QList<double> &line : series.lines)
            EXPECT_EQ(line.size(), bars.size()) << tag;
    }
    // The windows never fill: no value but where an indicator needs no window.
    ZRIndicatorMA ma;
    ma.fromJson(QJsonDocument::fromJson(stored[0]).object());
    // A first number at the size, 50, means that the line is NaN throughout.
    EXPECT_EQ(firstNumber(ZRIndicatorCalculator::calculate(bars, ma).lines[0]), bars.size());
}
