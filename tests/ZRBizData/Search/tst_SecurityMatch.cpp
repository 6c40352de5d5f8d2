/*
 * Checks the rules applied to records in memory: how well a record matches a keyword, how matches
 * are ordered, what is kept of a remote reply and which texts are derived from the names. Neither
 * a database nor a server takes part. The pinyin tables are loaded before each test because
 * spellings are worked out from the Chinese names when a record carries no pinyin text. A lower
 * kind ranks higher, and -1 means no match.
 */
#include "SearchTestSupport.h"

#include "ZRBizData/Search/ZRSecurityMatch.h"
#include "ZRBizData/Search/ZRStockSearchReply.h"

namespace {

class SecurityMatch : public ::testing::Test
{
protected:
    void SetUp() override { loadShippedPinyin(); }
    // Keeps the given order, which the ranking test depends on, and adds the market because 17000
    // exists in two of them.
    static QStringList ids(const std::vector<ZRSecurityRecord> &records)
    {
        QStringList out;
        for (const auto &r : records)
            out.append(r.market + "/" + r.symbol);
        return out;
    }
};

} // namespace

// In order of trial: 0 whole symbol, 1 whole pinyin line, 2 start of the symbol, 3 whole name, 4
// start of a name, 5 start of a pinyin line, 6 inside the symbol or a name or equal to a search
// key. "ten" starts both "tencent" and "teng" and gets 4, the earlier rule. "tceh" gets -1, since
// a search key counts only as a whole.
TEST_F(SecurityMatch, KindsFollowTheFirstRuleThatHolds)
{
    ZRSecurityRecord tencent = makeRecord("hk", "00700", "腾讯控股", "Tencent");
    // Given in lower case, the form in which the reply parser stores search keys.
    tencent.searchKeys = {"tcehy"};
    const ZRSecurityRecord ab = makeRecord("us", "AB", "", "ab");
    const struct
    {
        const ZRSecurityRecord *record;
        QString q;
        int kind;
    } cases[] = {
        {&tencent, "00700", 0}, {&tencent, "tengxun", 1}, {&tencent, "txkg", 1}, {&tencent, "007", 2},
        {&tencent, "腾讯控股", 3}, {&tencent, "tencent", 3}, {&tencent, "腾", 4}, {&tencent, "ten", 4},
        {&tencent, "tengxunk", 5}, {&tencent, "tx", 1}, {&tencent, "控股", 6}, {&tencent, "700", 6},
        {&tencent, "tcehy", 6}, {&tencent, "tceh", -1}, {&tencent, "t", 4}, {&tencent, "x", -1},
        {&tencent, "", -1}, {&ab, "ab", 0}, {&ab, "a", 2}, {&ab, "b", 6},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zrSecurityMatchKind(*c.record, c.q), c.kind) << c.q.toStdString();
    // Stored pinyin text is used as it stands.
    ZRSecurityRecord stored = tencent;
    // Replaces the spellings of the Chinese name altogether: "xyz" now matches as a whole line and
    // "tx" no longer does.
    stored.pinyinText = "abc\n\nxyz";
    EXPECT_EQ(zrSecurityMatchKind(stored, "xyz"), 1);
    EXPECT_EQ(zrSecurityMatchKind(stored, "tx"), -1);
}

TEST_F(SecurityMatch, RankingOrdersKindHotDegreeMarketSymbol)
{
    std::vector<ZRSecurityRecord> records = {
        makeRecord("us", "A1700", "", "", 50),  makeRecord("hk", "01700", "", "", 10),
        makeRecord("hk", "17000", "", "", 5),   makeRecord("us", "17000", "", "", 5),
        makeRecord("hk", "1700", "", "", 0),    makeRecord("hk", "17001", "", "", 99),
        makeRecord("us", "ZZZ", "", "x", 100),
    };
    // The exact symbol leads with hot degree 0. Then come the symbols that start with 1700, with
    // 17001 ahead at 99 and hk before us at equal 5, and last those that only contain it. ZZZ does
    // not match, so its 100 counts for nothing.
    const auto ranked = zrFilterAndRankSecurities(records, "1700");
    EXPECT_EQ(ids(ranked), (QStringList{"hk/1700", "hk/17001", "hk/17000", "us/17000", "us/A1700", "hk/01700"}));
    EXPECT_TRUE(zrFilterAndRankSecurities(records, "").empty());
}

TEST_F(SecurityMatch, RemoteRepliesAreFilteredAndNamedByLanguage)
{
    // Three of the eight items survive. Dropped are the one with "first" 3, the sh market, the
    // temporary-code name, the item with neither "first" nor name, and the bare number.
    const QByteArray body = R"({"result":[
        {"mkt":" HK ","rawSymbol":" 00700 ","first":1,"name":" 腾讯控股 ","keyList":[" TCEHY ","","TCEHY","tx"]},
        {"mkt":"US","rawSymbol":"qqq","first":6,"name":"Nasdaq 100"},
        {"mkt":"us","rawSymbol":"SPY","first":2,"name":"SPDR"},
        {"mkt":"us","rawSymbol":"OPT","first":3,"name":"option"},
        {"mkt":"sh","rawSymbol":"600519","first":1,"name":"贵州茅台"},
        {"mkt":"hk","rawSymbol":"00002","first":1,"name":"某临时代码"},
        {"mkt":"hk","rawSymbol":"00003"},
        7
    ]})";
    std::vector<ZRSecurityRecord> records;
    QString error;
    ASSERT_TRUE(zrParseStockSearchResponse(body, 0, records, error));
    EXPECT_EQ(ids(records), (QStringList{"hk/00700", "us/QQQ", "us/SPY"}));
    EXPECT_EQ(records[0].names[ZRSecurityRecord::kChineseName], "腾讯控股");
    // Keys are trimmed, and empty or repeated ones dropped. Aliases keep their spelling for
    // display, while the search keys are folded.
    EXPECT_EQ(records[0].aliases, (QStringList{"TCEHY", "tx"}));
    EXPECT_EQ(records[0].searchKeys, (QStringList{"tcehy", "tx"}));
    EXPECT_EQ(records[1].secuType, "index");
    EXPECT_EQ(records[2].secuType, "fund");
    // The language number picks the slot for the name: 0 Chinese, 1 traditional Chinese, 2
    // English. The output is replaced by each successful call, so the indexes stay the same.
    ASSERT_TRUE(zrParseStockSearchResponse(body, 2, records, error));
    EXPECT_EQ(records[1].names[ZRSecurityRecord::kEnglishName], "Nasdaq 100");
    EXPECT_EQ(zrSecurityMatchKind(records[1], "nasdaq 100"), 3); // the English name takes part in matching
    // A traditional-Chinese client reads its name where that language's name goes.
    ASSERT_TRUE(zrParseStockSearchResponse(body, 1, records, error));
    EXPECT_EQ(records[0].names[ZRSecurityRecord::kTraditionalName], "腾讯控股");
    EXPECT_TRUE(records[0].names[ZRSecurityRecord::kChineseName].isEmpty());
    EXPECT_EQ(zrSecurityDisplayName(records[0], EnZRSecurityLanguage::TraditionalChinese), "腾讯控股");

    for (const QByteArray &bad : {QByteArray("nope"), QByteArray(R"({"error":{},"result":[]})"),
                                 QByteArray(R"({"result":{}})"), QByteArray("[]")}) {
        EXPECT_FALSE(zrParseStockSearchResponse(bad, 0, records, error)) << bad.toStdString();
        EXPECT_EQ(error, "Invalid stock search response");
    }
    // An empty result is a valid answer, and it clears the records of the call before.
    EXPECT_TRUE(zrParseStockSearchResponse(R"({"result":[]})", 0, records, error));
    EXPECT_TRUE(records.empty());
}

TEST_F(SecurityMatch, RecordDerivedValues)
{
    ZRSecurityRecord r = makeRecord("us", "AAPL", "", "");
    r.names[ZRSecurityRecord::kChineseName] = "苹果公司";
    // Latin text in a Chinese slot: it is left out of the Chinese names, yet as the short name it
    // goes into the search text instead of the full name.
    r.names[ZRSecurityRecord::kChineseShortName] = "APPLE";
    r.names[ZRSecurityRecord::kTraditionalName] = "蘋果公司";
    r.names[ZRSecurityRecord::kEnglishName] = "Apple Inc.";
    EXPECT_EQ(zrSecurityChineseNames(r), (QStringList{"苹果公司", "蘋果公司"}));
    EXPECT_EQ(zrSecuritySearchText(r), "aapl\napple\n蘋果公司\napple inc.");
    EXPECT_EQ(zrSecurityPinyinText(r).split('\n').first(), "ping");
    // Full case folding turns the sharp s into "ss", which plain lower-casing would not do.
    EXPECT_EQ(zrCaseFold("STRASSE Straße"), zrCaseFold("strasse strasse"));
    EXPECT_FALSE(zrHasTemporaryCodeName(r));
    // The wording is also recognised in its traditional form and in an English slot.
    r.names[ZRSecurityRecord::kEnglishShortName] = "臨時代碼";
    EXPECT_TRUE(zrHasTemporaryCodeName(r));
}
