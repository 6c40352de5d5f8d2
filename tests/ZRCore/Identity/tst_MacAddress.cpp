#include "ZRCore/Identity/ZRMacAddress.h"
#include "ZRCore/Identity/ZRMacProbes.h"

#include "common/ZRTestLogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

using Probe = ZRMacInterfaceProbe;

Probe probe(const std::string &name, int32_t kind, const std::string &mac, bool up = true, bool running = true,
            const std::string &display = {})
{
    Probe p;
    p.name = name;
    p.displayName = display.empty() ? name : display;
    p.kind = kind;
    p.isUp = up;
    p.isRunning = running;
    p.mac = mac;
    return p;
}

} // namespace

TEST(MacAddress, Normalize)
{
    const std::pair<std::string, std::string> cases[] = {
        {"aa-bb-cc-dd-ee-ff", "AA:BB:CC:DD:EE:FF"},
        {"aabbccddeeff", "AA:BB:CC:DD:EE:FF"},
        {"Aa:bB:0c:1D:e2:F3", "AA:BB:0C:1D:E2:F3"},
        {"aa bb cc dd ee ff", "AA:BB:CC:DD:EE:FF"},
        {"aa:bb:cc:dd:ee", ""},
        {"aa.bb.cc.dd.ee.ff", ""},
        {"aa:bb:cc:dd:ee:ff:00", ""},
        {"gg:bb:cc:dd:ee:ff", ""},
        {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(ZRMacAddress::normalize(in), out) << in;
}

TEST(MacAddress, SelectionRule)
{
    using P = Probe;
    struct Case
    {
        const char *what;
        std::vector<Probe> probes;
        std::string expected;
    };
    const Case cases[] = {
        {"universal beats locally administered although it sorts later",
         {probe("eth0", P::kEthernet, "02:00:00:00:00:01"), probe("eth1", P::kEthernet, "0C:00:00:00:00:01")},
         "0C:00:00:00:00:01"},
        {"wi-fi beats ethernet",
         {probe("eth0", P::kEthernet, "00:0A:00:00:00:01"), probe("wlan0", P::kWifi, "00:1B:00:00:00:01")},
         "00:1B:00:00:00:01"},
        {"ascending address text",
         {probe("eth0", P::kEthernet, "00:1A:00:00:00:01"), probe("eth1", P::kEthernet, "00:0B:00:00:00:01")},
         "00:0B:00:00:00:01"},
        {"virtual display name never chosen",
         {probe("eth0", P::kEthernet, "00:0A:00:00:00:01", true, true, "vEthernet (Default Switch)"),
          probe("eth1", P::kEthernet, "00:1A:00:00:00:01")},
         "00:1A:00:00:00:01"},
        {"virtual system name never chosen", {probe("docker0", P::kEthernet, "00:0A:00:00:00:01")}, ""},
        {"address shared with another kind is reserved",
         {probe("eth0", P::kEthernet, "00:0A:00:00:00:01"), probe("br0", P::kOther, "00-0a-00-00-00-01"),
          probe("eth1", P::kEthernet, "00:1A:00:00:00:02"), probe("lo", P::kUnspecified, "00:1a:00:00:00:02"),
          probe("eth2", P::kEthernet, "00:2A:00:00:00:03"), probe("lo2", P::kLoopback, "002a00000003"),
          probe("eth3", P::kEthernet, "00:3A:00:00:00:04"), probe("tun0", P::kVirtual, "00:3A:00:00:00:04", false, false)},
         ""},
        {"up but not running never chosen", {probe("eth0", P::kEthernet, "00:0A:00:00:00:01", true, false)}, ""},
        {"down never chosen", {probe("eth0", P::kEthernet, "00:0A:00:00:00:01", false, true)}, ""},
        {"zero or empty address never chosen",
         {probe("eth0", P::kEthernet, "00:00:00:00:00:00"), probe("eth1", P::kWifi, "")}, ""},
        {"only ethernet and wi-fi qualify",
         {probe("x0", P::kOther, "00:0A:00:00:00:01"), probe("x1", P::kVirtual, "00:0B:00:00:00:01"),
          probe("x2", P::kUnspecified, "00:0C:00:00:00:01")},
         ""},
        {"nothing at all", {}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZRMacAddress::selectDeviceMac(c.probes), c.expected) << c.what;
}

TEST(MacAddress, AdapterProbesReadTheKernelList)
{
    QTemporaryDir root;
    const auto adapter = [&](const QString &name, const QByteArray &type, const QByteArray &flags,
                             const QByteArray &address, bool device, bool wireless, const QByteArray &alias = {}) {
        QDir dir(root.path());
        dir.mkpath(name);
        dir.cd(name);
        const auto write = [&](const QString &file, const QByteArray &text) {
            QFile f(dir.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text + "\n");
        };
        write(QStringLiteral("type"), type);
        write(QStringLiteral("flags"), flags);
        write(QStringLiteral("address"), address);
        write(QStringLiteral("ifalias"), alias);
        if (device)
            dir.mkpath(QStringLiteral("device"));
        if (wireless)
            dir.mkpath(QStringLiteral("wireless"));
    };
    adapter("enp3s0", "1", "0x1043", "00:1a:2b:3c:4d:5e", true, false, "Office LAN");
    adapter("wlp2s0", "1", "0x1003", "00:aa:bb:cc:dd:ee", true, true);
    adapter("lo", "772", "0x9", "00:00:00:00:00:00", false, false);
    adapter("docker0", "1", "0x1003", "02:42:ac:11:00:02", false, false);
    adapter("wg0", "65534", "0x91", "", false, false);
    adapter("sit0", "776", "0x80", "00:00:00:00", false, false);
    adapter("ib0", "32", "0x1003", "80:00:00:00", true, false);

    const auto probes = ZRMacProbes::adapterProbes(root.path().toStdString());
    std::map<std::string, Probe> byName;
    for (const auto &p : probes)
        byName[p.name] = p;
    ASSERT_EQ(byName.size(), 7u);
    EXPECT_EQ(byName["enp3s0"].kind, Probe::kEthernet);
    EXPECT_EQ(byName["enp3s0"].displayName, "Office LAN");
    EXPECT_TRUE(byName["enp3s0"].isUp);
    EXPECT_TRUE(byName["enp3s0"].isRunning);
    EXPECT_EQ(byName["enp3s0"].mac, "00:1a:2b:3c:4d:5e");
    EXPECT_EQ(byName["wlp2s0"].kind, Probe::kWifi);
    EXPECT_EQ(byName["wlp2s0"].displayName, "wlp2s0");
    EXPECT_TRUE(byName["wlp2s0"].isUp);
    EXPECT_FALSE(byName["wlp2s0"].isRunning);
    EXPECT_EQ(byName["lo"].kind, Probe::kLoopback);
    EXPECT_EQ(byName["docker0"].kind, Probe::kVirtual);
    EXPECT_EQ(byName["wg0"].kind, Probe::kVirtual);
    EXPECT_EQ(byName["sit0"].kind, Probe::kVirtual);
    EXPECT_EQ(byName["ib0"].kind, Probe::kOther);
    EXPECT_TRUE(ZRMacProbes::adapterProbes(root.filePath("absent").toStdString()).empty());

    // The wired adapter is the only one up, running and physical.
    EXPECT_EQ(ZRMacAddress::selectDeviceMac(probes), "00:1A:2B:3C:4D:5E");
}

TEST(MacAddress, PermanentAddressesReplaceCurrentOnes)
{
    using P = Probe;
    const std::vector<Probe> adapters = {
        probe("enp3s0", P::kEthernet, "02:11:11:11:11:11", true, true),  // address changed by the user
        probe("wlp2s0", P::kWifi, "00:22:22:22:22:22", false, false),    // unplugged wireless
        probe("docker0", P::kVirtual, "02:42:00:00:00:01"),
    };
    std::vector<std::string> asked;
    const auto reader = [&](const std::map<std::string, std::string> &table) {
        return [&asked, table](const std::string &name) {
            asked.push_back(name);
            const auto it = table.find(name);
            return it == table.end() ? std::string() : it->second;
        };
    };

    auto withPermanent = ZRMacProbes::permanentCandidates(
        adapters, reader({{"enp3s0", "00:11:11:11:11:11"}, {"wlp2s0", "00:00:00:00:00:00"}}));
    EXPECT_EQ(asked, (std::vector<std::string>{"enp3s0", "wlp2s0"})); // physical adapters only
    ASSERT_EQ(withPermanent.size(), 3u);
    EXPECT_EQ(withPermanent[0].mac, "00:11:11:11:11:11");
    EXPECT_EQ(withPermanent[1].mac, "00:22:22:22:22:22"); // a zero permanent address changes nothing
    EXPECT_EQ(ZRMacAddress::selectDeviceMac(withPermanent), "00:11:11:11:11:11");

    // An unplugged adapter with a permanent address still counts.
    withPermanent = ZRMacProbes::permanentCandidates(adapters, reader({{"wlp2s0", "00-33-33-33-33-33"}}));
    EXPECT_EQ(ZRMacAddress::selectDeviceMac(withPermanent), "00:33:33:33:33:33");

    ZRTestLogCapture log;
    EXPECT_TRUE(ZRMacProbes::permanentCandidates(adapters, reader({})).empty());
    EXPECT_TRUE(log.contains("[mac] ethtool reported 2 physical adapter(s), none has permanent address"));
    EXPECT_TRUE(ZRMacProbes::permanentCandidates({}, reader({{"x", "00:11:11:11:11:11"}})).empty());
}

TEST(MacAddress, FormatBytes)
{
    const unsigned char bytes[6] = {0x00, 0x1a, 0xff, 0x09, 0x10, 0xab};
    EXPECT_EQ(ZRMacProbes::formatMacBytes(bytes, 6), "00:1A:FF:09:10:AB");
    EXPECT_EQ(ZRMacProbes::formatMacBytes(bytes, 5), "");
    EXPECT_EQ(ZRMacProbes::formatMacBytes(nullptr, 6), "");
}

TEST(MacAddress, DeviceMacOnThisMachine)
{
    ZRTestLogCapture log;
    const std::string mac = ZRMacAddress::deviceMac();
    if (!mac.empty()) {
        EXPECT_EQ(ZRMacAddress::normalize(mac), mac);
    }
    // Either a permanent address was found or the fallback was announced first.
    EXPECT_TRUE(log.contains("[mac] permanent device mac ") || log.contains("[mac] permanent mac unavailable, falling back to runtime address"))
        << log.dump();
    EXPECT_TRUE(ZRMacProbes::permanentAddress("").empty());
    EXPECT_TRUE(ZRMacProbes::permanentAddress("no-such-adapter0").empty());
}
