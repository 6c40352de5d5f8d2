/*
 * Derives every service address from the current environment, the servers given by the host and
 * the H5 override. Setters change those inputs and then call refreshEndpoints, which rebuilds all
 * the address strings that the getters return by reference. The table is reached through a
 * file-wide pointer that useEnvTable can redirect.
 */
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
// Where a server given in place of sit's serves the language packs and analytics.
constexpr const char *kGivenLanguageServicePath = "/service-i18n.trade";
constexpr const char *kGivenCollectorPath = "/sa?project=default";

const std::array<ZREnvEndpoints, 3> *g_envTable = &kZREnvTable;

// The index is unchecked; setEnv keeps m_env within the table's three rows.
const ZREnvEndpoints &rowOf(EnServerEnv env) { return (*g_envTable)[size_t(env)]; }

// Secure schemes anywhere; plain ones only towards this machine.
bool acceptableCustomUrl(const std::string &text)
{
    // Strict parsing makes malformed text invalid instead of repairing it.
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
    // m_env starts as sit, so sit's addresses apply until loadFromConfig or a setter changes that.
    refreshEndpoints();
}

void ZRServerConfig::refreshEndpoints()
{
    const ZREnvEndpoints &row = rowOf(m_env);
    // Every address is derived here: with servers given in place of sit's, a
    // service without an address of its own there goes to the user centre's
    // server, never to a built-in host.
    const bool given = usesCustomBaseUrls();
    const auto pick = [given](const std::string &custom, std::string_view builtIn) {
        return given ? custom : std::string(builtIn);
    };
    // The user-centre address stands in for the services without one of their own. With it on
    // loopback port 8080, the language service becomes that origin plus "/service-i18n.trade".
    const std::string &platform = m_customUcBaseUrl;
    m_ucBaseUrl = pick(m_customUcBaseUrl, row.ucBaseUrl);
    m_marketApiBaseUrl = pick(m_customMarketApiBaseUrl, row.marketApiBaseUrl);
    m_quotePushUrl = pick(m_customQuotePushUrl, row.quotePushUrl);
    m_tradeBaseUrl = pick(m_customTradeBaseUrl, row.tradeBaseUrl);
    m_ossApiHost = pick(m_customOssApiHost, row.ossApiHost);
    m_clientLogBaseUrl = pick(platform, row.clientLogBaseUrl);
    // The override outranks both the given servers and the table, in every environment.
    m_h5BaseUrl = m_h5BaseUrlOverride.empty() ? pick(platform, row.h5BaseUrl) : m_h5BaseUrlOverride;
    m_msgCenterBaseUrl = pick(platform, row.msgCenterBaseUrl);
    m_cmsBaseUrl = pick(platform, row.cmsBaseUrl);
    m_i18nBaseUrl = pick(platform + kGivenLanguageServicePath, row.i18nBaseUrl);
    m_sensorsUrl = pick(platform + kGivenCollectorPath, row.sensorsUrl);
    // The key comes from the row even with given servers, which means sit's key there.
    m_serverPubKeyB64 = row.serverPubKeyB64;
}

void ZRServerConfig::loadFromConfig()
{
    ZRServerConfig &self = instance();
    // Read before m_env changes, because usesCustomBaseUrls is true only while the environment is
    // sit.
    const bool given = self.usesCustomBaseUrls();
    if (!given)
        self.m_env = prd;
    self.refreshEndpoints();
    const std::string source =
        given ? std::string("servers given at start") : std::string("channel default (packaged ") + kPackagedChannel + ")";
    // Given addresses are logged with scheme and host only; built-in ones appear in full.
    const auto shown = [given](const std::string &url) { return given ? ZRUrlPolicy::schemeAndHost(url) : url; };
    ZRLOG_INFO(BaseBiz, "[config] server env = {}, source = {}, channel = {}, uc = {}, h5 = {}", self.envKey(), source,
               kPackagedChannel, shown(self.m_ucBaseUrl), shown(self.m_h5BaseUrl));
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
    // The table's direct addresses belong to the built-in servers and would lead past the given
    // ones.
    if (usesCustomBaseUrls())
        return {};
    return rowOf(m_env).directIps;
}

bool ZRServerConfig::isSessionUrl(const std::string &text) const
{
    const QUrl url(QString::fromStdString(text), QUrl::TolerantMode);
    if (!ZRUrlPolicy::isAllowed(url))
        return false;
    // Quote push, H5, language service and analytics are not in this list, so their addresses
    // qualify only if they share an origin with a listed server.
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
    // The comparison is exact and case-sensitive: "sit" matches, "SIT" does not.
    return std::any_of(g_envTable->begin(), g_envTable->end(), [&](const ZREnvEndpoints &row) { return row.key == key; });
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
    // The unsigned cast covers both ends with one comparison: -1 becomes 4294967295, which is
    // above 2.
    if (uint32_t(env) > uint32_t(prd)) {
        ZRLOG_ERROR(BaseBiz, "[config] invalid server env {}, env unchanged", int32_t(env));
        return;
    }
    // Given servers stay stored: switching to uat uses the table, and returning to sit brings them
    // back.
    m_env = env;
    refreshEndpoints();
}

bool ZRServerConfig::setCustomBaseUrls(const std::string &ucBaseUrl, const std::string &marketApiBaseUrl,
                                       const std::string &quotePushUrl, const std::string &tradeBaseUrl,
                                       const std::string &ossApiHost)
{
    // All five are checked before the first assignment, so a refusal cannot leave a mixture of old
    // and new servers.
    for (const std::string *url : {&ucBaseUrl, &marketApiBaseUrl, &quotePushUrl, &tradeBaseUrl, &ossApiHost}) {
        if (!acceptableCustomUrl(*url)) {
            ZRLOG_ERROR(BaseBiz, "[config] custom base url refused (needs https/wss, or http/ws on loopback): {}",
                        ZRUrlPolicy::schemeAndHost(*url));
            return false;
        }
    }
    m_customUcBaseUrl = ucBaseUrl;
    m_customMarketApiBaseUrl = marketApiBaseUrl;
    m_customQuotePushUrl = quotePushUrl;
    m_customTradeBaseUrl = tradeBaseUrl;
    m_customOssApiHost = ossApiHost;
    // The flag and sit together make usesCustomBaseUrls true, so both must be set before the
    // refresh.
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
    // setEnv does not call this, so after a switch the reporting targets stay as they were until
    // it is called again.
    ZRTracker::setServerUrl(sensorsUrl());
    IZRCrashContext::setServerEnvironment(envKey());
}

void ZRServerConfig::useEnvTable(const std::array<ZREnvEndpoints, 3> *table)
{
    g_envTable = table ? table : &kZREnvTable;
    // The instance copied its strings from the former table, so they must be rebuilt; rows and
    // direct addresses are still read through the pointer later.
    instance().refreshEndpoints();
}
