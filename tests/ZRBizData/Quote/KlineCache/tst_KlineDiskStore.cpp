/*
 * Exercises the K-line disk store against real files in temporary folders: loading, saving,
 * choosing a root, naming paths, deleting and evicting. Most tests plant a file with the encoder
 * or through save(), make one call, and then look at the result, the bytes on disk and the
 * captured log. The log texts are part of what is checked, so rewording a message in the store
 * breaks tests here. Each test has a temporary base of its own and shares no files with the
 * others.
 */
#include "KlineCacheTestSupport.h"

#include "ZRBizData/Quote/KlineCache/ZRKlineCachePaths.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineDiskStore.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineFile.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "common/ZRFileSizeLimit.h"
#include "common/ZRTestLogCapture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>

#include <functional>

using namespace klinecachetest;

namespace {


// A header that the default store accepts for this code, with power 3 and no full-refresh range.
// The save time lies 100 seconds back.
ZRKlineFileHeader headerFor(const QString &code, ZRKlineType type = ZRKlineType::Day,
                            ZRAdjustType adjust = ZRAdjustType::None)
{
    return ZRKlineFileHeader{kEnv, kBaseUrl, code, type, adjust, 3, QDateTime::currentSecsSinceEpoch() - 100, 0, 0};
}

// Decodes the file directly, without the store's checks on identity, server or power. A missing
// file gives nullopt too, since its empty bytes do not decode.
std::optional<ZRKlineFileHeader> headerOnDisk(const QString &path)
{
    const auto file = zrDecodeKlineFile(readBytes(path));
    if (!file)
        return std::nullopt;
    return file->header;
}

// Must return void, because the fatal gtest assertions used here leave the function with a plain
// return. A failure ends this helper but not the calling test.
void setModified(const QString &path, const QDateTime &when)
{
    QFile file(path);
    // ReadWrite keeps the content; WriteOnly alone would truncate the file, and its size matters
    // to the eviction test.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

} // namespace

// Every refused load must log why, and the planted file must survive the refusal.
TEST(KlineDiskStore, MissesNameTheirReason)
{
    QTemporaryDir base;
    ZRKlineDiskStore store(base.path(), base.path(), kEnv, kBaseUrl);
    // Same root and environment but a null base URL, which switches the comparison of base URLs
    // off.
    ZRKlineDiskStore anyServer(base.path(), base.path(), kEnv, QString());
    const QString path = store.filePathFor(kCode, ZRKlineType::Day, ZRAdjustType::None);

    using Edit = std::function<void(ZRKlineFileHeader &, QList<ZRKlineItem> &)>;
    // The edit changes the header or the bars before they are encoded, while the file is always
    // planted at the path of kCode, day, unadjusted. An edited identity therefore contradicts the
    // place where the file lies.
    struct Case
    {
        const char *name;
        Edit edit;
        // 0 accepts any power the file may carry, but the file must still have a positive one.
        int expectedPower;
        const char *reason; // nullptr: a hit
        ZRKlineDiskStore *reader;
    };
    // Each case changes one thing, so the reason logged does not depend on the order in which the
    // store makes its checks. Power 2 shows the rule for expectations: refused when 3 is expected,
    // a hit when 0 is.
    const Case cases[] = {
        {"as written", [](auto &, auto &) {}, 3, nullptr, &store},
        {"another code", [](auto &h, auto &) { h.code = QStringLiteral("hk00701"); }, 3, "identity", &store},
        {"another type", [](auto &h, auto &) { h.ktype = ZRKlineType::Week; }, 3, "identity", &store},
        {"another adjustment", [](auto &h, auto &) { h.adjust = ZRAdjustType::Forward; }, 3, "identity", &store},
        {"another env", [](auto &h, auto &) { h.env = QStringLiteral("uat"); }, 3, "env", &store},
        {"another base URL", [](auto &h, auto &) { h.baseUrl = QStringLiteral("http://x/"); }, 3, "baseUrl", &store},
        {"base URL not compared by a store without one",
         [](auto &h, auto &) { h.baseUrl = QStringLiteral("http://x/"); }, 3, nullptr, &anyServer},
        {"power 0", [](auto &h, auto &) { h.power = 0; }, 0, "power-missing", &store},
        {"power -2", [](auto &h, auto &) { h.power = -2; }, 0, "power-missing", &store},
        {"power 2, 3 expected", [](auto &h, auto &) { h.power = 2; }, 3, "power-mismatch", &store},
        {"power 2, any expected", [](auto &h, auto &) { h.power = 2; }, 0, nullptr, &store},
        {"no bars", [](auto &, auto &b) { b.clear(); }, 3, "unparsable", &store},
        {"more than 100000 bars", [](auto &, auto &b) { b = bars(1, 100001); }, 3, "unparsable", &store},
        {"100000 bars", [](auto &, auto &b) { b = bars(1, 100000); }, 3, nullptr, &store},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ZRKlineFileHeader header = headerFor(kCode);
        QList<ZRKlineItem> list = bars(20240102, 5);
        c.edit(header, list);
        ASSERT_TRUE(writeBytes(path, zrEncodeKlineFile(header, list)));

        // Created after the file is planted and anew for each case, so the line found belongs to
        // this load.
        ZRTestLogCapture log;
        const auto record = c.reader->loadWithMeta(kCode, ZRKlineType::Day, ZRAdjustType::None, c.expectedPower);
        if (!c.reason) {
            ASSERT_TRUE(record.has_value()) << log.dump();
            EXPECT_TRUE(sameBars(record->data.list, list));
            EXPECT_EQ(record->data.power, header.power);
            EXPECT_TRUE(log.contains("[kline-cache] hit code=hk00700 ktype=0 adjust=0")) << log.dump();
            continue;
        }
        EXPECT_FALSE(record.has_value());
        const std::string line = std::string("[kline-cache] miss(") + c.reason + ") code=hk00700 ktype=0 adjust=0";
        EXPECT_TRUE(log.contains(line)) << log.dump();
        EXPECT_TRUE(QFileInfo::exists(path)) << "a refused file stays on disk";
    }

    // Bytes that are no file at all: logged with their size; a missing file is silent.
    const QByteArray good = zrEncodeKlineFile(headerFor(kCode), bars(20240102, 5));
    // The version follows the four magic bytes, so offset 4 turns version 1 into version 2.
    const QByteArray version2 = QByteArray(good).replace(4, 2, QByteArray("\x02\x00", 2));
    // One byte too many, an unknown version, and a last bar without its final 8-byte field.
    for (const QByteArray &bytes : QList<QByteArray>{good + QByteArray("x"), version2, good.left(good.size() - 8)}) {
        ASSERT_TRUE(writeBytes(path, bytes));
        ZRTestLogCapture log;
        EXPECT_FALSE(store.load(kCode, ZRKlineType::Day, ZRAdjustType::None, 0).has_value());
        EXPECT_TRUE(log.contains(fmt::format("[kline-cache] miss(unparsable) code=hk00700 ktype=0 adjust=0 bytes={}",
                                             bytes.size())))
            << log.dump();
    }
    // A file that is not there is the normal state of a cache, so it must leave no log record at
    // all.
    ASSERT_TRUE(QFile::remove(path));
    ZRTestLogCapture quiet;
    EXPECT_FALSE(store.load(kCode, ZRKlineType::Day, ZRAdjustType::None, 0).has_value());
    EXPECT_TRUE(quiet.records().empty()) << quiet.dump();

    // A folder where the file should be cannot be read.
    ASSERT_TRUE(QDir().mkpath(path));
    ZRTestLogCapture unreadable;
    EXPECT_FALSE(store.load(kCode, ZRKlineType::Day, ZRAdjustType::None, 0).has_value());
    EXPECT_TRUE(unreadable.contains("[kline-cache] miss(unreadable) code=hk00700 path=")) << unreadable.dump();
}

// Follows one file through partial and full saves. Only a full save may move the refresh time and
// range; a partial one replaces the bars and carries the old refresh fields over.
TEST(KlineDiskStore, SavesKeepTheLastFullRefresh)
{
    QTemporaryDir base;
    ZRKlineDiskStore store(base.path(), base.path(), kEnv, kBaseUrl);
    const QString path = store.filePathFor(kCode, ZRKlineType::Min1, ZRAdjustType::None);
    // A day back, far enough from now that a carried-over time cannot be mistaken for a fresh one.
    const qint64 dayAgo = QDateTime::currentSecsSinceEpoch() - 86400;

    // An older file from a full refresh a day ago.
    ZRKlineFileHeader old = headerFor(kCode, ZRKlineType::Min1);
    old.power = 2;
    old.savedAtSec = dayAgo;
    old.fullFromTime = 202401020930;
    old.fullToTime = 202401021600;
    ASSERT_TRUE(writeBytes(path, zrEncodeKlineFile(old, bars(202401020930, 3))));

    // Not full, no power given: refresh fields and power stay the old file's.
    ASSERT_TRUE(store.save(kCode, ZRKlineType::Min1, ZRAdjustType::None, bars(202401021000, 4), 0, false, 9, 9));
    auto h = headerOnDisk(path);
    ASSERT_TRUE(h.has_value());
    EXPECT_EQ(h->power, 2);
    EXPECT_EQ(h->savedAtSec, dayAgo);
    EXPECT_EQ(h->fullFromTime, 202401020930);
    EXPECT_EQ(h->fullToTime, 202401021600);
    // Four bars, not seven: a save replaces the old list and does not merge with it.
    EXPECT_EQ(store.load(kCode, ZRKlineType::Min1, ZRAdjustType::None, 0)->list.size(), 4);

    // Not full with a power: that power.
    ASSERT_TRUE(store.save(kCode, ZRKlineType::Min1, ZRAdjustType::None, bars(202401021000, 4), 4, false, 0, 0));
    EXPECT_EQ(headerOnDisk(path)->power, 4);
    EXPECT_EQ(headerOnDisk(path)->savedAtSec, dayAgo);

    // Full: now and the range given.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    // The flag after the power marks a full save, which makes the two times that follow count.
    ASSERT_TRUE(store.save(kCode, ZRKlineType::Min1, ZRAdjustType::None, bars(202401030930, 2), 3, true,
                           202401030930, 202401030931));
    h = headerOnDisk(path);
    EXPECT_GE(h->savedAtSec, before);
    EXPECT_EQ(h->fullFromTime, 202401030930);
    EXPECT_EQ(h->fullToTime, 202401030931);

    // An old file with no refresh time: the save counts as the first one.
    old.savedAtSec = 0;
    ASSERT_TRUE(writeBytes(path, zrEncodeKlineFile(old, bars(202401020930, 3))));
    // Power 0 still works here because the planted file supplies its 2; only the missing time is
    // filled in with the present.
    ASSERT_TRUE(store.save(kCode, ZRKlineType::Min1, ZRAdjustType::None, bars(202401021000, 1), 0, false, 0, 0));
    EXPECT_GE(headerOnDisk(path)->savedAtSec, before);

    // No old file: range 0, and without a power nothing is written.
    const QString other = store.filePathFor(QStringLiteral("us.AAPL"), ZRKlineType::Day, ZRAdjustType::None);
    {
        // Without a power from the caller or an old file, the result would be a file that every
        // load refuses as power-missing, so the save is skipped.
        ZRTestLogCapture log;
        EXPECT_FALSE(store.save(QStringLiteral("us.AAPL"), ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 2), 0,
                                false, 0, 0));
        EXPECT_TRUE(log.contains("[kline-cache] skip save(no power) code=us.AAPL ktype=0")) << log.dump();
        EXPECT_FALSE(QFileInfo::exists(other));
    }
    // A first partial save with a power is written, but its range 5 to 6 is dropped and 0 stored:
    // no full refresh has covered it.
    ASSERT_TRUE(store.save(QStringLiteral("us.AAPL"), ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 2), 4,
                           false, 5, 6));
    EXPECT_EQ(headerOnDisk(other)->fullFromTime, 0);
    EXPECT_EQ(headerOnDisk(other)->fullToTime, 0);
    EXPECT_GE(headerOnDisk(other)->savedAtSec, before);

    // No bars: nothing, silently.
    ZRTestLogCapture log;
    // A full save with a valid power still fails on an empty list, and must not touch the log.
    EXPECT_FALSE(store.save(kCode, ZRKlineType::Min1, ZRAdjustType::None, {}, 3, true, 1, 2));
    EXPECT_TRUE(log.records().empty()) << log.dump();
}

// Provokes two failures at different stages, making the folder and putting the finished file in
// place. Each has a log line of its own.
TEST(KlineDiskStore, FailedWritesLeaveTheOldFile)
{
    QTemporaryDir base;
    ZRKlineDiskStore store(base.path(), base.path(), kEnv, kBaseUrl);
    const QString path = store.filePathFor(kCode, ZRKlineType::Day, ZRAdjustType::None);

    // The code folder's place taken by a plain file: the folder cannot be made.
    ASSERT_TRUE(writeBytes(QFileInfo(QFileInfo(path).path()).path() + QStringLiteral("/") + kCode, "x"));
    {
        ZRTestLogCapture log;
        EXPECT_FALSE(store.save(kCode, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 2), 3, true, 1, 2));
        EXPECT_TRUE(log.contains("[kline-cache] write failed(mkpath) code=hk00700 path=")) << log.dump();
    }

    // A folder in the file's place: the commit cannot replace it.
    const QString code = QStringLiteral("hk00005");
    const QString blocked = store.filePathFor(code, ZRKlineType::Day, ZRAdjustType::None);
    // The inner folder makes the obstacle non-empty, so that it cannot be replaced by a rename or
    // removed as an empty folder.
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inner")));
    ZRTestLogCapture log;
    EXPECT_FALSE(store.save(code, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 2), 3, true, 1, 2));
    // The size can be worked out from another header, because power and times have fixed widths;
    // only the string lengths and the number of bars change it.
    EXPECT_TRUE(log.contains(fmt::format("[kline-cache] write failed code=hk00005 ktype=0 adjust=0 bytes={}",
                                         zrEncodeKlineFile(headerFor(code), bars(20240102, 2)).size())))
        << log.dump();
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

// Simulates a full disk by limiting the file size, then checks that the old file is intact,
// nothing else is left beside it, and it still loads.
TEST(KlineDiskStore, AWriteTheDiskCannotHoldLeavesTheOldFileAndFails)
{
    QTemporaryDir base;
    ZRKlineDiskStore store(base.path(), QString(), kEnv, kBaseUrl);
    const QString path = store.filePathFor(kCode, ZRKlineType::Day, ZRAdjustType::None);
    ASSERT_TRUE(store.save(kCode, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 2), 3, true, 1, 2));
    const QByteArray before = readBytes(path);
    ZRTestLogCapture log;
    {
        // Room for no more than the old file.
        ZRFileSizeLimit full(rlim_t(before.size()));
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(store.save(kCode, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 20), 3, true, 1, 2));
    }
    EXPECT_EQ(readBytes(path), before);
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
    // found.
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});
    EXPECT_TRUE(log.contains("[kline-cache] write failed code=hk00700 ktype=0 adjust=0")) << log.dump();
    EXPECT_EQ(store.load(kCode, ZRKlineType::Day, ZRAdjustType::None, 3)->list.size(), 2);
}

// The warning belongs to the constructor, and later saves fail quietly; otherwise every save on
// such a machine would repeat it.
TEST(KlineDiskStore, ARootThatCannotBeWrittenWithoutFallbackSavesNothingAndSaysSoOnce)
{
    QTemporaryDir base;
    // A plain file where the root folder belongs: not even root can write below it.
    ASSERT_TRUE(writeBytes(base.filePath(QStringLiteral("kline")), "x"));
    // Must exist before the store, whose constructor writes the warning.
    ZRTestLogCapture log;
    ZRKlineDiskStore store(base.path(), QString(), kEnv, kBaseUrl);
    EXPECT_TRUE(store.degraded());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(store.save(kCode, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 2), 3, true, 1, 2));
    int warnings = 0;
    // Counts warnings over the construction and all three saves, so one more from any save would
    // fail the test.
    for (const ZRTestLogCapture::Record &record : log.records())
        warnings += record.level == zr::kZRLogWarning ? 1 : 0;
    EXPECT_EQ(warnings, 1) << log.dump();
    EXPECT_TRUE(log.contains("[kline-cache] cache dir not writable, no fallback, saves are off: " + base.path().toStdString()))
        << log.dump();
    EXPECT_FALSE(log.contains("fallback to temp")) << log.dump();
}

// Codes and environments become folder names. The test covers the cleaning of single names, the
// index keys, the full paths, and finally a real save with hostile names.
TEST(KlineDiskStore, PathsStayBelowTheRoot)
{
    struct NameCase
    {
        QString text;
        QString name;
    };
    // Each UTF-16 unit other than an ASCII letter, digit, dot, dash or underscore becomes one
    // underscore. An empty name becomes "unknown". A name of dots alone loses them, since "." and
    // ".." would move within the tree, while "..x" is an ordinary name and stays.
    const NameCase names[] = {
        {QStringLiteral("hk00700"), QStringLiteral("hk00700")},
        {QStringLiteral("A-b.c_9"), QStringLiteral("A-b.c_9")},
        {QStringLiteral("us/AAPL"), QStringLiteral("us_AAPL")},
        {QStringLiteral("a\\b c"), QStringLiteral("a_b_c")},
        {QStringLiteral("hk\u4E2D\u00E9"), QStringLiteral("hk__")},
        {QString(), QStringLiteral("unknown")},
        {QStringLiteral("."), QStringLiteral("_")},
        {QStringLiteral(".."), QStringLiteral("__")},
        {QStringLiteral("..."), QStringLiteral("___")},
        {QStringLiteral("..x"), QStringLiteral("..x")},
    };
    for (const NameCase &c : names)
        EXPECT_EQ(zrSanitizePathPart(c.text), c.name) << c.text.toStdString();
    EXPECT_EQ(zrKlineFileName(ZRKlineType::Day, ZRAdjustType::None), QStringLiteral("day_noward.klc"));
    EXPECT_EQ(zrKlineFileName(ZRKlineType::Min10, ZRAdjustType::Backward), QStringLiteral("min10_backward.klc"));
    // The key joins the code and the numeric values of type and adjustment; min5 is 4 and no
    // adjustment is 0.
    EXPECT_EQ(ZRKlineDiskStore::indexKey(kCode, ZRKlineType::Min5, ZRAdjustType::None), QStringLiteral("hk00700|4|0"));
    // A code is taken as written, placeholders and all: no two securities share a key.
    EXPECT_EQ(ZRKlineDiskStore::indexKey(QStringLiteral("us%2"), ZRKlineType::Min5, ZRAdjustType::None),
              QStringLiteral("us%2|4|0"));
    // If the parts were filled in with chained QString::arg calls, the %2 inside the first code
    // would be replaced by the type 4, and both codes would give "us4|4|0".
    EXPECT_NE(ZRKlineDiskStore::indexKey(QStringLiteral("us%2"), ZRKlineType::Min5, ZRAdjustType::None),
              ZRKlineDiskStore::indexKey(QStringLiteral("us4"), ZRKlineType::Min5, ZRAdjustType::None));

    QTemporaryDir base;
    ZRKlineDiskStore store(base.path(), base.path(), kEnv, kBaseUrl);
    struct PathCase
    {
        QString code;
        QString relative;
    };
    // The market folder is the code's first two characters in lower case, or "xx" if there are
    // fewer than two. The code folder keeps its case, so HK00700 and hk00700 share a market folder
    // but not a code folder.
    const PathCase paths[] = {
        {QStringLiteral("A"), QStringLiteral("prd/xx/A/day_noward.klc")},
        {QStringLiteral("HK00700"), QStringLiteral("prd/hk/HK00700/day_noward.klc")},
        {QStringLiteral("hk00700"), QStringLiteral("prd/hk/hk00700/day_noward.klc")},
        {QStringLiteral("us/AAPL"), QStringLiteral("prd/us/us_AAPL/day_noward.klc")},
        {QStringLiteral("\u00E9x"), QStringLiteral("prd/_x/_x/day_noward.klc")},
        {QString(), QStringLiteral("prd/xx/unknown/day_noward.klc")},
        {QStringLiteral(".."), QStringLiteral("prd/__/__/day_noward.klc")},
    };
    for (const PathCase &c : paths)
        EXPECT_EQ(store.filePathFor(c.code, ZRKlineType::Day, ZRAdjustType::None),
                  store.root() + u'/' + c.relative) << c.code.toStdString();

    // An environment and a code of ".." read and write inside the root.
    const QString dots = QStringLiteral("..");
    ZRKlineDiskStore dotted(base.path(), base.path(), dots, kBaseUrl);
    ASSERT_TRUE(dotted.save(dots, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 3), 2, true, 20240102, 20240104));
    // The canonical path has links and dot segments resolved, so it shows where the file really
    // landed.
    const QString written = QFileInfo(dotted.filePathFor(dots, ZRKlineType::Day, ZRAdjustType::None)).canonicalFilePath();
    EXPECT_EQ(written, QFileInfo(dotted.root()).canonicalFilePath() + QStringLiteral("/__/__/__/day_noward.klc"));
    // Had one of the ".." parts climbed out, another entry would stand beside the root folder.
    EXPECT_EQ(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"kline"});
    const auto back = dotted.load(dots, ZRKlineType::Day, ZRAdjustType::None, 2);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->list.size(), 3);
}

// The preferred base wins if it can be written, then the temp base. The returned path ends in
// "/kline" in either case.
TEST(KlineDiskStore, RootChoice)
{
    QTemporaryDir base;
    const QString preferred = base.filePath(QStringLiteral("cache"));
    const QString temp = base.filePath(QStringLiteral("tmp"));
    const QString plainFile = base.filePath(QStringLiteral("file"));
    ASSERT_TRUE(writeBytes(plainFile, "x"));

    // Starts as true so that the check below proves the call sets the flag, and does not merely
    // leave it alone.
    bool degraded = true;
    // The cache folder does not exist yet, so choosing it includes creating it.
    EXPECT_EQ(ZRKlineDiskStore::chooseRoot(preferred, temp, &degraded), preferred + QStringLiteral("/kline"));
    EXPECT_FALSE(degraded);
    EXPECT_TRUE(QDir(preferred + QStringLiteral("/kline")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        << "the probe file is removed";

    {
        ZRTestLogCapture log;
        EXPECT_EQ(ZRKlineDiskStore::chooseRoot(plainFile, temp, &degraded), temp + QStringLiteral("/kline"));
        EXPECT_TRUE(degraded);
        EXPECT_TRUE(log.contains("[kline-cache] cache dir not writable, fallback to temp: " + plainFile.toStdString()))
            << log.dump();
        EXPECT_FALSE(log.contains("temp fallback not writable either"));
    }
    {
        ZRTestLogCapture log;
        // With no preferred base there is nothing to fall back from, so that message is absent.
        // The unusable temp root is returned all the same, with a warning. The flag pointer may be
        // null.
        EXPECT_EQ(ZRKlineDiskStore::chooseRoot(QString(), plainFile, nullptr), plainFile + QStringLiteral("/kline"));
        EXPECT_FALSE(log.contains("fallback to temp"));
        EXPECT_TRUE(log.contains("[kline-cache] temp fallback not writable either: " + plainFile.toStdString()
                                 + "/kline"))
            << log.dump();
    }
    {
        ZRTestLogCapture log;
        ZRKlineDiskStore store(plainFile, temp, kEnv, kBaseUrl);
        EXPECT_TRUE(store.degraded());
        EXPECT_TRUE(log.contains("[kline-cache] root=" + temp.toStdString() + "/kline env=prd degraded=true"))
            << log.dump();
    }
}

// Deletes through removeCodeDir() and clearAll() while a folder outside the root, reachable by
// dots and by a link, must keep its file.
TEST(KlineDiskStore, DeletionStaysInsideTheRoot)
{
    QTemporaryDir base;
    ZRKlineDiskStore store(base.path(), base.path(), kEnv, kBaseUrl);
    const QString victim = base.filePath(QStringLiteral("victim"));
    // Carries the cache's own extension, so a deletion that went astray and filtered by name would
    // still hit it.
    ASSERT_TRUE(writeBytes(victim + QStringLiteral("/keep.klc"), "precious"));
    ASSERT_TRUE(store.save(kCode, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 2), 3, true, 1, 2));
    const QString codeDir = store.root() + QStringLiteral("/prd/hk/hk00700");
    ASSERT_TRUE(QFile::link(victim, store.root() + QStringLiteral("/prd/hk/link")));

    // The third path climbs from the code folder over market, environment and root to the base,
    // then enters the victim. The root itself is refused with and without a trailing slash, as
    // removing one code must not take the whole cache, and a folder that does not exist is refused
    // too.
    const QString refused[] = {
        store.root() + QStringLiteral("/../victim"),          // textually below the root
        store.root() + QStringLiteral("/prd/hk/link"),        // a link leading out
        store.root() + QStringLiteral("/prd/hk/hk00700/../../../../victim"),
        store.root(),
        store.root() + QStringLiteral("/"),
        victim,
        store.root() + QStringLiteral("/prd/hk/absent"),
    };
    for (const QString &path : refused) {
        ZRTestLogCapture log;
        EXPECT_FALSE(store.removeCodeDir(path)) << path.toStdString();
        EXPECT_TRUE(log.contains("[kline-cache] refuse to remove outside root: " + path.toStdString())) << log.dump();
    }
    EXPECT_EQ(readBytes(victim + QStringLiteral("/keep.klc")), QByteArray("precious"));

    // A folder with a sub-folder: its files go, the folder cannot.
    ASSERT_TRUE(QDir().mkpath(codeDir + QStringLiteral("/sub")));
    // Removal does not descend into sub-folders. It returns false because the folder remains, even
    // though the cache file in it is already gone.
    EXPECT_FALSE(store.removeCodeDir(codeDir));
    EXPECT_FALSE(QFileInfo::exists(codeDir + QStringLiteral("/day_noward.klc")));
    ASSERT_TRUE(QDir().rmdir(codeDir + QStringLiteral("/sub")));
    // Puts a file back, so the successful removal has something to delete as well.
    ASSERT_TRUE(store.save(kCode, ZRKlineType::Day, ZRAdjustType::None, bars(20240102, 2), 3, true, 1, 2));
    EXPECT_TRUE(store.removeCodeDir(codeDir));
    EXPECT_FALSE(QFileInfo::exists(codeDir));

    // clearAll: nothing to do without a root; a root that is a link to a
    // folder of another name is not emptied.
    const QString other = base.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    ASSERT_TRUE(QFile::link(victim, other + QStringLiteral("/kline")));
    // The preferred and the temp base are the same folder here, so the root is the link whichever
    // of them is chosen.
    ZRKlineDiskStore linked(other, other, kEnv, kBaseUrl);
    {
        ZRTestLogCapture log;
        EXPECT_FALSE(linked.clearAll());
        EXPECT_TRUE(log.contains("[kline-cache] refuse to clear unexpected root: " + other.toStdString() + "/kline"))
            << log.dump();
        EXPECT_EQ(readBytes(victim + QStringLiteral("/keep.klc")), QByteArray("precious"));
    }
    // Removing a link deletes the link itself, not the folder it points to.
    ASSERT_TRUE(QFile::remove(store.root() + QStringLiteral("/prd/hk/link")));
    {
        ZRTestLogCapture log;
        EXPECT_TRUE(store.clearAll());
        EXPECT_TRUE(log.contains("[kline-cache] cleared root=" + store.root().toStdString())) << log.dump();
        EXPECT_FALSE(QFileInfo::exists(store.root()));
        // A second call finds no root folder and still succeeds, so clearing can be repeated.
        EXPECT_TRUE(store.clearAll());
    }
    EXPECT_EQ(readBytes(victim + QStringLiteral("/keep.klc")), QByteArray("precious"));
}

// Fills five codes with equal files, so budgets and results can be counted in files. Going over
// the budget must remove whole codes, the longest unused first, down to 90 % of the budget.
TEST(KlineDiskStore, EvictionRemovesLeastRecentlyUsedCodes)
{
    // All codes have seven characters, which makes their encoded files equally long.
    const QStringList codes = {QStringLiteral("hk00001"), QStringLiteral("hk00002"), QStringLiteral("us.AAPL"),
                               QStringLiteral("us.MSFT"), QStringLiteral("sh60000")};
    // Every code one file of the same size, code i modified i hours after code 0.
    auto populate = [&](ZRKlineDiskStore &store) -> qint64 {
        // Starting a day back keeps all five times in the past, the newest 20 hours old, so a load
        // during the test is more recent than any of them.
        const QDateTime first = QDateTime::currentDateTime().addDays(-1);
        qint64 size = 0;
        for (int i = 0; i < codes.size(); ++i) {
            const QString path = store.filePathFor(codes[i], ZRKlineType::Day, ZRAdjustType::None);
            const QByteArray bytes = zrEncodeKlineFile(headerFor(codes[i]), bars(20240102, 10));
            // EXPECT, not ASSERT, because this lambda returns a value and a fatal assertion needs
            // a void function.
            EXPECT_TRUE(writeBytes(path, bytes));
            setModified(path, first.addSecs(3600 * i));
            size = bytes.size();
        }
        return size;
    };
    // Asks the store's own scan, so a folder that is still there but no longer holds a cache file
    // directly does not appear.
    auto remaining = [&](const ZRKlineDiskStore &store) {
        QStringList left;
        for (const ZRKlineCodeDirInfo &info : store.scanCodeDirs())
            left << info.name;
        left.sort();
        return left;
    };

    struct Case
    {
        const char *name;
        QString protectedCode;
        int blocked;  // index of a code folder that cannot be removed, -1 none
        int touched;  // index of a code loaded right before, -1 none
        int budgetInFiles;
        QStringList left;
        int releasedFiles;
    };
    // A budget of 3 files has a target of 2.7, so after two removals the 3 files left are still
    // too many and a third must go. A total equal to the budget removes nothing. In the load case
    // code 0 is protected and code 1 has just been used, so 2, 3 and 4 go.
    const Case cases[] = {
        {"under the budget", QString(), -1, -1, 5, codes, 0},
        {"oldest first to 90 %", QString(), -1, -1, 3, {codes[3], codes[4]}, 3},
        {"never the protected code", codes[0], -1, -1, 3, {codes[0], codes[4]}, 3},
        {"a load counts as a use", codes[0], -1, 1, 3, {codes[0], codes[1]}, 3},
        // Its file is deleted, the folder stays and does not count.
        {"a folder that stays is not released", QString(), 1, -1, 3, {codes[4]}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir base;
        ZRKlineDiskStore store(base.path(), base.path(), kEnv, kBaseUrl);
        const qint64 size = populate(store);
        QStringList left = c.left;
        left.sort();
        if (c.blocked >= 0) {
            const QString dir = QFileInfo(store.filePathFor(codes[c.blocked], ZRKlineType::Day, ZRAdjustType::None)).path();
            // A sub-folder with a file in it keeps the code folder from being removed, as in the
            // deletion test.
            ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/sub")));
            ASSERT_TRUE(writeBytes(dir + QStringLiteral("/sub/x.klc"), "x"));
        }
        if (c.touched >= 0) {
            // The hit must renew the code's time of use, which the modification times set by
            // populate() stood for until now.
            EXPECT_TRUE(store.load(codes[c.touched], ZRKlineType::Day, ZRAdjustType::None, 0).has_value());
        }
        const qint64 total = size * codes.size();
        // Also shows that the byte in the blocked folder's sub-folder is not counted: the scan
        // must give exactly five file sizes.
        ASSERT_EQ(total, [&] {
            qint64 sum = 0;
            for (const ZRKlineCodeDirInfo &info : store.scanCodeDirs())
                sum += info.bytes;
            return sum;
        }());

        ZRTestLogCapture log;
        const qint64 budget = size * c.budgetInFiles;
        // The return value is the number of bytes released. For the blocked folder its own file
        // does not count, so eviction goes on to code 3 to reach three.
        EXPECT_EQ(store.evict(budget, 0.9, c.protectedCode), size * c.releasedFiles);
        EXPECT_TRUE(log.contains(fmt::format("[kline-cache] scan codes=5 bytes={} budget={}", total, budget)))
            << log.dump();
        if (c.releasedFiles == 0) {
            EXPECT_FALSE(log.contains("evict released")) << log.dump();
        } else {
            // With files of 686 bytes the numbers are 3430 before, a budget of 2058, a target of
            // 1852 after cutting the fraction, 2058 released and 1372 after.
            EXPECT_TRUE(log.contains(fmt::format("[kline-cache] evict released={} before={} after={} budget={} "
                                                 "target={} protected={}",
                                                 size * c.releasedFiles, total, total - size * c.releasedFiles,
                                                 budget, qint64(double(budget) * 0.9), c.protectedCode)))
                << log.dump();
        }
        EXPECT_EQ(remaining(store), left);
    }
}
