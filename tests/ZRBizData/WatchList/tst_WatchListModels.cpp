// Watch-list document, groups and securities; company and fund briefs.
#include "ZRBizData/ModelSupport/ZRModelFixtures.h"
#include "common/ZRTestJson.h"
#include "common/ZRTestLogCapture.h"

#include "ZRBizData/WatchList/ZRGroupBriefFund.h"
#include "ZRBizData/WatchList/ZRGroupBriefSecu.h"
#include "ZRBizData/WatchList/ZRWatchListGroups.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

QJsonObject fixture(const char *name)
{
    return loadModelFixture(QStringLiteral("WatchList/fixtures/") + QLatin1StringView(name));
}

size_t parseWarnings(const ZRTestLogCapture &log)
{
    size_t n = 0;
    for (const auto &r : log.records())
        n += r.text.find("[watchlist] groups parse error: ") != std::string::npos ? 1 : 0;
    return n;
}

} // namespace

TEST(WatchListGroups, GroupsSentAsText)
{
    ZRTestLogCapture log;
    const ZRWatchListGroups doc = ZRWatchListGroups::fromJson(fixture("watchlist.json"));
    EXPECT_EQ(parseWarnings(log), 0u);
    EXPECT_EQ(doc.version, 1u); // 2^32 + 1 keeps its low 32 bits
    EXPECT_EQ(doc.uin, QStringLiteral("100000123"));
    EXPECT_TRUE(doc.groupsRaw.startsWith(QStringLiteral("[{\"group_name\":\"自选\"")));
    ASSERT_EQ(doc.parsedGroups.size(), 4);

    const ZRSecuGroup &first = doc.parsedGroups.at(0);
    EXPECT_EQ(first.group_name, QStringLiteral("自选"));
    EXPECT_EQ(first.group_id, 1);
    EXPECT_FALSE(first.group_hidden);
    ASSERT_EQ(first.stocks.size(), 31);
    EXPECT_EQ(first.stocks.at(0).symbol, QStringLiteral("hk00001"));
    EXPECT_TRUE(first.stocks.at(0).isFixedTop);
    EXPECT_TRUE(first.stocks.at(0).isUseRemark);
    EXPECT_EQ(first.stocks.at(0).remarkDesc, QStringLiteral("说明"));
    EXPECT_FALSE(first.stocks.at(1).isUseRemark);

    EXPECT_TRUE(doc.parsedGroups.at(1).group_hidden);
    EXPECT_TRUE(doc.parsedGroups.at(2).stocks.isEmpty()); // a number among the groups: a default group
    const ZRSecuGroup &last = doc.parsedGroups.at(3);
    EXPECT_EQ(last.group_id, 0); // 2.5 is no integer
    EXPECT_FALSE(last.group_hidden); // sent as 1
    ASSERT_EQ(last.stocks.size(), 3);
    EXPECT_EQ(last.stocks.at(0).type3, 0); // sent as text
    EXPECT_FALSE(last.stocks.at(1).isUseRemark); // a number among the stocks: parsed from {}
}

TEST(WatchListGroups, GroupsTextTable)
{
    const struct {
        const char *json;
        int groups;
        size_t warnings;
    } cases[] = {
        {R"({"groups":"[{\"group_id\":1},{\"group_id\":2}]"})", 2, 0},
        {R"({"groups":"[]"})", 0, 0},
        // A real array is no text: groupsRaw stays empty and "" does not parse.
        {R"({"groups":[{"group_id":1}]})", 0, 1},
        {R"({"groups":"{\"group_id\":1}"})", 0, 0},
        {R"({"groups":"[{\"group_id\":1}"})", 0, 1},
        {R"({"groups":"not json"})", 0, 1},
        {R"({})", 0, 1},
    };
    for (const auto &c : cases) {
        ZRTestLogCapture log;
        const ZRWatchListGroups doc = ZRWatchListGroups::fromJson(zrtest::jsonObject(c.json));
        EXPECT_EQ(doc.parsedGroups.size(), c.groups) << c.json;
        EXPECT_EQ(parseWarnings(log), c.warnings) << c.json << "\n" << log.dump();
    }
    ZRTestLogCapture log;
    const ZRWatchListGroups realArray = ZRWatchListGroups::fromJson(zrtest::jsonObject(R"({"version":7.9,"uin":"1","groups":[]})"));
    EXPECT_TRUE(realArray.groupsRaw.isEmpty());
    EXPECT_EQ(realArray.version, 7u);
    EXPECT_EQ(realArray.uin, QStringLiteral("1"));
}

TEST(SecuId, UseRemarkDefaultAndReading)
{
    EXPECT_TRUE(ZRSecuId().isUseRemark);
    EXPECT_FALSE(ZRSecuId::fromJson(zrtest::jsonObject(R"({"symbol":"hk00700"})")).isUseRemark);
    EXPECT_FALSE(ZRSecuId::fromJson(zrtest::jsonObject(R"({"isUseRemark":1})")).isUseRemark);
    EXPECT_TRUE(ZRSecuId::fromJson(zrtest::jsonObject(R"({"isUseRemark":true})")).isUseRemark);

    EXPECT_EQ(ZRSecuId::fromJson(zrtest::jsonObject(R"({"symbol":"usAAPL","type3":20101,"isFixedTop":true,"remarkName":"苹果","remarkDesc":"x"})"))
                  .toDisplayString(),
              QStringLiteral("    usAAPL type3=20101 special=N fixed=Y useRemark=N remark=苹果"));
    EXPECT_EQ(ZRSecuId::fromJson(QJsonObject()).toDisplayString(),
              QStringLiteral("    (空) type3=0 special=N fixed=N useRemark=N"));
}

TEST(SecuGroup, StockCap)
{
    ZRSecuGroup thirty;
    thirty.stocks.resize(30);
    QStringList lines = thirty.toDisplayString().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 31);
    EXPECT_EQ(lines.first(), QStringLiteral("  [(未命名)] id=0 hidden=N 股票数=30"));

    ZRSecuGroup more = thirty;
    more.stocks.resize(31);
    lines = more.toDisplayString().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 32);
    EXPECT_EQ(lines.last(), QStringLiteral("    ... 共 31 只"));
}

TEST(GroupBrief, SecuAndFund)
{
    const QJsonObject briefs = fixture("group_brief.json");
    const ZRGroupBriefSecu secu = ZRGroupBriefSecu::fromJson(briefs.value(QLatin1StringView("secu")).toObject());
    EXPECT_EQ(secu.industryChgPct, 2);
    EXPECT_EQ(secu.regCountry, QStringLiteral("KY"));
    EXPECT_EQ(secu.email, QStringLiteral("ir@example.test"));

    const struct {
        const char *json;
        qint32 expected;
    } pct[] = {{R"({"industryChgPct":256})", 2}, {R"({"industryChgPct":-199})", -1},
               {R"({"industryChgPct":99.9})", 0}, {R"({"industryChgPct":"256"})", 0}};
    for (const auto &c : pct)
        EXPECT_EQ(ZRGroupBriefSecu::fromJson(zrtest::jsonObject(c.json)).industryChgPct, c.expected) << c.json;

    const ZRGroupBriefFund fund = ZRGroupBriefFund::fromJson(briefs.value(QLatin1StringView("fund")).toObject());
    EXPECT_EQ(fund.lever, 2);
    EXPECT_DOUBLE_EQ(fund.nav, 12.3456);
    EXPECT_EQ(fund.navCur, QStringLiteral("HKD"));
    EXPECT_EQ(fund.fundSizeCur, QStringLiteral("HKD"));
    EXPECT_EQ(fund.dividendPolicy, QStringLiteral("不派息"));
    EXPECT_EQ(fund.investStrategy, QStringLiteral("每日两倍"));
    EXPECT_EQ(fund.shareIssued, 150000000);
}

// The watch-list family's texts: 30 stocks per group at most, then the count.
TEST(WatchListModels, GoldenText)
{
    ZRTestLogCapture log;
    const QJsonObject briefs = fixture("group_brief.json");
    const QStringList texts{
        ZRWatchListGroups::fromJson(fixture("watchlist.json")).toDisplayString(),
        ZRGroupBriefSecu::fromJson(briefs.value(QLatin1StringView("secu")).toObject()).toDisplayString(),
        ZRGroupBriefFund::fromJson(briefs.value(QLatin1StringView("fund")).toObject()).toDisplayString(),
    };
    EXPECT_EQ(texts.join(QLatin1Char('\n')), readModelFixtureText(QStringLiteral("WatchList/fixtures/watchlist.display.txt")));
}
