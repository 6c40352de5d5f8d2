// The ".zrimg" disk layer on real files.
#include "ImageTestSupport.h"

#include "ZRCore/Image/ZRImageDiskCache.h"
#include "common/ZRFileSizeLimit.h"
#include "common/ZRTestLogCapture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using zr_image::DiskCache;

namespace {

constexpr int64_t kDefaultMax = 4194304;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

class DiskCacheTest : public ::testing::Test
{
protected:
    DiskCache cache(int32_t ttl = 604800, int64_t budget = 0, const QString &env = "prd")
    {
        return DiskCache(dir.path(), env, ttl, budget, kDefaultMax);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(DiskCacheTest, EntryFileLayoutAndContent)
{
    DiskCache disk = cache();
    ASSERT_TRUE(disk.enabled());
    EXPECT_EQ(disk.folder(), dir.filePath("image/prd"));

    const QString key = "prd|https://a.com/x.png";
    const QString hex = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    EXPECT_EQ(disk.pathForKey(key), dir.filePath("image/prd/" + hex.left(2) + "/" + hex + ".zrimg"));

    const QByteArray payload = "encoded image bytes";
    ASSERT_TRUE(disk.write(key, payload.toStdString()));
    const QByteArray file = readFile(disk.pathForKey(key));
    ASSERT_EQ(file.size(), payload.size() + 20);
    EXPECT_EQ(file.left(4), "ZRIM");
    EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 4), 1);
    EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 6), 0);
    EXPECT_EQ(qFromLittleEndian<quint64>(file.constData() + 8), quint64(payload.size()));
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 16), imagetest::crc32Of(payload));
    EXPECT_EQ(file.mid(20), payload);

    const DiskCache::ReadResult read = disk.read(key);
    EXPECT_TRUE(read.found);
    EXPECT_FALSE(read.stale);
    EXPECT_EQ(read.bytes, payload.toStdString());
    EXPECT_FALSE(disk.read("prd|other").found);
}

TEST_F(DiskCacheTest, BlankEnvironmentUsesDefaultFolderAndBlankRootDisables)
{
    EXPECT_EQ(cache(0, 0, "").folder(), dir.filePath("image/default"));
    EXPECT_EQ(cache(0, 0, "  ").folder(), dir.filePath("image/default"));
    EXPECT_EQ(cache(0, 0, " uat ").folder(), dir.filePath("image/uat"));

    DiskCache none("  ", "prd", 0, 0, 0);
    EXPECT_FALSE(none.enabled());
    EXPECT_TRUE(none.pathForKey("k").isEmpty());
    EXPECT_FALSE(none.write("k", "x"));
    EXPECT_FALSE(none.clear());
}

TEST_F(DiskCacheTest, RootThatCannotBeCreatedDisablesTheLayer)
{
    const QString blocker = dir.filePath("a-file");
    ASSERT_TRUE(writeFile(blocker, "x"));
    ZRTestLogCapture log;
    DiskCache disk(blocker, "prd", 0, 0, 0);
    EXPECT_FALSE(disk.enabled());
    EXPECT_TRUE(log.contains("[image] cache dir unavailable: " + blocker.toStdString() + "/image/prd")) << log.dump();
    EXPECT_FALSE(disk.write("k", "bytes"));
    EXPECT_FALSE(disk.read("k").found);
    EXPECT_TRUE(disk.listEntries().empty());
}

TEST_F(DiskCacheTest, DamagedFilesAreMissesAndStayInPlace)
{
    DiskCache disk = cache();
    const QString key = "prd|k";
    const QByteArray payload(100, 'p');
    ASSERT_TRUE(disk.write(key, payload.toStdString()));
    const QString path = disk.pathForKey(key);
    const QByteArray good = readFile(path);

    auto with = [&](qsizetype at, const QByteArray &bytes) { return QByteArray(good).replace(at, bytes.size(), bytes); };
    QByteArray lastByteChanged = good;
    lastByteChanged[lastByteChanged.size() - 1] = 'q';
    QByteArray shortLength = good;
    qToLittleEndian<quint64>(quint64(payload.size() - 1), shortLength.data() + 8);

    const struct
    {
        const char *what;
        QByteArray content;
    } cases[] = {
        {"last byte changed", lastByteChanged},
        {"19 bytes", good.left(19)},
        {"version 2", with(4, QByteArray("\x02\x00", 2))},
        {"non-zero flags", with(6, QByteArray("\x01\x00", 2))},
        {"length one less", shortLength},
        {"wrong magic", with(0, "ZRIX")},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(writeFile(path, c.content));
        EXPECT_FALSE(disk.read(key).found) << c.what;
        EXPECT_EQ(readFile(path), c.content) << c.what;
    }
}

TEST_F(DiskCacheTest, AWriteTheDiskCannotHoldLeavesTheOldEntryAndFails)
{
    DiskCache disk = cache();
    const QString key = "prd|https://a.com/x.png";
    ASSERT_TRUE(disk.write(key, "old entry"));
    const QString path = disk.pathForKey(key);
    const QByteArray before = readFile(path);
    const int64_t total = disk.total();
    ZRTestLogCapture log;
    {
        ZRFileSizeLimit full(4096);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(disk.write(key, std::string(8192, 'n')));
    }
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(disk.read(key).bytes, "old entry");
    EXPECT_EQ(disk.total(), total);
    // Nothing is left beside it.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    EXPECT_TRUE(log.contains("[image] write cache file failed: " + path.toStdString())) << log.dump();
}

TEST_F(DiskCacheTest, EntrySizeLimitAndTotals)
{
    DiskCache disk = cache();
    ZRTestLogCapture log;
    EXPECT_FALSE(disk.write("prd|big", std::string(kDefaultMax + 1, 'x')));
    EXPECT_TRUE(log.contains("[image] entry too large for disk cache: 4194305 bytes")) << log.dump();
    EXPECT_TRUE(disk.write("prd|big", std::string(kDefaultMax, 'x')));
    EXPECT_FALSE(disk.write("prd|empty", ""));
    const int64_t afterBig = disk.total();
    EXPECT_EQ(afterBig, kDefaultMax + 20);

    ASSERT_TRUE(disk.write("prd|k", std::string(1000, 'a')));
    EXPECT_EQ(disk.total(), afterBig + 1020);
    ASSERT_TRUE(disk.write("prd|k", std::string(600, 'b')));
    EXPECT_EQ(disk.total(), afterBig + 620);
    EXPECT_EQ(disk.refreshTotal(), afterBig + 620);
    EXPECT_EQ(disk.listEntries().size(), 2u);
}

TEST_F(DiskCacheTest, StaleAfterTimeToLiveAndNeverWithoutOne)
{
    const QString key = "prd|k";
    DiskCache withTtl = cache(604800);
    ASSERT_TRUE(withTtl.write(key, "bytes"));
    ASSERT_TRUE(imagetest::ageFile(withTtl.pathForKey(key), 604801));
    const DiskCache::ReadResult stale = withTtl.read(key);
    EXPECT_TRUE(stale.found);
    EXPECT_TRUE(stale.stale);
    EXPECT_EQ(stale.bytes, "bytes");

    DiskCache noTtl = cache(0);
    EXPECT_TRUE(noTtl.read(key).found);
    EXPECT_FALSE(noTtl.read(key).stale);
}

TEST_F(DiskCacheTest, TrimRemovesOldestUntilEightyPercentOfBudget)
{
    // Five entries of 260 bytes (240 + header): 1300 over a budget of 1000.
    DiskCache disk = cache(0, 1000);
    for (int i = 0; i < 5; ++i) {
        const QString key = QString("prd|k%1").arg(i);
        ASSERT_TRUE(disk.write(key, std::string(240, char('a' + i))));
        ASSERT_TRUE(imagetest::ageFile(disk.pathForKey(key), 1000 - i * 100)); // k0 oldest
    }
    EXPECT_EQ(disk.refreshTotal(), 1300);
    EXPECT_EQ(disk.trim(0.8), 520);
    EXPECT_EQ(disk.total(), 780);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QFileInfo::exists(disk.pathForKey(QString("prd|k%1").arg(i))), i >= 2) << i;
    EXPECT_EQ(disk.trim(0.8), 0); // within budget
}

TEST_F(DiskCacheTest, RecentReadProtectsAnOldFileFromTrimming)
{
    DiskCache disk = cache(0, 1000);
    for (int i = 0; i < 5; ++i) {
        const QString key = QString("prd|k%1").arg(i);
        ASSERT_TRUE(disk.write(key, std::string(240, 'x')));
        ASSERT_TRUE(imagetest::ageFile(disk.pathForKey(key), 1000 - i * 100));
    }
    ASSERT_TRUE(disk.read("prd|k0").found);
    disk.trim(0.8);
    EXPECT_TRUE(QFileInfo::exists(disk.pathForKey("prd|k0")));
    EXPECT_FALSE(QFileInfo::exists(disk.pathForKey("prd|k1")));
    EXPECT_FALSE(QFileInfo::exists(disk.pathForKey("prd|k2")));
}

TEST_F(DiskCacheTest, EnvironmentThatIsNoPlainFolderNameStaysInsideTheCache)
{
    // A file beside the cache that clearing must not reach.
    QFile outside(dir.filePath("image/keep.zrimg"));
    QDir().mkpath(dir.filePath("image"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    for (const char *env : {"../x", "..", ".", "a/b", "/tmp", "..\\x", "../.."}) {
        SCOPED_TRACE(env);
        DiskCache disk = cache(0, 0, env);
        EXPECT_EQ(disk.folder(), dir.filePath("image/default"));
        EXPECT_TRUE(disk.clear());
        EXPECT_TRUE(outside.exists());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
}

TEST_F(DiskCacheTest, ClearRemovesEverythingAndKeepsTheFolder)
{
    DiskCache disk = cache();
    ASSERT_TRUE(disk.write("prd|a", "aaa"));
    ASSERT_TRUE(disk.write("prd|b", "bbb"));
    EXPECT_TRUE(disk.clear());
    EXPECT_EQ(disk.total(), 0);
    EXPECT_TRUE(disk.listEntries().empty());
    EXPECT_TRUE(QFileInfo(disk.folder()).isDir());
    EXPECT_TRUE(disk.enabled());
    EXPECT_TRUE(disk.write("prd|a", "again"));
}
