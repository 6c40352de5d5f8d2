/*
 * Parses the session quotes out of a quote object and records in a bit mask which members were
 * named. mergeIn relies on that mask to tell a member that was absent from one sent with an empty
 * value, so the slice can be merged without keeping the object.
 */
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

namespace {

// The session quote members and the bit each one sets.
struct SessionMember
{
    const char *key;
    // Pointer to the slice's field, which lets parsing and merging run over one table.
    ZRSessionQuote ZRQuoteSessionSlice::*field;
    quint8 bit;
};

constexpr SessionMember kSessionMembers[] = {
    {"prepost", &ZRQuoteSessionSlice::prepost, ZRQuoteSessionSlice::kPrepost},
    {"nightQuote", &ZRQuoteSessionSlice::nightQuote, ZRQuoteSessionSlice::kNightQuote},
    {"adrQuote", &ZRQuoteSessionSlice::adrQuote, ZRQuoteSessionSlice::kAdrQuote},
    {"ahQuote", &ZRQuoteSessionSlice::ahQuote, ZRQuoteSessionSlice::kAhQuote},
    {"dualCounterQuote", &ZRQuoteSessionSlice::dualCounterQuote, ZRQuoteSessionSlice::kDualCounterQuote},
};

} // namespace

ZRQuoteSessionSlice ZRQuoteSessionSlice::fromJson(const QJsonObject &o)
{
    ZRQuoteSessionSlice v;
    // True for an object holding only other members, such as {"price": 1}, while the mask stays 0.
    v.fromObject = !o.isEmpty();
    v.mktStatus = zrReadText(o, "mktStatus");
    v.power = zrReadInteger(o, "power");
    if (o.contains(QLatin1StringView("mktStatus")))
        v.members |= kMktStatus;
    if (o.contains(QLatin1StringView("power")))
        v.members |= kPower;
    for (const SessionMember &member : kSessionMembers) {
        // Presence alone sets the bit, so a null member counts as named.
        if (o.contains(QLatin1StringView(member.key)))
            v.members |= member.bit;
        zrReadObjectIfPresent(o, member.key, v.*member.field);
    }
    return v;
}

void ZRQuoteSessionSlice::mergeIn(const ZRQuoteSessionSlice &newer)
{
    if (isEmpty() || newer.isEmpty()) {
        *this = newer;
        return;
    }
    mktStatus = newer.mktStatus; // empty when the newer one lacks it
    if (newer.members & kPower)
        power = newer.power;
    for (const SessionMember &member : kSessionMembers) {
        if (newer.members & member.bit)
            this->*member.field = newer.*member.field;
    }
    // The old market status bit goes along with its text: 0x07 merged with 0x08 gives 0x0E.
    members = quint8((members & ~kMktStatus) | newer.members);
}
