#include "UpgradeTestEnv.h"

#include <QFileInfo>

namespace {

class UpgradeDownloadRestart : public UpgradeTestEnv
{
protected:
    // A package served slowly enough to be replaced halfway.
    QByteArray addSlowPackage(const QByteArray &name, const QByteArray &bytes)
    {
        ZRTestUpgradeService::Package p;
        p.bytes = bytes;
        p.dispositionName = name + ".exe";
        p.pieceSize = 16 << 10;
        p.pieceDelayMs = 40;
        return upgrade.addPackage(name, p);
    }
};

} // namespace

// A reply for another package while one downloads: the old transfer is
// cancelled, its late completion is not taken for the new one, and the new
// download starts once the old one has reported, ending verified.
TEST_F(UpgradeDownloadRestart, AnotherPackageReplacesTheRunningDownload)
{
    const QByteArray oldBytes = packageBytes(2 << 20, 1);
    const QByteArray newBytes = packageBytes(300 << 10, 2);
    const QByteArray oldUrl = addSlowPackage("old", oldBytes);
    const QByteArray newUrl = addPackage("new", newBytes, "new.exe");

    upgrade.offer(ZRTestUpgradeService::offerInfo(8001, oldUrl, ZRTestUpgradeService::sha256Hex(oldBytes), 2));
    ZRAppUpgradeService &s = makeService();
    s.checkOnStartup(true);
    ASSERT_TRUE(waitFor([&] { return !published.empty() && published.back().progress > 0; })) << log.dump();
    ASSERT_EQ(published.back().state, kZRUpgradeDownloading);

    upgrade.offer(ZRTestUpgradeService::offerInfo(8002, newUrl, ZRTestUpgradeService::sha256Hex(newBytes), 2));
    const size_t before = published.size();
    s.checkNow(true);
    ASSERT_TRUE(waitFor([&] { return published.back().state == kZRUpgradeReady || published.back().state == kZRUpgradeFailed; }))
        << log.dump();

    const ZRAppUpgradeState last = published.back();
    EXPECT_EQ(last.state, kZRUpgradeReady) << last.error;
    EXPECT_EQ(last.id, 8002);
    EXPECT_EQ(QString::fromStdString(last.packagePath), root + "/8002/new.exe");
    // The old transfer may still report progress until the new offer's reply
    // arrives; after the first state of the new offer, none of the old one.
    size_t i = before;
    for (; i < published.size() && published[i].id == 8001; ++i)
        EXPECT_EQ(published[i].state, kZRUpgradeDownloading);
    for (; i < published.size(); ++i) {
        EXPECT_NE(published[i].state, kZRUpgradeFailed) << published[i].error;
        EXPECT_EQ(published[i].id, 8002);
    }
    EXPECT_TRUE(log.contains("[upgrade] restart download: in-flight id=8001"));
    EXPECT_TRUE(log.contains("[upgrade] in-flight download result discarded"));
    EXPECT_FALSE(log.contains("download busy"));
    EXPECT_EQ(upgrade.packageRequests("new"), 1);
    // The old folder was pruned with the new package verified.
    EXPECT_FALSE(QFileInfo::exists(root + "/8001"));
}

// A withdrawn offer while downloading: the cancelled transfer's completion
// changes nothing.
TEST_F(UpgradeDownloadRestart, WithdrawnOfferWhileDownloading)
{
    const QByteArray bytes = packageBytes(2 << 20, 3);
    const QByteArray url = addSlowPackage("gone", bytes);
    upgrade.offer(ZRTestUpgradeService::offerInfo(8101, url, ZRTestUpgradeService::sha256Hex(bytes), 2));
    ZRAppUpgradeService &s = makeService();
    s.checkOnStartup(true);
    ASSERT_TRUE(waitFor([&] { return !published.empty() && published.back().progress > 0; })) << log.dump();

    upgrade.offerNone();
    s.checkNow(true);
    ASSERT_TRUE(waitFor([&] { return log.contains("[upgrade] in-flight download result discarded"); })) << log.dump();
    QCoreApplication::processEvents();
    EXPECT_EQ(published.back().state, kZRUpgradeIdle);
    EXPECT_EQ(service->state().state, kZRUpgradeIdle);
    EXPECT_TRUE(service->state().error.empty());
}

// The service goes while the finished package is being hashed on the worker:
// nothing is published or written afterwards.
TEST_F(UpgradeDownloadRestart, ServiceGoneWhileHashing)
{
    const QByteArray bytes = packageBytes(24 << 20, 4);
    const QByteArray url = addPackage("big", bytes, "big.exe");
    upgrade.offer(ZRTestUpgradeService::offerInfo(8201, url, ZRTestUpgradeService::sha256Hex(bytes), 2));
    makeService().checkOnStartup(true);
    ASSERT_TRUE(waitFor([&] { return log.contains("[network] download") && lines(" done bytes=") > 0; })) << log.dump();
    const bool hashing = published.back().state == kZRUpgradeDownloading;
    const size_t count = published.size();
    service.reset();
    ASSERT_TRUE(ZRPost::drainPendingTasks(20000));
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(published.size(), count);
    if (hashing) {
        EXPECT_FALSE(QFileInfo::exists(root + "/8201/package.json"));
        EXPECT_FALSE(log.contains("[upgrade] package ready"));
    }
}
