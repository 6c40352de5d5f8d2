// The reuse search over real package folders: records, leftovers, adoption by
// digest and the reasons a cached package is dropped.
#include "ZRBizData/Upgrade/ZRUpgradePackageStore.h"
#include "common/ZRTestLogCapture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ZRUpgradePackageStore;

namespace {

const QByteArray kBytes = "installer bytes of a test package";

std::string digest(const QByteArray &b)
{
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex().toStdString();
}

// The permission bits of a file or folder; -1 when it cannot be read.
int modeOf(const QString &path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

class UpgradePackageStore : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = tmp.path() + "/update/sit";
        dir = packageDir(root, 42);
        QDir().mkpath(dir);
        info.id = 42;
        info.packageURL = "https://pkg.example.test/v.exe?ossid=obj-42&sig=1";
        info.sha256 = digest(kBytes);
    }
    void put(const QString &name, const QByteArray &bytes = kBytes)
    {
        QFile f(dir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void record(const std::string &file, const std::string &identity = "obj-42", int64_t id = 42)
    {
        ASSERT_TRUE(writePackageMeta(dir, ZRPackageMeta{id, identity, info.sha256, file, kBytes.size()}));
    }
    bool has(const QString &name) const { return QFile::exists(dir + "/" + name); }

    QTemporaryDir tmp;
    QString root, dir;
    ZRAppUpgradeInfo info;
    ZRTestLogCapture log;
};

} // namespace

TEST_F(UpgradePackageStore, RecordMatchesOrDrops)
{
    struct Case
    {
        const char *name;
        std::string recordFile;
        std::string recordIdentity;
        std::string offerDigest;
        bool reused;
        const char *reason;
        QByteArray bytes = kBytes; // on disk under the record
    };
    QByteArray swapped = kBytes;
    swapped[0] = 'X';
    const Case cases[] = {
        {"match", "v.exe", "obj-42", digest(kBytes), true, nullptr},
        {"upper-case server digest", "v.exe", "obj-42", QByteArray::fromStdString(digest(kBytes)).toUpper().toStdString(), true, nullptr},
        {"file name differs in case", "V.exe", "obj-42", digest(kBytes), false, "reason=file-name-or-size-changed"},
        {"other ossid", "v.exe", "obj-43", digest(kBytes), false, "reason=identity-or-id-changed"},
        // Other bytes of the same size under an intact record.
        {"bytes replaced", "v.exe", "obj-42", digest(kBytes), false, "reason=content-changed", swapped},
        {"other digest", "v.exe", "obj-42", std::string(64, 'b'), false, "reason=sha256-changed"},
        {"no digest", "v.exe", "obj-42", "", false, "reason=sha256-changed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        put("v.exe", c.bytes);
        record(c.recordFile, c.recordIdentity);
        info.sha256 = c.offerDigest;
        const QString found = findCachedPackage(root, info);
        EXPECT_EQ(found.isEmpty(), !c.reused);
        EXPECT_EQ(has("v.exe"), c.reused);
        EXPECT_EQ(has("package.json"), c.reused);
        if (c.reason)
            EXPECT_TRUE(log.contains(c.reason)) << log.dump();
    }
}

TEST_F(UpgradePackageStore, FoldersWithoutARecord)
{
    // Only a record: it goes.
    record("v.exe");
    EXPECT_TRUE(findCachedPackage(root, info).isEmpty());
    EXPECT_FALSE(has("package.json"));

    // A leftover part is passed over silently.
    put(".download.part");
    put("notes.txt");
    EXPECT_TRUE(findCachedPackage(root, info).isEmpty());
    EXPECT_TRUE(has(".download.part"));
    EXPECT_TRUE(log.contains("ignore non-installer file in update dir"));
    EXPECT_FALSE(log.contains(".download.part"));

    // An installer whose digest matches is adopted and recorded; the next search reuses it by its record.
    put("v.exe");
    EXPECT_EQ(findCachedPackage(root, info), dir + "/v.exe");
    EXPECT_TRUE(log.contains("basis=sha256-matched"));
    ASSERT_TRUE(has("package.json"));
    EXPECT_EQ(findCachedPackage(root, info), dir + "/v.exe");
    EXPECT_TRUE(log.contains("[upgrade] SKIP download"));

    // Without a record, a wrong digest or no digest deletes the installer.
    QFile::remove(dir + "/package.json");
    put("w.exe", "other bytes");
    {
        // The newer installer is the candidate.
        QFile newer(dir + "/w.exe");
        ASSERT_TRUE(newer.open(QIODevice::ReadWrite));
        ASSERT_TRUE(newer.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    }
    EXPECT_TRUE(findCachedPackage(root, info).isEmpty());
    EXPECT_FALSE(has("w.exe"));
    EXPECT_TRUE(log.contains("reason=sha256-mismatch"));
    info.sha256.clear();
    EXPECT_TRUE(findCachedPackage(root, info).isEmpty());
    EXPECT_FALSE(has("v.exe"));
}

TEST_F(UpgradePackageStore, PruneAndDiscard)
{
    put("v.exe");
    record("v.exe");
    const QString other = packageDir(root, 7);
    QDir().mkpath(other);
    QFile(other + "/old.exe").open(QIODevice::WriteOnly);
    QFile popup(root + "/popup.json");
    ASSERT_TRUE(popup.open(QIODevice::WriteOnly));
    popup.close();
    put("older.exe");

    pruneOtherPackages(root, dir + "/v.exe");
    EXPECT_TRUE(has("v.exe"));
    EXPECT_TRUE(has("package.json"));
    EXPECT_FALSE(has("older.exe"));
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo::exists(root + "/popup.json"));

    discardAllPackages(root, "dirty-info");
    EXPECT_FALSE(QFileInfo::exists(dir));
    EXPECT_TRUE(QFileInfo::exists(root + "/popup.json"));
    EXPECT_TRUE(log.contains("[upgrade] discard packages (dirty-info): removed 2 file(s) and 1 dir(s), 0 left"));
    discardAllPackages(tmp.path() + "/none", "no-update");
    EXPECT_TRUE(log.contains("[upgrade] discard packages (no-update): update dir absent, nothing to clean"));
}

TEST_F(UpgradePackageStore, HashStopsWhenCancelled)
{
    put("v.exe");
    EXPECT_EQ(sha256OfFile(dir + "/v.exe"), digest(kBytes));
    std::atomic<bool> cancel{true};
    EXPECT_EQ(sha256OfFile(dir + "/v.exe", &cancel), "");
    EXPECT_EQ(sha256OfFile(dir + "/missing.exe"), "");
}

// The installer's copy: a private folder and file of this user's, hashed
// through the handle that wrote it; nothing is left when it does not match.
TEST_F(UpgradePackageStore, LaunchCopyIsPrivateAndVerified)
{
    put("v.exe");
    const QString launchDir = root + "/launch";
    const QString copy = launchCopy(root, dir + "/v.exe", digest(kBytes));
    ASSERT_EQ(copy, launchDir + "/v.exe");
    QFile copied(copy);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), kBytes);
    EXPECT_EQ(modeOf(copy), 0600);
    EXPECT_EQ(modeOf(launchDir), 0700);
    // A second launch replaces the earlier copy.
    EXPECT_EQ(launchCopy(root, dir + "/v.exe", digest(kBytes)), copy);

    // A wrong digest, a package reached through a link, or none: no copy.
    EXPECT_TRUE(launchCopy(root, dir + "/v.exe", std::string(64, 'b')).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(log.contains("[upgrade] launch copy does not match the offer"));
    ASSERT_TRUE(QFile::link(dir + "/v.exe", dir + "/link.exe"));
    EXPECT_TRUE(launchCopy(root, dir + "/link.exe", digest(kBytes)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(launchDir + "/link.exe"));
    EXPECT_TRUE(launchCopy(root, dir + "/missing.exe", digest(kBytes)).isEmpty());

    // A folder opened to others is closed again; a link in its place is refused.
    QFile::setPermissions(launchDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                         | QFile::ExeOther);
    EXPECT_FALSE(launchCopy(root, dir + "/v.exe", digest(kBytes)).isEmpty());
    EXPECT_EQ(modeOf(launchDir), 0700);
    ASSERT_TRUE(QDir(launchDir).removeRecursively());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), launchDir));
    EXPECT_TRUE(launchCopy(root, dir + "/v.exe", digest(kBytes)).isEmpty());
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    EXPECT_TRUE(log.contains("is not a private folder of this user"));
}
