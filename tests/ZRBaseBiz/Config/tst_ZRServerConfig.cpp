#include "ZRBaseBiz/Config/ZRServerConfig.h"

#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"
#include "ZRCore/Analytics/ZRTracker.h"
#include "ZRCore/Config/IZRConfig.h"
#include "common/ZRTestLogCapture.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

void expectRow(const ZRServerConfig &c, EnServerEnv env)
{
    const ZREnvEndpoints &row = kZREnvTable[size_t(env)];
    EXPECT_EQ(c.env(), env);
    EXPECT_EQ(std::string_view(c.envKey()), row.key);
    EXPECT_EQ(std::string_view(c.envDisplayName()), row.displayName);
    EXPECT_EQ(c.ucBaseUrl(), row.ucBaseUrl);
    EXPECT_EQ(c.marketApiBaseUrl(), row.marketApiBaseUrl);
    EXPECT_EQ(c.quotePushUrl(), row.quotePushUrl);
    EXPECT_EQ(c.tradeBaseUrl(), row.tradeBaseUrl);
    EXPECT_EQ(c.ossApiHost(), row.ossApiHost);
    EXPECT_EQ(c.clientLogBaseUrl(), row.clientLogBaseUrl);
    EXPECT_EQ(c.h5BaseUrl(), row.h5BaseUrl);
    EXPECT_EQ(c.msgCenterBaseUrl(), row.msgCenterBaseUrl);
    EXPECT_EQ(c.cmsBaseUrl(), row.cmsBaseUrl);
    EXPECT_EQ(c.i18nBaseUrl(), row.i18nBaseUrl);
    EXPECT_EQ(c.sensorsUrl(), row.sensorsUrl);
    EXPECT_EQ(std::string_view(c.serverPubKeyB64()), row.serverPubKeyB64);
    EXPECT_EQ(c.directIps().data(), row.directIps.data());
}

} // namespace

TEST(ZRServerConfig, StartsInSitWithConstantPaths)
{
    const ZRServerConfig &c = ZRServerConfig::instance();
    expectRow(c, sit);
    EXPECT_EQ(c.ucPath(), "/uc/v1/");
    EXPECT_EQ(c.clientLogPath(), "/clientLog/v1");
    EXPECT_TRUE(c.h5BaseUrlOverride().empty());
}

TEST(ZRServerConfig, TableHasTheFormsTheClientRelies)
{
    for (const ZREnvEndpoints &row : kZREnvTable) {
        SCOPED_TRACE(std::string(row.key));
        for (std::string_view url : {row.ucBaseUrl, row.marketApiBaseUrl, row.tradeBaseUrl, row.ossApiHost,
                                     row.clientLogBaseUrl, row.h5BaseUrl, row.msgCenterBaseUrl, row.cmsBaseUrl}) {
            EXPECT_TRUE(url.starts_with("https://")) << url;
            EXPECT_FALSE(url.ends_with("/")) << url;
        }
        EXPECT_TRUE(row.i18nBaseUrl.starts_with("https://")) << row.i18nBaseUrl;
        EXPECT_TRUE(row.i18nBaseUrl.ends_with("/service-i18n.trade")) << row.i18nBaseUrl;
        EXPECT_TRUE(row.quotePushUrl.starts_with("wss://"));
        EXPECT_TRUE(row.quotePushUrl.ends_with("/pcws"));
        EXPECT_EQ(row.serverPubKeyB64.size(), 160u);
        // The key is a usable P-384 key: a temporary envelope can be made with it.
        const QByteArray der = QByteArray::fromBase64(QByteArray(row.serverPubKeyB64.data(), qsizetype(row.serverPubKeyB64.size())));
        EXPECT_EQ(der.size(), 120);
        EXPECT_FALSE(ZRAuthCrypto::temporaryEncrypt("x", std::vector<uint8_t>(der.begin(), der.end())).cdata.empty());
    }
    EXPECT_TRUE(kZREnvTable[sit].sensorsUrl.ends_with("/sa?project=default"));
    EXPECT_EQ(kZREnvTable[sit].sensorsUrl, kZREnvTable[uat].sensorsUrl);
    EXPECT_TRUE(kZREnvTable[prd].sensorsUrl.ends_with("/sa?project=production"));
    EXPECT_EQ(kZREnvTable[sit].serverPubKeyB64, kZREnvTable[uat].serverPubKeyB64);
    EXPECT_NE(kZREnvTable[sit].serverPubKeyB64, kZREnvTable[prd].serverPubKeyB64);
}

TEST(ZRServerConfig, LoadSelectsProductionWhateverIsStored)
{
    IZRConfig::init(std::string());
    IZRConfig::setString("server", "env", "uat");
    ZRTestLogCapture log;
    ZRServerConfig::loadFromConfig();
    expectRow(ZRServerConfig::instance(), prd);
    EXPECT_TRUE(log.contains("[config] server env = prd, source = channel default (packaged rc), channel = rc, uc = "
                             + std::string(kZREnvTable[prd].ucBaseUrl)))
        << log.dump();

    ZRServerConfig::instance().persistEnvToConfig();
    EXPECT_EQ(IZRConfig::getString("server", "env", ""), "prd");
    IZRConfig::unInit();
}

TEST(ZRServerConfig, SwitchesAndRefusesOutOfRange)
{
    ZRServerConfig &c = ZRServerConfig::instance();
    for (EnServerEnv env : {uat, prd, sit, prd}) {
        c.setEnv(env);
        expectRow(c, env);
    }
    ZRTestLogCapture log;
    c.setEnv(EnServerEnv(3));
    expectRow(c, prd);
    c.setEnv(EnServerEnv(-1));
    expectRow(c, prd);
    EXPECT_TRUE(log.contains("[config] invalid server env 3, env unchanged"));
    EXPECT_TRUE(log.contains("[config] invalid server env -1, env unchanged"));
}

TEST(ZRServerConfig, CustomUrlsApplyToSitOnly)
{
    ZRServerConfig &c = ZRServerConfig::instance();
    c.setEnv(prd);
    ASSERT_TRUE(c.setCustomBaseUrls("http://127.0.0.1:4001", "http://127.0.0.1:4002", "ws://127.0.0.1:4003/pcws",
                                    "https://trade.local.example.test", "http://[::1]:4005"));
    EXPECT_EQ(c.env(), sit);
    EXPECT_EQ(c.ucBaseUrl(), "http://127.0.0.1:4001");
    EXPECT_EQ(c.marketApiBaseUrl(), "http://127.0.0.1:4002");
    EXPECT_EQ(c.quotePushUrl(), "ws://127.0.0.1:4003/pcws");
    EXPECT_EQ(c.tradeBaseUrl(), "https://trade.local.example.test");
    EXPECT_EQ(c.ossApiHost(), "http://[::1]:4005");
    EXPECT_EQ(c.ossImageUrl(), "http://[::1]:4005/oss/v1/Download/?preview=1&ossid=");
    // Every other service follows the user centre's server: none is left on a built-in host.
    EXPECT_EQ(c.clientLogBaseUrl(), "http://127.0.0.1:4001");
    EXPECT_EQ(c.h5BaseUrl(), "http://127.0.0.1:4001");
    EXPECT_EQ(c.msgCenterBaseUrl(), "http://127.0.0.1:4001");
    EXPECT_EQ(c.cmsBaseUrl(), "http://127.0.0.1:4001");
    EXPECT_EQ(c.i18nBaseUrl(), "http://127.0.0.1:4001/service-i18n.trade");
    EXPECT_EQ(c.sensorsUrl(), "http://127.0.0.1:4001/sa?project=default");
    EXPECT_TRUE(c.directIps().empty());
    EXPECT_EQ(std::string_view(c.serverPubKeyB64()), kZREnvTable[sit].serverPubKeyB64);

    c.setEnv(uat);
    expectRow(c, uat);
    c.setEnv(sit);
    EXPECT_EQ(c.ucBaseUrl(), "http://127.0.0.1:4001");
}

TEST(ZRServerConfig, CustomUrlsInTheClearOnlyTowardsLoopback)
{
    ZRServerConfig &c = ZRServerConfig::instance();
    c.setEnv(uat);
    const std::string ok = "http://localhost:1";
    const struct { std::string url; bool accepted; } cases[] = {
        {"http://127.0.0.1:8080", true},   {"http://127.8.9.10", true},     {"http://localhost:9", true},
        {"ws://[::1]:1/pcws", true},       {"https://uc.example.test", true}, {"wss://p.example.test/pcws", true},
        {"http://192.0.2.1:8080", false},  {"http://uc.example.test", false}, {"ws://10.0.0.1/pcws", false},
        {"ftp://127.0.0.1", false},        {"", false},                       {"not a url", false},
        {"http://127.0.0.1.example.test", false},
    };
    for (const auto &tc : cases) {
        SCOPED_TRACE(tc.url);
        ZRTestLogCapture log;
        EXPECT_EQ(c.setCustomBaseUrls(ok, ok, ok, ok, tc.url), tc.accepted);
        if (!tc.accepted) {
            EXPECT_TRUE(log.contains("[config] custom base url refused"));
            expectRow(c, uat);
        }
        c.setEnv(uat);
    }
}

TEST(ZRServerConfig, H5OverrideWinsInEveryEnvironment)
{
    ZRServerConfig &c = ZRServerConfig::instance();
    c.setH5BaseUrlOverride("https://pages.example.test");
    for (EnServerEnv env : {sit, uat, prd}) {
        c.setEnv(env);
        EXPECT_EQ(c.h5BaseUrl(), "https://pages.example.test");
        EXPECT_EQ(c.h5BaseUrlOverride(), "https://pages.example.test");
    }
    c.persistH5BaseUrlOverride();
    c.setH5BaseUrlOverride("");
    EXPECT_EQ(c.h5BaseUrl(), kZREnvTable[prd].h5BaseUrl);
}

TEST(ZRServerConfig, SubdomainsAndDirectAddresses)
{
    EXPECT_TRUE(ZRServerConfig::subdomainUrl(sit, kZRSubdomainHongKong, "quote").empty());
    EXPECT_TRUE(ZRServerConfig::subdomainUrl(prd, kZRSubdomainGrey, "quotepush").empty());
    EXPECT_TRUE(ZRServerConfig::subdomainUrl(prd, kZRSubdomainHongKong, "quotepus").empty());
    EXPECT_TRUE(ZRServerConfig::subdomainUrl(prd, kZRSubdomainHongKong, "quotepush").ends_with("/ws"));
    EXPECT_TRUE(ZRServerConfig::subdomainUrl(prd, kZRSubdomainShanghai, "quotepush").ends_with("/ws"));
    EXPECT_EQ(ZRServerConfig::subdomainUrl(prd, kZRSubdomainGrey, "uc"), kZRSubdomainTable[0].url);
    EXPECT_EQ(ZRServerConfig::subdomainUrl(prd, kZRSubdomainShanghai, "quote"), kZRSubdomainTable[6].url);

    ZRServerConfig &c = ZRServerConfig::instance();
    for (EnServerEnv env : {sit, uat}) {
        c.setEnv(env);
        ASSERT_EQ(c.directIps().size(), 1u);
        EXPECT_EQ(c.directIps()[0].region, "default");
    }
    c.setEnv(prd);
    ASSERT_EQ(c.directIps().size(), 2u);
    EXPECT_EQ(c.directIps()[0].region, "hk");
    EXPECT_EQ(c.directIps()[1].region, "cn");
}

TEST(ZRServerConfig, OssImageUrlJoinsAtTheSeamAndCopiesStandAlone)
{
    ZRServerConfig &c = ZRServerConfig::instance();
    ASSERT_TRUE(c.setCustomBaseUrls("https://a.example.test", "https://a.example.test", "wss://a.example.test/pcws",
                                    "https://a.example.test", "https://oss.example.test"));
    EXPECT_EQ(c.ossImageUrl(), "https://oss.example.test/oss/v1/Download/?preview=1&ossid=");
    // A copy keeps the values it was made with.
    ZRServerConfig copy = c;
    c.setEnv(prd);
    EXPECT_EQ(copy.ossApiHost(), "https://oss.example.test");
}

TEST(ZRServerConfig, ReportingTargetsCarryTheEnvironment)
{
    ZRServerConfig &c = ZRServerConfig::instance();
    c.setEnv(uat);
    ZRTestLogCapture log;
    c.applyReportingTargets();
    EXPECT_TRUE(log.contains("[crash] server env tag = uat")) << log.dump();
}

TEST(ZRServerConfig, ReportingTargetsGiveAnalyticsItsCollector)
{
    ZRServerConfig &c = ZRServerConfig::instance();
    c.setEnv(uat);
    ZRTracker::setConsented(true);
    ASSERT_FALSE(ZRTracker::isInitialized());
    c.applyReportingTargets();
    // With consent given, the collector address is what tracking waited for.
    EXPECT_TRUE(ZRTracker::isInitialized());
    ZRTracker::unInit();
    ZRTracker::setConsented(false);
}

// The host names the platform before the modules start; the start-up load keeps it.
TEST(ZRServerConfig, LoadKeepsServersGivenBeforeIt)
{
    IZRConfig::init(std::string());
    ZRServerConfig &c = ZRServerConfig::instance();
    ASSERT_TRUE(c.setCustomBaseUrls("http://user:secret@127.0.0.1:4001", "http://127.0.0.1:4001",
                                    "ws://127.0.0.1:4002/pcws", "http://127.0.0.1:4001", "http://127.0.0.1:4001"));
    ZRTestLogCapture log;
    ZRServerConfig::loadFromConfig();
    EXPECT_EQ(c.env(), sit);
    EXPECT_EQ(c.marketApiBaseUrl(), "http://127.0.0.1:4001");
    EXPECT_EQ(c.i18nBaseUrl(), "http://user:secret@127.0.0.1:4001/service-i18n.trade");
    EXPECT_TRUE(log.contains("[config] server env = sit, source = servers given at start, channel = rc, "
                             "uc = http://127.0.0.1, h5 = http://127.0.0.1"))
        << log.dump();
    EXPECT_FALSE(log.contains("secret")) << log.dump();

    // Without them, production as before.
    c.setEnv(prd);
    ZRServerConfig::loadFromConfig();
    expectRow(c, prd);
    IZRConfig::unInit();
}

// A test's deployment table replaces the built-in one for every derived address.
TEST(ZRServerConfig, AnotherDeploymentTableFeedsEveryAddress)
{
    static const std::array<ZREnvEndpoints, 3> table = [] {
        std::array<ZREnvEndpoints, 3> rows = kZREnvTable;
        for (ZREnvEndpoints &row : rows) {
            row.ucBaseUrl = row.marketApiBaseUrl = row.tradeBaseUrl = row.ossApiHost = row.clientLogBaseUrl =
                row.h5BaseUrl = row.msgCenterBaseUrl = row.cmsBaseUrl = "http://127.0.0.1:1";
            row.i18nBaseUrl = "http://127.0.0.1:1/service-i18n.trade";
            row.quotePushUrl = "ws://127.0.0.1:1/pcws";
            row.sensorsUrl = "http://127.0.0.1:1/sa?project=default";
        }
        return rows;
    }();
    ZRServerConfig &c = ZRServerConfig::instance();
    c.setEnv(prd);
    ZRServerConfig::useEnvTable(&table);
    EXPECT_EQ(c.env(), prd);
    EXPECT_EQ(c.ucBaseUrl(), "http://127.0.0.1:1");
    EXPECT_EQ(c.i18nBaseUrl(), "http://127.0.0.1:1/service-i18n.trade");
    EXPECT_EQ(c.quotePushUrl(), "ws://127.0.0.1:1/pcws");
    EXPECT_TRUE(ZRServerConfig::isEnvKey("uat"));
    ZRServerConfig::useEnvTable(nullptr);
    expectRow(c, prd);
}
