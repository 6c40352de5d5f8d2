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
        {62, false, "/info/v1/short/ratio", Args::Named, keys({"code"}), kGet},
        {63, false, "/info/v1/short/cost", Args::Named, keys({"code"}), kGet},
        {64, false, "/info/v1/short/position", Args::Named, keys({"code"}), kGet},
        {65, false, "/info/v1/brokerHold/topTrade", Args::Named, keys({"code", "type"}), kGet},
        {66, false, "/market/v1/broker/name", Args::None, {}, kGet},
        {67, false, "/market/v1/quote/spread", Args::None, {}, kGet},
        {68, false, "/market/v1/cap/dist", Args::Named, keys({"code"}), kGet},
        {69, false, "/market/v1/cap/flow", Args::Named, keys({"code"}), kGet},
        {70, false, "/info/v1/secu/companyActionReminder", Args::Named, keys({"code"}), kGet},
        {71, true, "/info/v1/secu/actionDot", Args::Body, {}, kGet},
        {72, false, "/info/v1/group/brief/secu", Args::Named, keys({"code"}), kGet},
        {73, false, "/info/v1/group/brief/fund", Args::Named, keys({"code"}), kGet},
        {74, false, "/info/v1/warrant/basic", Args::Named, keys({"code"}), kGet},
        {75, false, "/market/v1/history_min", Args::Named, keys({"code", "date"}), kGet},
        {76, false, "/market/v1/sc/quota", Args::Named, keys({"from", "to"}), kGet},
        {77, false, "/market/v1/sc/turnover", Args::Named, keys({"from", "to"}), kGet},
        {78, false, "/market/v2/sc/capflow", Args::Named, keys({"key", "source", "index"}), kGet},
        {79, false, "/market/v1/sc/acc_flow", Args::Named, keys({"from", "to"}), kGet},
        {80, true, "/market/v1/forexPrice", Args::Codes, {}, kGet},
        {81, true, "/market/v1/holiday", Args::Body, {}, kGet},
        {82, true, "/market/v1/tradestats", Args::Body, {}, kGet},
        {83, true, "/market/v1/tradestats/items", Args::Body, {}, kGet},
        {84, true, "/market/v1/marginRank", Args::Body, {}, kGet},
        {85, true, "/market/v1/posCostDist", Args::Body, {}, kGet},
        {86, true, "/market/v1/tradeCountRank", Args::Category, {}, kGet},
        {87, true, "/market/v2/group/quote", Args::Body, {}, kGet},
        {88, true, "/market/v1/secu/relatedQuote", Args::Body, {}, kGet},
        {89, true, "/optmarket/v1/secu/quote", Args::Body, {}, kGet},
        {90, true, "/optmarket/v1/opt_chain", Args::Body, {}, kGet},
        {91, true, "/market/v1/warrant/filter", Args::Body, {}, kGet},
        {92, true, "/market/v1/secu/sparkline", Args::Body, {}, kSpark},
        {93, true, "/market/v1/rank", Args::Body, {}, kGet},
        {94, true, "/optmarket/v1/opt_rank", Args::Body, {}, kGet},
        {95, true, "/optmarket/v1/expiry_rank", Args::Body, {}, kGet},
        {96, true, "/optmarket/v1/tick/anomaly", Args::Body, {}, kGet},
        {97, false, "/market/v1/secu/updown", Args::Query, {}, kGet},
        {98, false, "/market/v2/secu/status", Args::Query, {}, kGet},
        {99, false, "/optmarket/v1/exchange/status", Args::None, {}, kGet},
        {100, false, "/market/v1/secu/deeporderbook", Args::Query, {}, kGet},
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
        http.fetchReadPost(path, params, std::move(cb), s->timeoutMs);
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
