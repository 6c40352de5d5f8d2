#pragma once

#include <cstdint>
#include <string>

// What the servers see of this client installation at one moment. Immutable
// once published by ZRClientIdentity; all strings UTF-8.
struct ZRIdentitySnapshot
{
    std::string platform;        // product platform id
    std::string devicePlatform;
    std::string systemVersion;   // operating-system version as the system reports it
    std::string model;           // processor architecture, such as "x86_64"
    std::string appId;
    std::string appVersion;
    std::string softwareVersion; // appVersion "." buildNum
    std::string ipLocation;      // never set: empty
    std::string buildNum;
    std::string buildChannel;
    std::string channelId;       // distribution channel
    std::string langType;
    std::string skinType;
    int32_t priceColorType = 3;
    bool debuggable = false;
    bool legacyIosCompatTokenEnabled = false;
    std::string networkType;
    std::string uuid;            // installation id while analytics consent is given
    std::string deviceId;        // the device MAC address; empty when none was found
    std::string userAgent;       // suffix for a browser user agent, starting with a blank
};
