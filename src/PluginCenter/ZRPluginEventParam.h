#pragma once

#include <string>

// What the registry broadcasts to every module's onEvent.
enum EnZRPluginEvent : int {
    kZRPluginEvent_Registered = 1,    // after the module's onInit returned
    kZRPluginEvent_Unregistering = 2, // before the module's onDestroy
    kZRPluginEvent_Login = 3,         // after the module's onLogin returned
    kZRPluginEvent_Logout = 4,        // before the module's onLogout
};

// One instance per broadcast, shared by every receiver.
struct ZRPluginEventParam
{
    std::string symbol_name; // the module the event is about
};
