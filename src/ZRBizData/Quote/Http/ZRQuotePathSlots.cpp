#include "ZRBizData/Quote/Http/ZRQuotePathSlots.h"

#include <QJsonArray>

namespace {
using Args = ZRQuotePathSlots::Args;
constexpr int kGet = ZRQuoteHttpManager::kGetTimeoutMs;
constexpr int kSpark = ZRQuoteHttpManager::kSparklineTimeoutMs;

QStringList keys(std::initializer_list<const char *> names)
{
    QStringList out;
    for (const char *n : names)
        out << QLatin1String(n);
    return out;
}
} // namespace

const QList<ZRQuotePathSlots::Slot> &ZRQuotePathSlots::slots()
{
    static const QList<Slot> kSlots = {
        {62, "requestShortRatio", false, "/info/v1/short/ratio", Args::Named, keys({"code"}), kGet},
        {63, "requestShortCost", false, "/info/v1/short/cost", Args::Named, keys({"code"}), kGet},
        {64, "requestShortPosition", false, "/info/v1/short/position", Args::Named, keys({"code"}), kGet},
        {65, "requestStockBrokerHold", false, "/info/v1/brokerHold/topTrade", Args::Named, keys({"code", "type"}), kGet},
        {66, "requestBrokerNames", false, "/market/v1/broker/name", Args::None, {}, kGet},
        {67, "requestSpreadTable", false, "/market/v1/quote/spread", Args::None, {}, kGet},
        {68, "requestCapDist", false, "/market/v1/cap/dist", Args::Named, keys({"code"}), kGet},
        {69, "requestCapFlow", false, "/market/v1/cap/flow", Args::Named, keys({"code"}), kGet},
        {70, "requestCompanyActionReminder", false, "/info/v1/secu/companyActionReminder", Args::Named, keys({"code"}), kGet},
        {71, "requestActionDot", true, "/info/v1/secu/actionDot", Args::Body, {}, kGet},
        {72, "requestGroupBriefSecu", false, "/info/v1/group/brief/secu", Args::Named, keys({"code"}), kGet},
        {73, "requestGroupBriefFund", false, "/info/v1/group/brief/fund", Args::Named, keys({"code"}), kGet},
        {74, "requestWarrantBasic", false, "/info/v1/warrant/basic", Args::Named, keys({"code"}), kGet},
        {75, "requestHistoryMin", false, "/market/v1/history_min", Args::Named, keys({"code", "date"}), kGet},
        {76, "requestScQuota", false, "/market/v1/sc/quota", Args::Named, keys({"from", "to"}), kGet},
        {77, "requestScTurnover", false, "/market/v1/sc/turnover", Args::Named, keys({"from", "to"}), kGet},
        {78, "requestScCapflow", false, "/market/v2/sc/capflow", Args::Named, keys({"key", "source", "index"}), kGet},
        {79, "requestScAccFlow", false, "/market/v1/sc/acc_flow", Args::Named, keys({"from", "to"}), kGet},
        {80, "requestForexPrice", true, "/market/v1/forexPrice", Args::Codes, {}, kGet},
        {81, "requestHoliday", true, "/market/v1/holiday", Args::Body, {}, kGet},
        {82, "requestTradestats", true, "/market/v1/tradestats", Args::Body, {}, kGet},
        {83, "requestTradestatsItems", true, "/market/v1/tradestats/items", Args::Body, {}, kGet},
        {84, "requestMarginRank", true, "/market/v1/marginRank", Args::Body, {}, kGet},
        {85, "requestChipDist", true, "/market/v1/posCostDist", Args::Body, {}, kGet},
        {86, "requestTradeCountRank", true, "/market/v1/tradeCountRank", Args::Category, {}, kGet},
        {87, "requestGroupQuoteRaw", true, "/market/v2/group/quote", Args::Body, {}, kGet},
        {88, "requestRelatedQuoteRaw", true, "/market/v1/secu/relatedQuote", Args::Body, {}, kGet},
        {89, "requestOptionQuoteRaw", true, "/optmarket/v1/secu/quote", Args::Body, {}, kGet},
        {90, "requestOptionChainRaw", true, "/optmarket/v1/opt_chain", Args::Body, {}, kGet},
        {91, "requestWarrantListRaw", true, "/market/v1/warrant/filter", Args::Body, {}, kGet},
        {92, "requestSparklineRaw", true, "/market/v1/secu/sparkline", Args::Body, {}, kSpark},
        {93, "requestRank", true, "/market/v1/rank", Args::Body, {}, kGet},
        {94, "requestOptionRankRaw", true, "/optmarket/v1/opt_rank", Args::Body, {}, kGet},
        {95, "requestOptionExpiryRankRaw", true, "/optmarket/v1/expiry_rank", Args::Body, {}, kGet},
        {96, "requestOptionTickAnomalyRaw", true, "/optmarket/v1/tick/anomaly", Args::Body, {}, kGet},
        {97, "requestUpDownRaw", false, "/market/v1/secu/updown", Args::Query, {}, kGet},
        {98, "requestSecuStatusRaw", false, "/market/v2/secu/status", Args::Query, {}, kGet},
        {99, "requestOptionMarketStatusRaw", false, "/optmarket/v1/exchange/status", Args::None, {}, kGet},
        {100, "requestDeepOrderbookRaw", false, "/market/v1/secu/deeporderbook", Args::Query, {}, kGet},
    };
    return kSlots;
}

const ZRQuotePathSlots::Slot *ZRQuotePathSlots::find(int slot)
{
    for (const Slot &s : slots()) {
        if (s.slot == slot)
            return &s;
    }
    return nullptr;
}

void ZRQuotePathSlots::request(ZRQuoteHttpManager &http, int slot, const Arguments &args,
                               ZRQuoteHttpManager::RawCallback cb)
{
    const Slot *s = find(slot);
    if (!s) {
        cb(false, QJsonValue());
        return;
    }
    const QString path = QLatin1String(s->path);
    if (s->post) {
        QJsonObject params;
        if (s->args == Args::Body)
            params = args.body;
        else if (s->args == Args::Codes)
            params.insert(QStringLiteral("codes"), QJsonArray::fromStringList(args.texts));
        else if (s->args == Args::Category)
            params.insert(QStringLiteral("category"), args.texts.value(0));
        http.fetchRawPost(path, params, std::move(cb), s->timeoutMs);
        return;
    }
    QMap<QString, QString> query;
    if (s->args == Args::Query) {
        query = args.query;
    } else if (s->args == Args::Named) {
        for (qsizetype i = 0; i < s->keys.size(); ++i)
            query.insert(s->keys.at(i), args.texts.value(i));
    }
    http.fetchRawGet(path, query, std::move(cb));
}
