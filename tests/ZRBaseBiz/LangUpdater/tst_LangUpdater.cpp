#include "../../ZRCore/Network/HttpTestFixture.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"
#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBaseBiz/Lang/ZRLangUpdater.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRCore/Post/ZRPost.h"
#include "common/ZRTestLogCapture.h"
#include "platform/Lang/ZRTestLangService.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <limits>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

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
        ASSERT_TRUE(folder.isValid());
        IZRConfig::init("");
        IZRMessageDispatch::init();
        ZRPost::postInit();
        ZRNetwork::init();
        ASSERT_TRUE(server.listen());
        service.attach(server);
        for (const char *lang : {"zhCn", "zhTc", "en"})
            writeFile(pack(lang), QByteArray("20025=old ") + lang + "\n");
        // Start-up's own check goes nowhere; each test runs its own.
        IZRConfig::setString("lang", "base_url", "http://127.0.0.1:1");
        IZRLang::init(folder.path().toStdString());
        IZRConfig::setString("lang", "base_url", service.baseUrl(server).toStdString());
        IZRMessageDispatch::bind(kZRMsg_LanguageChanged, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { ++changes; },
                                 &receiver);
    }
    void TearDown() override
    {
        IZRMessageDispatch::unBind(&receiver);
        ZRNetwork::unInit();
        IZRMessageDispatch::unInit();
        IZRConfig::unInit();
    }
    QString pack(const char *lang) const { return folder.filePath(QString::fromLatin1(lang) + "/lang.ini"); }
    QString versionInfo() const { return folder.filePath(QStringLiteral("VersionInfo.ini")); }

    // Runs one check; the number of completions and the last value.
    std::pair<int, bool> check()
    {
        int calls = 0;
        bool value = false;
        ZRLangUpdater::instance()->checkUpdate([&](bool ok) {
            ++calls;
            value = ok;
        });
        EXPECT_TRUE(waitUntil([&] { return calls > 0; }, 20000));
        // Nothing else may arrive afterwards.
        QTimer::singleShot(100, [] {});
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

    IZRConfig::setString("lang", "base_url", "http://127.0.0.1:4002/i18n");
    EXPECT_EQ(ZRLangUpdater::baseUrl(), "http://127.0.0.1:4002/i18n");

    servers.setEnv(prd);
    IZRConfig::unInit();
}

TEST_F(LangUpdater, NewerPacksReplacedVerifiedAndRecorded)
{
    writeFile(versionInfo(), "# old\nzhCn = v1_9\nzhTc=v1_10\n=bad\n");
    const QByteArray zhCn = "20025=new zhCn text\n";
    service.setPack("zhCn", packOf("v1_10", zhCn));
    service.setPack("zhTc", packOf("v1_9", "20025=older\n"));
    ZRTestLangService::Pack bad = packOf("v2_1", "20025=tampered\n");
    bad.md5 = QCryptographicHash::hash("20025=genuine\n", QCryptographicHash::Md5).toHex();
    service.setPack("en", bad);
    changes = 0;

    ZRTestLogCapture log;
    const auto [calls, ok] = check();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(readFile(pack("zhCn")), zhCn);
    EXPECT_EQ(readFile(pack("en")), "20025=old en\n"); // a bad pack leaves the old file
    EXPECT_FALSE(QFile::exists(folder.filePath("en/lang.ini.tmp")));
    EXPECT_TRUE(log.contains("lang pack verify failed: en"));
    EXPECT_EQ(service.packDownloads("zhTc"), 0);
    const QByteArray info = readFile(versionInfo());
    EXPECT_TRUE(info.startsWith("# VersionInfo.ini（客户端本地存储）\n"));
    EXPECT_TRUE(info.contains("zhCn=v1_10\n"));
    EXPECT_TRUE(info.contains("zhTc=v1_10\n"));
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
    EXPECT_EQ(readFile(pack("en")), "20025=fresh en\n");
    EXPECT_EQ(readFile(pack("zhTc")), "20025=old zhTc\n");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ZRLangUpdater::instance()->readVersionInfo().count("zhTc"), 0u);

    // Everything current now: nothing is downloaded again.
    service.setPack("zhTc", packOf("", "x"));
    const auto again = check();
    EXPECT_TRUE(again.second);
    EXPECT_EQ(service.packDownloads("en"), 1);
}

TEST_F(LangUpdater, OnlyHttpsOrLoopbackAddresses)
{
    service.setRawEntry("en", R"({"version":"v9","md5":"00","size":1,"url":"http://example.com/en.ini"})");
    const auto [calls, ok] = check();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_EQ(readFile(pack("en")), "20025=old en\n");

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
    const QByteArray md5 = QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex();
    service.setRawEntry("en", R"({"version":"9\nzhCn=0","md5":")" + md5 + R"(","size":15,"url":"http://127.0.0.1:1/en"})");
    service.setRawEntry("zhTc", R"({"version":"v3","md5":"00","size":1e19,"url":"http://127.0.0.1:1/zhTc"})");
    ZRTestLogCapture log;
    const auto [calls, ok] = check();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(log.contains("lang version list: bad version of en ignored"));
    EXPECT_EQ(readFile(versionInfo()), "zhCn=v1_9\n"); // nothing stored, nothing injected
    EXPECT_EQ(readFile(pack("zhTc")), "20025=old zhTc\n");

    const auto list = ZRLangUpdater::readVersionList(R"({"en":{"version":"v2","size":1e19},"zhCn":{"version":"a\rb"}})");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ(list->front().lang, "en");
    EXPECT_EQ(list->front().size, std::numeric_limits<int64_t>::max());

    // The writer keeps one line per entry whatever it is handed.
    ASSERT_TRUE(ZRLangUpdater::instance()->writeVersionInfo({{"en", "9\nzhCn=0"}, {"zhTc", "v1_2"}}));
    const auto stored = ZRLangUpdater::instance()->readVersionInfo();
    EXPECT_EQ(stored, (std::map<std::string, std::string>{{"zhTc", "v1_2"}}));
}

TEST_F(LangUpdater, ListThatIsNotAnObjectFails)
{
    server.enqueue(ZRTestHttpReply::text(200, "[1,2]", "application/json"));
    EXPECT_FALSE(check().second);
    for (int attempt = 0; attempt < 4; ++attempt) // the first try and its three retries
        server.enqueue(ZRTestHttpReply::text(500, "{}", "application/json"));
    EXPECT_FALSE(check().second);
}
