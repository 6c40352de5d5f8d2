/*
 * Tests the process-wide client identity: its state before init, the user agent and headers built
 * from its values, its change listeners, and the installation id that depends on consent. No test
 * here returns the singleton to its uninitialised state, so the first one skips itself if init has
 * already happened, and the later ones set known values through a shared helper. Whether the
 * installation id survives a restart is checked by running this same executable again as a child
 * process.
 */
#include "ZRCore/Identity/ZRClientIdentity.h"

#include "ZRCore/Analytics/ZRTrackConsent.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Identity/ZRMacAddress.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "common/ZRTestLogCapture.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <iostream>
#include <regex>

namespace {

ZRClientIdentity &identity()
{
    return ZRClientIdentity::instance();
}

// The platform is empty until initFromBuild fills it, so it serves as the mark of initialisation.
bool initialised()
{
    return !identity().snapshot().platform.empty();
}

// The state the exact-value tests expect, whatever ran before in this process.
void resetToDefaults()
{
    // Consent is off before the refresh at the end, so an installation id loaded by an earlier
    // test is gone from the snapshot.
    ZRTrackConsent::set(false);
    identity().initFromBuild();
    identity().setLanguageTag("zhCn");
    identity().setThemeName("black");
    identity().setTrendColorType(3);
    identity().setNetworkType("WIFI");
    identity().refresh();
}

// The value expected after systemVersion/ and osver=, with the kernel version standing in when Qt
// gives no product version.
std::string systemVersion()
{
    const QString product = QSysInfo::productVersion();
    return (product.isEmpty() ? QSysInfo::kernelVersion() : product).toStdString();
}

const std::regex kUuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");

} // namespace

TEST(ClientIdentity, BeforeInitEverythingIsEmptyAndSettersOnlyStore)
{
    if (initialised())
        GTEST_SKIP() << "the identity was initialised earlier in this process";
    // The source number and product=pc are present even before init; the other values are still
    // empty.
    const ZRClientIdentity::Headers expected = {
        {"X-source", "101"},
        {"X-device-id", ""},
        {"X-device-info", "platform=;osver=;model=;lang=;channel="},
        {"X-product", "product=pc;version=;buildNum="},
        {"X-lang", ""},
        {"X-net", ""},
    };
    EXPECT_EQ(identity().identityHeaders(), expected);
    EXPECT_EQ(identity().userAgent(), "");
    EXPECT_FALSE(identity().legacyIosCompatTokenEnabled());
    const ZRIdentitySnapshot s = identity().snapshot();
    EXPECT_EQ(s.priceColorType, 3);
    EXPECT_FALSE(s.debuggable);
    EXPECT_EQ(s.userAgent, "");

    int notified = 0;
    const int32_t id = identity().addChangeListener([&] { ++notified; });
    // Values set before init are kept, so "white" survives it. The empty language and network type
    // give way to "zhCn" and "WIFI". None of these early setters calls the listener.
    identity().setThemeName("white");
    identity().setLanguageTag(""); // empty: the default replaces it at init
    identity().setNetworkType("");
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(identity().userAgent(), "");

    ZRTestLogCapture log;
    // The second call must not initialise again, which the single log line counted below confirms.
    identity().initFromBuild();
    identity().initFromBuild();
    EXPECT_EQ(identity().snapshot().skinType, "white");
    EXPECT_EQ(identity().snapshot().langType, "zhCn");
    EXPECT_EQ(identity().snapshot().networkType, "WIFI");
    EXPECT_EQ(notified, 0);
    int lines = 0;
    // Each matching record adds 1, so a second full initialisation would give 2.
    for (const auto &r : log.records())
        lines += r.text.find("[identity] initialized: platform=zorathquill-desktop-windows "
                             "appId=com.zorathquill.desktop appVersion=1.0.0 form=direct") != std::string::npos;
    EXPECT_EQ(lines, 1) << log.dump();
    identity().removeChangeListener(id);
}

TEST(ClientIdentity, BuildValuesUserAgentAndHeaders)
{
    resetToDefaults();
    const ZRIdentitySnapshot s = identity().snapshot();
    const std::string os = systemVersion();
    const std::string arch = QSysInfo::currentCpuArchitecture().toStdString();
    EXPECT_EQ(s.platform, "zorathquill-desktop-windows");
    EXPECT_EQ(s.devicePlatform, "windows_x86_64");
    EXPECT_EQ(s.appVersion, "1.0.0");
    EXPECT_EQ(s.buildNum, "2026110201");
    EXPECT_EQ(s.softwareVersion, "1.0.0.2026110201");
    EXPECT_EQ(s.buildChannel, "rc");
    EXPECT_EQ(s.ipLocation, "");
    EXPECT_EQ(s.uuid, "");
    EXPECT_EQ(s.deviceId, ZRMacAddress::deviceMac());

    // Each field is written with a space before it, hence the leading one. There is no uuid field
    // at the end because the id is empty without consent. The platform here is the product's name,
    // while X-device-info carries windows_x86_64.
    EXPECT_EQ(identity().userAgent(),
              " platform/zorathquill-desktop-windows appId/com.zorathquill.desktop appVersion/1.0.0"
              " softwareVersion/1.0.0.2026110201 systemVersion/" + os + " model/" + arch +
              " channelId/direct langType/zhCn skinType/black priceColorType/3 insidePage/true debuggable/false nt/WIFI");
    const ZRClientIdentity::Headers expected = {
        {"X-source", "101"},
        {"X-device-id", s.deviceId},
        {"X-device-info", "platform=windows_x86_64;osver=" + os + ";model=" + arch + ";lang=zhCn;channel=direct"},
        {"X-product", "product=pc;version=1.0.0;buildNum=2026110201"},
        {"X-lang", "zhCn"},
        {"X-net", "WIFI"},
    };
    EXPECT_EQ(identity().identityHeaders(), expected);
    // The device id appears masked in this text, unlike in the real headers. The headers are
    // listed in key order, which puts X-source last.
    EXPECT_EQ(identity().describe(), "user-agent=[" + identity().userAgent() + "] headers={X-device-id=" + zr::maskSecret(s.deviceId)
                                         + ", X-device-info=" + expected.at("X-device-info") + ", X-lang=zhCn, X-net=WIFI"
                                         + ", X-product=" + expected.at("X-product") + ", X-source=101} (buildChannel=rc)");
}

TEST(ClientIdentity, ListenersHearOnlyRealChangesOfNotifyingSetters)
{
    resetToDefaults();
    std::vector<std::string> calls;
    // Declared ahead of the registration because the listener captures it by reference and reads
    // the id assigned afterwards.
    int32_t selfId = 0;
    const int32_t first = identity().addChangeListener([&] { calls.push_back("first"); });
    selfId = identity().addChangeListener([&] {
        calls.push_back("self");
        // The listener removes itself while the round of calls is still going on. "last" must be
        // reached all the same, and "self" must be absent from the next round.
        identity().removeChangeListener(selfId); // calling back in is allowed
    });
    const int32_t last = identity().addChangeListener([&] { calls.push_back("last"); });
    EXPECT_EQ(selfId, first + 1);
    EXPECT_EQ(last, first + 2);

    identity().setLanguageTag("en");
    // Setting the same value again calls nobody, so the list below holds one round and not two.
    identity().setLanguageTag("en");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self", "last"}));
    EXPECT_EQ(identity().identityHeaders()["X-lang"], "en");

    calls.clear();
    identity().setThemeName("white");
    identity().setTrendColorType(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last", "first", "last"}));
    EXPECT_NE(identity().userAgent().find(" skinType/white priceColorType/1 "), std::string::npos);

    calls.clear();
    // The network type and the token switch change what is reported but do not call listeners.
    identity().setNetworkType("ETH");
    identity().setLegacyIosCompatTokenEnabled(true);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(identity().identityHeaders()["X-net"], "ETH");
    EXPECT_TRUE(identity().userAgent().ends_with(" nt/ETH"));
    EXPECT_TRUE(identity().legacyIosCompatTokenEnabled());
    identity().setLegacyIosCompatTokenEnabled(false);

    // An id that was never handed out is ignored.
    identity().removeChangeListener(9999);
    identity().removeChangeListener(first);
    identity().removeChangeListener(last);
    // A real change from "en" with all three listeners gone, so an empty list shows that removal
    // worked.
    identity().setLanguageTag("zhCn");
    EXPECT_TRUE(calls.empty());
}

TEST(ClientIdentity, InstallationIdAppearsWithConsentAndIsStored)
{
    // The configuration has to be running before consent is given, because the new id is stored
    // there under "app" and "installation_id".
    IZRConfig::init("");
    resetToDefaults();
    EXPECT_EQ(identity().snapshot().uuid, "");

    ZRTestLogCapture log;
    ZRTrackConsent::set(true);
    identity().refresh();
    const std::string id = identity().snapshot().uuid;
    EXPECT_TRUE(std::regex_match(id, kUuid)) << id;
    EXPECT_TRUE(identity().userAgent().ends_with(" nt/WIFI uuid/" + id));
    EXPECT_EQ(IZRConfig::getString("app", "installation_id", ""), id);

    // Withdrawn consent hides the id, also once loaded.
    ZRTrackConsent::set(false);
    identity().refresh();
    EXPECT_EQ(identity().snapshot().uuid, "");
    EXPECT_TRUE(identity().userAgent().ends_with(" nt/WIFI"));

    // A restart reads the same id back from the settings file.
    IZRConfig::unInit();
    QProcess child;
    // Both arguments are needed: the filter picks the one test, and the second lets it run
    // although its DISABLED_ prefix normally keeps it out.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ClientIdentityRestart.DISABLED_PrintsInstallationId"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const std::string output = child.readAllStandardOutput().toStdString();
    // The closing newline makes the whole id match, not just its beginning.
    EXPECT_NE(output.find("installation-id=" + id + "\n"), std::string::npos) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
}

// Run by the test above in a process of its own, on the same data home.
TEST(ClientIdentityRestart, DISABLED_PrintsInstallationId)
{
    IZRConfig::init("");
    // Consent comes before initFromBuild, so the id is already in the snapshot after init and no
    // refresh is needed.
    ZRTrackConsent::set(true);
    identity().initFromBuild();
    std::cout << "installation-id=" << identity().snapshot().uuid << std::endl;
    IZRConfig::unInit();
}
