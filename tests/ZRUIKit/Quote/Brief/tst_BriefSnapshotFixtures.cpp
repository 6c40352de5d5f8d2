// Each fixture goes through buildBriefSnapshot and is compared field by
// field with its snapshot written by hand; a field the fixture leaves out is
// not compared.
#include "ZRBriefFixture.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using zrbrieftest::BriefFixture;

namespace {

// Compares a snapshot built from a fixture with the expected object stored beside it.
// BriefSnapshotFixture loads the fixture named by its parameter, builds the snapshot and hands
// both to expectSnapshot, which compares the top-level fields and passes nested parts to the other
// helpers. A missing key skips its check, so expectText, expectInt and expectBool look the value
// up before comparing. A value of the wrong JSON type is still compared, as an empty string, 0 or
// false.
void expectText(const QJsonObject &expected, const char *key, const QString &actual)
{
    const QJsonValue value = expected.value(QLatin1StringView(key));
    if (!value.isUndefined()) {
        EXPECT_EQ(actual.toStdString(), value.toString().toStdString()) << key;
    }
}

void expectInt(const QJsonObject &expected, const char *key, int actual)
{
    const QJsonValue value = expected.value(QLatin1StringView(key));
    if (!value.isUndefined()) {
        EXPECT_EQ(actual, value.toInt()) << key;
    }
}

void expectBool(const QJsonObject &expected, const char *key, bool actual)
{
    const QJsonValue value = expected.value(QLatin1StringView(key));
    if (!value.isUndefined()) {
        EXPECT_EQ(actual, value.toBool()) << key;
    }
}

// Fields are optional here as well. The table holds pointers so that no strings are copied, and
// the first pair spells out its type because the braces after it take theirs from it.
void expectSession(const QJsonObject &expected, const ZRQuoteBriefSessionSnapshot &actual)
{
    for (const auto &[key, text] :
         {std::pair{"title", &actual.title}, {"timeText", &actual.timeText}, {"priceText", &actual.priceText},
          {"changeText", &actual.changeText}, {"changePercentText", &actual.changePercentText},
          {"placeholderText", &actual.placeholderText}, {"highText", &actual.highText}, {"lowText", &actual.lowText},
          {"turnoverText", &actual.turnoverText}, {"volumeText", &actual.volumeText}})
        expectText(expected, key, *text);
    expectInt(expected, "trend", actual.trend);
    expectBool(expected, "visible", actual.visible);
}

// A metric is a row of seven positions: key, label, tip, value, hint kind, hint enabled, trend.
// Unlike in the keyed objects, nothing can be left out. A failed size check returns from this
// function only, and the next metric is still compared.
void expectMetric(const QJsonArray &expected, const ZRQuoteBriefMetric &actual)
{
    SCOPED_TRACE(actual.key.toStdString());
    ASSERT_EQ(expected.size(), 7);
    EXPECT_EQ(actual.key, expected.at(0).toString());
    // Compared as std::string so that a failure prints readable text, which gtest does not do for
    // a QString by itself.
    EXPECT_EQ(actual.label.toStdString(), expected.at(1).toString().toStdString());
    EXPECT_EQ(actual.tip.toStdString(), expected.at(2).toString().toStdString());
    EXPECT_EQ(actual.valueText.toStdString(), expected.at(3).toString().toStdString());
    EXPECT_EQ(actual.hintKind, expected.at(4).toInt());
    EXPECT_EQ(actual.hintEnabled, expected.at(5).toBool());
    EXPECT_EQ(actual.trend, expected.at(6).toInt());
}

// Columns, groups and metrics are matched by position, so order matters. Sizes are asserted before
// each level is indexed; a mismatch ends the comparison of the whole grid, and the columns after
// it are not looked at.
void expectMetricColumns(const QJsonArray &expected, const QList<ZRQuoteBriefMetricColumn> &actual)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype c = 0; c < actual.size(); ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        const QJsonArray groups = expected.at(c).toArray();
        ASSERT_EQ(actual[c].groups.size(), groups.size());
        for (qsizetype g = 0; g < groups.size(); ++g) {
            const QJsonArray metrics = groups.at(g).toArray();
            ASSERT_EQ(actual[c].groups[g].metrics.size(), metrics.size()) << "group " << g;
            for (qsizetype m = 0; m < metrics.size(); ++m)
                expectMetric(metrics.at(m).toArray(), actual[c].groups[g].metrics[m]);
        }
    }
}

void expectAttributes(const QJsonArray &expected, const QList<ZRQuoteBriefAttributeSnapshot> &actual)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const QJsonArray badge = expected.at(i).toArray();
        SCOPED_TRACE("badge " + std::to_string(i));
        EXPECT_EQ(actual[i].icon, badge.at(0).toString());
        EXPECT_EQ(actual[i].text, badge.at(1).toString());
        EXPECT_EQ(actual[i].tooltip.toStdString(), badge.at(2).toString().toStdString());
        EXPECT_EQ(actual[i].keepIconColors, badge.at(3).toBool());
        // The colour token has to be the same for every badge, so it is fixed here; the fixture
        // rows hold only icon, text, tooltip and keepIconColors.
        EXPECT_EQ(actual[i].iconColorToken, QStringLiteral("ct-icon-h2"));
    }
}

// Rows are matched by position, each written as currency id, amount and rate.
void expectMarketCapRows(const QJsonArray &expected, const QList<ZRQuoteBriefMarketCapRow> &actual)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const QJsonArray row = expected.at(i).toArray();
        EXPECT_EQ(actual[i].currency, row.at(0).toInt()) << i;
        EXPECT_EQ(actual[i].amountText.toStdString(), row.at(1).toString().toStdString()) << i;
        EXPECT_EQ(actual[i].rateText.toStdString(), row.at(2).toString().toStdString()) << i;
    }
}

void expectSnapshot(const QJsonObject &expected, const ZRQuoteBriefSnapshot &actual)
{
    for (const auto &[key, text] :
         {std::pair{"title", &actual.title}, {"priceText", &actual.priceText}, {"changeText", &actual.changeText},
          {"changePercentText", &actual.changePercentText}, {"statusText", &actual.statusText},
          {"statusDate", &actual.statusDate}, {"statusTime", &actual.statusTime}, {"delayText", &actual.delayText},
          {"footerText", &actual.footerText}})
        expectText(expected, key, *text);
    expectBool(expected, "percentFirst", actual.percentFirst);
    expectBool(expected, "showDivider", actual.showDivider);
    expectInt(expected, "trend", actual.trend);
    // contains separates an absent key, which skips the check, from an empty array, which demands
    // an empty list. Reading the value directly would turn both into an empty array.
    if (expected.contains(QLatin1StringView("attributes"))) {
        SCOPED_TRACE("attributes");
        expectAttributes(expected.value(QLatin1StringView("attributes")).toArray(), actual.attributes);
    }
    if (expected.contains(QLatin1StringView("metricColumns"))) {
        SCOPED_TRACE("metricColumns");
        expectMetricColumns(expected.value(QLatin1StringView("metricColumns")).toArray(), actual.metricColumns);
    }
    if (expected.contains(QLatin1StringView("marketCapRows"))) {
        SCOPED_TRACE("marketCapRows");
        expectMarketCapRows(expected.value(QLatin1StringView("marketCapRows")).toArray(), actual.marketCapRows);
    }
    // An empty object passes here without comparing anything, so a fixture that expects a hidden
    // block has to say so with visible set to false.
    if (expected.contains(QLatin1StringView("afterHours"))) {
        SCOPED_TRACE("afterHours");
        expectSession(expected.value(QLatin1StringView("afterHours")).toObject(), actual.afterHours);
    }
    if (expected.contains(QLatin1StringView("night"))) {
        SCOPED_TRACE("night");
        expectSession(expected.value(QLatin1StringView("night")).toObject(), actual.night);
    }
    if (expected.contains(QLatin1StringView("adr"))) {
        SCOPED_TRACE("adr");
        const QJsonObject adr = expected.value(QLatin1StringView("adr")).toObject();
        for (const auto &[key, text] :
             {std::pair{"title", &actual.adr.title}, {"priceText", &actual.adr.priceText},
              {"diffTitle", &actual.adr.diffTitle}, {"diffText", &actual.adr.diffText},
              {"diffPercentText", &actual.adr.diffPercentText}})
            expectText(adr, key, *text);
        expectBool(adr, "hasPrice", actual.adr.hasPrice);
        expectBool(adr, "hasDiff", actual.adr.hasDiff);
        expectInt(adr, "trend", actual.adr.trend);
    }
    if (expected.contains(QLatin1StringView("dualCounter"))) {
        SCOPED_TRACE("dualCounter");
        const QJsonObject dual = expected.value(QLatin1StringView("dualCounter")).toObject();
        for (const auto &[key, text] :
             {std::pair{"name", &actual.dualCounter.name}, {"priceText", &actual.dualCounter.priceText},
              {"changeText", &actual.dualCounter.changeText},
              {"changePercentText", &actual.dualCounter.changePercentText}})
            expectText(dual, key, *text);
        expectInt(dual, "trend", actual.dualCounter.trend);
        expectBool(dual, "visible", actual.dualCounter.visible);
    }
    // The provider's part stays at its defaults.
    EXPECT_TRUE(actual.groups.isEmpty());
    EXPECT_FALSE(actual.inWatchList || actual.watchListEnabled || actual.saving || actual.loadFailed);
}

// The parameter is a pointer to a string literal, so it stays valid for the whole run.
class BriefSnapshotFixture : public ::testing::TestWithParam<const char *>
{
};

TEST_P(BriefSnapshotFixture, BuildsTheSnapshotWrittenByHand)
{
    const BriefFixture fixture = zrbrieftest::loadBriefFixture(QString::fromLatin1(GetParam()));
    // Without this an empty expected object would pass, since each keyed check is skipped and only
    // the provider defaults at the end of expectSnapshot are tested.
    ASSERT_FALSE(fixture.expected.isEmpty()) << "fixture not found: " << GetParam();
    expectSnapshot(fixture.expected, fixture.build());
}

// A fixture runs only if it is named here. There is no name generator, so gtest numbers the cases
// from 0 in this order, and hk_stock_adr_dual is number 0.
INSTANTIATE_TEST_SUITE_P(Fixtures, BriefSnapshotFixture,
                         ::testing::Values("hk_stock_adr_dual", "us_pre_market", "us_after_hours", "us_night",
                                           "hk_index", "us_fund", "empty_quote"));

} // namespace
