#pragma once

#include "ZRCore/Identity/ZRMacInterfaceProbe.h"
#include "ZRCore/ZRCoreGlobal.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The sources of the device address on Linux: the kernel's adapter list under
// /sys/class/net, each physical adapter's permanent address through the
// ethtool ioctl, and Qt's interface list as the fallback.
namespace ZRMacProbes {

using PermanentAddressReader = std::function<std::string(const std::string &adapterName)>;

// One probe per adapter folder under `sysClassNet`: kind from its hardware
// type, whether it sits on a device and whether it is wireless (an Ethernet
// adapter without a device is a bridge, veth, tap or similar and counts as
// virtual); up and running from its interface flags; the current address.
ZRCORE_EXPORT std::vector<ZRMacInterfaceProbe> adapterProbes(const std::string &sysClassNet = "/sys/class/net");

// The factory address the driver reports for that adapter, in colon form;
// empty when the kernel gives none.
ZRCORE_EXPORT std::string permanentAddress(const std::string &adapterName);

// The adapters with each physical (Ethernet or Wi-Fi) adapter's permanent
// address put in place of its current one and marked up and running (an
// unplugged adapter still counts); empty when no adapter had one.
ZRCORE_EXPORT std::vector<ZRMacInterfaceProbe> permanentCandidates(std::vector<ZRMacInterfaceProbe> adapters,
                                                                   const PermanentAddressReader &permanentOf);

// Qt's interface list.
ZRCORE_EXPORT std::vector<ZRMacInterfaceProbe> runtimeCandidates();

// The colon form of six bytes; empty for a null pointer or another length.
ZRCORE_EXPORT std::string formatMacBytes(const unsigned char *bytes, std::size_t length);

} // namespace ZRMacProbes
