/*
 * Runs the language pack updater against an HTTP server inside the test process and judges it by
 * what it leaves behind: files, log lines, download counts, change messages and displayed texts.
 * The fixture plants shipped packs in a temporary folder and empties the download folder; a test
 * then scripts the service, runs check() and inspects the result. Two things outlive a single
 * fixture object, the "lang/base_url" setting and the download folder on disk, so set-up order
 * matters: the setting must point at the test server before check() and at a closed port before
 * IZRLang::init. The version comparison and address tests need no server and stand outside the
 * fixture.
 */
#include "../../ZRCore/Network/HttpTestFixture.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBaseBiz/Lang/ZRLangUpdater.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRCore/Post/ZRPost.h"
#include "ZRCore/Utils/ZRProcessHardening.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestOtherUser.h"
#include "platform/Lang/ZRTestLangService.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <functional>
#include <limits>
#include <map>
#include <string_view>

#include <sys/stat.h>

namespace {

// A missing file and an empty one both give an empty array, so tests that mean "absent" ask
// QFile::exists instead.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    // The language folders do not exist yet on a fresh start, and opening a file for writing does
    // not create its parents.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT returns from this helper alone; the calling test carries on and sees the
    // failure in its own expectations.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// Leaves the other fields of the pack at their defaults; tests that need a wrong checksum or an
// HTTP error set md5 or status on the result.
ZRTestLangService::Pack packOf(const QByteArray &version, const QByteArray &body)
{
    ZRTestLangService::Pack p;
    p.version = version;
    p.body = body;
    return p;
}

class LangUpdater : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(folder.isValid());
        IZRConfig::init("");
        IZRMessageDispatch::init();
        ZRPost::postInit();
        ZRNetwork::init();
        ASSERT_TRUE(server.listen());
        service.attach(server);
        // Every test starts with the shipped packs only.
        ASSERT_TRUE(QDir(userDir()).removeRecursively());
        for (const char *lang : {"zhCn", "zhTc", "en"})
            writeFile(shipped(lang), QByteArray("20025=old ") + lang + "\n");
        // Start-up's own check goes nowhere; each test runs its own.
        IZRConfig::setString("lang", "base_url", "http://127.0.0.1:1");
        // Texts are loaded from the shipped packs here, since the download folder was just
        // emptied. The real service address is set after this call, so that requests counted by
        // the service come from check().
        IZRLang::init(folder.path().toStdString());
        IZRConfig::setString("lang", "base_url", service.baseUrl(server).toStdString());
        IZRMessageDispatch::bind(kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { ++changes; },
                                 &receiver);
    }
    void TearDown() override
    {
        // The handler captures this, so it is unbound before the rest is taken down and before the
        // fixture object goes away.
        IZRMessageDispatch::unBind(&receiver);
        ZRNetwork::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }
    // The packs beside the program, and those downloaded into the data home.
    QString shipped(const char *lang) const { return folder.filePath(QString::fromLatin1(lang) + "/lang.ini"); }
    static QString userDir() { return QString::fromStdString(ZRLangUpdater::userLangDir()); }
    static QString downloaded(const char *lang) { return userDir() + u'/' + QLatin1String(lang) + "/lang.ini"; }
    static QString versionInfo() { return userDir() + QStringLiteral("/VersionInfo.ini"); }

    // Runs one check; the number of completions and the last value.
    std::pair<int, bool> check()
    {
        // Completions are counted rather than flagged, so that a callback fired twice shows up as
        // 2 instead of passing unnoticed.
        int calls = 0;
        bool value = false;
        ZRLangUpdater::instance()->checkUpdate([&](bool ok) {
            ++calls;
            value = ok;
        });
        EXPECT_TRUE(waitUntil([&] { return calls > 0; }, 20000));
        // Nothing else may arrive afterwards.
        QTimer::singleShot(100, [] {});
        // The predicate is never true, so this waits out its full time and lets a late second
        // completion raise the count before it is returned.
        waitUntil([] { return false; }, 150);
        return {calls, value};
    }

    QTemporaryDir folder;
    ZRTestHttpServer server;
    ZRTestLangService service;
    QObject receiver;
    int changes = 0;
};

} // namespace

// The part before the first underscore is compared as text and decides first: "9" is above "10",
// "V1_1" below "v1_1", and "a_5" below "b_1" whatever the numbers. With equal prefixes the second
// part is compared as a number, so v1_9 is below v1_10; "x" counts as 0, and a third part is
// ignored. An empty version is below any non-empty one, which makes a language without a record
// due for download.
TEST(LangVersion, CompareTable)
{
    struct Case
    {
        const char *local;
        const char *remote;
        int expected;
    } cases[] = {
        {"", "", 0},         {"", "v1", -1},        {"v1", "", 1},           {"v1_9", "v1_10", -1},
        {"v1_10", "v1_9", 1}, {"v1_3", "v1_3", 0},   {"9", "10", 1},          {"v1", "v1_2", -1},
        {"v1_x", "v1_0", 0},  {"a_5", "b_1", -1},    {"V1_1", "v1_1", -1},    {"v1_2_9", "v1_2_1", 0},
    };
    // Results are compared exactly, so the function has to return -1, 0 or 1 and not just a value
    // of the right sign.
    for (const Case &c : cases)
        EXPECT_EQ(ZRLangUpdater::compareVersion(QString::fromLatin1(c.local), QString::fromLatin1(c.remote)),
                  c.expected)
            << c.local << " vs " << c.remote;
}

// Without an address of its own, the service is the one of the servers in use:
// the local platform when the client is pointed at it.
TEST(LangServiceAddress, SettingElsePlatformElseBuiltIn)
{
    QTemporaryDir settings;
    ASSERT_TRUE(settings.isValid());
    // A new settings folder holds no "lang/base_url", which is what lets the first two steps see
    // the fallbacks.
    ASSERT_TRUE(IZRConfig::init(settings.path().toStdString()));
    ZRServerConfig &servers = ZRServerConfig::instance();
    servers.setEnv(prd);
    const QUrl builtIn(QString::fromStdString(ZRLangUpdater::baseUrl()));
    EXPECT_EQ(builtIn.scheme(), "https");
    EXPECT_EQ(builtIn.path(), "/service-i18n.trade");
    EXPECT_EQ(ZRLangUpdater::baseUrl(), servers.i18nBaseUrl());

    ASSERT_TRUE(servers.setCustomBaseUrls("http://127.0.0.1:4001", "http://127.0.0.1:4001", "ws://127.0.0.1:4001",
                                          "http://127.0.0.1:4001", "http://127.0.0.1:4001"));
    EXPECT_EQ(ZRLangUpdater::baseUrl(), "http://127.0.0.1:4001/service-i18n.trade");

    // The custom servers are still in force here, so this shows the setting winning over them and
    // being used as it stands, without the service path appended.
    IZRConfig::setString("lang", "base_url", "http://127.0.0.1:4002/i18n");
    EXPECT_EQ(ZRLangUpdater::baseUrl(), "http://127.0.0.1:4002/i18n");

    // ZRServerConfig is a single shared instance; going back to prd keeps the custom addresses
    // from reaching later tests.
    servers.setEnv(prd);
    IZRConfig::unInit();
}

// Gives each language a different fate in one check: zhCn is newer on the service (v1_9 to v1_10),
// zhTc is older there (v1_9 against a stored v1_10), and en arrives with a checksum that does not
// match.
TEST_F(LangUpdater, NewerPacksReplacedVerifiedAndRecorded)
{
    // The record is deliberately untidy: a comment, spaces around the equals sign and a line with
    // no key. It must still yield zhCn and zhTc, while en has no entry and so counts as the empty
    // version.
    writeFile(versionInfo(), "# old\nzhCn = v1_9\nzhTc=v1_10\n=bad\n");
    const QByteArray zhCn = "20025=new zhCn text\n";
    service.setPack("zhCn", packOf("v1_10", zhCn));
    service.setPack("zhTc", packOf("v1_9", "20025=older\n"));
    ZRTestLangService::Pack bad = packOf("v2_1", "20025=tampered\n");
    // The checksum belongs to another text, so the download itself succeeds and the verification
    // is what rejects it.
    bad.md5 = QCryptographicHash::hash("20025=genuine\n", QCryptographicHash::Md5).toHex();
    service.setPack("en", bad);
    changes = 0;

    ZRTestLogCapture log;
    const auto [calls, ok] = check();
    EXPECT_EQ(calls, 1);
    // One pack failing does not make the check fail; the result turns false when the version list
    // itself cannot be had.
    EXPECT_TRUE(ok);
    EXPECT_EQ(readFile(downloaded("zhCn")), zhCn);
    EXPECT_EQ(readFile(shipped("zhCn")), "20025=old zhCn\n");
    // A bad pack leaves nothing behind.
    EXPECT_EQ(QDir(userDir() + QStringLiteral("/en")).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(log.contains("lang pack verify failed: en"));
    EXPECT_EQ(service.packDownloads("zhTc"), 0);
    const QByteArray info = readFile(versionInfo());
    // The record is written anew with its own header, which is why the old comment is gone while
    // the untouched zhTc entry is carried over.
    EXPECT_TRUE(info.startsWith("# VersionInfo.ini（客户端本地存储）\n"));
    EXPECT_TRUE(info.contains("zhCn=v1_10\n"));
    EXPECT_TRUE(info.contains("zhTc=v1_10\n"));
    // No version is stored for a rejected pack, so it still counts as outdated at a later check.
    EXPECT_FALSE(info.contains("en="));
    EXPECT_FALSE(info.contains("# old"));
    EXPECT_EQ(changes, 1); // the current language (zhCn) announced once
    EXPECT_EQ(IZRLang::tr(20025).toStdString(), "new zhCn text");
}

TEST_F(LangUpdater, OneCompletionForSeveralPacksOneFailing)
{
    for (const char *lang : {"zhCn", "zhTc", "en"})
        service.setPack(lang, packOf("v1_1", QByteArray("20025=fresh ") + lang + "\n"));
    ZRTestLangService::Pack missing = packOf("v1_1", "x");
    missing.status = 404;
    service.setPack("zhTc", missing);
    changes = 0;
    ZRTestLogCapture log;
    const auto [calls, ok] = check();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(log.contains("lang pack download failed: zhTc status=404"));
    EXPECT_EQ(readFile(downloaded("en")), "20025=fresh en\n");
    EXPECT_FALSE(QFile::exists(downloaded("zhTc")));
    // Two packs were replaced, yet there is a single message: en is not the language on display.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ZRLangUpdater::instance()->readVersionInfo().count("zhTc"), 0u);

    // Everything current now: nothing is downloaded again.
    service.setPack("zhTc", packOf("", "x"));
    // zhTc has no stored version, and the service now offers an empty one; "" against "" compares
    // as 0, so it is not due. zhCn and en are at v1_1 on both sides.
    const auto again = check();
    EXPECT_TRUE(again.second);
    EXPECT_EQ(service.packDownloads("en"), 1);
}

TEST_F(LangUpdater, OnlyHttpsOrLoopbackAddresses)
{
    // A raw entry replaces the one the service would build, which allows an address on a foreign
    // host. Any stored version is absent, so v9 counts as newer.
    service.setRawEntry("en", R"({"version":"v9","md5":"00","size":1,"url":"http://example.com/en.ini"})");
    const auto [calls, ok] = check();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_FALSE(QFile::exists(downloaded("en")));

    // A refused service address fails the whole check, unlike the refused pack address above,
    // which leaves the result true. The callback must still come exactly once.
    const int before = server.requestCount();
    IZRConfig::setString("lang", "base_url", "http://example.com/service-i18n.trade");
    const auto refused = check();
    EXPECT_EQ(refused.first, 1);
    EXPECT_FALSE(refused.second);
    EXPECT_EQ(server.requestCount(), before);
}

TEST_F(LangUpdater, VersionWithALineBreakIsRefusedAndAHugeSizeRead)
{
    writeFile(versionInfo(), "zhCn=v1_9\n");
    const QByteArray body = "20025=fresh en\n";
    // The checksum and the size of 15 bytes both fit the body, so the version is the one malformed
    // field in this entry.
    const QByteArray md5 = QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex();
    // In the raw string \n is a JSON escape and becomes a real line break after parsing. Stored as
    // it is, the version would add a line "zhCn=0" to the record and override v1_9.
    service.setRawEntry("en", R"({"version":"9\nzhCn=0","md5":")" + md5 + R"(","size":15,"url":"http://127.0.0.1:1/en"})");
    // 1e19 is above the int64 maximum of about 9.22e18, so converting it directly would be
    // undefined behaviour.
    service.setRawEntry("zhTc", R"({"version":"v3","md5":"00","size":1e19,"url":"http://127.0.0.1:1/zhTc"})");
    ZRTestLogCapture log;
    const auto [calls, ok] = check();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(log.contains("lang version list: bad version of en ignored"));
    EXPECT_EQ(readFile(versionInfo()), "zhCn=v1_9\n"); // nothing stored, nothing injected
    EXPECT_FALSE(QFile::exists(downloaded("zhTc")));

    // A carriage return is refused like a line feed, and it costs just that entry: zhCn is dropped
    // while en stays with its size held at the maximum.
    const auto list = ZRLangUpdater::readVersionList(R"({"en":{"version":"v2","size":1e19},"zhCn":{"version":"a\rb"}})");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().lang, "en");
    EXPECT_EQ(list->front().size, std::numeric_limits<int64_t>::max());

    // The writer keeps one line per entry whatever it is handed.
    ASSERT_TRUE(ZRLangUpdater::instance()->writeVersionInfo({{"en", "9\nzhCn=0"}, {"zhTc", "v1_2"}}));
    const auto stored = ZRLangUpdater::instance()->readVersionInfo();
    // The entry with the line break is left out whole, not cut at the break, so neither "en=9" nor
    // "zhCn=0" can be read back.
    EXPECT_EQ(stored, (std::map<std::string, std::string>{{"zhTc", "v1_2"}}));
}

TEST_F(LangUpdater, ListThatIsNotAnObjectFails)
{
    // Valid JSON of the wrong shape: an array has no language keys, and it must not pass for an
    // empty list of updates.
    server.enqueue(ZRTestHttpReply::text(200, "[1,2]", "application/json"));
    EXPECT_FALSE(check().second);
    // The body is an object this time, so the status is what fails. Every attempt needs its own
    // queued reply.
    for (int attempt = 0; attempt < 4; ++attempt) // the first try and its three retries
        server.enqueue(ZRTestHttpReply::text(500, "{}", "application/json"));
    EXPECT_FALSE(check().second);
}

// A start as the client makes it: the packs' folder and its record made
// usable, the current language read, and then one check of the service.
std::pair<int, bool> startAndCheck(const QString &shippedFolder, const std::function<std::pair<int, bool>()> &check)
{
    // The address is kept aside because IZRLang::init runs a check of its own; pointed at a closed
    // port, that check cannot add to the download counts.
    const std::string service = IZRConfig::getString("lang", "base_url", "");
    IZRConfig::setString("lang", "base_url", "http://127.0.0.1:1");
    IZRLang::init(shippedFolder.toStdString());
    IZRConfig::setString("lang", "base_url", service);
    // The check comes in as a callable because the fixture's own is protected, and it lets a
    // caller look at the texts between loading and checking.
    return check();
}

// A pack damaged on disk after its download (cut inside a text) shows the
// shipped texts, is kept aside and fetched again at that start, once: the
// start after reads the new download and fetches nothing.
TEST_F(LangUpdater, ADamagedPackIsReadFromTheShippedOneAndFetchedAgainOnce)
{
    // The shipped text differs from the downloaded one, so the displayed text tells which file was
    // read.
    writeFile(shipped("zhCn"), "20025=均价（原装）\n");
    const QByteArray pack = "20025=均价\n";
    service.setPack("zhCn", packOf("v1_2", pack));
    ASSERT_TRUE(check().second);
    EXPECT_EQ(IZRLang::tr(20025).toStdString(), "均价");
    ASSERT_EQ(service.packDownloads("zhCn"), 1);

    // Cuts the 13 bytes to the first 9, "20025=" and one whole character. What is left is valid
    // UTF-8 and looks like a proper line, so the damage cannot be found from the encoding alone.
    writeFile(downloaded("zhCn"), pack.left(pack.indexOf("价")));
    ZRTestLogCapture log;
    const auto [calls, ok] = startAndCheck(folder.path(), [this] {
        // The damaged download is not shown while the new one comes.
        EXPECT_EQ(IZRLang::tr(20025).toStdString(), "均价（原装）");
        return check();
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(log.contains("[damaged-file] " + downloaded("zhCn").toStdString() + " cannot be used (")) << log.dump();
    // The service still offers v1_2, the version recorded at the first download. A second download
    // therefore proves that the record no longer counted for the damaged pack.
    EXPECT_EQ(service.packDownloads("zhCn"), 2);
    EXPECT_EQ(readFile(downloaded("zhCn")), pack);
    EXPECT_EQ(IZRLang::tr(20025).toStdString(), "均价");

    startAndCheck(folder.path(), [this] { return check(); });
    EXPECT_EQ(service.packDownloads("zhCn"), 2);
    EXPECT_EQ(IZRLang::tr(20025).toStdString(), "均价");
}

// What stands where the packs' folder or their record belongs and cannot
// serve (a file or another user's folder for the folder, a folder for the
// record) is kept aside at the start and made anew: the packs are fetched
// once, and the start after fetches nothing.
TEST_F(LangUpdater, WhatStandsInThePlaceOfThePacksFolderOrRecordIsKeptAsideOnce)
{
    const struct
    {
        const char *name;
        // Planting is put off until the loop has cleared the place; the paths in kept are where
        // the obstacle stood and so the name its copy is built from.
        std::function<void()> plant;
        QString kept;
    } cases[] = {
        {"a folder for the record", [] { ASSERT_TRUE(QDir().mkpath(versionInfo() + QStringLiteral("/inner"))); },
         versionInfo()},
        {"a file for the folder", [] { writeFile(userDir(), "not a folder"); }, userDir()},
        {"another user's folder", [] {
             ASSERT_TRUE(QDir().mkpath(userDir() + QStringLiteral("/zhCn")));
             ASSERT_EQ(::chown(QFile::encodeName(userDir()).constData(), 65534, 65534), 0);
         }, userDir()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Comparing through string_view compares the characters, not the pointers. The loop
        // continues rather than skipping the test, so the other cases still count.
        if (std::string_view(c.name) == "another user's folder" && ::geteuid() != 0)
            continue; // only root can give a folder away
        // removeRecursively does not delete a plain file, so one standing at the folder's path is
        // removed first. This also clears the downloads of the previous case.
        QFile::remove(userDir());
        ASSERT_TRUE(QDir(userDir()).removeRecursively());
        c.plant();
        std::map<std::string, int> before;
        for (const char *lang : {"zhCn", "zhTc", "en"}) {
            service.setPack(lang, packOf("v1_1", QByteArray("20025=fresh ") + lang + "\n"));
            // The service's counters run on through the cases, so the number at the beginning of
            // each is noted and the difference checked.
            before[lang] = service.packDownloads(lang);
        }
        ZRTestLogCapture log;
        EXPECT_TRUE(startAndCheck(folder.path(), [this] { return check(); }).second);
        EXPECT_TRUE(log.contains("[damaged-file] " + c.kept.toStdString() + " cannot be used (")) << log.dump();
        EXPECT_EQ(readFile(downloaded("zhTc")), "20025=fresh zhTc\n");
        EXPECT_EQ(IZRLang::tr(20025).toStdString(), "fresh zhCn");
        // The second start must add nothing, so the difference of 1 below covers both starts
        // together.
        startAndCheck(folder.path(), [this] { return check(); });
        for (const char *lang : {"zhCn", "zhTc", "en"})
            EXPECT_EQ(service.packDownloads(lang) - before[lang], 1) << lang;
        // For the two folder cases the copy stands beside the download folder, where clearing that
        // folder would not reach it; it is deleted here so that it does not outlast the test.
        const QStringList aside = QFileInfo(c.kept).dir().entryList({QFileInfo(c.kept).fileName() + ".damaged-*"},
                                                                    QDir::AllEntries | QDir::Hidden);
        for (const QString &name : aside) {
            const QString copy = QFileInfo(c.kept).dir().filePath(name);
            // The copy may be a file or a folder, and each call deals with one kind.
            QFile::remove(copy);
            QDir(copy).removeRecursively();
        }
    }
}

namespace {

constexpr char kZRShippedPacksVar[] = "ZR_LANG_SHIPPED_PACKS";
constexpr QFile::Permissions kZRReadableToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
constexpr QFile::Permissions kZRFolderOpenToAll = kZRReadableToAll | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// Every entry under `folder`: its bytes, mode and owner.
std::map<std::string, std::string> folderState(const QString &folder)
{
    std::map<std::string, std::string> state;
    // Hidden and system entries are included so that a leftover temporary file would show. The
    // folder itself is not among the entries.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Keyed by path, so an added or removed entry changes the map as well. A subfolder cannot
        // be read as a file and has empty bytes, but its mode and owner still count.
        state[info.filePath().toStdString()] = QStringLiteral("mode %1 owner %2: %3")
                                                   .arg(int(info.permissions()), 0, 16)
                                                   .arg(info.ownerId())
                                                   .arg(QString::fromUtf8(readFile(info.filePath())))
                                                   .toStdString();
    }
    return state;
}

} // namespace

// A run of root's (the README's set-up runs as root) downloads a newer pack:
// it goes to the data home, where it is read over the shipped one, and the
// program's folder stays as it was, every other user's to read.
TEST_F(LangUpdater, ARunOfRootLeavesTheProgramsPacksToEveryUser)
{
    // Text 20026 exists in the shipped pack alone, which shows later that a download is laid over
    // the shipped texts and does not replace them all.
    writeFile(shipped("zhCn"), "20025=old zhCn\n20026=only shipped\n");
    // QTemporaryDir creates its folder for the owner alone; without this another user could not
    // even enter it.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), kZRFolderOpenToAll));
    for (const char *lang : {"zhCn", "zhTc", "en"}) {
        ASSERT_TRUE(QFile::setPermissions(QFileInfo(shipped(lang)).path(), kZRFolderOpenToAll));
        ASSERT_TRUE(QFile::setPermissions(shipped(lang), kZRReadableToAll));
    }
    // Taken after the permissions are set and before the check, so any difference found later
    // comes from the update.
    const std::map<std::string, std::string> installed = folderState(folder.path());
    service.setPack("zhCn", packOf("v2_1", "20025=new zhCn\n"));
    // Owner-only files from here on, as in the client.
    const mode_t umask = ::umask(0);
    ZRProcessHardening::apply();
    const auto [calls, ok] = check();
    ::umask(umask);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(folderState(folder.path()), installed);
    EXPECT_EQ(readFile(downloaded("zhCn")), "20025=new zhCn\n");
    EXPECT_EQ(IZRLang::tr(20025).toStdString(), "new zhCn");
    EXPECT_EQ(IZRLang::tr(20026).toStdString(), "only shipped");

    // Another user of the machine, over the same program folder.
    const ZRTestOtherUser user;
    // Skipping comes after the checks above, so these still count when the test does not run as
    // root.
    if (!user.available())
        GTEST_SKIP() << kZRNotRoot;
    QTemporaryDir other;
    // Others get the execute bit alone: they can pass through to the path they are given, but not
    // list the folder.
    ASSERT_TRUE(QFile::setPermissions(other.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ExeOther));
    QProcessEnvironment environment;
    environment.insert(QLatin1String(kZRShippedPacksVar), folder.path());
    // The child is chosen by its suite and test name, so renaming the test below means changing
    // this string too.
    EXPECT_EQ(user.run(QStringLiteral("LangUpdater.ChildReadsTheShippedPacks"), other.filePath(QStringLiteral("home")),
                       environment),
              "");
}

// Runs only as the child of the test above.
TEST_F(LangUpdater, ChildReadsTheShippedPacks)
{
    // Unset in an ordinary run, which gives an empty string and skips the test.
    const QString packs = qEnvironmentVariable(kZRShippedPacksVar);
    if (packs.isEmpty())
        GTEST_SKIP() << "runs as a child process only";
    IZRConfig::setString("lang", "base_url", "http://127.0.0.1:1");
    ZRTestLogCapture log;
    ASSERT_TRUE(IZRLang::init(packs.toStdString()));
    EXPECT_TRUE(IZRLang::hasTexts()) << log.dump();
    EXPECT_EQ(IZRLang::tr(20025).toStdString(), "old zhCn") << log.dump();
    // The fixture's own set-up loads packs that contain 20025 with the very same text, so this is
    // the check that proves the parent's folder was read.
    EXPECT_EQ(IZRLang::tr(20026).toStdString(), "only shipped");
}
