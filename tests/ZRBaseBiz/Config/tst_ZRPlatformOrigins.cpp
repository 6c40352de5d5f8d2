// Which page addresses belong to the platform: an https address of one of
// its hosts, or one of its origins exactly as configured.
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
    const QUrl user(QString::fromStdString(config.ucBaseUrl()));
    ASSERT_EQ(h5.scheme(), QStringLiteral("https"));
    EXPECT_EQ(ZRPlatformOrigins::current().size(), 5);
    expectPages({
        {h5.toString() + QStringLiteral("/notice/1"), true},
        {QStringLiteral("https://%1/x").arg(h5.host().toUpper()), true},
        {QStringLiteral("https://%1:8443/x").arg(user.host()), true},
        {QStringLiteral("http://%1/notice/1").arg(h5.host()), false},
        {QStringLiteral("https://%1.evil.example/x").arg(h5.host()), false},
        {QStringLiteral("https://evil.example/%1").arg(h5.host()), false},
        {QStringLiteral("https://evil.example"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QString(), false},
    });
}

TEST(ZRPlatformOrigins, TheLocalPlatformAsConfigured)
{
    ZRServerConfig &config = ZRServerConfig::instance();
    const std::string base = "http://127.0.0.1:8080";
    ASSERT_TRUE(config.setCustomBaseUrls(base, base, "ws://127.0.0.1:8080/pcws", base, base));
    config.setH5BaseUrlOverride(base);
    expectPages({
        {QStringLiteral("http://127.0.0.1:8080/h5/account/"), true},
        {QStringLiteral("https://127.0.0.1:9443/h5/account/"), true},
        {QStringLiteral("http://127.0.0.1:8081/h5/account/"), false},
        {QStringLiteral("http://localhost:8080/h5/account/"), false},
        {QStringLiteral("https://example.com/notice"), false},
    });
}
