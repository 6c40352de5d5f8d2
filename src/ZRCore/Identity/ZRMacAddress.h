#pragma once

#include "ZRCore/Identity/ZRMacInterfaceProbe.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <string>
#include <vector>

// One stable hardware address for the device, in colon form
// ("AA:BB:CC:DD:EE:FF"). A physical wired or wireless adapter's permanent
// (factory) address is preferred, then the current address of a physical
// adapter; virtual switches, VPN and container adapters, loopbacks and tunnels
// never qualify. Stateless and uncached: every call asks the system again, so
// it is meant for rare calls. Any thread.
namespace ZRMacAddress {

// The device address, or the empty string when no adapter qualifies.
ZRCORE_EXPORT std::string deviceMac();

// The address the selection rule picks from these probes, or the empty string:
// only up and running Ethernet or Wi-Fi adapters with a usable address that no
// other kind of adapter also carries and whose names do not mark them virtual;
// globally unique before locally administered, then Wi-Fi before Ethernet,
// then by address, then by adapter name.
ZRCORE_EXPORT std::string selectDeviceMac(const std::vector<ZRMacInterfaceProbe> &probes);

// The colon form of a 48-bit address written with ":", "-" or blanks between
// hexadecimal digits (or none); the empty string for anything else.
ZRCORE_EXPORT std::string normalize(const std::string &text);

} // namespace ZRMacAddress
