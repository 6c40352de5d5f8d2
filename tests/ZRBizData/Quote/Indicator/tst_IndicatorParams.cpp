/*
 * Checks the parameter objects of the indicators without computing any series. An object starts
 * from ZRIndicatorCalculator::defaultParam, takes settings through fromJson and is read back
 * through toJson and paramText, so the tests compare stored JSON and text rather than private
 * state. The two helpers find an object by its "type" tag and apply JSON text to fresh defaults.
 * The only shared state is a constant list of types, and the objects are built inside the tests,
 * so the tests can run in any order.
 */
#include "IndicatorTestSupport.h"
#include "common/ZRTestJson.h"

#include "ZRBizData/Quote/Indicator/ZRIndicatorARBR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorBOLL.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorCR.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorKDJ.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorMA.h"
#include "ZRBizData/Quote/Indicator/ZRIndicatorVOL.h"

#include <QJsonArray>

namespace {

// The types expected to have a default object. paramFor searches this list, the clone test loops
// over it, and the defaults test requires its own table to have as many rows, so a new type has to
// be added in both places.
const QList<EnZRIndicatorType> kParamTypes = {
    EnZRIndicatorType::MA,   EnZRIndicatorType::EMA, EnZRIndicatorType::BOLL, EnZRIndicatorType::SAR,
    EnZRIndicatorType::VOL,  EnZRIndicatorType::MACD, EnZRIndicatorType::KDJ, EnZRIndicatorType::RSI,
    EnZRIndicatorType::WR,   EnZRIndicatorType::DMA, EnZRIndicatorType::ARBR, EnZRIndicatorType::EMV,
    EnZRIndicatorType::CR,
};

// Picks the class by building a default object for one type after another until name() equals the
// JSON's "type" value. The result still holds defaults: the other keys of the JSON are not read
// here, so a caller who wants them must call fromJson. A tag that matches no name gives null.
std::unique_ptr<ZRIndicatorParam> paramFor(const QJsonObject &json)
{
    const QString tag = json.value(QStringLiteral("type")).toString();
    for (EnZRIndicatorType type : kParamTypes) {
        auto param = ZRIndicatorCalculator::defaultParam(type);
        if (param->name() == tag)
            return param;
    }
    return nullptr;
}

// The stored form after applying `input` to a default object of `tag`'s class.
QJsonObject applied(const char *tag, const char *input)
{
    // The tag is wrapped in a one-key object so that paramFor can look it up. The result is used
    // without a null check, so the tag has to be the name of a listed type.
    auto param = paramFor(QJsonObject{{QStringLiteral("type"), QLatin1StringView(tag)}});
    param->fromJson(zrtest::jsonObject(input));
    return param->toJson();
}

} // namespace

// One JSON literal per type serves as expected stored form and, through its "type" value, as
// expected name. That ties name() to the tag written by toJson, which paramFor depends on.
TEST(IndicatorParam, DefaultsTheirStoredFormAndText)
{
    struct Case
    {
        EnZRIndicatorType type;
        const char *json;
        // The setting values joined by commas, without keys. CR shows the order when a number and
        // a list meet: period 26 comes first, then the averages, giving "26,5,10,20,60".
        const char *text;
    };
    const QList<Case> cases = {
        {EnZRIndicatorType::MA, R"({"type":"MA","periods":[5,10,20,30]})", "5,10,20,30"},
        {EnZRIndicatorType::EMA, R"({"type":"EMA","periods":[5,10,20,60]})", "5,10,20,60"},
        {EnZRIndicatorType::BOLL, R"({"type":"BOLL","period":20,"k":2})", "20,2"},
        {EnZRIndicatorType::SAR, R"({"type":"SAR","period":4,"stepPct":2,"limitPct":20})", "4,2,20"},
        {EnZRIndicatorType::VOL, R"({"type":"VOL","maPeriods":[5,10,20]})", "5,10,20"},
        {EnZRIndicatorType::MACD, R"({"type":"MACD","short":12,"long":26,"signal":9})", "12,26,9"},
        {EnZRIndicatorType::KDJ, R"({"type":"KDJ","n":9,"k":3,"d":3})", "9,3,3"},
        {EnZRIndicatorType::RSI, R"({"type":"RSI","periods":[6,12,24]})", "6,12,24"},
        {EnZRIndicatorType::WR, R"({"type":"WR","n1":10,"n2":6})", "10,6"},
        {EnZRIndicatorType::DMA, R"({"type":"DMA","short":10,"long":50,"ama":10})", "10,50,10"},
        {EnZRIndicatorType::ARBR, R"({"type":"ARBR","period":26})", "26"},
        {EnZRIndicatorType::EMV, R"({"type":"EMV","period":14,"maPeriod":9})", "14,9"},
        {EnZRIndicatorType::CR, R"({"type":"CR","period":26,"maPeriods":[5,10,20,60]})", "26,5,10,20,60"},
    };
    // Compares the counts only. It catches a type added to kParamTypes without a row here, which
    // the loop below would otherwise pass over.
    ASSERT_EQ(cases.size(), kParamTypes.size());
    for (const Case &c : cases) {
        const auto param = ZRIndicatorCalculator::defaultParam(c.type);
        ASSERT_TRUE(param) << c.json;
        const QJsonObject expected = zrtest::jsonObject(c.json);
        EXPECT_EQ(param->type(), c.type);
        EXPECT_EQ(param->name(), expected.value(QStringLiteral("type")).toString());
        // QJsonObject equality does not depend on the order in which keys were written, so the
        // literals may list them in reading order. An extra or absent key still fails.
        EXPECT_EQ(param->toJson(), expected) << c.json;
        EXPECT_EQ(ZRIndicatorCalculator::paramText(*param), QLatin1StringView(c.text));
    }
    // Numbers that stand for no parameter class must give a null pointer, not some fallback
    // object.
    for (int type : {0, 5, 9, 19, -1})
        EXPECT_FALSE(ZRIndicatorCalculator::defaultParam(static_cast<EnZRIndicatorType>(type))) << type;
    const auto kdj = ZRIndicatorCalculator::defaultParam(EnZRIndicatorType::KDJ);
    // The cast proves that the object behind the base pointer really is the KDJ class, and the
    // checks after it tie the public fields to the values of the same-named JSON keys.
    const auto *asKdj = dynamic_cast<const ZRIndicatorKDJ *>(kdj.get());
    ASSERT_TRUE(asKdj);
    EXPECT_EQ(asKdj->name(), QStringLiteral("KDJ"));
    EXPECT_EQ(asKdj->n, 9);
    EXPECT_EQ(asKdj->k, 3);
    EXPECT_EQ(asKdj->d, 3);
}

// The settings used here must be ones that reading leaves alone, such as a stepPct of 1.5 under a
// limitPct of 15; a value that gets normalised would come back different. The one-entry RSI list
// also shows that a stored list replaces the three defaults instead of being merged with them.
TEST(IndicatorParam, StoredFormRoundTrips)
{
    // Every setting away from its default, in its stored form.
    const QList<const char *> stored = {
        R"({"type":"MA","periods":[3,7,7]})",
        R"({"type":"EMA","periods":[12,26]})",
        R"({"type":"BOLL","period":26,"k":2.5})",
        R"({"type":"SAR","period":6,"stepPct":1.5,"limitPct":15})",
        R"({"type":"VOL","maPeriods":[5,10,20,30,60,120]})",
        R"({"type":"MACD","short":6,"long":13,"signal":5})",
        R"({"type":"KDJ","n":14,"k":4,"d":5})",
        R"({"type":"RSI","periods":[14]})",
        R"({"type":"WR","n1":14,"n2":28})",
        R"({"type":"DMA","short":5,"long":20,"ama":6})",
        R"({"type":"ARBR","period":13})",
        R"({"type":"EMV","period":7,"maPeriod":3})",
        R"({"type":"CR","period":10,"maPeriods":[3,6]})",
    };
    for (const char *text : stored) {
        const QJsonObject json = zrtest::jsonObject(text);
        auto param = paramFor(json);
        ASSERT_TRUE(param) << text;
        param->fromJson(json);
        EXPECT_EQ(param->toJson(), json) << text;
        // And back: the stored defaults restore a changed object.
        const QJsonObject defaults = paramFor(json)->toJson();
        // Works only because toJson writes settings that equal their defaults too. If it left one
        // out, fromJson would keep the changed value and the comparison would fail.
        param->fromJson(defaults);
        EXPECT_EQ(param->toJson(), defaults) << text;
        EXPECT_FALSE(param->toJson().contains(QStringLiteral("name")));
    }
}

// Each row is applied to fresh defaults, so a rejected value shows up as the default. The rule for
// small numbers differs by class: BOLL, SAR and ARBR go back to the default, while MACD, KDJ, WR,
// DMA and EMV are raised to 1. Numbers written as strings are not converted.
TEST(IndicatorParam, ReadingNormalisesEverySetting)
{
    struct Case
    {
        const char *tag;
        const char *input;
        // The whole object after reading, so a row also checks that the settings it does not
        // mention stayed as they were.
        const char *expected;
    };
    // Some rows show rules that span settings. SAR's step may not exceed its limit: 30 with limit
    // 25 becomes 25, and a limit of 1 pulls the default step 2 down to 1. CR needs a period of at
    // least 2. MA and EMA keep the first four valid periods, while RSI keeps five. CR's single
    // keys drop a repeat, so 7 and 7 give [7], although VOL's list keeps [7,7].
    const QList<Case> cases = {
        {"MA", "{}", R"({"type":"MA","periods":[5,10,20,30]})"},
        {"BOLL", R"({"period":0,"k":0})", R"({"type":"BOLL","period":20,"k":2})"},
        {"BOLL", R"({"period":-3,"k":-0.5})", R"({"type":"BOLL","period":20,"k":2})"},
        {"BOLL", R"({"period":"30","k":"3"})", R"({"type":"BOLL","period":20,"k":2})"},
        {"SAR", R"({"stepPct":30,"limitPct":25})", R"({"type":"SAR","period":4,"stepPct":25,"limitPct":25})"},
        {"SAR", R"({"stepPct":-1})", R"({"type":"SAR","period":4,"stepPct":2,"limitPct":20})"},
        {"SAR", R"({"period":0,"limitPct":0})", R"({"type":"SAR","period":4,"stepPct":2,"limitPct":20})"},
        {"SAR", R"({"limitPct":1})", R"({"type":"SAR","period":4,"stepPct":1,"limitPct":1})"},
        // Below 1 becomes 1 here, not the default.
        {"MACD", R"({"short":0,"long":-5,"signal":0})", R"({"type":"MACD","short":1,"long":1,"signal":1})"},
        {"KDJ", R"({"n":0,"k":-1,"d":0})", R"({"type":"KDJ","n":1,"k":1,"d":1})"},
        {"WR", R"({"n1":0,"n2":-2})", R"({"type":"WR","n1":1,"n2":1})"},
        {"DMA", R"({"short":0,"long":0,"ama":-7})", R"({"type":"DMA","short":1,"long":1,"ama":1})"},
        {"EMV", R"({"period":0,"maPeriod":-1})", R"({"type":"EMV","period":1,"maPeriod":1})"},
        {"ARBR", R"({"period":-5})", R"({"type":"ARBR","period":26})"},
        {"ARBR", R"({"period":0})", R"({"type":"ARBR","period":26})"},
        {"CR", R"({"period":1})", R"({"type":"CR","period":26,"maPeriods":[5,10,20,60]})"},
        {"CR", R"({"period":2})", R"({"type":"CR","period":2,"maPeriods":[5,10,20,60]})"},
        // Integers must be whole 32-bit numbers; anything else keeps the field.
        {"MACD", R"({"short":12.5,"long":30.0})", R"({"type":"MACD","short":12,"long":30,"signal":9})"},
        {"ARBR", R"({"period":2147483648})", R"({"type":"ARBR","period":26})"},
        {"ARBR", R"({"period":1e300})", R"({"type":"ARBR","period":26})"},
        {"ARBR", R"({"period":2147483647})", R"({"type":"ARBR","period":2147483647})"},
        // Period lists: positive whole numbers in order, duplicates kept.
        {"MA", R"({"periods":[5,0,-3,10,20,30,60]})", R"({"type":"MA","periods":[5,10,20,30]})"},
        {"EMA", R"({"periods":[1,2,3,4,5]})", R"({"type":"EMA","periods":[1,2,3,4]})"},
        {"RSI", R"({"periods":[5,0,-3,10,20,30,60]})", R"({"type":"RSI","periods":[5,10,20,30,60]})"},
        {"VOL", R"({"maPeriods":[7,7,2.5,"9",null,2147483648]})", R"({"type":"VOL","maPeriods":[7,7]})"},
        {"MA", R"({"periods":[]})", R"({"type":"MA","periods":[5,10,20,30]})"},
        {"MA", R"({"periods":5})", R"({"type":"MA","periods":[5,10,20,30]})"},
        {"RSI", R"({"periods":[0,-1]})", R"({"type":"RSI","periods":[6,12,24]})"},
        // CR falls back to the single keys only when the list gives nothing.
        {"CR", R"({"maPeriods":[],"maPeriod":7,"maPeriod2":7})", R"({"type":"CR","period":26,"maPeriods":[7]})"},
        {"CR", R"({"maPeriod":7,"maPeriod2":9})", R"({"type":"CR","period":26,"maPeriods":[7,9]})"},
        {"CR", R"({"maPeriod":"7"})", R"({"type":"CR","period":26,"maPeriods":[5,10,20,60]})"},
        {"CR", R"({"maPeriod":0,"maPeriod2":7.5})", R"({"type":"CR","period":26,"maPeriods":[5,10,20,60]})"},
        {"CR", R"({"maPeriods":[3],"maPeriod":7})", R"({"type":"CR","period":26,"maPeriods":[3]})"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(applied(c.tag, c.input), zrtest::jsonObject(c.expected)) << c.tag << " " << c.input;
}

// The class is fixed by the object, not by the JSON it reads. A foreign "type" does not make
// fromJson refuse the rest either: the period 8 is still taken.
TEST(IndicatorParam, ReadingNeverChangesTypeOrName)
{
    ZRIndicatorMA ma;
    ma.fromJson(zrtest::jsonObject(R"({"type":"KDJ","name":"other","periods":[8]})"));
    EXPECT_EQ(ma.type(), EnZRIndicatorType::MA);
    EXPECT_EQ(ma.name(), QStringLiteral("MA"));
    EXPECT_EQ(ma.periods, QList<int>{8});
}

TEST(IndicatorParam, CloneCopyAndMoveKeepTheClass)
{
    ZRIndicatorVOL vol;
    vol.maPeriods = {3, 9};
    const std::unique_ptr<ZRIndicatorParam> clone = vol.clone();
    auto *cloned = dynamic_cast<ZRIndicatorVOL *>(clone.get());
    ASSERT_TRUE(cloned);
    EXPECT_EQ(cloned->type(), EnZRIndicatorType::VOL);
    EXPECT_EQ(cloned->name(), QStringLiteral("VOL"));
    EXPECT_EQ(cloned->maPeriods, vol.maPeriods);
    // QList shares its data until one side writes, so the clone is changed here to prove that the
    // write does not reach the original.
    cloned->maPeriods.append(30);
    EXPECT_EQ(vol.maPeriods, (QList<int>{3, 9}));

    for (EnZRIndicatorType type : kParamTypes) {
        const auto param = ZRIndicatorCalculator::defaultParam(type);
        const auto copy = param->clone();
        EXPECT_EQ(copy->type(), type);
        // typeid on a dereferenced polymorphic object gives the actual class, so a clone() that
        // returned another class with the same type value would still fail.
        EXPECT_EQ(typeid(*copy), typeid(*param));
        EXPECT_EQ(copy->toJson(), param->toJson());
    }

    ZRIndicatorCR cr;
    cr.period = 12;
    ZRIndicatorCR moved(std::move(cr));
    EXPECT_EQ(moved.period, 12);
    EXPECT_EQ(moved.maPeriods, (QList<int>{5, 10, 20, 60}));
    EXPECT_EQ(moved.type(), EnZRIndicatorType::CR);
    // Tells a real move from a silent copy. Had the class no move constructor, std::move would
    // fall back to copying and the source would still hold its four periods.
    EXPECT_TRUE(cr.maPeriods.isEmpty());  // NOLINT(bugprone-use-after-move): moved-from state is specified
}

TEST(IndicatorCalculator, ParamTextWritesDoublesShortest)
{
    ZRIndicatorBOLL boll;
    boll.period = 26;
    boll.k = 2.5;
    EXPECT_EQ(ZRIndicatorCalculator::paramText(boll), QStringLiteral("26,2.5"));
    ZRIndicatorCR cr;
    cr.maPeriods = {7};
    EXPECT_EQ(ZRIndicatorCalculator::paramText(cr), QStringLiteral("26,7"));
    ZRIndicatorMA ma;
    // Reading an empty list leaves MA's defaults in place, as the normalising test shows, so the
    // field is cleared directly to reach the case without periods.
    ma.periods.clear();
    EXPECT_EQ(ZRIndicatorCalculator::paramText(ma), QString());
}
