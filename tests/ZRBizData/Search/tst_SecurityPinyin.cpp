/*
 * Tests how Chinese names become pinyin: the two tables are read, a word's spelling is split into
 * the readings of its characters, and prefixes of full spellings and of initials are built from
 * that. The fixture writes small tables with some lines malformed on purpose. A converter reads
 * its folder at the first conversion or at an explicit load, keeps the tables until they are
 * released and remembers a failed load. The last two tests use the shipped tables instead.
 */
#include "ZRBizData/Search/ZRSecurityPinyin.h"
#include "common/ZRTestLogCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The file is closed when f goes out of scope, so the text is on disk for whoever reads it after
// the call.
void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Tables of a few characters in a folder of their own.
class SecurityPinyin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Some lines are there for one rule each: an empty part between commas (重), a character
        // listed twice (长), a reading of twelve letters (怪), a third field (坏), a key of two
        // characters (好啊) and a capital letter (大).
        writeFile(dir.filePath("pinyin-chars.txt"),
                  QStringLiteral("# reading table\n"
                                 "腾\tteng\n"
                                 "讯\txun\n"
                                 "控\tkong,qiang\n"
                                 "股\tgu\n"
                                 "重\tzhong,,chong\n"
                                 "庆\tqing\n"
                                 "行\txing,hang\n"
                                 "银\tyin\n"
                                 "长\tzhang,chang\n"
                                 "长\tchang,zhang\n"
                                 "城\tcheng\n"
                                 "乐\tle,yue\n"
                                 "音\tyin\n"
                                 "怪\tguaiguaiguai,guai\n"
                                 "坏\tbad\tthird\n"
                                 "好啊\thao\n"
                                 "大\tDa\n"));
        // The words cover a line without initials (音乐), a spelling that needs the twelve-letter
        // reading (怪怪), and one that does not fit its characters at all and has a field too many
        // (重行).
        writeFile(dir.filePath("pinyin-words.txt"),
                  QStringLiteral("重庆\tchongqing\tcq\n"
                                 "银行\tyinhang\tyh\n"
                                 "音乐\tyinyue\n"
                                 "怪怪\tguaiguaiguaiguai\tgg\n"
                                 "重行\tnotasplit\tnx\tignored\n"));
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SecurityPinyin, TableLinesAreReadAsTheFormatSays)
{
    QHash<char16_t, QStringList> readings;
    ASSERT_TRUE(CZRSecurityPinyin::readReadingTable(dir.filePath("pinyin-chars.txt"), readings));
    EXPECT_EQ(readings.value(u'重'), (QStringList{"zhong", "chong"})); // empty part dropped
    EXPECT_EQ(readings.value(u'长'), (QStringList{"chang", "zhang"})); // the later line wins
    EXPECT_FALSE(readings.contains(u'坏'));                            // three fields
    EXPECT_FALSE(readings.contains(u'好'));                            // two-character key
    QHash<QString, CZRSecurityPinyin::WordEntry> words;
    ASSERT_TRUE(CZRSecurityPinyin::readWordTable(dir.filePath("pinyin-words.txt"), words));
    EXPECT_EQ(words.value("音乐").full, "yinyue");
    // Missing initials do not spoil the line; conversion then takes them from the split of the
    // spelling.
    EXPECT_TRUE(words.value("音乐").initials.isEmpty());
    EXPECT_EQ(words.value("重行").initials, "nx"); // a fourth field is ignored
    QHash<char16_t, QStringList> none;
    EXPECT_FALSE(CZRSecurityPinyin::readReadingTable(dir.filePath("missing.txt"), none));
}

// If the Chinese characters together form a listed word, its spelling and initials come first,
// followed by the prefixes of its split. Otherwise the first reading of each character is joined
// step by step. Initials start at two characters, and a repeated result is given once: 重庆 yields
// "cq" from the table and again from the split, but lists it a single time.
TEST_F(SecurityPinyin, ConversionFollowsTheWordTableThenTheFirstReadings)
{
    CZRSecurityPinyin tables(dir.path());
    struct Case
    {
        QString text;
        QStringList full;
        QStringList initials;
    };
    // 重银行 is not listed as a whole, so 行 gives "xing" although 银行 alone gives "yinhang". In 腾未 one
    // character without readings empties the whole result, not just the part after it.
    const Case cases[] = {
        {"腾讯控股", {"teng", "tengxun", "tengxunkong", "tengxunkonggu"}, {"tx", "txk", "txkg"}},
        {"重庆", {"chongqing", "chong"}, {"cq"}},           // word table first, then the split's prefixes
        {"银行", {"yinhang", "yin"}, {"yh"}},
        {"音乐", {"yinyue", "yin"}, {"yy"}},                 // initials of the split only
        {"重", {"zhong"}, {}},                              // one character: no initials
        {"重银行", {"zhong", "zhongyin", "zhongyinxing"}, {"zy", "zyx"}}, // not a listed word: first readings
        {"怪怪", {"guaiguaiguaiguai"}, {"gg"}},               // readings longer than 8 are never used
        {"重行", {"notasplit"}, {"nx"}},                     // unsplittable spelling: no prefixes
        {"腾A讯1", {"teng", "tengxun"}, {"tx"}},             // other characters ignored
        {"ABC 123", {}, {}},
        {"", {}, {}},
        {"腾未", {}, {}},                                    // a character without readings
        {"大", {"Da"}, {}},
    };
    for (const Case &c : cases) {
        const ZRPinyinSpellings s = tables.spellings(c.text);
        EXPECT_EQ(s.full, c.full) << c.text.toStdString();
        EXPECT_EQ(s.initials, c.initials) << c.text.toStdString();
    }
}

// Readings are tried in their given order, and one that leads nowhere gives way to the next:
// "zhong" does not fit, so "chong" is taken. "aab" could be a+ab or aa+b; "a" is listed first and
// wins. In the ten-letter case "a" and "bcdefghij" would fit, but nine letters are too many for a
// reading. Empty text or no characters give no split, not an empty one.
TEST_F(SecurityPinyin, SplittingTakesTheFirstReadingThatReaches)
{
    EXPECT_EQ(zrSplitSpelling("chongqing", {{"zhong", "chong"}, {"qing"}}), (QStringList{"chong", "qing"}));
    EXPECT_EQ(zrSplitSpelling("aab", {{"a", "aa"}, {"ab", "b"}}), (QStringList{"a", "ab"}));
    EXPECT_EQ(zrSplitSpelling("abcdefghij", {{"abcdefghi", "a"}, {"bcdefghij"}}), std::nullopt);
    EXPECT_EQ(zrSplitSpelling("", {{"a"}}), std::nullopt);
    EXPECT_EQ(zrSplitSpelling("a", {}), std::nullopt);
    EXPECT_EQ(zrSplitSpelling("abc", {{"a"}, {"b"}}), std::nullopt); // L not reached
    EXPECT_EQ(zrSplitSpelling("Chong", {{"chong"}}), std::nullopt);  // case-sensitive
}

TEST_F(SecurityPinyin, AFailedLoadIsNotRetried)
{
    QTemporaryDir empty;
    ZRTestLogCapture log;
    CZRSecurityPinyin tables(empty.path());
    // The first conversion triggers the load, which fails here because the folder is empty.
    EXPECT_TRUE(tables.spellings("腾讯").full.isEmpty());
    EXPECT_TRUE(log.contains("Pinyin reading table unavailable: "));
    // The character table alone would now be enough for a load, so an empty result shows that none
    // was attempted.
    QFile::copy(dir.filePath("pinyin-chars.txt"), empty.filePath("pinyin-chars.txt"));
    EXPECT_TRUE(tables.spellings("腾讯").full.isEmpty());
}

// Released tables are gone until the next conversion reads them again from
// the folder they came from; a failed load is not retried by a release.
TEST_F(SecurityPinyin, ReleasedTablesLoadAgainFromTheirFolder)
{
    QTemporaryDir other;
    writeFile(other.filePath("pinyin-chars.txt"), QStringLiteral("腾\tteng\n讯\txun\n"));
    CZRSecurityPinyin tables(other.path());
    // Loads from another folder than the constructor was given. 重庆 is spelled only by the tables
    // there, so the next results tell which folder was read.
    ASSERT_TRUE(tables.load(dir.path()));
    EXPECT_EQ(tables.spellings("重庆").full, (QStringList{"chongqing", "chong"}));
    tables.release();
    EXPECT_EQ(tables.spellings("重庆").full, (QStringList{"chongqing", "chong"})) << "read again from the loaded folder";

    tables.release();
    // With the file gone a new load has to fail. A spelling found now would come from tables that
    // release() had kept.
    QFile::remove(dir.filePath("pinyin-chars.txt"));
    EXPECT_TRUE(tables.spellings("重庆").full.isEmpty()) << "nothing held after a release";

    QTemporaryDir empty;
    CZRSecurityPinyin failed(empty.path());
    EXPECT_TRUE(failed.spellings("腾讯").full.isEmpty());
    // A release after a successful load allows a new read, but after a failed one it changes
    // nothing, even though the file is there now.
    failed.release();
    QFile::copy(other.filePath("pinyin-chars.txt"), empty.filePath("pinyin-chars.txt"));
    EXPECT_TRUE(failed.spellings("腾讯").full.isEmpty());
}

// The character table is required, the word table is not: without it 重 falls back to its first
// reading, "zhong", and the loss is only logged.
TEST_F(SecurityPinyin, WithoutWordsTheFirstReadingsServe)
{
    QFile::remove(dir.filePath("pinyin-words.txt"));
    ZRTestLogCapture log;
    CZRSecurityPinyin tables(dir.path());
    EXPECT_EQ(tables.spellings("重庆").full, (QStringList{"zhong", "zhongqing"}));
    EXPECT_TRUE(log.contains("Pinyin word table unavailable: "));
}

TEST(SecurityPinyinShipped, TheGeneratedTablesReadSecurityNames)
{
    CZRSecurityPinyin tables(QStringLiteral(ZR_BIN_DIR "/data"));
    EXPECT_EQ(tables.spellings("腾讯控股").initials, (QStringList{"tx", "txk", "txkg"}));
    EXPECT_TRUE(tables.spellings("招商银行").full.contains("zhaoshangyinhang"));
    EXPECT_TRUE(tables.spellings("重庆").initials.contains("cq"));
    EXPECT_TRUE(tables.spellings("长城汽车").initials.contains("ccqc"));
    // A listed word would give its whole spelling first. The short prefix in front shows that this
    // name is built from first readings.
    EXPECT_EQ(tables.spellings("中国").full, (QStringList{"zhong", "zhongguo"}));
}

// Every shipped word spells its characters with their readings, and its
// initials are the first letters of that split.
TEST(SecurityPinyinShipped, EveryWordSplitsIntoItsReadings)
{
    QHash<char16_t, QStringList> readings;
    QHash<QString, CZRSecurityPinyin::WordEntry> words;
    ASSERT_TRUE(CZRSecurityPinyin::readReadingTable(ZR_BIN_DIR "/data/pinyin-chars.txt", readings));
    ASSERT_TRUE(CZRSecurityPinyin::readWordTable(ZR_BIN_DIR "/data/pinyin-words.txt", words));
    // Guards against a table that was cut short but can still be read.
    EXPECT_GT(readings.size(), 20000);
    for (auto it = words.cbegin(); it != words.cend(); ++it) {
        QList<QStringList> perChar;
        // The table is keyed by single UTF-16 units. A character it lacks gives an empty list, and
        // the split below then fails.
        for (QChar c : it.key())
            perChar.append(readings.value(c.unicode()));
        const auto split = zrSplitSpelling(it->full, perChar);
        // Ends the test at the first word that fails, since the loop below needs a split to walk
        // through.
        ASSERT_TRUE(split.has_value()) << it.key().toStdString();
        QString initials;
        // Taking the first letter needs non-empty parts, which holds because the table reader
        // drops empty readings.
        for (const QString &s : *split)
            initials += s.at(0);
        EXPECT_EQ(initials, it->initials) << it.key().toStdString();
    }
}
