// Which page addresses belong to the platform: its H5 pages over https (the
// configured origin, or the H5 host's standard port), over http only as
// configured on this machine. No other server of the platform serves pages.
#include "ZRBaseBiz/Config/ZRPlatformOrigins.h"

#include "ZRBaseBiz/Config/ZRServerConfig.h"

#include <gtest/gtest.h>

namespace {

struct ZRPageCase
{
    QString address;
    bool platform;
};

void expectPages(const std::vector<ZRPageCase> &cases)
{
    for (const ZRPageCase &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        EXPECT_EQ(ZRPlatformOrigins::isPlatformPage(QUrl(c.address, QUrl::TolerantMode)), c.platform);
    }
}

} // namespace

TEST(ZRPlatformOrigins, TheEnvironmentsHostsOverHttps)
{
    ZRServerConfig &config = ZRServerConfig::instance();
    config.setEnv(prd);
    const QUrl h5(QString::fromStdString(config.h5BaseUrl()));
    ASSERT_EQ(h5.scheme(), QStringLiteral("https"));
    EXPECT_EQ(ZRPlatformOrigins::current().size(), 5);
    std::vector<ZRPageCase> cases{
        {h5.toString() + QStringLiteral("/notice/1"), true},
        {QStringLiteral("https://%1/x").arg(h5.host().toUpper()), true},
        {QStringLiteral("https://%1:443/x").arg(h5.host()), true},
        {QStringLiteral("https://%1:8443/x").arg(h5.host()), false},
        {QStringLiteral("http://%1/notice/1").arg(h5.host()), false},
        {QStringLiteral("https://%1.evil.example/x").arg(h5.host()), false},
        {QStringLiteral("https://evil.example/%1").arg(h5.host()), false},
        {QStringLiteral("https://evil.example"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QString(), false},
    };
    // The platform's other servers serve no pages, on any port.
    for (const std::string *other : {&config.ucBaseUrl(), &config.marketApiBaseUrl(), &config.tradeBaseUrl(),
                                     &config.ossApiHost()}) {
        const QString host = QUrl(QString::fromStdString(*other)).host();
        if (host.compare(h5.host(), Qt::CaseInsensitive) == 0)
            continue;
        cases.push_back({QStringLiteral("https://%1/x").arg(host), false});
        cases.push_back({QStringLiteral("https://%1:8443/x").arg(host), false});
    }
    expectPages(cases);
}

TEST(ZRPlatformOrigins, TheLocalPlatformAsConfigured)
{
    ZRServerConfig &config = ZRServerConfig::instance();
    const std::string base = "http://127.0.0.1:8080";
    ASSERT_TRUE(config.setCustomBaseUrls(base, base, "ws://127.0.0.1:8080/pcws", base, base));
    config.setH5BaseUrlOverride(base);
    expectPages({
        {QStringLiteral("http://127.0.0.1:8080/h5/account/"), true},
        {QStringLiteral("https://127.0.0.1/h5/account/"), true},
        {QStringLiteral("https://127.0.0.1:9443/h5/account/"), false},
        {QStringLiteral("http://127.0.0.1:8081/h5/account/"), false},
        {QStringLiteral("http://localhost:8080/h5/account/"), false},
        {QStringLiteral("https://example.com/notice"), false},
    });
    // The other servers on this machine serve no pages.
    ASSERT_TRUE(config.setCustomBaseUrls(base, "http://127.0.0.1:8090", "ws://127.0.0.1:8080/pcws", base, base));
    expectPages({
        {QStringLiteral("http://127.0.0.1:8080/h5/account/"), true},
        {QStringLiteral("http://127.0.0.1:8090/h5/account/"), false},
    });
    // Plain http to another machine is no page of the platform, even as configured.
    config.setH5BaseUrlOverride("http://10.1.2.3:8080");
    expectPages({
        {QStringLiteral("http://10.1.2.3:8080/h5/account/"), false},
        {QStringLiteral("https://10.1.2.3/h5/account/"), true},
    });
    config.setH5BaseUrlOverride(base);
}
