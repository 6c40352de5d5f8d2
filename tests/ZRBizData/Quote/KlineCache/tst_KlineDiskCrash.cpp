// A process killed with SIGKILL while it saves leaves the old file or the new
// one, never a broken one.
#include "KlineCacheTestSupport.h"

#include "ZRBizData/Quote/KlineCache/ZRKlineDiskStore.h"
#include "ZRBizData/Quote/KlineCache/ZRKlineFile.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

using namespace klinecachetest;

namespace {

constexpr int kSmall = 1000;
constexpr int kLarge = 100000; // a few MB: a save takes long enough to be cut

ZRKlineDiskStore storeAt(const QString &base)
{
    return ZRKlineDiskStore(base, base, QStringLiteral("prd"), QStringLiteral("http://127.0.0.1:9/quote"));
}

} // namespace

// Run in a child process by the test below: saves two different series in
// turns, printing a line after each save, until it is killed.
TEST(KlineDiskCrashChild, DISABLED_SaveInALoop)
{
    ZRKlineDiskStore store = storeAt(qEnvironmentVariable("ZR_KLINE_CRASH_BASE"));
    const QList<ZRKlineItem> small = bars(1, kSmall, 1, 1);
    const QList<ZRKlineItem> large = bars(1, kLarge, 1, 2);
    for (int i = 0; i < 100000; ++i) {
        const bool even = i % 2 == 0;
        ASSERT_TRUE(store.save(kCode, ZRKlineType::Min1, ZRAdjustType::None, even ? small : large, even ? 2 : 3, true,
                               1, even ? kSmall : kLarge));
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
    }
}

TEST(KlineDiskCrash, KilledSavesLeaveAWholeFile)
{
    QTemporaryDir base;
    ZRKlineDiskStore reader = storeAt(base.path());
    const QString path = reader.filePathFor(kCode, ZRKlineType::Min1, ZRAdjustType::None);
    const QList<ZRKlineItem> small = bars(1, kSmall, 1, 1);
    const QList<ZRKlineItem> large = bars(1, kLarge, 1, 2);

    std::mt19937 random(20240102);
    int sawSmall = 0;
    int sawLarge = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZR_KLINE_CRASH_BASE"), base.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=KlineDiskCrashChild.DISABLED_SaveInALoop")});
        ASSERT_TRUE(child.waitForStarted(60000));

        // Let it finish a few saves, then kill it at some point of the next.
        const int saves = 1 + int(random() % 4);
        int seen = 0;
        QByteArray out;
        while (seen < saves) {
            ASSERT_TRUE(child.waitForReadyRead(60000)) << out.toStdString();
            out += child.readAllStandardOutput();
            seen = int(out.count("saved\n"));
        }
        // A random moment within the save under way, not a wait for anything.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        child.kill();
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

        const auto file = zrDecodeKlineFile(readBytes(path));
        ASSERT_TRUE(file.has_value()) << "a broken file after the kill";
        if (file->header.power == 2) {
            EXPECT_TRUE(sameBars(file->bars, small));
            ++sawSmall;
        } else {
            EXPECT_EQ(file->header.power, 3);
            EXPECT_TRUE(sameBars(file->bars, large));
            ++sawLarge;
        }
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList({QStringLiteral("*.klc")}, QDir::Files),
                  QStringList{QStringLiteral("min1_noward.klc")});
        EXPECT_TRUE(reader.load(kCode, ZRKlineType::Min1, ZRAdjustType::None, 0).has_value());
    }
    RecordProperty("small", sawSmall);
    RecordProperty("large", sawLarge);
}
