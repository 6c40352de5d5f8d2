#include "ZRBaseBiz/Config/ZRServerConfig.h"

#include "ZRCore/Analytics/ZRTracker.h"
#include "ZRCore/Config/IZRConfig.h"
#include "ZRCore/Crash/IZRCrashContext.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRUrlPolicy.h"

#include <QUrl>

#include <algorithm>

namespace {

constexpr const char *kPackagedChannel = "rc";

const ZREnvEndpoints &rowOf(EnServerEnv env) { return kZREnvTable[size_t(env)]; }

// Secure schemes anywhere; plain ones only towards this machine.
bool acceptableCustomUrl(const std::string &text)
{
    return ZRUrlPolicy::isAllowed(QUrl(QString::fromStdString(text), QUrl::StrictMode));
}

} // namespace

ZRServerConfig &ZRServerConfig::instance()
{
    static ZRServerConfig config;
    return config;
}

ZRServerConfig::ZRServerConfig()
    : m_ucPath("/uc/v1/")
    , m_clientLogPath("/clientLog/v1")
{
    refreshEndpoints();
}

void ZRServerConfig::refreshEndpoints()
{
    const ZREnvEndpoints &row = rowOf(m_env);
    const bool custom = m_env == sit && m_customBaseUrlsSet;
    m_ucBaseUrl = custom ? m_customUcBaseUrl : std::string(row.ucBaseUrl);
    m_marketApiBaseUrl = custom ? m_customMarketApiBaseUrl : std::string(row.marketApiBaseUrl);
    m_quotePushUrl = custom ? m_customQuotePushUrl : std::string(row.quotePushUrl);
    m_tradeBaseUrl = custom ? m_customTradeBaseUrl : std::string(row.tradeBaseUrl);
    m_ossApiHost = custom ? m_customOssApiHost : std::string(row.ossApiHost);
    m_clientLogBaseUrl = row.clientLogBaseUrl;
    m_h5BaseUrl = m_h5BaseUrlOverride.empty() ? std::string(row.h5BaseUrl) : m_h5BaseUrlOverride;
    // A platform of our own serves the message centre beside the user centre.
    m_msgCenterBaseUrl = custom ? m_customUcBaseUrl : std::string(row.msgCenterBaseUrl);
    m_cmsBaseUrl = row.cmsBaseUrl;
    m_sensorsUrl = row.sensorsUrl;
    m_serverPubKeyB64 = row.serverPubKeyB64;
}

void ZRServerConfig::loadFromConfig()
{
    ZRServerConfig &self = instance();
    self.m_env = prd;
    self.refreshEndpoints();
    ZRLOG_INFO(BaseBiz, "[config] server env = {}, source = {}, channel = {}, uc = {}, h5 = {}", self.envKey(),
               std::string("channel default (packaged ") + kPackagedChannel + ")", kPackagedChannel, self.m_ucBaseUrl,
               self.m_h5BaseUrl);
}

const char *ZRServerConfig::envKey() const
{
    return rowOf(m_env).key.data();
}

const char *ZRServerConfig::envDisplayName() const
{
    return rowOf(m_env).displayName.data();
}

std::span<const ZREnvDirectIp> ZRServerConfig::directIps() const
{
    return rowOf(m_env).directIps;
}

bool ZRServerConfig::isSessionUrl(const std::string &text) const
{
    const QUrl url(QString::fromStdString(text), QUrl::TolerantMode);
    if (!ZRUrlPolicy::isAllowed(url))
        return false;
    for (const std::string *base : {&m_ucBaseUrl, &m_marketApiBaseUrl, &m_tradeBaseUrl, &m_ossApiHost,
                                    &m_clientLogBaseUrl, &m_msgCenterBaseUrl, &m_cmsBaseUrl}) {
        if (!base->empty() && ZRUrlPolicy::isSameOrigin(url, QUrl(QString::fromStdString(*base))))
            return true;
    }
    return false;
}

std::string ZRServerConfig::ossImageUrl() const
{
    return m_ossApiHost + "/oss/v1/Download/?preview=1&ossid=";
}

bool ZRServerConfig::isEnvKey(std::string_view key)
{
    return std::any_of(kZREnvTable.begin(), kZREnvTable.end(), [&](const ZREnvEndpoints &row) { return row.key == key; });
}

std::string_view ZRServerConfig::subdomainUrl(EnServerEnv env, EnZRSubdomainKind kind, std::string_view service)
{
    if (env != prd)
        return {};
    const auto it = std::find_if(kZRSubdomainTable.begin(), kZRSubdomainTable.end(),
                                 [&](const ZRSubdomainEntry &e) { return e.kind == kind && e.service == service; });
    return it == kZRSubdomainTable.end() ? std::string_view() : it->url;
}

void ZRServerConfig::setEnv(EnServerEnv env)
{
    if (uint32_t(env) > uint32_t(prd)) {
        ZRLOG_ERROR(BaseBiz, "[config] invalid server env {}, env unchanged", int32_t(env));
        return;
    }
    m_env = env;
    refreshEndpoints();
}

bool ZRServerConfig::setCustomBaseUrls(const std::string &ucBaseUrl, const std::string &marketApiBaseUrl,
                                       const std::string &quotePushUrl, const std::string &tradeBaseUrl,
                                       const std::string &ossApiHost)
{
    for (const std::string *url : {&ucBaseUrl, &marketApiBaseUrl, &quotePushUrl, &tradeBaseUrl, &ossApiHost}) {
        if (!acceptableCustomUrl(*url)) {
            // Scheme and host only: a URL may carry credentials or a query.
            const QUrl shown(QString::fromStdString(*url));
            ZRLOG_ERROR(BaseBiz, "[config] custom base url refused (needs https/wss, or http/ws on loopback): {}://{}",
                        shown.scheme(), shown.host());
            return false;
        }
    }
    m_customUcBaseUrl = ucBaseUrl;
    m_customMarketApiBaseUrl = marketApiBaseUrl;
    m_customQuotePushUrl = quotePushUrl;
    m_customTradeBaseUrl = tradeBaseUrl;
    m_customOssApiHost = ossApiHost;
    m_customBaseUrlsSet = true;
    m_env = sit;
    refreshEndpoints();
    return true;
}

void ZRServerConfig::setH5BaseUrlOverride(const std::string &url)
{
    m_h5BaseUrlOverride = url;
    refreshEndpoints();
}

void ZRServerConfig::persistEnvToConfig() const
{
    IZRConfig::setString("server", "env", envKey());
    IZRConfig::sync();
}

void ZRServerConfig::applyReportingTargets() const
{
    ZRTracker::setServerUrl(sensorsUrl());
    IZRCrashContext::setServerEnvironment(envKey());
}
