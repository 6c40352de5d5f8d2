// Stored analytics events: any stored text is refused or decodes to an event
// whose stored form decodes to the same event again (what the queue keeps
// over restarts does not drift), with integers held inside the int64 range.
#include "ZRFuzzSupport.h"

#include "ZRCore/Analytics/ZRTrackerEngine.h"

namespace {

bool sameEvent(const ZRTrackEvent &a, const ZRTrackEvent &b)
{
    if (a.type != b.type || a.event != b.event || a.distinct_id != b.distinct_id || a.original_id != b.original_id
        || a.event_id != b.event_id || a.time_ms != b.time_ms || a.props.values().size() != b.props.values().size())
        return false;
    for (const auto &[name, value] : a.props.values()) {
        const auto found = b.props.values().find(name);
        if (found == b.props.values().end())
            return false;
        const ZRPropValue &other = found->second;
        if (value.type != other.type || value.stringValue != other.stringValue
            || value.intValue != other.intValue || value.boolValue != other.boolValue
            || !(value.doubleValue == other.doubleValue))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string wire(reinterpret_cast<const char *>(data), size);
    ZRTrackEvent event;
    if (!ZRTrackerEngine::decodeWire(wire, event))
        return 0;
    const std::string stored = ZRTrackerEngine::encodeWire(event);
    ZRTrackEvent again;
    ZR_FUZZ_CHECK(ZRTrackerEngine::decodeWire(stored, again));
    ZR_FUZZ_CHECK(sameEvent(event, again));
    return 0;
}
