#include "ZRCore/Identity/ZRMacAddress.h"

#include "ZRCore/Identity/ZRMacProbes.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Log/ZRLogMask.h"

#include <algorithm>
#include <array>
#include <set>
#include <tuple>
#include <utility>

namespace {

constexpr const char *kZeroMac = "00:00:00:00:00:00";

std::string asciiLower(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

bool isVirtualInterfaceName(const ZRMacInterfaceProbe &probe)
{
    static constexpr std::array<const char *, 22> kMarkers = {
        "vethernet", "hyper-v", "virtual ethernet", "vmware", "vmnet", "virtualbox", "parallels", "qemu",
        "wsl", "docker", "vpn", "tap-windows", "openvpn", "wireguard", "tailscale", "zerotier",
        "anyconnect", "easyconnect", "sangfor", "fortinet", "bluetooth", "loopback"};
    const std::string name = asciiLower(probe.name);
    const std::string display = asciiLower(probe.displayName);
    for (const char *marker : kMarkers) {
        if (name.find(marker) != std::string::npos || display.find(marker) != std::string::npos)
            return true;
    }
    return false;
}

bool isPhysicalKind(int32_t kind)
{
    return kind == ZRMacInterfaceProbe::kEthernet || kind == ZRMacInterfaceProbe::kWifi;
}

// The selection rule: the chosen address and the adapter it came from, or two
// empty strings.
std::pair<std::string, std::string> chooseDeviceMac(const std::vector<ZRMacInterfaceProbe> &probes)
{
    // Addresses that some non-physical adapter also carries belong to a bridge
    // or a virtual switch built over the physical one.
    std::set<std::string> reserved;
    for (const auto &probe : probes) {
        if (isPhysicalKind(probe.kind))
            continue;
        const std::string mac = ZRMacAddress::normalize(probe.mac);
        if (!mac.empty() && mac != kZeroMac)
            reserved.insert(mac);
    }

    struct Candidate
    {
        bool globallyUnique;
        bool wifi;
        std::string mac;
        std::string name;
    };
    std::vector<Candidate> candidates;
    for (const auto &probe : probes) {
        if (!isPhysicalKind(probe.kind) || !probe.isUp || !probe.isRunning || isVirtualInterfaceName(probe))
            continue;
        const std::string mac = ZRMacAddress::normalize(probe.mac);
        if (mac.empty() || mac == kZeroMac || reserved.count(mac) != 0)
            continue;
        const int firstOctet = std::stoi(mac.substr(0, 2), nullptr, 16);
        candidates.push_back({(firstOctet & 0x02) == 0, probe.kind == ZRMacInterfaceProbe::kWifi, mac, probe.name});
    }
    if (candidates.empty())
        return {};
    const auto best = std::min_element(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        // true sorts first for both flags, hence the negation.
        return std::make_tuple(!a.globallyUnique, !a.wifi, std::cref(a.mac), std::cref(a.name))
            < std::make_tuple(!b.globallyUnique, !b.wifi, std::cref(b.mac), std::cref(b.name));
    });
    return {best->mac, best->name};
}

} // namespace

namespace ZRMacAddress {

std::string deviceMac()
{
    auto chosen = chooseDeviceMac(ZRMacProbes::permanentCandidates(ZRMacProbes::adapterProbes(),
                                                                   ZRMacProbes::permanentAddress));
    if (!chosen.first.empty()) {
        ZRLOG_DEBUG(Core, "[mac] permanent device mac {} from interface '{}'", zr::maskSecret(chosen.first),
                    chosen.second);
        return chosen.first;
    }
    ZRLOG_DEBUG(Core, "[mac] permanent mac unavailable, falling back to runtime address");
    chosen = chooseDeviceMac(ZRMacProbes::runtimeCandidates());
    if (!chosen.first.empty())
        ZRLOG_DEBUG(Core, "[mac] device mac {} from interface '{}'", zr::maskSecret(chosen.first), chosen.second);
    return chosen.first;
}

std::string selectDeviceMac(const std::vector<ZRMacInterfaceProbe> &probes)
{
    return chooseDeviceMac(probes).first;
}

std::string normalize(const std::string &text)
{
    std::array<unsigned char, 12> digits{};
    std::size_t count = 0;
    for (const char c : text) {
        if (c == ':' || c == '-' || c == ' ')
            continue;
        int value;
        if (c >= '0' && c <= '9')
            value = c - '0';
        else if (c >= 'a' && c <= 'f')
            value = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            value = c - 'A' + 10;
        else
            return {};
        if (count == digits.size())
            return {};
        digits[count++] = static_cast<unsigned char>(value);
    }
    if (count != digits.size())
        return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(17);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % 2 == 0)
            out += ':';
        out += kHex[digits[i]];
    }
    return out;
}

} // namespace ZRMacAddress
