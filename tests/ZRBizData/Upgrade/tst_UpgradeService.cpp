/*
 * Runs the upgrade service against a local test server and checks what it publishes, stores,
 * requests and logs. A test registers a package and an offer, creates the service with
 * makeService, starts a check and waits for a state with waitState or for a total of processed
 * replies with waitHandled. Only then does it compare the published states, the files under root
 * and the request counts. A second makeService works on the same root, which is how a later run of
 * the program is imitated, and states() then covers the new service alone. Settings such as
 * channel are changed before the service is made, while day can move during a test.
 */
#include "UpgradeTestEnv.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Its last four digits, 0001, are what masked log lines may show.
constexpr qint64 kUin = 100000001;
constexpr qint64 kOtherUin = 100000107;

// Adds to the shared environment what several tests need: a package brought to the ready state, a
// stub in place of the real installer, and a saved login.
class UpgradeService : public UpgradeTestEnv
{
protected:
    void TearDown() override
    {
        // The setting is reached through a static call and outlives the fixture. Left in place, it
        // would point later tests at a stub in a deleted folder.
        IZRConfig::setString("upgrade", "installer_deb", "");
        UpgradeTestEnv::TearDown();
    }

    // An offer of type 2 for the package, ready on disk after checkOnStartup(true).
    QString downloadReady(qint64 id, const QByteArray &bytes, const QByteArray &disposition = "Velmora Setup 2.0.exe")
    {
        // The name "p" plus the id is the key for packageRequests, so id 7101 is counted under
        // "p7101".
        const QByteArray url = addPackage("p" + QByteArray::number(id), bytes, disposition);
        // With an ossid in the query, the package identity is "oss-7101" for id 7101, not the URL.
        upgrade.offer(ZRTestUpgradeService::offerInfo(id, url + "?ossid=oss-" + QByteArray::number(id),
                                                      ZRTestUpgradeService::sha256Hex(bytes), 2));
        makeService().checkOnStartup(true);
        // A fatal assertion cannot be used in a function that returns a value, so a failed wait is
        // only recorded and the function goes on.
        EXPECT_TRUE(waitState(kZRUpgradeReady)) << log.dump();
        return QString::fromStdString(service->state().packagePath);
    }
    // Installs a stub as the "deb" installer; the file it writes its
    // arguments to once it ran.
    QString installerStub()
    {
        EXPECT_TRUE(tools.isValid());
        const QString out = tools.path() + "/args.txt";
        const QString stub = tools.path() + "/installer.sh";
        QFile f(stub);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes the number of arguments and then each on its own line. The rename at the end
        // makes the output appear complete, so a test that waits for the file to exist never reads
        // half of it.
        f.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + out.toUtf8() + ".tmp\"\nmv \"" + out.toUtf8() +
                ".tmp\" \"" + out.toUtf8() + "\"\n");
        // Closing flushes the script and must come before it is run: Linux refuses to execute a
        // file that is still open for writing.
        f.close();
        QFile::setPermissions(stub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The setting is a command line: the quotes keep the stub's path together, and --quiet is
        // an argument of its own. The package path is added after it.
        IZRConfig::setString("upgrade", "installer_deb", QString("\"" + stub + "\" --quiet").toStdString());
        return out;
    }
    // Saves a session directly, without a login request, so request counts in the tests contain
    // upgrade traffic only.
    void login(qint64 uin)
    {
        ZRLoginResultData data;
        data.uin = uin;
        data.session = "s-" + std::to_string(uin);
        ZRSessionManager::instance().saveSession(data);
    }

    // Separate from root, so discarding or pruning packages cannot remove the stub or its output.
    // The folder is deleted with the fixture.
    QTemporaryDir tools;
};

} // namespace

// Type 2 downloads at once: 1 -> 2 (progress rising, or -1 without a length)
// -> 3, the file named by Content-Disposition (or the suggested name) with its record.
TEST_F(UpgradeService, StartupCheckDownloadsAndVerifies)
{
    struct Case
    {
        const char *name;
        QByteArray disposition;
        bool withLength;
        QString expectedFile;
    };
    // The second row leaves out both the name and the length, so the file name has to come from
    // the offer and the percentage cannot be worked out while the body arrives.
    const Case cases[] = {
        {"named, with length", "Velmora Setup 2.0.exe", true, "Velmora Setup 2.0.exe"},
        {"unnamed, no length", {}, false, "app_7002.exe"},
    };
    qint64 id = 7001;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 600 << 10 is 614400 bytes, enough for the first row to see reports between 0 and 100.
        // The id goes in as a char, 89 for 7001 and 90 for 7002, so the two rows differ.
        const QByteArray bytes = packageBytes(600 << 10, char(id));
        const QByteArray url = addPackage("c" + QByteArray::number(id), bytes, c.disposition, c.withLength);
        upgrade.offer(ZRTestUpgradeService::offerInfo(id, url, ZRTestUpgradeService::sha256Hex(bytes), 2));
        makeService().checkOnStartup(true);
        ASSERT_TRUE(waitState(kZRUpgradeReady)) << log.dump();

        // The whole sequence is compared, so a repeated progress report must not show up as
        // another state here.
        EXPECT_EQ(states(), (std::vector<EnZRUpgradeState>{kZRUpgradeAvailable, kZRUpgradeDownloading, kZRUpgradeReady}));
        // Starting at -1 lets the unknown value pass at first. Once a percentage was reported, a
        // return to -1 or to a lower number fails.
        int last = -1;
        bool sawPercent = false;
        bool sawUnknown = false;
        for (const ZRAppUpgradeState &s : published) {
            if (s.state != kZRUpgradeDownloading)
                continue;
            // Without a length only the last report (the whole body) gives a percentage.
            EXPECT_GE(s.progress, last) << "progress";
            last = s.progress;
            sawPercent = sawPercent || (s.progress > 0 && s.progress < 100);
            sawUnknown = sawUnknown || s.progress == -1;
        }
        EXPECT_EQ(sawPercent, c.withLength);
        // Expected in both rows: even with a known length, the download is first reported with -1.
        EXPECT_TRUE(sawUnknown);

        const ZRAppUpgradeState s = service->state();
        EXPECT_EQ(s.progress, 100);
        EXPECT_EQ(s.id, id);
        EXPECT_EQ(s.title, "发现新版本");
        EXPECT_TRUE(s.error.empty());
        const QString dir = root + "/" + QString::number(id);
        EXPECT_EQ(QString::fromStdString(s.packagePath), dir + "/" + (id == 7002 ? QString("app_7002.exe") : c.expectedFile));
        EXPECT_TRUE(service->isPackageReady());

        const QJsonObject meta = readJson(dir + "/package.json");
        // JSON numbers are read as doubles, so the id and the size are compared as doubles.
        EXPECT_EQ(meta.value("id").toDouble(), double(id));
        // The URL carries no ossid here, so the identity is the URL without a query.
        EXPECT_EQ(meta.value("identity").toString().toStdString(), ZRUpgradePackageStore::packageIdentity(url.toStdString()));
        EXPECT_EQ(meta.value("sha256").toString().toLatin1(), ZRTestUpgradeService::sha256Hex(bytes));
        EXPECT_EQ(meta.value("file").toString(), QFileInfo(QString::fromStdString(s.packagePath)).fileName());
        EXPECT_EQ(meta.value("size").toDouble(), double(bytes.size()));
        EXPECT_TRUE(meta.value("at").toString().endsWith('Z'));
        ++id;
    }
    // The second verified download pruned the first package folder.
    EXPECT_FALSE(QFileInfo::exists(root + "/7001"));
}

// A later run finds the package through its record; a package deleted while
// ready turns the state back to 1 with "package missing".
TEST_F(UpgradeService, ReuseAndVanishedPackage)
{
    const QString path = downloadReady(7101, packageBytes(300 << 10, 3));
    ASSERT_FALSE(path.isEmpty());
    // Taken before the second run, so the test proves that no further request was made, whatever
    // the first download needed.
    const int downloads = upgrade.packageRequests("p7101");

    // A new service on the same root with the same offer goes straight to ready, without
    // publishing available or downloading.
    makeService().checkOnStartup(true);
    ASSERT_TRUE(waitState(kZRUpgradeReady));
    EXPECT_EQ(states(), (std::vector<EnZRUpgradeState>{kZRUpgradeReady}));
    EXPECT_EQ(upgrade.packageRequests("p7101"), downloads);
    EXPECT_TRUE(log.contains("[upgrade] SKIP download: local package already complete"));

    ASSERT_TRUE(QFile::remove(path));
    // This call is more than a read: it looks for the file, and when it is gone it changes the
    // state and publishes the change before returning, so no wait follows.
    EXPECT_FALSE(service->isPackageReady());
    const ZRAppUpgradeState s = service->state();
    EXPECT_EQ(s.state, kZRUpgradeAvailable);
    EXPECT_EQ(s.error, "package missing");
    EXPECT_TRUE(s.packagePath.empty());
    ASSERT_FALSE(published.empty());
    EXPECT_EQ(published.back().error, "package missing");
}

// A digest that does not match, or none at all: state 4 and the file is gone.
TEST_F(UpgradeService, UnverifiedPackagesFail)
{
    struct Case
    {
        const char *name;
        QByteArray sha256;
        std::string error;
    };
    // Sixty-four characters are the right length for a SHA-256 in hex, so the first row fails on
    // the comparison and not on the form of the digest.
    const Case cases[] = {
        {"wrong digest", QByteArray(64, 'a'), "sha256 mismatch"},
        {"no digest", {}, "sha256 missing: the offer gives no digest to verify the package"},
    };
    qint64 id = 7201;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray url = addPackage("u" + QByteArray::number(id), packageBytes(100 << 10, 9), "pkg.exe");
        upgrade.offer(ZRTestUpgradeService::offerInfo(id, url, c.sha256, 2));
        makeService().checkOnStartup(true);
        ASSERT_TRUE(waitState(kZRUpgradeFailed)) << log.dump();
        EXPECT_EQ(service->state().error, c.error);
        // The record must be missing as well as the file, because a later run finds a finished
        // package through package.json.
        EXPECT_FALSE(QFileInfo::exists(root + "/" + QString::number(id) + "/pkg.exe"));
        EXPECT_FALSE(QFileInfo::exists(root + "/" + QString::number(id) + "/package.json"));
        // A new id gives each row its own folder, so nothing left by the first can influence the
        // second.
        ++id;
    }
}

// No offer any more: every package folder goes, "popup.json" stays.
TEST_F(UpgradeService, WithdrawnOfferDiscardsPackages)
{
    ASSERT_FALSE(downloadReady(7301, packageBytes(200 << 10, 5)).isEmpty());
    // Creates popup.json; the assertion after it makes sure that the later check for a surviving
    // file means something.
    service->notePromptShown();
    ASSERT_TRUE(QFileInfo::exists(root + "/popup.json"));

    upgrade.offerNone();
    service->checkNow(true);
    ASSERT_TRUE(waitState(kZRUpgradeIdle));
    const ZRAppUpgradeState s = service->state();
    EXPECT_EQ(s.id, 0);
    EXPECT_TRUE(s.packagePath.empty());
    EXPECT_FALSE(QFileInfo::exists(root + "/7301"));
    EXPECT_TRUE(QFileInfo::exists(root + "/popup.json"));
    // The two files are the package and its package.json, the folder is 7301. The prompt counts
    // are neither removed nor counted as left.
    EXPECT_TRUE(log.contains("[upgrade] discard packages (no-update): removed 2 file(s) and 1 dir(s), 0 left"));
}

// Type 3 within a quota of two a day, counted per local day.
TEST_F(UpgradeService, PromptQuotaPerDay)
{
    const QByteArray url = addPackage("q", packageBytes(1000, 1));
    // The last two arguments are type 3 and the limit of 2. The bytes are generated a second time
    // for the digest, which works because equal arguments give equal bytes.
    upgrade.offer(ZRTestUpgradeService::offerInfo(7401, url, ZRTestUpgradeService::sha256Hex(packageBytes(1000, 1)), 3, 2));
    ZRAppUpgradeService &s = makeService();
    s.checkOnStartup(false);
    ASSERT_TRUE(waitHandled(1));
    EXPECT_EQ(s.state().state, kZRUpgradeAvailable); // autoUpdate false: announce only
    EXPECT_TRUE(s.state().prompt);
    // A prompt needs no downloaded package: the state is only available here.
    EXPECT_TRUE(s.canPromptInstall());
    s.notePromptShown();
    // One of two prompts is used, so another may follow; after the second note the answer turns to
    // false.
    EXPECT_TRUE(s.canPromptInstall());
    s.notePromptShown();
    EXPECT_FALSE(s.canPromptInstall());
    EXPECT_TRUE(log.contains("[upgrade] prompt skipped: daily quota reached (today=2 limit=2 id=7401)"));

    // The reply of that day gives no prompt.
    s.checkNow(false);
    // waitHandled takes the total since the service was made, so the second reply is number 2.
    ASSERT_TRUE(waitHandled(2));
    EXPECT_FALSE(s.state().prompt);
    EXPECT_TRUE(log.contains("popupShownToday=2 popupLimited=true"));

    // Moves the service's today from 2024-01-31 to 2024-02-01. canPromptInstall looks at the count
    // of the current day when it is called, so it allows a prompt without a new check, although
    // the last reply gave none.
    day = day.addDays(1);
    EXPECT_TRUE(s.canPromptInstall());
    s.notePromptShown();
    const QJsonObject counts = readJson(root + "/popup.json");
    // The first note of the new day has removed the key of the day before.
    EXPECT_EQ(counts.keys(), QStringList{"7401_20240201"});
    EXPECT_EQ(counts.value("7401_20240201").toInt(), 1);
}

// Two manual checks within 30 s send one request; checkNow is never throttled.
TEST_F(UpgradeService, ManualThrottleAndCheckNow)
{
    ZRAppUpgradeService &s = makeService();
    s.checkManually(true);
    ASSERT_TRUE(waitHandled(1));
    s.checkManually(true);
    // The throttle decides inside the call, so its log line can be checked without waiting.
    EXPECT_TRUE(log.contains("[upgrade] manual check throttled ("));
    s.checkNow(true);
    ASSERT_TRUE(waitHandled(2));
    // Two requests from three calls: the throttled one was never sent, while checkNow went out
    // within the same 30 s.
    EXPECT_EQ(upgrade.checks().size(), 2);
    // A check in flight makes a manual one skip.
    upgrade.setCheckDelayMs(300);
    s.checkNow(true);
    s.checkNow(true);
    EXPECT_TRUE(log.contains("[upgrade] manual check skipped: request in flight"));
    ASSERT_TRUE(waitHandled(3));
    // The skipped check is dropped, not queued: one more request, not two. Session checks behave
    // differently and wait their turn.
    EXPECT_EQ(upgrade.checks().size(), 3);
}

// One session check per uin, queued behind a check in flight (the last queued wins).
TEST_F(UpgradeService, SessionChecksPerUser)
{
    ZRAppUpgradeService &s = makeService();
    // Without a user nothing is sent, and the attempt does not use up the session check of the
    // user who logs in next.
    s.checkWithSession(true); // nobody logged in
    EXPECT_EQ(upgrade.checks().size(), 0);

    login(kUin);
    s.checkWithSession(true);
    ASSERT_TRUE(waitHandled(1));
    s.checkWithSession(true);
    EXPECT_EQ(upgrade.checks().size(), 1);
    EXPECT_EQ(upgrade.checks().at(0).header("X-uin"), QByteArray::number(kUin));
    EXPECT_EQ(upgrade.checks().at(0).header("X-request-id").size(), 36);
    // Comparing the value with its own upper-case form checks the letters without knowing the
    // random id.
    EXPECT_EQ(upgrade.checks().at(0).header("X-request-id"), upgrade.checks().at(0).header("X-request-id").toUpper());
    s.checkOnStartup(true); // a session check already counted as the run's automatic check
    EXPECT_EQ(upgrade.checks().size(), 1);

    // The delay keeps checkNow in flight while two users log in one after the other. The check
    // queued for kOtherUin is replaced by the one for kUin + 5, which is 100000006.
    upgrade.setCheckDelayMs(300);
    s.checkNow(true);
    login(kOtherUin);
    s.checkWithSession(true);
    login(kUin + 5);
    s.checkWithSession(false);
    EXPECT_EQ(lines("[upgrade] session check queued: request in flight"), 2u);
    ASSERT_TRUE(waitHandled(3));
    const QList<ZRTestHttpRequest> checks = upgrade.checks();
    // One session check, one checkNow and one queued check make three; kOtherUin never got a
    // request of its own.
    ASSERT_EQ(checks.size(), 3);
    EXPECT_EQ(checks.at(2).header("X-uin"), QByteArray::number(kUin + 5));
    EXPECT_TRUE(log.contains("[upgrade] session check (queued) fires: uin=****0006"));

    // Nobody logged in: the header is sent empty.
    ZRSessionManager::instance().clearSession();
    s.checkNow(true);
    ASSERT_TRUE(waitHandled(4));
    ASSERT_EQ(upgrade.checks().size(), 4);
    // hasHeader tells a header sent empty from one left out, which header() alone could not show.
    EXPECT_TRUE(upgrade.checks().at(3).hasHeader("X-uin"));
    EXPECT_TRUE(upgrade.checks().at(3).header("X-uin").isEmpty());
}

// Builds of the "mas" channel never check.
TEST_F(UpgradeService, MasChannelSendsNothing)
{
    channel = "mas";
    ZRAppUpgradeService &s = makeService();
    login(kUin);
    s.checkOnStartup(true);
    s.checkManually(true);
    s.checkNow(true);
    s.checkWithSession(true);
    // Gives work that was merely posted a turn, so a request started from the event loop would
    // still be counted below.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requestCount(), 0);
    // The startup, manual and immediate checks share this line, hence three; the session check
    // logs its own.
    EXPECT_EQ(lines("[upgrade] check skipped: mas build does not self-update"), 3u);
    EXPECT_TRUE(log.contains("[upgrade] session check skipped: mas build does not self-update"));
}

// Gateway rejections and bodies that are not JSON change nothing.
TEST_F(UpgradeService, FailedChecksChangeNothing)
{
    ZRAppUpgradeService &s = makeService();
    upgrade.reject(500123, "maintenance");
    s.checkNow(true);
    // A rejected check counts as handled too, which lets the test wait for a reply that changes no
    // state.
    ASSERT_TRUE(waitHandled(1));
    EXPECT_TRUE(log.contains("[upgrade] check rejected by gateway: code=500123 message=maintenance"));
    // The status is 200, so the failure comes from the body alone; "<html>" has the 6 bytes named
    // in the log.
    upgrade.replyRaw(200, "<html>");
    s.checkNow(true);
    ASSERT_TRUE(waitHandled(2));
    EXPECT_TRUE(log.contains("[upgrade] check failed: response is not a json object (6 bytes)"));
    // Not even an unchanged state was published after the two failures.
    EXPECT_TRUE(published.empty());
}

// User ids and URL queries never reach the log whole.
TEST_F(UpgradeService, LogsMaskUinAndCutQueries)
{
    const QByteArray bytes = packageBytes(50 << 10, 4);
    // The ossid is the package identity as well, so it could reach the log by a second way besides
    // the URL. Shortened, it would read "secret-o...", which the check for the whole value allows.
    const QByteArray url = addPackage("m", bytes, "m.exe") + "?ossid=secret-object&token=tk-123456";
    upgrade.offer(ZRTestUpgradeService::offerInfo(7501, url, ZRTestUpgradeService::sha256Hex(bytes), 2));
    login(kUin);
    makeService().checkWithSession(true);
    ASSERT_TRUE(waitState(kZRUpgradeReady)) << log.dump();
    const std::string all = log.dump();
    EXPECT_EQ(all.find(std::to_string(kUin)), std::string::npos);
    EXPECT_EQ(all.find("tk-123456"), std::string::npos);
    EXPECT_EQ(all.find("secret-object"), std::string::npos);
    // These two lines must be present, or an empty log would pass the checks above.
    EXPECT_NE(all.find("uin=****0001"), std::string::npos);
    EXPECT_NE(all.find("/pkg/m?<redacted>"), std::string::npos);
}

// The ready package goes, as its verified private copy, to the installer
// command of its suffix, the copy's path one argument.
TEST_F(UpgradeService, LaunchInstallerStartsTheStub)
{
    const QString out = installerStub();
    ZRAppUpgradeService &s = makeService();
    s.launchInstaller();
    EXPECT_TRUE(log.contains("[upgrade] launchInstaller skipped: no ready package"));

    const QString path = downloadReady(7601, packageBytes(40 << 10, 6), "Velmora Setup 2.0.deb");
    ASSERT_TRUE(path.endsWith("/Velmora Setup 2.0.deb"));
    // downloadReady has made another service, so the call goes through the current pointer and not
    // through s.
    service->launchInstaller();
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(out); })) << log.dump();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Two arguments arrive: --quiet and the path, whose spaces did not split it. The path lies in
    // root/launch, so the copy is started and not the file in the package folder.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "2\n--quiet\n" + root + "/launch/Velmora Setup 2.0.deb\n");
    EXPECT_TRUE(log.contains("[upgrade] launchInstaller ok path="));
    EXPECT_EQ(service->state().state, kZRUpgradeReady);

    // The static form takes a path and needs no ready package; an empty path and a missing file
    // are each skipped with a log line.
    IZRAppUpgrade::launchInstallerAt(std::string());
    IZRAppUpgrade::launchInstallerAt(QString(root + "/none.deb").toStdString());
    EXPECT_TRUE(log.contains("[upgrade] launchInstallerAt skipped: empty path"));
    EXPECT_TRUE(log.contains("[upgrade] launchInstaller skipped: package missing at"));
}

// Another program replaces the verified package with other bytes of the same
// size: they are never launched; the package is dropped and downloaded again.
TEST_F(UpgradeService, PackageAlteredAfterVerificationIsNotLaunched)
{
    const QString out = installerStub();
    const QByteArray bytes = packageBytes(40 << 10, 8);
    const QString path = downloadReady(7701, bytes, "Velmora Setup 2.1.deb");
    ASSERT_FALSE(path.isEmpty());
    const int downloads = upgrade.packageRequests("p7701");
    {
        // ReadWrite keeps the existing contents, while WriteOnly alone would truncate the file.
        // The inner block closes it, so the 8 bytes at offset 100 are on disk before the launch.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(100));
        ASSERT_EQ(f.write("tampered"), 8);
    }
    // With 40960 bytes before and after, a comparison of sizes cannot notice the change; the
    // contents have to be checked.
    ASSERT_EQ(QFileInfo(path).size(), bytes.size());
    // Forgets the states of the first download, so the comparison below covers only what the
    // launch sets off.
    published.clear();
    service->launchInstaller();
    EXPECT_TRUE(log.contains("[upgrade] launch copy does not match the offer")) << log.dump();
    EXPECT_TRUE(log.contains("reason=content-changed"));
    ASSERT_TRUE(waitState(kZRUpgradeReady)) << log.dump();
    EXPECT_EQ(states(), (std::vector<EnZRUpgradeState>{kZRUpgradeDownloading, kZRUpgradeReady}));
    EXPECT_EQ(upgrade.packageRequests("p7701"), downloads + 1);
    EXPECT_FALSE(QFileInfo::exists(out)) << "the altered bytes never reached the installer";
    // The rejected copy is removed too, so no altered installer stays behind in the launch folder.
    EXPECT_FALSE(QFileInfo::exists(root + "/launch/Velmora Setup 2.1.deb"));

    // The package downloaded again is the offer's: it is launched.
    service->launchInstaller();
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(out); })) << log.dump();
}

// A forced offer prompts whatever the count and downloads only on request;
// type 2 without automatic download waits, unless the check came from checkNow.
TEST_F(UpgradeService, DownloadsOnlyWhenAllowedOrAsked)
{
    const QByteArray bytes = packageBytes(30 << 10, 8);
    const QByteArray url = addPackage("f", bytes, "f.exe");
    upgrade.offer(ZRTestUpgradeService::offerInfo(7701, url, ZRTestUpgradeService::sha256Hex(bytes), 1));
    ZRAppUpgradeService &s = makeService();
    // Automatic download is allowed, yet a forced offer stays at available until startDownload is
    // called.
    s.checkOnStartup(true);
    ASSERT_TRUE(waitHandled(1));
    EXPECT_EQ(s.state().state, kZRUpgradeAvailable);
    EXPECT_TRUE(s.state().forced);
    for (int i = 0; i < 3; ++i)
        s.notePromptShown();
    EXPECT_TRUE(s.canPromptInstall());
    EXPECT_EQ(upgrade.packageRequests("f"), 0);
    s.startDownload();
    ASSERT_TRUE(waitState(kZRUpgradeReady)) << log.dump();
    s.startDownload(); // ready: nothing happens
    // Still one request: the second startDownload found the package ready.
    EXPECT_EQ(upgrade.packageRequests("f"), 1);

    const QByteArray other = packageBytes(30 << 10, 9);
    const QByteArray url2 = addPackage("g", other, "g.exe");
    // A new offer replaces the ready one, and the state goes back to available for 7702.
    upgrade.offer(ZRTestUpgradeService::offerInfo(7702, url2, ZRTestUpgradeService::sha256Hex(other), 2));
    // The startup check shortly before does not count for the manual throttle, so this check is
    // sent and becomes the second handled reply.
    s.checkManually(false);
    ASSERT_TRUE(waitHandled(2));
    EXPECT_EQ(s.state().state, kZRUpgradeAvailable);
    EXPECT_TRUE(log.contains("[upgrade] auto-update disabled: show Update only, no download (id=7702)"));
    EXPECT_EQ(upgrade.packageRequests("g"), 0);
    s.checkNow(false);
    ASSERT_TRUE(waitState(kZRUpgradeReady)) << log.dump();
    EXPECT_EQ(s.state().id, 7702);
    EXPECT_EQ(upgrade.packageRequests("g"), 1);
}
