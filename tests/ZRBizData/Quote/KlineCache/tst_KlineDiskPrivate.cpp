// The K-line cache is private to its user whatever the process's file mode
// mask, never falls back to a shared folder when none is given, and reads a
// file straight into its bars exactly as the whole-buffer decoder reads it.
#include "KlineCacheTestSupport.h"

#include "ZRBizData/Quote/KlineCache/ZRKlineDiskStore.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineFile.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace klinecachetest;

namespace {

// Every permission bit the owner does not need; masking with it must leave nothing on a private
// file or folder.
constexpr QFileDevice::Permissions kGroupOrOther = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// A permissive mode mask for the test's duration: what the store writes must
// be private by itself.
class OpenUmask
{
public:
    // The mask belongs to the whole process, so the destructor puts the old one back for the tests
    // that follow.
    OpenUmask() : m_old(::umask(022)) {}
    ~OpenUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

} // namespace

// With mask 022, a file created with the usual 0666 would end up as 0644, readable by all. The
// checks therefore pass only if the store restricts permissions itself.
TEST(KlineDiskPrivate, FoldersAndFilesAreOwnerOnly)
{
    OpenUmask mask;
    QTemporaryDir base;
    ZRKlineDiskStore store(base.path(), QString(), kEnv, kBaseUrl);
    ASSERT_TRUE(store.save(kCode, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 5), 3, true, 1, 2));
    // Replaced files stay private too.
    ASSERT_TRUE(store.save(kCode, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 6), 3, false, 0, 0));
    const QString file = store.filePathFor(kCode, ZRKlineType::Day, ZRAdjustType::None);
    EXPECT_EQ(QFile::permissions(file) & kGroupOrOther, QFileDevice::Permissions());
    EXPECT_TRUE(QFile::permissions(file) & QFileDevice::ReadOwner);
    // Climbs from the code folder through market, environment and root folders, and stops at the
    // temporary base, which the store did not create.
    for (QString dir = QFileInfo(file).path(); dir != base.path(); dir = QFileInfo(dir).path())
        EXPECT_EQ(QFile::permissions(dir) & kGroupOrOther, QFileDevice::Permissions()) << dir.toStdString();
    EXPECT_EQ(store.load(kCode, ZRKlineType::Day, ZRAdjustType::None, 3)->list.size(), 6);
}

// An empty temp base means there is no second choice: a bad preferred base is reported as degraded
// but not replaced.
TEST(KlineDiskPrivate, NoTempBaseMeansNoFallback)
{
    QTemporaryDir base;
    const QString plainFile = base.filePath(QStringLiteral("file"));
    ASSERT_TRUE(writeBytes(plainFile, "x"));

    bool degraded = false;
    // The base is a plain file, so no folder can be made below it. The path is still returned, and
    // the flag tells the caller that it is unusable.
    EXPECT_EQ(ZRKlineDiskStore::chooseRoot(plainFile, QString(), &degraded), plainFile + QStringLiteral("/kline"));
    EXPECT_TRUE(degraded);
    ZRKlineDiskStore unwritable(plainFile, QString(), kEnv, kBaseUrl);
    EXPECT_FALSE(unwritable.save(kCode, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 2), 3, true, 1, 2));
    EXPECT_FALSE(unwritable.load(kCode, ZRKlineType::Day, ZRAdjustType::None, 3).has_value());

    // Without any base nothing is read or written anywhere.
    EXPECT_TRUE(ZRKlineDiskStore::chooseRoot(QString(), QString(), nullptr).isEmpty());
    // An empty root must turn saves and loads into failures; used as a prefix, it would give paths
    // starting at the file system's root.
    ZRKlineDiskStore nowhere(QString(), QString(), kEnv, kBaseUrl);
    EXPECT_TRUE(nowhere.root().isEmpty());
    EXPECT_FALSE(nowhere.save(kCode, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 2), 3, true, 1, 2));
    EXPECT_FALSE(nowhere.load(kCode, ZRKlineType::Day, ZRAdjustType::None, 3).has_value());
}

// Two readers of one format must agree on every input. For each case both accept or both refuse,
// and accepted contents must match.
TEST(KlineDiskPrivate, ReadingAFileMatchesDecodingItsBytes)
{
    // Each URL letter takes two bytes, so the length argument sets the header's size: 10 letters
    // give 98 bytes up to and including the count, 700 give 1478.
    const auto header = [](int urlLength) {
        return ZRKlineFileHeader{kEnv, QString(urlLength, u'u'), kCode, ZRKlineType::Min1, ZRAdjustType::Forward,
                                 3, 1700000000, 11, 12};
    };
    QByteArray oddText = zrEncodeKlineFile(header(10), bars(1, 3));
    // The length of "prd" is 6, and setting the lowest bit makes it 7, which cannot hold whole
    // UTF-16 units.
    oddText[6] = char(oddText[6] | 1); // the env's byte length made odd
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"short header", zrEncodeKlineFile(header(10), bars(1, 3))},
        {"header longer than the first read", zrEncodeKlineFile(header(700), bars(1, 40))},
        {"header ending at the first read", zrEncodeKlineFile(header(190), bars(1, 2))},
        {"no bars", zrEncodeKlineFile(header(10), {})},
        {"null texts", zrEncodeKlineFile(ZRKlineFileHeader{}, bars(1, 1))},
        {"cut in the bars", zrEncodeKlineFile(header(10), bars(1, 3)).chopped(5)},
        {"cut in the header", zrEncodeKlineFile(header(700), bars(1, 3)).left(600)},
        {"a byte after the bars", zrEncodeKlineFile(header(10), bars(1, 3)) + "x"},
        {"odd text length", oddText},
        {"too short", QByteArray("ZRLK")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer device;
        device.setData(c.bytes);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        const std::optional<ZRKlineFileContents> read = zrReadKlineFile(device, c.bytes.size());
        const std::optional<ZRKlineFileContents> decoded = zrDecodeKlineFile(c.bytes);
        // Whether a case should be accepted is not stated here, only that both readers give the
        // same verdict.
        ASSERT_EQ(read.has_value(), decoded.has_value());
        if (!read)
            continue;
        EXPECT_TRUE(sameBars(read->bars, decoded->bars));
        // Covers the header as well: encoding what was read must restore the input, including null
        // strings.
        EXPECT_EQ(zrEncodeKlineFile(read->header, read->bars), c.bytes) << "the file again, byte for byte";
    }
}
