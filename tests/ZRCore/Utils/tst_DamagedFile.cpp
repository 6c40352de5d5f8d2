// A store that cannot be read, set aside beside itself: named in one log
// line with where it went, its companions with it, and only the newest two
// copies of a name kept.
#include "ZRCore/Utils/ZRDamagedFile.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "common/ZRFileBytes.h"
#include "common/ZRSetAsideCopies.h"
#include "common/ZRTestLogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Suffixes of companion files: each is added to the store's path to find the file that must move
// along with it.
const QStringList kZRJournal{QStringLiteral("-wal")};

} // namespace

TEST(DamagedFile, OnlyTheNewestTwoCopiesOfANameAreKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.db"));
    QStringList kept;
    // Four rounds against a limit of two: the copies of rounds 0 and 1 must have been removed by
    // the end.
    for (int n = 0; n < 4; ++n) {
        ASSERT_TRUE(zrWriteFileBytes(path, "store " + QByteArray::number(n)));
        ASSERT_TRUE(zrWriteFileBytes(path + QStringLiteral("-wal"), "journal " + QByteArray::number(n)));
        ZRTestLogCapture log;
        const QString aside = ZRDamagedFile::setAside(path, QStringLiteral("garbled"), kZRJournal);
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_TRUE(log.contains(fmt::format("[damaged-file] {} cannot be used (garbled); kept as {}, a new one takes "
                                             "its place",
                                             path, aside)))
            << log.dump();
        kept.append(aside);
    }
    EXPECT_FALSE(QFile::exists(path));
    // mid(2) leaves the paths from rounds 2 and 3, oldest first, which is also the order the
    // listing must have.
    EXPECT_EQ(zrSetAsideCopies(path), kept.mid(2));
    for (int n = 2; n < 4; ++n) {
        EXPECT_EQ(zrFileBytes(kept[n]), "store " + QByteArray::number(n));
        // A companion is found under the copy's new name plus the same suffix, so store and
        // journal can still be matched.
        EXPECT_EQ(zrFileBytes(kept[n] + QStringLiteral("-wal")), "journal " + QByteArray::number(n));
    }
    // The journals of the copies that went, went with them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);

    // Another store of the folder keeps its own two.
    const QString other = dir.filePath(QStringLiteral("store.db2"));
    ASSERT_TRUE(zrWriteFileBytes(other, "other"));
    ASSERT_FALSE(ZRDamagedFile::setAside(other, QStringLiteral("cut")).isEmpty());
    EXPECT_EQ(zrSetAsideCopies(path), kept.mid(2));
    EXPECT_EQ(zrSetAsideCopies(other).size(), 1);
}

TEST(DamagedFile, RemovingTheCopiesTakesTheirCompanionsAndLeavesTheStore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zr_data.db"));
    ASSERT_TRUE(zrWriteFileBytes(path, "garbled"));
    ASSERT_TRUE(zrWriteFileBytes(path + QStringLiteral("-wal"), "journal"));
    ASSERT_FALSE(ZRDamagedFile::setAside(path, QStringLiteral("garbled"), kZRJournal).isEmpty());
    // Puts a folder with content at the store's path: it has to be moveable like a file, and
    // removing the copy later has to delete it with everything inside.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inner")));
    ASSERT_FALSE(ZRDamagedFile::setAside(path, QStringLiteral("a folder in its place"), kZRJournal).isEmpty());
    ASSERT_TRUE(zrWriteFileBytes(path, "new store"));
    ASSERT_EQ(zrSetAsideCopies(path).size(), 2);

    ZRDamagedFile::removeSetAside(path, kZRJournal);
    // Lists folders and hidden entries too, so that no kind of leftover goes unnoticed; only the
    // new store may remain.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("zr_data.db")});
    EXPECT_EQ(zrFileBytes(path), "new store");
}

TEST(DamagedFile, AStoreThatCannotBeMovedIsSaidSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.json"));
    ZRTestLogCapture log;
    // Nothing exists at this path, so the move fails. The caller learns it from the empty result,
    // and the log line ends differently instead of naming a copy.
    EXPECT_TRUE(ZRDamagedFile::setAside(path, QStringLiteral("not an object")).isEmpty());
    EXPECT_TRUE(log.contains(fmt::format("[damaged-file] {} cannot be used (not an object) and could not be moved aside",
                                         path)))
        << log.dump();
}
