/*
 * Fills and merges brief quotes through one table, kBriefFields, that ties a JSON key to the code
 * reading and copying its field. A lookup by key finds the entry, the entry sets the field, and
 * the entry's position gives the bit recorded in members. Merging relies on those bits to tell a
 * field that was sent from one still at its default. The security code is outside the table: it
 * comes from the caller and survives every merge.
 */
#include "ZRBizData/Quote/Model/ZRBriefQuote.h"

#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonFieldTable.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QStringList>

#include <iterator>


namespace {

// One member of the brief quote object and the field it alone decides.
struct BriefField
{
    // The JSON member name, compared as UTF-16; the table passes literals, so the view stays
    // valid.
    std::u16string_view key;
    void (*read)(ZRBriefQuote &v, const QJsonValue &x);
    // Takes the field over from another quote without regard to its bit; the caller checks members
    // first.
    void (*copy)(ZRBriefQuote &to, const ZRBriefQuote &from);
};

// Makes both functions of an entry from a member pointer and a reader. As these are template
// arguments, the lambdas capture nothing and can convert to the plain function pointers of
// BriefField.
template <auto field, auto reader>
constexpr BriefField briefField(std::u16string_view key)
{
    return {key, [](ZRBriefQuote &v, const QJsonValue &x) { v.*field = reader(x); },
            [](ZRBriefQuote &to, const ZRBriefQuote &from) { to.*field = from.*field; }};
}

// Wraps zrJsonInteger as a function of the value alone, which the table can name as a reader.
qint32 readInteger(const QJsonValue &x)
{
    return zrJsonInteger(x);
}

// The index of an entry is its bit in ZRBriefQuote::members.
constexpr BriefField kBriefFields[] = {
    briefField<&ZRBriefQuote::amp, zrJsonHundredth>(u"amp"),
    briefField<&ZRBriefQuote::assetSize, zrJsonHundredth>(u"assetSize"),
    briefField<&ZRBriefQuote::bidAskRatio, zrJsonHundredth>(u"bidAskRatio"),
    briefField<&ZRBriefQuote::chgPct, zrJsonHundredth>(u"chgPct"),
    briefField<&ZRBriefQuote::chgPct20d, zrJsonHundredth>(u"chgPct20d"),
    briefField<&ZRBriefQuote::chgPct5d, zrJsonHundredth>(u"chgPct5d"),
    briefField<&ZRBriefQuote::chgPctYtd, zrJsonHundredth>(u"chgPctYtd"),
    briefField<&ZRBriefQuote::chgVal, zrJsonWhole>(u"chgVal"),
    briefField<&ZRBriefQuote::delay, zrJsonFlag>(u"delay"),
    briefField<&ZRBriefQuote::dyrTTM, zrJsonHundredth>(u"dyrTTM"),
    briefField<&ZRBriefQuote::first, readInteger>(u"first"),
    briefField<&ZRBriefQuote::floatMktCap, zrJsonHundredth>(u"floatMktCap"),
    briefField<&ZRBriefQuote::mkt, zrJsonText>(u"mkt"),
    briefField<&ZRBriefQuote::mktCap, zrJsonHundredth>(u"mktCap"),
    briefField<&ZRBriefQuote::name, zrJsonText>(u"name"),
    briefField<&ZRBriefQuote::pb, zrJsonHundredth>(u"pb"),
    briefField<&ZRBriefQuote::peDynamic, zrJsonHundredth>(u"peDynamic"),
    briefField<&ZRBriefQuote::peStatic, zrJsonHundredth>(u"peStatic"),
    briefField<&ZRBriefQuote::peTTM, zrJsonHundredth>(u"peTTM"),
    briefField<&ZRBriefQuote::power, readInteger>(u"power"),
    briefField<&ZRBriefQuote::price, zrJsonWhole>(u"price"),
    briefField<&ZRBriefQuote::qtDate, zrJsonWhole>(u"qtDate"),
    briefField<&ZRBriefQuote::qtTime, zrJsonWhole>(u"qtTime"),
    briefField<&ZRBriefQuote::secType, zrJsonText>(u"secType"),
    briefField<&ZRBriefQuote::tor, zrJsonHundredth>(u"tor"),
    briefField<&ZRBriefQuote::tradeStatus, readInteger>(u"tradeStatus"),
    briefField<&ZRBriefQuote::turnover, zrJsonWhole>(u"turnover"),
    briefField<&ZRBriefQuote::vol, zrJsonWhole>(u"vol"),
    briefField<&ZRBriefQuote::volRatio, zrJsonHundredth>(u"volRatio"),
};
// The 29 entries use bits 0 to 28. A 33rd would need a shift by 32, which is undefined for a
// quint32.
static_assert(std::size(kBriefFields) <= 32, "one bit of ZRBriefQuote::members a field");

// The index is built on the first call and shared by all later ones.
const ZRJsonFieldIndex<BriefField, std::size(kBriefFields)> &briefIndex()
{
    static const ZRJsonFieldIndex<BriefField, std::size(kBriefFields)> index(kBriefFields);
    return index;
}

// The shift is the distance from the start of kBriefFields, so the pointer must point into that
// array, not to a copy of an entry. For "price", at index 20, the result is 1 << 20.
quint32 bitOf(const BriefField *field)
{
    return quint32(1) << (field - kBriefFields);
}

} // namespace

ZRBriefQuote ZRBriefQuote::fromJson(const QJsonObject &o, const QString &code)
{
    ZRBriefQuote v;
    v.code = code;
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        // Keys without an entry are skipped. A known key sets its bit whatever its value, so the
        // bit means "named", not "has a useful value".
        if (const BriefField *field = briefIndex().find(it.key())) {
            field->read(v, it.value());
            v.members |= bitOf(field);
        }
    }
    return v;
}

ZRBriefQuote ZRBriefQuote::fromJson(ZRJsonMembers members, const QString &code)
{
    ZRBriefQuote v;
    v.code = code;
    // Members are applied in order, so if a key occurs twice the later value stays.
    for (const ZRJsonMember &member : members) {
        if (const BriefField *field = briefIndex().find(member.key)) {
            field->read(v, member.value);
            v.members |= bitOf(field);
        }
    }
    return v;
}

// Lays a partial object over this quote: with price 100 and vol 50 held, {"price": 101} changes
// price to 101 and leaves vol at 50.
void ZRBriefQuote::mergeIn(const QJsonObject &newer)
{
    // fromJson builds a separate quote before the assignment, so passing this object's own code is
    // fine.
    if (isEmpty()) {
        *this = fromJson(newer, code);
        return;
    }
    for (auto it = newer.constBegin(); it != newer.constEnd(); ++it) {
        if (const BriefField *field = briefIndex().find(it.key())) {
            field->read(*this, it.value());
            members |= bitOf(field);
        }
    }
}

void ZRBriefQuote::mergeIn(const ZRBriefQuote &newer)
{
    if (isEmpty()) {
        // Saved first, because the assignment overwrites code with that of the newer quote.
        const QString own = code;
        *this = newer;
        code = own;
        return;
    }
    // Must iterate by reference, since bitOf needs the address of the entry in the table. Fields
    // the newer quote never read are at their defaults and would wipe good values if copied.
    for (const BriefField &field : kBriefFields) {
        if (newer.members & bitOf(&field))
            field.copy(*this, newer);
    }
    // Bits are only added, so a field named once stays marked.
    members |= newer.members;
}

// Takes the JSON key, not the label of the display text: "price", not "latestPrice". False for a
// key outside the table, such as "code".
bool ZRBriefQuote::hasMember(QLatin1StringView key) const
{
    const BriefField *field = briefIndex().find(key);
    return field && (members & bitOf(field));
}

QString ZRBriefQuote::toDisplayString() const
{
    // power applies to whichever price is held, also one merged from an earlier object. With power
    // 3, a price of 12345 stands for 12.345.
    const QStringList lines{zrFieldLineText("code", code),
                            zrFieldLineScaled("latestPrice", price, power),
                            zrFieldLineScaled("changeValue", chgVal, power),
                            zrFieldLinePercent("changePercent", chgPct),
                            zrFieldLineInt("volume", vol),
                            zrFieldLinePercent("turnoverRate", tor),
                            zrFieldLineDouble("marketCap", mktCap, 2),
                            zrFieldLineDouble("peTTM", peTTM, 2),
                            zrFieldLineDouble("pb", pb, 2),
                            zrFieldLinePercent("dividendYield", dyrTTM),
                            zrFieldLineText("name", name),
                            zrFieldLineBool("delay", delay),
                            zrFieldLineInt("tradeStatus", tradeStatus)};
    return QStringLiteral("=== ZRBriefQuote ===\n") + lines.join(QLatin1Char('\n'));
}
