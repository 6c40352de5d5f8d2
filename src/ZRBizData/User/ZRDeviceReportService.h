#pragma once

#include "ZRBizData/ZRBizDataGlobal.h"

#include <functional>
#include <string>

// Tells the user centre at each login which device the user is on: the
// device's hardware address as device token in a JSON-RPC call
// "/uc/v1/DeviceReport". Fire and forget: sent once without retries and
// without the session hooks, its outcome only logged. Main thread only.
class ZRBIZDATA_EXPORT ZRDeviceReportService
{
public:
    using MacSource = std::function<std::string()>;

    ZRDeviceReportService() = delete;

    // Skipped (with a warning) when the host has no suitable adapter.
    static void report();
    // Where report() takes the address from; an empty function restores the
    // device's own (ZRMacAddress::deviceMac).
    static void setMacSource(MacSource source);
};
