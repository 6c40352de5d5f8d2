#pragma once

#include "ZRBaseBiz/Config/ZREnvTable.h"
#include "ZRBaseBiz/Config/ZRServerEnv.h"
#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <span>
#include <string>
#include <string_view>

// The server environment the client talks to and every endpoint of it.
// Main thread only; getters return references that follow later switches.
class ZRBASEBIZ_EXPORT ZRServerConfig
{
public:
    static ZRServerConfig &instance();

    // Start-up environment: prd (the packaged channel's default), unless the
    // host already pointed the servers elsewhere (setCustomBaseUrls before the
    // modules start): those stay.
    static void loadFromConfig();

    ZRServerConfig(const ZRServerConfig &) = default;
    ZRServerConfig(ZRServerConfig &&) noexcept = default;
    ZRServerConfig &operator=(const ZRServerConfig &) = default;
    ZRServerConfig &operator=(ZRServerConfig &&) noexcept = default;
    ~ZRServerConfig() = default;

    EnServerEnv env() const { return m_env; }
    const char *envKey() const;
    const char *envDisplayName() const;

    const std::string &ucBaseUrl() const { return m_ucBaseUrl; }
    const std::string &ucPath() const { return m_ucPath; }
    const std::string &marketApiBaseUrl() const { return m_marketApiBaseUrl; }
    const std::string &quotePushUrl() const { return m_quotePushUrl; }
    const std::string &tradeBaseUrl() const { return m_tradeBaseUrl; }
    const std::string &ossApiHost() const { return m_ossApiHost; }
    const std::string &clientLogBaseUrl() const { return m_clientLogBaseUrl; }
    const std::string &clientLogPath() const { return m_clientLogPath; }
    const std::string &h5BaseUrl() const { return m_h5BaseUrl; }
    const std::string &h5BaseUrlOverride() const { return m_h5BaseUrlOverride; }
    const std::string &msgCenterBaseUrl() const { return m_msgCenterBaseUrl; }
    const std::string &cmsBaseUrl() const { return m_cmsBaseUrl; }
    // The language service: an origin followed by the service's path.
    const std::string &i18nBaseUrl() const { return m_i18nBaseUrl; }
    const std::string &sensorsUrl() const { return m_sensorsUrl; }
    const char *serverPubKeyB64() const { return m_serverPubKeyB64.c_str(); }
    // Empty while the servers are those given to setCustomBaseUrls.
    std::span<const ZREnvDirectIp> directIps() const;

    // True for an address on one of this environment's API servers (same
    // scheme, host and port, and an allowed scheme): only those see the
    // session headers, the signature and sealed bodies.
    bool isSessionUrl(const std::string &url) const;

    // Object-storage image link; the caller appends the object id.
    std::string ossImageUrl() const;

    // True for the key of an environment of the table ("sit", "uat", "prd").
    static bool isEnvKey(std::string_view key);

    // Production subdomains; empty outside prd or for an unknown service.
    static std::string_view subdomainUrl(EnServerEnv env, EnZRSubdomainKind kind, std::string_view service);

    // Values outside sit/uat/prd are refused and leave everything unchanged.
    void setEnv(EnServerEnv env);
    // Points sit at other servers (the local platform in development). Every
    // other service follows the user-centre URL's server there: message centre,
    // content, client log, web pages, analytics collector and the language
    // service, so nothing reaches a built-in host. Each URL must be https/wss,
    // or http/ws on a loopback host; otherwise nothing changes and false is
    // returned. On success the environment becomes sit.
    bool setCustomBaseUrls(const std::string &ucBaseUrl, const std::string &marketApiBaseUrl,
                           const std::string &quotePushUrl, const std::string &tradeBaseUrl,
                           const std::string &ossApiHost);
    // Whether the servers in use are those given to setCustomBaseUrls.
    bool usesCustomBaseUrls() const { return m_env == sit && m_customBaseUrlsSet; }
    // An empty text removes the override.
    void setH5BaseUrlOverride(const std::string &url);

    // Writes the environment key to settings "server"/"env" (read by nobody at start-up).
    void persistEnvToConfig() const;
    // The override lasts for the process only.
    void persistH5BaseUrlOverride() const {}
    // Tells the crash reporter (and, when present, analytics) the environment.
    void applyReportingTargets() const;

    // The deployment table in use: kZREnvTable, or the one given (tests point
    // the built-in servers elsewhere; it must outlive its use). Null restores
    // kZREnvTable. Refreshes the instance's endpoints.
    static void useEnvTable(const std::array<ZREnvEndpoints, 3> *table);

private:
    ZRServerConfig();
    void refreshEndpoints();

    EnServerEnv m_env = sit;
    std::string m_ucBaseUrl;
    std::string m_ucPath;
    std::string m_marketApiBaseUrl;
    std::string m_quotePushUrl;
    std::string m_tradeBaseUrl;
    std::string m_ossApiHost;
    std::string m_clientLogBaseUrl;
    std::string m_clientLogPath;
    std::string m_h5BaseUrl;
    std::string m_h5BaseUrlOverride;
    std::string m_msgCenterBaseUrl;
    std::string m_cmsBaseUrl;
    std::string m_i18nBaseUrl;
    std::string m_sensorsUrl;
    std::string m_serverPubKeyB64;
    bool m_customBaseUrlsSet = false;
    std::string m_customUcBaseUrl;
    std::string m_customMarketApiBaseUrl;
    std::string m_customQuotePushUrl;
    std::string m_customTradeBaseUrl;
    std::string m_customOssApiHost;
};
