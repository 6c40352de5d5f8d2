/*
 * Supplies the constant server addresses of the three environments and the production subdomains.
 * ZRServerConfig selects a row by the numeric value of EnServerEnv and copies its addresses into
 * its own strings, while subdomains are searched by group and service. The texts are views of
 * literals, so they stay valid for the whole process.
 */
#include "ZRBaseBiz/Config/ZREnvTable.h"

// Placeholder deployment: hosts under a reserved test domain, documentation
// address ranges, and development key pairs (sit and uat share one).
namespace {

// The rows hold spans over these arrays, not copies, so the arrays need static storage.
constexpr ZREnvDirectIp kSitIps[] = {{"default", "192.0.2.10"}};
constexpr ZREnvDirectIp kUatIps[] = {{"default", "192.0.2.20"}};
constexpr ZREnvDirectIp kPrdIps[] = {{"hk", "198.51.100.10"}, {"cn", "203.0.113.10"}};

// The adjacent literals join into one base64 text; nothing may be added at the break.
constexpr std::string_view kNonProdKey =
    "MHYwEAYHKoZIzj0CAQYFK4EEACIDYgAEbcwJfEq3w4kg6a58jig84Bwa+XjPmQqyKdP7yRlcQUVO5lIvQ25b5Jw4pQ+Bdr1Athyj55EPNH1WOa1c"
    "MLK4cVwiFiTwvXvQQHAQVeSWoW4ntjZIt+XgXMzOVLMST50q";
constexpr std::string_view kProdKey =
    "MHYwEAYHKoZIzj0CAQYFK4EEACIDYgAESZvc+imvxExZSdYxo9F95zqOLJaVDkudoUZ/0RcqjxjW2fdRDtLXTL+ZsN/7oApitB8i8UNwGQzc"
    "3MIcjzCSSzZ+i05d4R0AUjv+eJacA9TQ6bwSe51TvtXDtwDZGCLt";

// One language service, the test environment's, serves every environment.
constexpr std::string_view kLanguageService = "https://i18n.sit.velmora.example.test/service-i18n.trade";

} // namespace

// Row order must match the enum: sit 0, uat 1, prd 2. Fields are filled by position and nearly all
// have the same type, so two swapped addresses still compile. key and displayName are handed out
// as C strings through data(), so they must stay null-terminated literals.
const std::array<ZREnvEndpoints, 3> kZREnvTable = {{
    {"sit", "SIT",
     "https://uc.sit.velmora.example.test",
     "https://market.sit.velmora.example.test",
     "wss://push.sit.velmora.example.test/pcws",
     "https://trade.sit.velmora.example.test",
     "https://oss.sit.velmora.example.test",
     "https://clientlog.sit.velmora.example.test",
     "https://h5.sit.velmora.example.test",
     "https://msg.sit.velmora.example.test",
     "https://cms.sit.velmora.example.test",
     kLanguageService,
     "https://collector.nonprod.velmora.example.test:8106/sa?project=default",
     kNonProdKey, kSitIps},
    {"uat", "UAT",
     "https://uc.uat.velmora.example.test",
     "https://market.uat.velmora.example.test",
     "wss://push.uat.velmora.example.test/pcws",
     "https://trade.uat.velmora.example.test",
     "https://oss.uat.velmora.example.test",
     "https://clientlog.uat.velmora.example.test",
     "https://h5.uat.velmora.example.test",
     "https://msg.uat.velmora.example.test",
     "https://cms.uat.velmora.example.test",
     kLanguageService,
     "https://collector.nonprod.velmora.example.test:8106/sa?project=default",
     kNonProdKey, kUatIps},
    {"prd", "PRD",
     "https://uc.velmora.example.test",
     "https://market.velmora.example.test",
     "wss://push.velmora.example.test/pcws",
     "https://trade.velmora.example.test",
     "https://oss.velmora.example.test",
     "https://clientlog.velmora.example.test",
     "https://h5.velmora.example.test",
     "https://msg.velmora.example.test",
     "https://cms.velmora.example.test",
     kLanguageService,
     "https://collector.velmora.example.test:8106/sa?project=production",
     kProdKey, kPrdIps},
}};

// The first row matching both group and service wins, and a pair without a row yields an empty
// address: the grey group has no "quotepush", for example. The declared size must follow the
// number of rows, as missing ones would become empty entries.
const std::array<ZRSubdomainEntry, 8> kZRSubdomainTable = {{
    {kZRSubdomainGrey, "uc", "https://uc.grey.velmora.example.test"},
    {kZRSubdomainGrey, "trade", "https://trade.grey.velmora.example.test"},
    {kZRSubdomainGrey, "quote", "https://market.grey.velmora.example.test"},
    {kZRSubdomainGrey, "web", "https://h5.grey.velmora.example.test"},
    {kZRSubdomainHongKong, "quote", "https://market.hk.velmora.example.test"},
    {kZRSubdomainHongKong, "quotepush", "wss://push.hk.velmora.example.test/ws"},
    {kZRSubdomainShanghai, "quote", "https://market.sh.velmora.example.test"},
    {kZRSubdomainShanghai, "quotepush", "wss://push.sh.velmora.example.test/ws"},
}};
