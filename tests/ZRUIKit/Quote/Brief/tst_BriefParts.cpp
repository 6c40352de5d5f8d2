// Metric grid, badges, session blocks, status line, relations, market value
// and the value semantics of the snapshot.
#include "ZRBriefFixture.h"
#include "ZRBriefTestTexts.h"

#include "ZRUIKit/Quote/ZRQuoteBriefBadges.h"
#include "ZRUIKit/Quote/ZRQuoteBriefMetrics.h"
#include "ZRUIKit/Quote/ZRQuoteBriefSessions.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

using zrbrieftest::BriefFixture;
using zrbrieftest::textOf;

namespace {

// Checks the pieces of the brief snapshot: metric cells, badges, session blocks, the status line,
// the ADR and dual counter comparison, market value rows, and copying of the finished snapshot.
// Many tests build a quote with partsQuoteOf, set fields on it and pass it to one function;
// partsQuoteOf sets code after parsing, so the quote carries exactly the code passed in. The tests
// of suspension and of relations load a fixture instead and change it step by step. Each call sees
// the changes made before it, so those steps cannot be reordered freely.
ZRQuoteTick partsQuoteOf(const QString &code, const char *json)
{
    ZRQuoteTick quote = ZRQuoteTick::fromJson(code, QJsonDocument::fromJson(QByteArray(json)).object());
    quote.code = code;
    return quote;
}

ZRQuoteLabel partsLabelOf(const char *json)
{
    return ZRQuoteLabel::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
}

// Counts cells across the columns and their groups, so the total can be held against the size of
// metricCatalogue, however the cells are grouped.
int metricCount(const QList<ZRQuoteBriefMetricColumn> &columns)
{
    int count = 0;
    for (const ZRQuoteBriefMetricColumn &column : columns)
        for (const ZRQuoteBriefMetricGroup &group : column.groups)
            count += static_cast<int>(group.metrics.size());
    return count;
}

// Returns a pointer into the caller's list, so the list has to be a named variable that outlives
// its use; a temporary would leave the pointer dangling. Null means the key has no cell.
const ZRQuoteBriefMetric *findMetric(const QList<ZRQuoteBriefMetricColumn> &columns, const QString &key)
{
    for (const ZRQuoteBriefMetricColumn &column : columns)
        for (const ZRQuoteBriefMetricGroup &group : column.groups)
            for (const ZRQuoteBriefMetric &metric : group.metrics)
                if (metric.key == key)
                    return &metric;
    return nullptr;
}

TEST(BriefMetricGrid, HongKongKeysNeedTheLowerCasePrefix)
{
    const QJsonObject quote{{QStringLiteral("power"), 3}};
    const auto lower = briefMetricColumns(quote, 1, QStringLiteral("hk00700"), 1, {});
    const auto upper = briefMetricColumns(quote, 1, QStringLiteral("HK00700"), 1, {});
    // The hk prefix in lower case brings two more cells, 28 against 26 for HK00700. Currency and
    // market lookups ignore case, so a code that works there can still lose cells here.
    EXPECT_EQ(metricCount(lower), 28);
    EXPECT_EQ(metricCount(upper), 26);
    EXPECT_NE(findMetric(lower, QStringLiteral("dpsLfy")), nullptr);
    EXPECT_EQ(findMetric(upper, QStringLiteral("dyrStatic")), nullptr);
    EXPECT_EQ(findMetric(lower, QStringLiteral("premium")), nullptr); // no stock definition, no cell
    EXPECT_EQ(metricCatalogue(1, true).size(), 28);
    EXPECT_EQ(metricCatalogue(3, true).size(), 20);
    EXPECT_TRUE(metricCatalogue(0, true).isEmpty());
    // With 0 as the second argument there are still four columns, each without groups, so code
    // that indexes the columns keeps working.
    const auto other = briefMetricColumns(quote, 0, QStringLiteral("hk00700"), 1, {});
    ASSERT_EQ(other.size(), 4);
    for (const ZRQuoteBriefMetricColumn &column : other)
        EXPECT_TRUE(column.groups.isEmpty());
}

TEST(BriefMetricGrid, MarketCapHintNeedsBothRates)
{
    const QString code = QStringLiteral("usAAPL");
    const ZRQuoteBriefForex both{{QStringLiteral("fxUSDHKD"), 7.8}, {QStringLiteral("fxUSDCNY"), 7.1}};
    EXPECT_TRUE(hintEnabledOf(kZRBriefHintMarketCap, code, both));
    // The code is priced in USD, so both conversions from USD are needed; a zero, negative or
    // infinite value in one of them turns the hint off.
    for (const double bad : {0.0, -7.1, std::numeric_limits<double>::infinity()}) {
        ZRQuoteBriefForex rates = both;
        rates[QStringLiteral("fxUSDCNY")] = bad;
        EXPECT_FALSE(hintEnabledOf(kZRBriefHintMarketCap, code, rates)) << bad;
    }
    EXPECT_TRUE(hintEnabledOf(kZRBriefHintPriceToBook, code, {}));
    EXPECT_FALSE(hintEnabledOf(kZRBriefHintNone, code, both));
    // With no rates the market value cell stays in the grid and only its hint is off; the price to
    // book hint needs no rate.
    const auto columns = briefMetricColumns({}, 1, code, 2, {});
    ASSERT_NE(findMetric(columns, QStringLiteral("mktCap")), nullptr);
    EXPECT_FALSE(findMetric(columns, QStringLiteral("mktCap"))->hintEnabled);
    EXPECT_TRUE(findMetric(columns, QStringLiteral("pb"))->hintEnabled);
    EXPECT_TRUE(findMetric(columns, QStringLiteral("pb"))->valueText.isEmpty()); // empty quote object
}

TEST(BriefBadges, QuoteLevelByPermission)
{
    // Maps a permission to its icon, with nullptr for no badge at all. 5 has the lv2 icon, 3, 4, 6
    // and 7 share lv1, and 0 shows the delay icon.
    const std::pair<int, const char *> cases[] = {
        {5, "badge_level_lv2_16.svg"}, {3, "badge_level_lv1_16.svg"}, {4, "badge_level_lv1_16.svg"},
        {6, "badge_level_lv1_16.svg"}, {7, "badge_level_lv1_16.svg"}, {0, "badge_delay_16.svg"},
        {1, nullptr}, {2, nullptr}, {-1, nullptr},
    };
    const ZRQuoteTick quote = partsQuoteOf(QStringLiteral("sh600000"), "{}");
    for (const auto &[permission, icon] : cases) {
        ZRQuoteLabel label;
        label.permission = permission;
        const QList<ZRQuoteBriefBadge> badges = badgesOf(quote, label, true, std::nullopt);
        // A quote from an empty object brings no other badge, so the list holds the level badge or
        // nothing. The ASSERT stops the test before first() is called on an empty list.
        ASSERT_EQ(badges.size(), icon ? 1 : 0) << permission;
        if (icon) {
            EXPECT_EQ(attributeOfBadge(badges.first(), quote.code).icon, QLatin1StringView(icon)) << permission;
        }
    }
}

TEST(BriefBadges, ConnectMarginAndNames)
{
    for (const int connType : {2, 3}) {
        ZRQuoteTick quote = partsQuoteOf(QStringLiteral("hk00700"), "{}");
        quote.connType = connType;
        EXPECT_TRUE(badgesOf(quote, {}, false, std::nullopt).isEmpty()) << connType;
    }
    ZRQuoteTick connect = partsQuoteOf(QStringLiteral("HK00700"), "{}");
    ZRQuoteLabel institutional = partsLabelOf(R"({"connType":5,"onlyInst":true})");
    const QList<ZRQuoteBriefBadge> connectBadges = badgesOf(connect, institutional, true, std::nullopt);
    ASSERT_EQ(connectBadges.size(), 1);
    EXPECT_EQ(attributeOfBadge(connectBadges.first(), connect.code).tooltip, textOf(31133) + '|' + textOf(31134));

    ZRQuoteTick index = partsQuoteOf(QStringLiteral("hkHSI"), R"({"third":60000,"isMargin":true})");
    EXPECT_TRUE(badgesOf(index, partsLabelOf(R"({"isMargin":true})"), true, std::nullopt).isEmpty());

    EXPECT_EQ(numberText(31135, 0.5), textOf(31135) + ":0.5");
    EXPECT_EQ(numberText(31135, 0.25), textOf(31135) + ":0.25");
    EXPECT_EQ(numberText(31135, 1.0), textOf(31135) + ":1");
    EXPECT_TRUE(numberText(31135, std::nullopt).isEmpty());
    // Unknown input is treated in two ways: securityTypeName gives nothing, while exchangeName
    // hands the name back as it came, LSE for LSE.
    EXPECT_EQ(securityTypeName(QStringLiteral("Warrant")), textOf(31147));
    EXPECT_TRUE(securityTypeName(QStringLiteral("crypto")).isEmpty());
    EXPECT_EQ(exchangeName(QStringLiteral("nasdaq")), textOf(31138));
    EXPECT_EQ(exchangeName(QStringLiteral("LSE")), QStringLiteral("LSE"));
    EXPECT_EQ(joinTexts(QStringLiteral("a"), QString()), QStringLiteral("a"));

    ZRQuoteBriefBadge market;
    market.text = QStringLiteral("SGX");
    const ZRQuoteBriefAttributeSnapshot foreign = attributeOfBadge(market, QStringLiteral("sgD05"));
    EXPECT_TRUE(foreign.icon.isEmpty());
    EXPECT_FALSE(foreign.keepIconColors);
    EXPECT_EQ(foreign.text, QStringLiteral("SGX"));
}

TEST(BriefBadges, FractionalAndNightByChannel)
{
    ZRQuoteTick quote = partsQuoteOf(QStringLiteral("usAAPL"), "{}");
    quote.alphaFractionalTrading = true;
    quote.nightTrading = true;
    // No channel and AL read the alpha flag, BT reads the beta flag, and the unknown XX is refused
    // for fractional trading. The quote has only alpha set, so BT fails here.
    EXPECT_TRUE(fractionalTradingSupported(quote, {}, false, std::nullopt));
    EXPECT_TRUE(fractionalTradingSupported(quote, {}, false, std::string("AL")));
    EXPECT_FALSE(fractionalTradingSupported(quote, {}, false, std::string("BT")));
    EXPECT_FALSE(fractionalTradingSupported(quote, {}, false, std::string("XX")));
    // Once the label is in use it replaces the quote's flags and is not combined with them. Its
    // JSON leaves out the alpha flag, so the call without a channel is false although the quote
    // says true.
    const ZRQuoteLabel label = partsLabelOf(R"({"betaFractionalTrading":true,"betaNightTrading":false})");
    EXPECT_TRUE(fractionalTradingSupported(quote, label, true, std::string("BT")));
    EXPECT_FALSE(fractionalTradingSupported(quote, label, true, std::nullopt)); // label's alpha is false
    // Night trading singles out BT by exact spelling, so bt follows the general nightTrading flag,
    // whereas fractional trading refuses a channel it does not know.
    EXPECT_TRUE(nightTradingSupported(quote, {}, false, std::string("bt"))); // not "BT"
    EXPECT_FALSE(nightTradingSupported(quote, label, true, std::string("BT")));
    EXPECT_FALSE(nightTradingSupported(quote, label, true, std::nullopt)); // the label decides
}

// One row of BlocksBySession: the state of the quote going in and the two blocks expected out.
// Both blocks can be visible at once, as in the first NIGHT row.
struct SessionCase
{
    const char *status;
    // Type 2 goes with title 30095 and type 3 with 31060. The type has to fit the status as well:
    // PRE_MARKET with type 3 shows no block.
    int prepostType;
    // Gates the night block alone: with NIGHT and type 3 the after-hours block stays when this is
    // false.
    bool nightSupported;
    unsigned afterHoursTitle; // 0: no block
    bool night;
};

// One flag per market for the brief card and the title bar's search, by a
// code or a market key alone.
TEST(BriefBadges, MarketFlagOfACodeOrAMarket)
{
    // Prefixes are matched without regard to case. A lone a, or an a followed by digits, counts as
    // a mainland share, but ab does not, so the letter must not be tested as a bare prefix.
    const std::pair<const char *, const char *> cases[] = {
        {"hk00700", "badge_flag_hk_16.svg"}, {"hk", "badge_flag_hk_16.svg"},     {"usAAPL", "badge_flag_us_16.svg"},
        {"us", "badge_flag_us_16.svg"},      {"sh600519", "badge_flag_cn_16.svg"}, {"SZ000001", "badge_flag_cn_16.svg"},
        {"bj430047", "badge_flag_cn_16.svg"}, {"sg D05", ""},                      {"", ""},
        {"sh", "badge_flag_cn_16.svg"},       {"sz", "badge_flag_cn_16.svg"},     {"cn", "badge_flag_cn_16.svg"},
        {"a", "badge_flag_cn_16.svg"},        {"A", "badge_flag_cn_16.svg"},      {"a600519", "badge_flag_cn_16.svg"},
        {"cn600519", "badge_flag_cn_16.svg"}, {"ab", ""},
    };
    for (const auto &[code, icon] : cases)
        EXPECT_EQ(marketFlagIconOf(QLatin1String(code)), QLatin1String(icon)) << code;
}

TEST(BriefSessions, BlocksBySession)
{
    const SessionCase cases[] = {
        {"OPEN", 2, true, 0, false},           {"CLOSED", 3, true, 0, false},
        {"PRE_MARKET", 3, true, 0, false},     {"PRE_MARKET", 2, true, 30095, false},
        {"AFTER_HOURS", 3, true, 31060, false}, {"NIGHT", 3, true, 31060, true},
        {"NIGHT", 3, false, 31060, false},     {"", 2, true, 30095, true},
        {"", 3, false, 31060, false},
    };
    for (const SessionCase &c : cases) {
        SCOPED_TRACE(std::string(c.status) + " type " + std::to_string(c.prepostType));
        ZRQuoteTick quote = partsQuoteOf(QStringLiteral("usAAPL"), R"({"third":10101,"power":3,"prepost":{"vol":5}})");
        quote.mktStatus = QString::fromLatin1(c.status);
        quote.prepost.type = static_cast<quint8>(c.prepostType);
        quote.prepost.price = 100000;
        quote.prepost.vol = 5;
        quote.nightQuote.price = 100500;
        quote.nightQuote.vol = 7;
        const auto [afterHours, night] = sessionBlocksOf(quote, c.nightSupported);
        EXPECT_EQ(afterHours.visible, c.afterHoursTitle != 0);
        EXPECT_EQ(afterHours.titleId, c.afterHoursTitle);
        EXPECT_EQ(night.visible, c.night);
        if (c.night) {
            EXPECT_EQ(night.titleId, 31061u);
        }
    }
    // A Hong Kong stock, a US index and a US quote with third 0 get no blocks, even after hours
    // with a price set. The first pair names its type because the braces after it take theirs from
    // it.
    for (const auto &[code, third] : {std::pair{"hk00700", 10101}, {"usSPX", 60000}, {"usX", 0}}) {
        ZRQuoteTick quote = partsQuoteOf(QString::fromLatin1(code), "{}");
        quote.third = third;
        quote.mktStatus = QStringLiteral("AFTER_HOURS");
        quote.prepost.price = 100000;
        const auto blocks = sessionBlocksOf(quote, true);
        EXPECT_FALSE(blocks.first.visible || blocks.second.visible) << code;
    }
}

TEST(BriefSessions, PlaceholderAndClock)
{
    ZRQuoteTick quote = partsQuoteOf(QStringLiteral("usAAPL"), R"({"third":10101,"prepost":{"vol":0}})");
    // A price with a volume of 0 still gives the placeholder, and the snapshot then leaves the
    // price and time texts empty.
    quote.prepost.price = 100000;
    quote.prepost.desc = QStringLiteral("盘前待开");
    const ZRQuoteBriefSessionQuote placeholder = sessionQuoteOf(quote, quote.prepost, 31060, true);
    EXPECT_TRUE(placeholder.visible && placeholder.placeholderMode);
    const ZRQuoteBriefSessionSnapshot shown = sessionSnapshotOf(placeholder, 2);
    EXPECT_EQ(shown.placeholderText, QStringLiteral("盘前待开"));
    EXPECT_TRUE(shown.priceText.isEmpty() && shown.timeText.isEmpty());
    quote.prepost.desc.clear();
    EXPECT_EQ(sessionSnapshotOf(sessionQuoteOf(quote, quote.prepost, 31060, true), 2).placeholderText, textOf(31126));

    // The night block never shows the placeholder: without a price it hides.
    quote.nightQuote.price = 0;
    const ZRQuoteBriefSessionQuote night = sessionQuoteOf(quote, quote.nightQuote, 31061, false);
    EXPECT_FALSE(night.visible);
    const ZRQuoteBriefSessionSnapshot hidden = sessionSnapshotOf(night, 2);
    EXPECT_FALSE(hidden.visible);
    EXPECT_TRUE(hidden.placeholderText.isEmpty());

    // Times are HHmmssSSS. 1600000000 has a digit too many, 246000000 has hour 24 and 236000000
    // has minute 60, so all three give no text. 1000 is one second past midnight and shows 00:00,
    // while 0 means no time.
    const std::pair<qint64, const char *> clocks[] = {
        {93000000, "09:30"}, {1600000000, ""}, {246000000, ""}, {0, ""}, {-1, ""}, {236000000, ""}, {1000, "00:00"},
    };
    for (const auto &[time, text] : clocks)
        EXPECT_EQ(sessionClockText(time), QLatin1StringView(text)) << time;
}

TEST(BriefStatusLine, SuspendedAndMissingStamps)
{
    BriefFixture fixture = zrbrieftest::loadBriefFixture(QStringLiteral("hk_stock_adr_dual"));
    fixture.quote.tradeStatus = 2;
    ZRQuoteBriefSnapshot suspended = fixture.build();
    EXPECT_EQ(suspended.statusText, textOf(31110));
    EXPECT_TRUE(suspended.statusDate.isEmpty() && suspended.statusTime.isEmpty() && suspended.delayText.isEmpty());

    fixture.quote.tradeStatus = 7; // an auction still shows its time
    EXPECT_EQ(fixture.build().statusTime, QStringLiteral("10:30:15 ") + textOf(31109));

    fixture.quote.tradeStatus = 0;
    fixture.quote.qtDate = 0;
    const ZRQuoteBriefSnapshot waiting = fixture.build();
    EXPECT_TRUE(waiting.statusText.isEmpty() && waiting.statusDate.isEmpty() && waiting.statusTime.isEmpty());

    fixture.status.showTime = false; // no time wanted: the line waits as well
    EXPECT_TRUE(fixture.build().statusText.isEmpty());
    fixture.status.statusOverride = QStringLiteral("override");
    fixture.status.showTime = true;
    // quote.qtDate is still 0, so the stamp comes from status and not from the quote: its date
    // gives 12/18, and 91500 is read as 09:15:00.
    fixture.status.date = 20261218;
    fixture.status.time = 91500;
    const ZRQuoteBriefSnapshot overridden = fixture.build();
    EXPECT_EQ(overridden.statusText, QStringLiteral("override"));
    EXPECT_EQ(overridden.statusDate, QStringLiteral("12/18"));
    EXPECT_EQ(overridden.statusTime, QStringLiteral("09:15:00 ") + textOf(31109));
}

TEST(BriefStatusLine, UsSessionStampFallbacks)
{
    ZRQuoteTick quote = partsQuoteOf(QStringLiteral("usAAPL"), R"({"third":10101})");
    quote.mktStatus = QStringLiteral("AFTER_HOURS");
    quote.qtDate = 20261216;
    quote.qtTime = 160000000;
    // The slice stands in for the quote: quote.prepost has no stamp yet, so 17:01:02 comes from
    // slice.prepost. Once quote.prepost holds 18:00, that is taken instead.
    ZRQuoteSessionSlice slice;
    slice.prepost.qtDate = 20261216;
    slice.prepost.qtTime = 170102000;
    ZRQuoteBriefStampInput stamp = sessionStampOf(quote, slice);
    EXPECT_EQ(stamp.time, 170102000);
    EXPECT_TRUE(stamp.milliseconds);

    quote.prepost.qtDate = 20261216;
    quote.prepost.qtTime = 180000000;
    EXPECT_EQ(sessionStampOf(quote, slice).time, 180000000);

    quote.prepost.qtTime = 93000; // 93 seconds under the milliseconds flag: rejected
    // With both prepost stamps unusable the quote's own 16:00 is used, and milliseconds goes back
    // to false.
    slice.prepost.qtTime = 0;
    stamp = sessionStampOf(quote, slice);
    EXPECT_EQ(stamp.time, 160000000);
    EXPECT_FALSE(stamp.milliseconds);

    quote.mktStatus = QStringLiteral("OPEN");
    quote.prepost.qtTime = 180000000;
    EXPECT_EQ(sessionStampOf(quote, slice).time, 160000000);
}

TEST(BriefRelations, AdrDualCounterAndMarketValue)
{
    BriefFixture fixture = zrbrieftest::loadBriefFixture(QStringLiteral("hk_stock_adr_dual"));
    // The 4.96 USD ADR in Hong Kong dollars at 1 HKD = 0.1282 USD is 38.690, 0.190 over the 38.500 share.
    const ZRQuoteBriefRelations relations = relationsOf(fixture.quote, fixture.slice, fixture.rates);
    EXPECT_EQ(relations.adrPrice, 496);
    EXPECT_EQ(relations.diff, 190);
    EXPECT_EQ(relations.diffPower, 3);
    // The percentage comes from the unrounded conversion, 38.6895 - 38.5 over 38.5, or about
    // 0.4923. Working from the rounded 190 would give 0.4935 and miss the tolerance of 1e-9.
    EXPECT_NEAR(relations.diffPercent, (4.96 / 0.1282 - 38.5) / 38.5 * 100, 1e-9);
    // Without the rate the two currencies do not compare: the ADR shows, its difference does not.
    ZRQuoteBriefForex noRate = fixture.rates;
    noRate.remove(QStringLiteral("fxHKDUSD"));
    const ZRQuoteBriefRelations unconverted = relationsOf(fixture.quote, fixture.slice, noRate);
    EXPECT_TRUE(unconverted.hasAdr);
    EXPECT_FALSE(unconverted.hasDiff);
    // A listing in the share's own currency compares as it stands.
    ZRQuoteSessionSlice sameCurrency = fixture.slice;
    sameCurrency.adrQuote.rawSymbol = QStringLiteral("hk80700");
    // Different powers are brought to one scale: 3890 at power 2 is 38.90, or 38900 at power 3,
    // and less 38500 that leaves 400. Passing noRate shows that the missing rate does not matter
    // here.
    sameCurrency.adrQuote.price = 3890;
    sameCurrency.adrQuote.power = 2;
    EXPECT_EQ(relationsOf(fixture.quote, sameCurrency, noRate).diff, 400);

    fixture.slice.dualCounterQuote.price = 0; // a name without a price
    EXPECT_FALSE(fixture.build().dualCounter.visible);
    fixture.slice.dualCounterQuote.price = 42100;
    fixture.slice.dualCounterQuote.name.clear(); // a price without a name
    EXPECT_FALSE(fixture.build().dualCounter.visible);

    fixture.quote.price = 0; // ADR shown without a difference
    ZRQuoteBriefSnapshot noDiff = fixture.build();
    EXPECT_TRUE(noDiff.adr.hasPrice);
    EXPECT_FALSE(noDiff.adr.hasDiff);
    EXPECT_EQ(noDiff.adr.trend, 1); // the ADR's own change
    fixture.quote.power = 400; // no double holds it: no comparison, no overflow
    // The price is put back so that only the power is left to prevent the comparison; ten to the
    // 400th is beyond the range of a double.
    fixture.quote.price = 38500;
    EXPECT_FALSE(relationsOf(fixture.quote, fixture.slice, fixture.rates).hasDiff);

    fixture.rates.remove(QStringLiteral("fxHKDCNY"));
    EXPECT_TRUE(marketCapRowsOf(fixture.quote, fixture.quote.code, fixture.rates).isEmpty());
    // Restored so that the negative market value, read from quote.raw, is the only reason left for
    // an empty list.
    fixture.rates[QStringLiteral("fxHKDCNY")] = 0.9137;
    fixture.quote.raw[QStringLiteral("mktCap")] = -5;
    EXPECT_TRUE(marketCapRowsOf(fixture.quote, fixture.quote.code, fixture.rates).isEmpty());
}

TEST(BriefSnapshotValue, CopiesAreIndependentAndMovesLeaveEmpty)
{
    const ZRQuoteBriefSnapshot source = zrbrieftest::loadBriefFixture(QStringLiteral("hk_stock_adr_dual")).build();
    // These are ASSERTs because the lines below index column 2 and group 1, and going past the end
    // of a QList is undefined.
    ASSERT_EQ(source.metricColumns.size(), 4);
    ASSERT_GE(source.metricColumns[2].groups.size(), 2);
    const QString kept = source.metricColumns[2].groups[1].metrics[0].valueText;

    // Qt lists share their data until one side writes, so the write through copy has to detach at
    // every level: columns, groups and metrics.
    ZRQuoteBriefSnapshot copy = source;
    copy.metricColumns[2].groups[1].metrics[0].valueText = QStringLiteral("changed");
    EXPECT_EQ(source.metricColumns[2].groups[1].metrics[0].valueText, kept);

    ZRQuoteBriefSnapshot moved = std::move(copy);
    EXPECT_EQ(moved.metricColumns[2].groups[1].metrics[0].valueText, QStringLiteral("changed"));
    EXPECT_TRUE(copy.title.isEmpty()); // NOLINT(bugprone-use-after-move): the moved-from state is the subject
    EXPECT_TRUE(copy.metricColumns.isEmpty());
    copy = source;
    EXPECT_EQ(copy.title, source.title);

    const ZRQuoteBriefSnapshot empty;
    EXPECT_TRUE(empty.showDivider);
    EXPECT_FALSE(empty.afterHours.visible || empty.night.visible || empty.adr.hasPrice || empty.adr.hasDiff
                 || empty.dualCounter.visible);
    EXPECT_TRUE(empty.title.isEmpty() && empty.attributes.isEmpty() && empty.metricColumns.isEmpty());
}

} // namespace
