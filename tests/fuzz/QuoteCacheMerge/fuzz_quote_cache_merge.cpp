// Quotes, brief quotes, extended-hours parts and session slices from pushes
// and replies, merged by the quote cache: an accepted value's members are all
// in the stored object afterwards, a refused one leaves the store as it was,
// and the combined reads answer whenever their kind is held.
//
// Input: {"ops": [{"op": "qt" | "mqt" | "hqt" | "hmqt" | "pre" | "night" | "slice", "v": {...}}]}.
#include "ZRFuzzSupport.h"

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Every op uses this one code, so successive ops of an input merge into the same stored entries.
const QString kCode = QStringLiteral("usAAPL");

// One-way and shallow: `stored` may hold more members, but a nested object must match as a whole.
// A missing key reads as undefined, which differs even from an explicit null. An empty `incoming`
// always passes.
bool holdsAll(const QJsonObject &stored, const QJsonObject &incoming)
{
    for (auto it = incoming.constBegin(); it != incoming.constEnd(); ++it) {
        if (stored.value(it.key()) != it.value())
            return false;
    }
    return true;
}

QJsonObject quoteRaw(const ZRQuotePushDataCache &store)
{
    // No held quote and a quote with an empty `raw` both read as an empty object here.
    return store.getQuote(kCode).value_or(ZRQuoteTick()).raw;
}

ZRBriefQuote briefHeld(const ZRQuotePushDataCache &store)
{
    return store.getBriefQuote(kCode).value_or(ZRBriefQuote());
}

// Whether `held` names every member `incoming` does.
template <typename Quote>
bool namesAll(const Quote &held, const Quote &incoming)
{
    // Compares presence bits, not values: held 0b0111 covers incoming 0b0101, while held 0b0001
    // does not.
    return (held.members & incoming.members) == incoming.members;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Unparsable input or a missing "ops" ends as an empty array, so the loop does not run.
    const QJsonObject input = QJsonDocument::fromJson(zrfuzz::bytes(data, size)).object();
    // Built anew for each input, so a failure replays from its own ops alone; the cache points at
    // the store, which must therefore be declared first.
    ZRQuotePushDataCache store;
    ZRQuoteCache cache(&store);
    for (const QJsonValue &entry : input.value(QLatin1StringView("ops")).toArray()) {
        const QString op = entry.toObject().value(QLatin1StringView("op")).toString();
        const QJsonObject v = entry.toObject().value(QLatin1StringView("v")).toObject();
        // Copies taken before the op, for the checks that a refusal changed nothing.
        const QJsonObject quoteBefore = quoteRaw(store);
        const ZRBriefQuote briefBefore = briefHeld(store);
        if (op == QLatin1StringView("qt")) {
            const bool accepted = cache.putPushQuote(kCode, ZRQuoteTick::fromJson(kCode, v));
            ZR_FUZZ_CHECK(accepted ? holdsAll(quoteRaw(store), v) : quoteRaw(store) == quoteBefore);
        } else if (op == QLatin1StringView("hqt")) {
            cache.putHttpQuote(kCode, ZRQuoteTick::fromJson(kCode, v));
            const QJsonObject after = quoteRaw(store);
            // No result is read here, so either outcome passes: unchanged, or holding all of `v`.
            // As an empty `v` passes `holdsAll` trivially, the last clause demands that it either
            // changes nothing or leaves the raw object empty.
            ZR_FUZZ_CHECK(after == quoteBefore || (holdsAll(after, v) && (!v.isEmpty() || after.isEmpty())));
        } else if (op == QLatin1StringView("mqt")) {
            const ZRBriefQuote incoming = ZRBriefQuote::fromJson(v, kCode);
            const bool accepted = cache.putPushBriefQuote(kCode, incoming);
            ZR_FUZZ_CHECK(accepted ? namesAll(briefHeld(store), incoming) : briefHeld(store) == briefBefore);
        } else if (op == QLatin1StringView("hmqt")) {
            const ZRBriefQuote incoming = ZRBriefQuote::fromJson(v, kCode);
            cache.putHttpBriefQuote(kCode, incoming);
            const ZRBriefQuote after = briefHeld(store);
            ZR_FUZZ_CHECK(after == briefBefore
                          || (namesAll(after, incoming) && (!incoming.isEmpty() || after.isEmpty())));
        } else if (op == QLatin1StringView("pre") || op == QLatin1StringView("night")) {
            const bool night = op == QLatin1StringView("night");
            const bool accepted = cache.putExtendedHoursQuote(kCode, v, night);
            const QJsonObject after = quoteRaw(store);
            // An empty part must be refused.
            ZR_FUZZ_CHECK(!v.isEmpty() || !accepted);
            if (accepted) {
                const QString key = night ? QStringLiteral("nightQuote") : QStringLiteral("prepost");
                // Looks inside the nested part, since members kept from earlier ops would break a
                // whole-object comparison.
                ZR_FUZZ_CHECK(holdsAll(after.value(key).toObject(), v));
            } else {
                ZR_FUZZ_CHECK(after == quoteBefore);
            }
        } else if (op == QLatin1StringView("slice")) {
            const ZRQuoteSessionSlice incoming = ZRQuoteSessionSlice::fromJson(v);
            cache.mergeSessionSlice(kCode, incoming);
            // `value()` throws when nothing is held, so even an empty slice must leave one stored.
            const ZRQuoteSessionSlice after = store.getQuoteSessionSlice(kCode).value();
            ZR_FUZZ_CHECK(namesAll(after, incoming));
            // A status held from an earlier op must not outlive a slice that comes without one,
            // unless the result equals that slice.
            ZR_FUZZ_CHECK((incoming.members & ZRQuoteSessionSlice::kMktStatus)
                          || !(after.members & ZRQuoteSessionSlice::kMktStatus) || after == incoming);
        }
        // Runs after unknown ops too, and compares presence only.
        ZR_FUZZ_CHECK(cache.getQuote(kCode).has_value() == store.getQuote(kCode).has_value());
        ZR_FUZZ_CHECK(cache.getBriefQuote(kCode).has_value() == store.getBriefQuote(kCode).has_value());
    }
    return 0;
}
