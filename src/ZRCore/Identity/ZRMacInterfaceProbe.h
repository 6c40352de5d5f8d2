#pragma once

#include <cstdint>
#include <string>

// One network adapter as one source (the kernel's adapter list, the Qt
// interface list) sees it; the input of the device-address selection.
struct ZRMacInterfaceProbe
{
    enum Kind : int32_t { kUnspecified = 0, kLoopback = 1, kVirtual = 2, kEthernet = 3, kWifi = 4, kOther = 5 };

    std::string name;        // system name of the adapter
    std::string displayName; // friendly name, UTF-8
    int32_t kind = kUnspecified;
    bool isUp = false;
    bool isRunning = false;  // connected
    std::string mac;         // any common notation; may be empty
};
