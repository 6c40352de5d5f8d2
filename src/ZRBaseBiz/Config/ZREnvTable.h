#pragma once

#include "ZRBaseBiz/Config/ZRServerEnv.h"
#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <array>
#include <span>
#include <string_view>

// A server address that can be reached without name resolution.
struct ZREnvDirectIp
{
    std::string_view region;
    std::string_view ip; // dotted IPv4
};

// One environment's endpoints. Base URLs are origins without a trailing slash.
struct ZREnvEndpoints
{
    std::string_view key;
    std::string_view displayName;
    std::string_view ucBaseUrl;
    std::string_view marketApiBaseUrl;
    std::string_view quotePushUrl;
    std::string_view tradeBaseUrl;
    std::string_view ossApiHost;
    std::string_view clientLogBaseUrl;
    std::string_view h5BaseUrl;
    std::string_view msgCenterBaseUrl;
    std::string_view cmsBaseUrl;
    std::string_view i18nBaseUrl; // the language service: an origin followed by its path
    std::string_view sensorsUrl;
    std::string_view serverPubKeyB64; // base64 DER SubjectPublicKeyInfo, P-384
    std::span<const ZREnvDirectIp> directIps;
};

struct ZRSubdomainEntry
{
    EnZRSubdomainKind kind;
    std::string_view service;
    std::string_view url;
};

// Deployment values of this build, indexed by EnServerEnv.
ZRBASEBIZ_EXPORT extern const std::array<ZREnvEndpoints, 3> kZREnvTable;
// Production subdomains, scanned in order.
ZRBASEBIZ_EXPORT extern const std::array<ZRSubdomainEntry, 8> kZRSubdomainTable;
