/*
 * Turns the server's spread reply into tables of decimal texts and hands them to ZRPriceSpread,
 * one per numeric code. Reading is lenient: entries it cannot use are skipped, and their codes
 * keep the table they had. Injecting then logs what was accepted and how it differs from the
 * built-in tables.
 */
#include "ZRBizData/Module/ZRSpreadTableReply.h"

#include "ZRBizData/Order/ZRPriceSpread.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Quote/Model/ZRSpreadItem.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <QJsonArray>
#include <QJsonObject>

#include <map>

namespace {

// Ranges are matched as text, so "1" and "1.0" would count as different bounds.
std::string rangeKey(const ZRSpreadRange &range)
{
    return range.from + "~" + range.to;
}

// For the log only: how a server table differs from the built-in one.
void logDifferences(int32_t code, const std::vector<ZRSpreadRange> &server)
{
    const std::vector<ZRSpreadRange> builtin = ZRPriceSpread::builtinTable(code);
    if (server.size() != builtin.size())
        ZRLOG_INFO(BizData, "[spread] code={} differs from built-in: {} ranges (server) vs {} (built-in)", code,
                   server.size(), builtin.size());
    std::map<std::string, std::string> builtinSteps;
    // emplace keeps the first step if a range occurs twice.
    for (const ZRSpreadRange &range : builtin)
        builtinSteps.emplace(rangeKey(range), range.value);
    std::string dump;
    for (const ZRSpreadRange &range : server) {
        const auto it = builtinSteps.find(rangeKey(range));
        if (it == builtinSteps.end())
            ZRLOG_INFO(BizData, "[spread] code={} server-only range {} ~ {} => {}", code, range.from, range.to,
                       range.value);
        else if (it->second != range.value)
            ZRLOG_INFO(BizData, "[spread] code={} range {} ~ {}: server={} built-in={}", code, range.from, range.to,
                       range.value, it->second);
        dump += range.from + "~" + range.to + "=>" + range.value + " ";
    }
    ZRLOG_DEBUG(BizData, "[spread] code={} dump={}", code, dump);
}

} // namespace

ZRSpreadTableReply ZRSpreadTableReply::read(const QJsonValue &result)
{
    ZRSpreadTableReply reply;
    const QJsonObject root = result.toObject();
    const QJsonValue version = root.value(QLatin1String("version"));
    if (!version.isUndefined() && !version.isNull())
        reply.version = zrJsonWhole(version);
    const QJsonObject data = root.value(QLatin1String("data")).toObject();
    // toObject turns a missing or malformed "data" into an empty object, so such replies count as
    // empty too.
    reply.empty = data.isEmpty();
    for (auto it = data.begin(); it != data.end(); ++it) {
        bool numeric = false;
        // "12" becomes code 12; "abc", "0" and "-3" are skipped.
        const int32_t code = it.key().toInt(&numeric);
        if (!numeric || code < 1)
            continue;
        Table table;
        table.code = code;
        for (const QJsonValue &item : it.value().toArray()) {
            const ZRSpreadItem range = ZRSpreadItem::fromJson(item.toObject());
            table.ranges.push_back({ZRPriceSpread::decimalFromMilli(range.from),
                                    ZRPriceSpread::decimalFromMilli(range.to),
                                    ZRPriceSpread::decimalFromMilli(range.value)});
        }
        // A value that is no array, or an empty one, yields no ranges and so no table.
        if (!table.ranges.empty())
            reply.tables.push_back(std::move(table));
    }
    return reply;
}

ZRSpreadTableReply::Totals ZRSpreadTableReply::inject(const std::string &path) const
{
    Totals totals;
    if (empty) {
        ZRLOG_WARN(BizData, "[spread] empty payload from {}, keep built-in table", path);
        return totals;
    }
    for (const Table &table : tables) {
        ZRPriceSpread::setSpreadTable(table.code, table.ranges);
        // The result of setSpreadTable is read back here: a code still on its built-in table was
        // refused and is left out of the totals.
        if (!ZRPriceSpread::usingInjectedTable(table.code)) {
            ZRLOG_WARN(BizData, "[spread] code={} rejected (invalid range or value), built-in table kept", table.code);
            continue;
        }
        ++totals.codes;
        totals.ranges += int(table.ranges.size());
        // Has an element, since read() keeps no table without ranges.
        const ZRSpreadRange &first = table.ranges.front();
        ZRLOG_INFO(BizData, "[spread] code={} ranges={} first=({} ~ {} => {})", table.code, table.ranges.size(),
                   first.from, first.to, first.value);
        logDifferences(table.code, table.ranges);
    }
    ZRLOG_INFO(BizData, "[spread] injected {} codes / {} ranges (server version={}) from {}", totals.codes,
               totals.ranges, version, path);
    return totals;
}
