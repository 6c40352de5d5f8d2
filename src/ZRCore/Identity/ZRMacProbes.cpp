#include "ZRCore/Identity/ZRMacProbes.h"

#include "ZRCore/Identity/ZRMacAddress.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QNetworkInterface>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include <cstring>
#include <linux/ethtool.h>
#include <net/if_arp.h>
#include <linux/sockios.h>
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Not in the C library's list of hardware types.
constexpr long kArpHrdIp6Gre = 823;

std::string readFirstLine(const std::filesystem::path &file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

long readNumber(const std::filesystem::path &file, int base, long fallback)
{
    const std::string text = readFirstLine(file);
    if (text.empty())
        return fallback;
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, base);
    return end && *end == '\0' ? value : fallback;
}

// The adapter kind of one folder under /sys/class/net.
int32_t kindOf(const std::filesystem::path &dir)
{
    std::error_code ec;
    const long type = readNumber(dir / "type", 10, -1);
    switch (type) {
    case ARPHRD_LOOPBACK:
        return ZRMacInterfaceProbe::kLoopback;
    case ARPHRD_ETHER: {
        // No backing device: a bridge, veth, tap, macvlan or other software adapter.
        if (!std::filesystem::exists(dir / "device", ec))
            return ZRMacInterfaceProbe::kVirtual;
        const bool wireless = std::filesystem::exists(dir / "wireless", ec) || std::filesystem::exists(dir / "phy80211", ec);
        return wireless ? ZRMacInterfaceProbe::kWifi : ZRMacInterfaceProbe::kEthernet;
    }
    case ARPHRD_NONE:
    case ARPHRD_VOID:
    case ARPHRD_TUNNEL:
    case ARPHRD_TUNNEL6:
    case ARPHRD_SIT:
    case ARPHRD_IPGRE:
    case kArpHrdIp6Gre:
        return ZRMacInterfaceProbe::kVirtual;
    case -1:
        return ZRMacInterfaceProbe::kUnspecified;
    default:
        return ZRMacInterfaceProbe::kOther;
    }
}

int32_t kindOf(QNetworkInterface::InterfaceType type)
{
    switch (type) {
    case QNetworkInterface::Loopback: return ZRMacInterfaceProbe::kLoopback;
    case QNetworkInterface::Virtual: return ZRMacInterfaceProbe::kVirtual;
    case QNetworkInterface::Ethernet: return ZRMacInterfaceProbe::kEthernet;
    case QNetworkInterface::Wifi: return ZRMacInterfaceProbe::kWifi;
    case QNetworkInterface::Unknown: return ZRMacInterfaceProbe::kUnspecified;
    default: return ZRMacInterfaceProbe::kOther;
    }
}

} // namespace

namespace ZRMacProbes {

std::vector<ZRMacInterfaceProbe> adapterProbes(const std::string &sysClassNet)
{
    std::vector<ZRMacInterfaceProbe> probes;
    std::error_code ec;
    std::filesystem::directory_iterator it(sysClassNet, ec);
    if (ec)
        return probes;
    std::vector<std::filesystem::path> dirs;
    for (const auto &entry : it)
        dirs.push_back(entry.path());
    std::sort(dirs.begin(), dirs.end());
    for (const auto &dir : dirs) {
        ZRMacInterfaceProbe probe;
        probe.name = dir.filename().string();
        const std::string alias = readFirstLine(dir / "ifalias");
        probe.displayName = alias.empty() ? probe.name : alias;
        probe.kind = kindOf(dir);
        const long flags = readNumber(dir / "flags", 16, 0);
        probe.isUp = (flags & IFF_UP) != 0;
        probe.isRunning = (flags & IFF_RUNNING) != 0;
        probe.mac = readFirstLine(dir / "address");
        probes.push_back(std::move(probe));
    }
    return probes;
}

std::string permanentAddress(const std::string &adapterName)
{
    if (adapterName.empty() || adapterName.size() >= IFNAMSIZ)
        return {};
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    // struct ethtool_perm_addr ends in a flexible array: give it room for the longest address.
    alignas(ethtool_perm_addr) unsigned char buffer[sizeof(ethtool_perm_addr) + MAX_ADDR_LEN] = {};
    auto *perm = reinterpret_cast<ethtool_perm_addr *>(buffer);
    perm->cmd = ETHTOOL_GPERMADDR;
    perm->size = MAX_ADDR_LEN;
    ifreq request{};
    std::memcpy(request.ifr_name, adapterName.data(), adapterName.size());
    request.ifr_data = reinterpret_cast<char *>(buffer);
    const int rc = ::ioctl(fd, SIOCETHTOOL, &request);
    ::close(fd);
    if (rc != 0)
        return {};
    return formatMacBytes(buffer + sizeof(ethtool_perm_addr), perm->size);
}

std::vector<ZRMacInterfaceProbe> permanentCandidates(std::vector<ZRMacInterfaceProbe> adapters,
                                                     const PermanentAddressReader &permanentOf)
{
    if (adapters.empty() || !permanentOf)
        return {};
    int physical = 0;
    std::map<std::string, std::string> permanent;
    for (const auto &adapter : adapters) {
        if (adapter.kind != ZRMacInterfaceProbe::kEthernet && adapter.kind != ZRMacInterfaceProbe::kWifi)
            continue;
        ++physical;
        std::string address = permanentOf(adapter.name);
        if (!address.empty())
            permanent[adapter.name] = std::move(address);
    }
    if (permanent.empty()) {
        ZRLOG_DEBUG(Core, "[mac] ethtool reported {} physical adapter(s), none has permanent address", physical);
        return {};
    }
    bool changed = false;
    for (auto &adapter : adapters) {
        const auto it = permanent.find(adapter.name);
        if (it == permanent.end())
            continue;
        const std::string mac = ZRMacAddress::normalize(it->second);
        if (mac.empty() || mac == "00:00:00:00:00:00")
            continue;
        adapter.mac = mac;
        adapter.isUp = true;
        adapter.isRunning = true;
        changed = true;
    }
    return changed ? adapters : std::vector<ZRMacInterfaceProbe>{};
}

std::vector<ZRMacInterfaceProbe> runtimeCandidates()
{
    std::vector<ZRMacInterfaceProbe> probes;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        ZRMacInterfaceProbe probe;
        probe.name = iface.name().toStdString();
        probe.displayName = iface.humanReadableName().toStdString();
        probe.kind = kindOf(iface.type());
        probe.isUp = iface.flags().testFlag(QNetworkInterface::IsUp);
        probe.isRunning = iface.flags().testFlag(QNetworkInterface::IsRunning);
        probe.mac = iface.hardwareAddress().toStdString();
        probes.push_back(std::move(probe));
    }
    return probes;
}

std::string formatMacBytes(const unsigned char *bytes, std::size_t length)
{
    if (!bytes || length != 6)
        return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        if (i > 0)
            out += ':';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

} // namespace ZRMacProbes
