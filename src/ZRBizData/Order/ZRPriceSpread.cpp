/*
 * Finds the tick size for a price and moves prices along those ticks. stepFor picks the price or
 * its reference and hands it to one shared lookup, which answers fixed markets directly and
 * searches a band table for the rest. That table is the injected one for the spread code if
 * present, else a built-in one. alignDown and stepBy build on stepFor. The injected tables are the
 * only state that changes; they sit behind a mutex as pointers to constant tables, so installing
 * one swaps a pointer and leaves the old table intact for a reader still holding it.
 */
#include "ZRBizData/Order/ZRPriceSpread.h"

#include "ZRBizData/Order/ZRDecimal.h"
#include "ZRCore/Log/ZRLogMacros.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

using Table = std::vector<ZRSpreadRange>;
using TablePtr = std::shared_ptr<const Table>;

constexpr const char *kFallbackStep = "0.001";

// Neighbouring bands share their boundary price, and the lookup takes the first match from the
// top, so the boundary belongs to the upper band: 20.000 steps by 0.020, not by the 0.010 of the
// band below. Reordering the rows would change these answers.
const TablePtr &defaultTable()
{
    static const TablePtr table = std::make_shared<const Table>(Table{
        {"5000.000", "9995.000", "5.000"}, {"2000.000", "5000.000", "2.000"}, {"1000.000", "2000.000", "1.000"},
        {"500.000", "1000.000", "0.500"},  {"200.000", "500.000", "0.200"},   {"100.000", "200.000", "0.100"},
        {"50.000", "100.000", "0.050"},    {"20.000", "50.000", "0.020"},     {"10.000", "20.000", "0.010"},
        {"0.500", "10.000", "0.010"},      {"0.250", "0.500", "0.005"},       {"0.010", "0.250", "0.001"}});
    return table;
}

const TablePtr &table3()
{
    static const TablePtr table = std::make_shared<const Table>(Table{{"0.500", "9999.950", "0.050"}});
    return table;
}

// Differs from the default table between 10 and 50: a price of 15 steps by 0.020 instead of 0.010,
// and 30 by 0.050 instead of 0.020.
const TablePtr &table4And6()
{
    static const TablePtr table = std::make_shared<const Table>(Table{
        {"5000.000", "9995.000", "5.000"}, {"2000.000", "5000.000", "2.000"}, {"1000.000", "2000.000", "1.000"},
        {"500.000", "1000.000", "0.500"},  {"200.000", "500.000", "0.200"},   {"100.000", "200.000", "0.100"},
        {"20.000", "100.000", "0.050"},    {"10.000", "20.000", "0.020"},     {"0.500", "10.000", "0.010"},
        {"0.250", "0.500", "0.005"},       {"0.010", "0.250", "0.001"}});
    return table;
}

const TablePtr &table5()
{
    static const TablePtr table = std::make_shared<const Table>(Table{
        {"2000.000", "9999.000", "1.000"}, {"1000.000", "2000.000", "0.500"}, {"500.000", "1000.000", "0.200"},
        {"200.000", "500.000", "0.100"},   {"100.000", "200.000", "0.050"},   {"20.000", "100.000", "0.020"},
        {"10.000", "20.000", "0.010"},     {"5.000", "10.000", "0.005"},      {"1.000", "5.000", "0.002"},
        {"0.010", "1.000", "0.001"}});
    return table;
}

// Takes the code as given. effective translates code 4 to 1 before calling, but builtinTable does
// not, so builtinTable(4) returns the table for codes 4 and 6, while effectiveTable(4) falls back
// to the default one.
const TablePtr &builtin(int32_t code)
{
    switch (code) {
    case 3:
        return table3();
    case 4:
    case 6:
        return table4And6();
    case 5:
        return table5();
    default:
        return defaultTable();
    }
}

// The mutex guards the map only. The tables are constant once stored and can be read without it.
struct InjectedTables
{
    std::mutex mutex;
    std::map<int32_t, TablePtr> tables;
};

InjectedTables &injected()
{
    static InjectedTables tables;
    return tables;
}

// Every lookup answers code 4 from code 1.
int32_t lookupCode(int32_t code)
{
    return code == 4 ? 1 : code;
}

// Returns null when nothing is installed under the code. The pointer is copied under the lock and
// keeps its table alive for as long as the caller holds it, even if the table is replaced or
// cleared meanwhile.
TablePtr injectedFor(int32_t code)
{
    InjectedTables &inj = injected();
    const std::lock_guard<std::mutex> lock(inj.mutex);
    const auto it = inj.tables.find(lookupCode(code));
    if (it == inj.tables.end() || it->second->empty())
        return nullptr;
    return it->second;
}

TablePtr effective(int32_t code)
{
    TablePtr table = injectedFor(code);
    return table ? table : builtin(lookupCode(code));
}

const ZRDecimal &one()
{
    static const ZRDecimal value = ZRDecimal::parse("1");
    return value;
}

// False as well when the two values cannot be compared, so such a US price gets the tick for 1 and
// above.
bool belowOne(const ZRDecimal &price)
{
    const std::optional<int> order = ZRDecimal::compare(price, one());
    return order && *order < 0;
}

// These are the markets that stepForPositivePrice answers without bands. The two lists must stay
// in step, or stepBy would apply band boundaries to a market with a fixed tick.
bool isFixedMarket(const std::string &market)
{
    return market == "us" || market == "sh" || market == "sz" || market == "cn";
}

// Exact order key of a parsed value at 18 decimals, for sorting bands whose
// scales are too far apart to align within the decimal limits.
__int128 sortKey(const ZRDecimal &v)
{
    // Scales the units up to the common scale: 0.5, held as 5 units at scale 1, becomes 5 followed
    // by 17 zeros.
    static constexpr int64_t kTen = 10;
    __int128 key = v.units;
    for (int32_t s = v.scale; s < ZRDecimal::kMaxScale; ++s)
        key *= kTen;
    return v.negative ? -key : key;
}

// Also receives a US price of zero, which takes the tick below 1.
ZRSpreadStep stepForPositivePrice(const std::string &market, int32_t code, const ZRDecimal &price,
                                  const std::string &priceText)
{
    if (market == "us")
        return {belowOne(price) ? "0.0001" : "0.01", true};
    if (market == "sh" || market == "sz" || market == "cn")
        return {"0.01", true};

    // Held in a local so that the table outlives the references into it, even if another thread
    // installs or clears tables during the search.
    const TablePtr table = effective(code);
    const Table &bands = *table;
    const ZRSpreadRange *found = nullptr;
    if (bands.size() == 1) {
        found = &bands.front();
    } else {
        for (size_t i = 0; i < bands.size() && !found; ++i) {
            const ZRDecimal from = ZRDecimal::parse(bands[i].from);
            const ZRDecimal to = ZRDecimal::parse(bands[i].to);
            const std::optional<int> vsTo = ZRDecimal::compare(price, to);
            const std::optional<int> vsFrom = ZRDecimal::compare(price, from);
            // A band that cannot be compared with the price is skipped and the search goes on.
            if (!from.valid || !to.valid || !vsTo || !vsFrom)
                continue;
            // Prices beyond either end take the nearest band. With the default table 12000 steps
            // by 5.000 and 0.005 by 0.001. This relies on the highest band being first and the
            // lowest last.
            const bool aboveAll = i == 0 && *vsTo >= 0;
            const bool belowAll = i + 1 == bands.size() && *vsFrom <= 0;
            if (aboveAll || belowAll || (*vsFrom >= 0 && *vsTo <= 0))
                found = &bands[i];
        }
    }
    if (found) {
        const std::string step = ZRDecimal::format(ZRDecimal::parse(found->value), -1);
        if (!step.empty())
            return {step, true};
    }
    ZRLOG_DEBUG(Trade, "[spread] no range matched: market={}, code={}, price={}, ranges={} (fallback {})", market,
                code, priceText, bands.size(), kFallbackStep);
    // Reached for a price in a gap between the bands of an injected table, for example. The false
    // flag lets a caller tell this fallback from a real tick.
    return {kFallbackStep, false};
}

} // namespace

std::vector<ZRSpreadRange> ZRPriceSpread::builtinTable(int32_t code)
{
    return *builtin(code);
}

std::vector<ZRSpreadRange> ZRPriceSpread::effectiveTable(int32_t code)
{
    return *effective(code);
}

// The table is checked in full before the lock is taken, so any early return leaves the current
// table in force. An empty list is ignored rather than treated as a removal; clearSpreadTables
// does that for all codes at once.
void ZRPriceSpread::setSpreadTable(int32_t code, const std::vector<ZRSpreadRange> &ranges)
{
    if (code <= 0 || ranges.empty()) {
        ZRLOG_WARN(Trade, "[spread] setSpreadTable ignored: code={}, ranges={} (keep current table)", code,
                   ranges.size());
        return;
    }
    std::vector<std::pair<__int128, ZRSpreadRange>> keyed;
    keyed.reserve(ranges.size());
    for (size_t i = 0; i < ranges.size(); ++i) {
        const ZRSpreadRange &r = ranges[i];
        const ZRDecimal from = ZRDecimal::parse(r.from);
        const ZRDecimal to = ZRDecimal::parse(r.to);
        const ZRDecimal value = ZRDecimal::parse(r.value);
        if (!from.valid || !to.valid || !value.valid) {
            ZRLOG_ERROR(Trade, "[spread] code={} table rejected: range #{} not parseable (from={}, to={}, value={})",
                        code, i, r.from, r.to, r.value);
            return;
        }
        // Equal ends are allowed and make a band of one price. Ends that cannot be compared reject
        // the whole table.
        const std::optional<int> order = ZRDecimal::compare(from, to);
        if (!order || *order > 0) {
            ZRLOG_ERROR(Trade, "[spread] code={} table rejected: range #{} from > to ({} > {})", code, i, r.from,
                        r.to);
            return;
        }
        if (!ZRDecimal::isPositive(value)) {
            ZRLOG_ERROR(Trade, "[spread] code={} table rejected: range #{} value not positive ({})", code, i,
                        r.value);
            return;
        }
        keyed.emplace_back(sortKey(from), r);
    }
    // Puts the highest band first, which the search needs for its end tests and its first-match
    // rule. Bands with the same lower end keep the order they were given in.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    Table sorted;
    sorted.reserve(keyed.size());
    for (auto &entry : keyed)
        sorted.push_back(std::move(entry.second));
    // Built before locking, so the lock is held only while the pointer is stored.
    auto table = std::make_shared<const Table>(std::move(sorted));
    {
        InjectedTables &inj = injected();
        const std::lock_guard<std::mutex> lock(inj.mutex);
        inj.tables[code] = std::move(table);
    }
    ZRLOG_INFO(Trade, "[spread] code={} table installed: {} ranges ({} ~ {} => highest)", code, ranges.size(),
               ranges.front().from, ranges.back().from);
}

void ZRPriceSpread::clearSpreadTables()
{
    size_t dropped = 0;
    {
        InjectedTables &inj = injected();
        const std::lock_guard<std::mutex> lock(inj.mutex);
        // Counted before the clear, for the log line written after the lock is released.
        dropped = inj.tables.size();
        inj.tables.clear();
    }
    ZRLOG_INFO(Trade, "[spread] injected tables cleared: {} code(s) dropped, back to built-in", dropped);
}

bool ZRPriceSpread::usingInjectedTable(int32_t code)
{
    return injectedFor(code) != nullptr;
}

int ZRPriceSpread::spreadRangeCount(int32_t code)
{
    return int(effective(code)->size());
}

std::string ZRPriceSpread::decimalFromMilli(int64_t milli)
{
    // Negating in unsigned arithmetic keeps the smallest int64_t value from overflowing.
    const uint64_t magnitude = milli < 0 ? 0 - uint64_t(milli) : uint64_t(milli);
    std::string fraction = std::to_string(magnitude % 1000);
    // Pads to three digits: 5 gives the fraction "005" and the text "0.005", and -1500 gives
    // "-1.500".
    fraction.insert(0, 3 - fraction.size(), '0');
    return (milli < 0 ? "-" : "") + std::to_string(magnitude / 1000) + "." + fraction;
}

ZRSpreadStep ZRPriceSpread::stepFor(const std::string &market, int32_t code, const std::string &price,
                                    const std::string &reference)
{
    const ZRDecimal p = ZRDecimal::parse(price);
    // A US price of zero still has a tick; elsewhere only a positive one does.
    if (ZRDecimal::isPositive(p) || (market == "us" && ZRDecimal::isZero(p)))
        return stepForPositivePrice(market, code, p, price);
    // The reference stands in for a price that is empty, malformed or not positive, so that an
    // empty price field can still get a sensible tick.
    const ZRDecimal ref = ZRDecimal::parse(reference);
    if (ZRDecimal::isPositive(ref)) {
        ZRLOG_DEBUG(Trade, "[spread] step from reference price: market={}, code={}, price='{}' -> ref='{}'", market,
                    code, price, reference);
        return stepForPositivePrice(market, code, ref, reference);
    }
    return {kFallbackStep, false};
}

// A "us" price of 12.345 has the tick 0.01 and floors to 12.34. If flooring or formatting fails,
// the input text comes back unchanged.
std::string ZRPriceSpread::alignDown(const std::string &market, int32_t code, const std::string &price,
                                     const std::string &reference)
{
    const ZRDecimal p = ZRDecimal::parse(price);
    if (!ZRDecimal::isPositive(p))
        return price;
    const ZRDecimal step = ZRDecimal::parse(stepFor(market, code, price, reference).step);
    const ZRDecimal floored = ZRDecimal::floorToMultiple(p, step);
    if (!floored.valid)
        return price;
    std::string out = ZRDecimal::format(floored, step.scale);
    return out.empty() ? price : out;
}

// An off-tick price is floored before it moves: 10.005 in the default table becomes 10.00, and a
// step up gives 10.01. A price that is not positive starts from 0, with the tick for zero in "us"
// and that of the reference elsewhere. If the arithmetic fails, the aligned base is returned.
std::string ZRPriceSpread::stepBy(const std::string &market, int32_t code, const std::string &price, bool up,
                                  const std::string &reference)
{
    const bool positive = ZRDecimal::isPositive(ZRDecimal::parse(price));
    const std::string base = positive ? alignDown(market, code, price, reference) : std::string("0");
    const ZRDecimal b = ZRDecimal::parse(base);
    ZRDecimal step = ZRDecimal::parse(stepFor(market, code, positive ? price : std::string("0"), reference).step);
    if (!b.valid || !step.valid)
        return base;

    const bool us = market == "us";
    ZRDecimal result;
    if (up) {
        result = ZRDecimal::add(b, step);
        if (!result.valid)
            return base;
    } else {
        // The tick at exactly 1 is 0.01, which would jump from 1.00 to 0.99; the finer tick gives
        // 0.9999.
        if (us && ZRDecimal::compare(b, one()) == 0) {
            step = ZRDecimal::parse("0.0001");
        } else if (!isFixedMarket(market)) {
            // From a band boundary the price moves into the lower band.
            for (const ZRSpreadRange &band : *effective(code)) {
                // At 20.000 in the default table the price's own tick is 0.020, but the band
                // ending there has 0.010, so a step down gives 19.99 instead of 19.98.
                if (ZRDecimal::compare(ZRDecimal::parse(band.to), b) == 0) {
                    step = ZRDecimal::parse(band.value);
                    break;
                }
            }
        }
        result = ZRDecimal::subtract(b, step);
        if (!result.valid)
            return base;
        // A step larger than what is left ends at zero, so repeated steps down stay there.
        if (ZRDecimal::isNegative(result))
            return "0";
    }
    // The decimals follow the result, not the starting price: 0.9999 stepped up reads "1.00", and
    // 1.00 stepped down reads "0.9999".
    if (us)
        return ZRDecimal::format(result, belowOne(result) ? 4 : 2);
    return ZRDecimal::format(result, -1);
}
