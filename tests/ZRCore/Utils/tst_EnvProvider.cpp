/*
 * Writes small .env files into a temporary folder, loads them and reads values back by key, which
 * pins the line syntax and the merging of files. The loaded values outlive a single test, so the
 * fixture clears them before and after it. A test loads first and asks afterwards, since has() and
 * get() answer from whatever was loaded since the last clear().
 */
#include "ZRCore/Utils/ZREnvProvider.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

std::string writeFile(const QTemporaryDir &dir, const char *name, const QByteArray &content)
{
    // The destructor of f closes the file and flushes its buffer, so the bytes are written before
    // the caller hands the returned path to load().
    QFile f(dir.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return f.fileName().toStdString();
}

class EnvProviderTest : public ::testing::Test
{
protected:
    void SetUp() override { ZREnvProvider::clear(); }
    void TearDown() override { ZREnvProvider::clear(); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(EnvProviderTest, LinesParseAsDocumented)
{
    // Only the first "=" splits a line, so URL becomes "a=b". Quotes go only as a matching pair:
    // MIXED keeps both of its marks and LONE its single one.
    const QByteArray content = "  ZR_SENSORS_DEBUG \t=  1  \n"
                               "QUOTED=\" padded \"\n"
                               "MIXED=\"value'\n"
                               "SINGLE='one'\n"
                               "LONE=\"\n"
                               "URL=a=b\n"
                               "# comment=1\n"
                               "   # indented comment=1\n"
                               "X=1 # note\n"
                               "=no key\n"
                               "no equals sign\n"
                               "CRLF=yes\r\n"
                               "EMPTY=\n";
    ZREnvProvider::load(writeFile(dir, ".env", content));

    const std::pair<const char *, const char *> expected[] = {
        {"ZR_SENSORS_DEBUG", "1"}, {"QUOTED", " padded "}, {"MIXED", "\"value'"}, {"SINGLE", "one"},
        {"LONE", "\""},           {"URL", "a=b"},         {"X", "1 # note"},     {"CRLF", "yes"},
        {"EMPTY", ""},
    };
    // get() also answers "" for an unknown key, so has() is what tells the stored EMPTY from a
    // missing key.
    for (const auto &[key, value] : expected) {
        EXPECT_TRUE(ZREnvProvider::has(key)) << key;
        EXPECT_EQ(ZREnvProvider::get(key), value) << key;
    }
    for (const char *absent : {"# comment", "", "no equals sign", "#", "zr_sensors_debug"})
        EXPECT_FALSE(ZREnvProvider::has(absent)) << absent;
}

TEST_F(EnvProviderTest, ByteOrderMarkStaysInTheFirstKey)
{
    ZREnvProvider::load(writeFile(dir, "bom.env", "\xEF\xBB\xBFKEY=v\n"));
    EXPECT_FALSE(ZREnvProvider::has("KEY"));
    EXPECT_EQ(ZREnvProvider::get("\xEF\xBB\xBFKEY"), "v");
}

TEST_F(EnvProviderTest, FilesMergeLaterWinsAndClearEmpties)
{
    ZREnvProvider::load(writeFile(dir, "a.env", "A=1\nB=1\nB=2\n"));
    ZREnvProvider::load(writeFile(dir, "b.env", "B=3\nC=3\n"));
    // A missing file takes nothing away: A=1 from the first file is still there.
    ZREnvProvider::load(dir.filePath("missing.env").toStdString());
    EXPECT_EQ(ZREnvProvider::get("A"), "1");
    EXPECT_EQ(ZREnvProvider::get("B"), "3");
    EXPECT_EQ(ZREnvProvider::get("C"), "3");
    ZREnvProvider::clear();
    for (const char *key : {"A", "B", "C"}) {
        EXPECT_FALSE(ZREnvProvider::has(key));
        EXPECT_EQ(ZREnvProvider::get(key), "");
    }
}
