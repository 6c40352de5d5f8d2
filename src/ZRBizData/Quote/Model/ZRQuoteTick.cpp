/*
 * Parses a flat quote object into a ZRQuoteTick and lays later partial records over it. A table
 * maps each member to the reader of its own fields, so a merge touches just the members that
 * arrived. Parts built from several members, the rank data and the extensions, are read again from
 * raw, the merged object kept in the quote. raw must therefore stay in step with the fields. An
 * empty raw means nothing has been parsed, and then a merge becomes a full parse.
 */
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"

#include "ZRBizData/Quote/Model/ZRCryptoExt.h"
#include "ZRBizData/Quote/Model/ZRFieldLine.h"
#include "ZRBizData/Quote/Model/ZRJsonFieldTable.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Quote/Model/ZRQuoteMemberMerge.h"

#include <QStringList>

#include <iterator>


namespace {

// Some replies send the listing date as a string of digits.
qint64 listDateOf(const QJsonValue &x)
{
    // The number is tried first. If that gives 0, the text is converted: "20210630" becomes
    // 20210630, and text that is not a number gives 0.
    const qint64 date = zrJsonWhole(x);
    return date != 0 ? date : zrJsonText(x).toLongLong();
}

// Either level of the classification is enough: second 501 with any third, or third 50102 to 50104
// with any second. A third of 50101 or 50105 does not qualify by itself.
bool isWarrant(qint32 second, qint32 third)
{
    return second == 501 || (third >= 50102 && third <= 50104);
}

// What a member feeds besides its own fields: parts read from the whole object.
enum QuoteFieldFeeds : quint8 {
    // The values are bits, because a merge ORs together what all its members feed; 3 means both
    // parts have to be read again.
    kFeedsExtensions = 1, // the classification or a member an extension reads too
    kFeedsPrePostRank = 2,
};

// One member of the quote object and the fields it alone decides. Every field
// of a quote is read from one member only, so a member laid over a parsed
// quote needs only its own reader.
struct QuoteField
{
    // Views a u"" literal, which lives for the whole program, so the entry owns no text.
    std::u16string_view key;
    void (*read)(ZRQuoteTick &v, const QJsonValue &x); // null: read only as part of a whole
    // QuoteFieldFeeds bits; 0 when the member decides nothing beyond its own fields.
    quint8 feeds;
};

// Keys stand in code unit order, capitals before small letters, so "pVol" comes before "pb". A
// reader may fill two fields, as calcSendtime and dyrStatic do. Prices are stored as sent and are
// not multiplied by power, which keeps the readers independent of each other and of the order in
// which members arrive. Hundredth readers divide: a chgPct of 125 becomes 1.25. A member that an
// extension also reads must carry kFeedsExtensions, or a merge would leave that extension with the
// old value.
constexpr QuoteField kQuoteFields[] = {
    {u"afTurnover", [](ZRQuoteTick &v, const QJsonValue &x) { v.afTurnover = zrJsonWhole(x); }, 0},
    {u"afVol", [](ZRQuoteTick &v, const QJsonValue &x) { v.afVol = zrJsonWhole(x); }, 0},
    {u"alphaFractionalTrading", [](ZRQuoteTick &v, const QJsonValue &x) { v.alphaFractionalTrading = zrJsonFlag(x); }, 0},
    {u"alphaNightTrading", [](ZRQuoteTick &v, const QJsonValue &x) { v.alphaNightTrading = zrJsonFlag(x); }, 0},
    {u"amp", [](ZRQuoteTick &v, const QJsonValue &x) { v.amp = zrJsonHundredth(x); }, 0},
    {u"avg", [](ZRQuoteTick &v, const QJsonValue &x) { v.avg = zrJsonWhole(x); }, 0},
    {u"betaFractionalTrading", [](ZRQuoteTick &v, const QJsonValue &x) { v.betaFractionalTrading = zrJsonFlag(x); }, 0},
    {u"betaNightTrading", [](ZRQuoteTick &v, const QJsonValue &x) { v.betaNightTrading = zrJsonFlag(x); }, 0},
    {u"bidAskRatio", [](ZRQuoteTick &v, const QJsonValue &x) { v.bidAskRatio = zrJsonHundredth(x); }, 0},
    {u"calcSendtime", [](ZRQuoteTick &v, const QJsonValue &x) { v.calcSendtime = v.calcSendtime2 = zrJsonWhole(x); }, 0},
    {u"cas", [](ZRQuoteTick &v, const QJsonValue &x) { v.cas = ZRCasData::fromJson(x.toObject()); }, 0},
    {u"casFlag", [](ZRQuoteTick &v, const QJsonValue &x) { v.casFlag = zrJsonWhole(x); }, 0},
    {u"chgPct", [](ZRQuoteTick &v, const QJsonValue &x) { v.chgPct = zrJsonHundredth(x); }, 0},
    {u"chgPct10d", [](ZRQuoteTick &v, const QJsonValue &x) { v.chgPct10d = zrJsonHundredth(x); }, 0},
    {u"chgPct20d", [](ZRQuoteTick &v, const QJsonValue &x) { v.chgPct20d = zrJsonHundredth(x); }, 0},
    {u"chgPct5d", [](ZRQuoteTick &v, const QJsonValue &x) { v.chgPct5d = zrJsonHundredth(x); }, 0},
    {u"chgPct60d", [](ZRQuoteTick &v, const QJsonValue &x) { v.chgPct60d = zrJsonHundredth(x); }, 0},
    {u"chgPctYtd", [](ZRQuoteTick &v, const QJsonValue &x) { v.chgPctYtd = zrJsonHundredth(x); }, 0},
    {u"chgVal", [](ZRQuoteTick &v, const QJsonValue &x) { v.chgVal = zrJsonWhole(x); }, 0},
    {u"connType", [](ZRQuoteTick &v, const QJsonValue &x) { v.connType = zrJsonInteger(x); }, 0},
    {u"currency", [](ZRQuoteTick &v, const QJsonValue &x) { v.currency = zrJsonText(x); }, 0},
    {u"delay", [](ZRQuoteTick &v, const QJsonValue &x) { v.delay = zrJsonFlag(x); }, 0},
    {u"displayerSymbol", [](ZRQuoteTick &v, const QJsonValue &x) { v.displayerSymbol = zrJsonText(x); }, 0},
    {u"dpsLfy", [](ZRQuoteTick &v, const QJsonValue &x) { v.dpsLfy = zrJsonWhole(x); }, 0},
    {u"dpsTTM", [](ZRQuoteTick &v, const QJsonValue &x) { v.dpsTTM = zrJsonDouble(x); }, 0},
    {u"dyrStatic", [](ZRQuoteTick &v, const QJsonValue &x) { v.dyrStatic = v.dyrStatic2 = zrJsonHundredth(x); }, 0},
    {u"dyrTTM", [](ZRQuoteTick &v, const QJsonValue &x) { v.dyrTTM = zrJsonHundredth(x); }, 0},
    {u"eps", [](ZRQuoteTick &v, const QJsonValue &x) { v.eps = zrJsonWhole(x); }, 0},
    {u"exchange", [](ZRQuoteTick &v, const QJsonValue &x) { v.exchange = zrJsonText(x); }, 0},
    {u"favorited", [](ZRQuoteTick &v, const QJsonValue &x) { v.favorited = zrJsonFlag(x); }, 0},
    {u"first", [](ZRQuoteTick &v, const QJsonValue &x) { v.first = zrJsonInteger(x); }, kFeedsExtensions},
    {u"floatMktCap", [](ZRQuoteTick &v, const QJsonValue &x) { v.floatMktCap = zrJsonHundredth(x); }, 0},
    {u"floatShares", [](ZRQuoteTick &v, const QJsonValue &x) { v.floatShares = zrJsonWhole(x); }, 0},
    {u"high", [](ZRQuoteTick &v, const QJsonValue &x) { v.high = zrJsonWhole(x); }, 0},
    {u"isMargin", [](ZRQuoteTick &v, const QJsonValue &x) { v.isMargin = zrJsonFlag(x); }, 0},
    {u"isSupportedDca", [](ZRQuoteTick &v, const QJsonValue &x) { v.isSupportedDca = zrJsonFlag(x); }, 0},
    {u"issueVol", [](ZRQuoteTick &v, const QJsonValue &x) { v.issueVol = zrJsonWhole(x); }, 0},
    {u"lastTradingDate", [](ZRQuoteTick &v, const QJsonValue &x) { v.lastTradingDate = zrJsonWhole(x); }, 0},
    {u"limitDown", [](ZRQuoteTick &v, const QJsonValue &x) { v.limitDown = zrJsonWhole(x); }, 0},
    {u"limitUp", [](ZRQuoteTick &v, const QJsonValue &x) { v.limitUp = zrJsonWhole(x); }, 0},
    {u"listDate", [](ZRQuoteTick &v, const QJsonValue &x) { v.listDate = listDateOf(x); }, 0},
    {u"listStatus", [](ZRQuoteTick &v, const QJsonValue &x) { v.listStatus = zrJsonInteger(x); }, 0},
    {u"logo", [](ZRQuoteTick &v, const QJsonValue &x) { v.logo = zrJsonText(x); }, 0},
    {u"low", [](ZRQuoteTick &v, const QJsonValue &x) { v.low = zrJsonWhole(x); }, 0},
    {u"minTradeUnit", [](ZRQuoteTick &v, const QJsonValue &x) { v.minTradeUnit = zrJsonInteger(x); }, 0},
    {u"mkt", [](ZRQuoteTick &v, const QJsonValue &x) { v.mkt = zrJsonText(x); }, 0},
    {u"mktCap", [](ZRQuoteTick &v, const QJsonValue &x) { v.mktCap = zrJsonHundredth(x); }, 0},
    {u"mktStatus", [](ZRQuoteTick &v, const QJsonValue &x) { v.mktStatus = zrJsonText(x); }, 0},
    {u"mktStatusDesc", [](ZRQuoteTick &v, const QJsonValue &x) { v.mktStatusDesc = zrJsonText(x); }, 0},
    {u"name", [](ZRQuoteTick &v, const QJsonValue &x) { v.name = zrJsonText(x); }, 0},
    {u"nav", [](ZRQuoteTick &v, const QJsonValue &x) { v.nav = zrJsonWhole(x); }, kFeedsExtensions},
    {u"nightQuote", [](ZRQuoteTick &v, const QJsonValue &x) { v.nightQuote = ZRSessionQuote::fromJson(x.toObject()); }, 0},
    {u"nightTrading", [](ZRQuoteTick &v, const QJsonValue &x) { v.nightTrading = zrJsonFlag(x); }, 0},
    {u"open", [](ZRQuoteTick &v, const QJsonValue &x) { v.open = zrJsonWhole(x); }, 0},
    {u"optStatus", [](ZRQuoteTick &v, const QJsonValue &x) { v.optStatus = zrJsonInteger(x); }, 0},
    {u"pChgPct", nullptr, kFeedsPrePostRank},
    {u"pChgVal", nullptr, kFeedsPrePostRank},
    {u"pClose", [](ZRQuoteTick &v, const QJsonValue &x) { v.pClose = zrJsonWhole(x); }, 0},
    {u"pPrice", nullptr, kFeedsPrePostRank},
    {u"pVol", nullptr, kFeedsPrePostRank},
    {u"pb", [](ZRQuoteTick &v, const QJsonValue &x) { v.pb = zrJsonHundredth(x); }, 0},
    {u"peDynamic", [](ZRQuoteTick &v, const QJsonValue &x) { v.peDynamic = zrJsonHundredth(x); }, 0},
    {u"peStatic", [](ZRQuoteTick &v, const QJsonValue &x) { v.peStatic = zrJsonHundredth(x); }, 0},
    {u"peTTM", [](ZRQuoteTick &v, const QJsonValue &x) { v.peTTM = zrJsonHundredth(x); }, 0},
    {u"posFlag", [](ZRQuoteTick &v, const QJsonValue &x) { v.posFlag = zrJsonWhole(x); }, 0},
    {u"postPClose", [](ZRQuoteTick &v, const QJsonValue &x) { v.postPClose = zrJsonWhole(x); }, 0},
    {u"power", [](ZRQuoteTick &v, const QJsonValue &x) { v.power = zrJsonInteger(x); }, 0},
    {u"prePClose", [](ZRQuoteTick &v, const QJsonValue &x) { v.prePClose = zrJsonWhole(x); }, 0},
    {u"prepost", [](ZRQuoteTick &v, const QJsonValue &x) { v.prepost = ZRSessionQuote::fromJson(x.toObject()); }, 0},
    {u"price", [](ZRQuoteTick &v, const QJsonValue &x) { v.price = zrJsonWhole(x); }, 0},
    {u"qtDate", [](ZRQuoteTick &v, const QJsonValue &x) { v.qtDate = zrJsonWhole(x); }, 0},
    {u"qtTime", [](ZRQuoteTick &v, const QJsonValue &x) { v.qtTime = zrJsonWhole(x); }, 0},
    {u"secType", [](ZRQuoteTick &v, const QJsonValue &x) { v.secType = zrJsonText(x); }, 0},
    {u"second", [](ZRQuoteTick &v, const QJsonValue &x) { v.second = zrJsonInteger(x); }, kFeedsExtensions},
    {u"spreadCode", [](ZRQuoteTick &v, const QJsonValue &x) { v.spreadCode = zrJsonInteger(x); }, 0},
    {u"third", [](ZRQuoteTick &v, const QJsonValue &x) { v.third = zrJsonInteger(x); }, kFeedsExtensions},
    {u"tor", [](ZRQuoteTick &v, const QJsonValue &x) { v.tor = zrJsonHundredth(x); }, 0},
    {u"totalShares", [](ZRQuoteTick &v, const QJsonValue &x) { v.totalShares = zrJsonWhole(x); }, 0},
    {u"tradable", [](ZRQuoteTick &v, const QJsonValue &x) { v.tradable = zrJsonInteger(x) != 0; }, 0},
    {u"tradeStatus", [](ZRQuoteTick &v, const QJsonValue &x) { v.tradeStatus = zrJsonInteger(x); }, 0},
    {u"turnover", [](ZRQuoteTick &v, const QJsonValue &x) { v.turnover = zrJsonWhole(x); }, 0},
    {u"vol", [](ZRQuoteTick &v, const QJsonValue &x) { v.vol = zrJsonWhole(x); }, 0},
    {u"volRatio", [](ZRQuoteTick &v, const QJsonValue &x) { v.volRatio = zrJsonHundredth(x); }, 0},
    {u"week52High", [](ZRQuoteTick &v, const QJsonValue &x) { v.week52High = zrJsonWhole(x); }, 0},
    {u"week52Low", [](ZRQuoteTick &v, const QJsonValue &x) { v.week52Low = zrJsonWhole(x); }, 0},
};

// Templated on the key so that object iteration and pushed members can both look up with the key
// type they have. The result is null for a member that is not in the table.
template <typename Key>
const QuoteField *quoteFieldOf(const Key &key)
{
    // Built on the first call for each key type and shared by later calls; initialisation of a
    // local static is thread-safe.
    static const ZRJsonFieldIndex<QuoteField, std::size(kQuoteFields)> index(kQuoteFields);
    return index.find(key);
}

// Reads all four members again even if one changed. Given the merged object, a push with only
// pPrice keeps the pVol that was sent earlier.
void readPrePostRank(ZRQuoteTick &v, const QJsonObject &o)
{
    v.prePostRank = ZRPrePostRankData::fromJson(o);
}

// Every extension reads the same flat quote object; the classification picks them.
void readExtensions(ZRQuoteTick &v, const QJsonObject &o)
{
    // Cleared first because a merge can change the classification: when first goes from 1 to 2,
    // the stock part has to vanish as the fund part appears.
    v.stockExt.reset();
    v.fundData.reset();
    v.optionData.reset();
    v.cryptoData.reset();
    v.warrantExt.reset();
    // Uses the fields already parsed into v, not the object, so the member readers must have run
    // before this. At most one of these four parts is set; any other value of first leaves them
    // all empty.
    switch (v.first) {
    case 1: v.stockExt = ZRStockExt::fromJson(o); break;
    case 2: v.fundData = ZRFundData::fromJson(o); break;
    case 5: v.optionData = ZROptionData::fromJson(o); break;
    // Only the inner data of the parsed crypto part is kept.
    case 8: v.cryptoData = ZRCryptoExt::fromJson(o).data; break;
    default: break;
    }
    // A warrant part may sit beside a stock part.
    if (isWarrant(v.second, v.third))
        v.warrantExt = ZRWarrantExt::fromJson(o);
}

} // namespace

// Builds a quote from nothing but the given code and object. The single-member readers run first,
// then the parts that need the whole object.
ZRQuoteTick ZRQuoteTick::fromJson(const QString &code, const QJsonObject &o)
{
    ZRQuoteTick v;
    // Kept for merges, which add to it and read the composite parts from it again. Members unknown
    // to the table survive here too.
    v.raw = o;
    v.code = code;
    v.tradable = false; // a parsed quote without the member is not tradable
    for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
        // Null for a member without an entry; such a member may still be read by an extension
        // below.
        const QuoteField *field = quoteFieldOf(it.key());
        // The four pre/post rank members have an entry but no reader, so both pointers are tested.
        if (field && field->read)
            field->read(v, it.value());
    }
    readPrePostRank(v, o);
    // Has to follow the loop, which sets first, second and third; before it they would still hold
    // their defaults and pick the wrong parts.
    readExtensions(v, o);
    return v;
}

namespace {

// One member laid over the held object; what else it feeds is returned.
template <typename Key>
quint8 layMemberOver(ZRQuoteTick &v, const Key &key, const QJsonValue &value)
{
    // Done for every member, known or not, and before the composite parts are read, since those
    // see the merge only through raw.
    v.raw.insert(key, value);
    const QuoteField *field = quoteFieldOf(key);
    if (!field)
        return kFeedsExtensions; // not a field of its own: it may be one an extension reads
    // A null value goes through the reader as well, so a null "prepost" replaces the held session
    // quote with one parsed from an empty object.
    if (field->read)
        field->read(v, value);
    // The caller collects this and acts on it once, after the last member.
    return field->feeds;
}

// Runs once per merge, when raw and the classification are both complete. Calling it after each
// member could pick extensions from a half-updated classification and would repeat the parsing.
void readWhatMembersFeed(ZRQuoteTick &v, quint8 feeds)
{
    if (feeds & kFeedsPrePostRank)
        readPrePostRank(v, v.raw);
    // Members with no table entry lead here too, so a push of just "bidPrice" to an option
    // rebuilds its option part from the merged object.
    if (feeds & kFeedsExtensions)
        readExtensions(v, v.raw);
}

} // namespace

// Fields whose members are not in the newer object keep their values, including tradable, which
// only a full parse resets to false.
void ZRQuoteTick::mergeIn(const QJsonObject &newer)
{
    // With nothing parsed so far there is nothing to lay over, so the quote is built afresh under
    // its existing code.
    if (raw.isEmpty()) {
        *this = fromJson(code, newer);
        return;
    }
    // A push of "price" alone leaves this 0 and no composite part is read again; "pPrice" together
    // with "second" gives 2 | 1 = 3 and both are.
    quint8 feeds = 0;
    for (auto it = newer.constBegin(); it != newer.constEnd(); ++it)
        feeds |= layMemberOver(*this, it.key(), it.value());
    readWhatMembersFeed(*this, feeds);
}

// Same steps as ZRQuoteTick::mergeIn, sharing its helpers so that the two cannot drift apart, but
// walking the members directly without first building an object from them.
void zrMergeQuoteMembers(ZRQuoteTick &quote, ZRJsonMembers newer)
{
    if (quote.raw.isEmpty()) {
        // A first parse does need an object, because fromJson keeps it as raw, so the members are
        // turned into one here.
        quote = ZRQuoteTick::fromJson(quote.code, zrJsonObjectOf(newer));
        return;
    }
    quint8 feeds = 0;
    // Should a key occur twice, the later value stands in both raw and the field.
    for (const ZRJsonMember &m : newer)
        feeds |= layMemberOver(quote, m.key, m.value);
    readWhatMembersFeed(quote, feeds);
}

// Prints the quote's own fields, then whichever parts it holds.
QString ZRQuoteTick::toDisplayString() const
{
    // Scaled lines combine the stored integer with power here and nowhere earlier, so a merge that
    // changes power alone shifts the decimals of all of them. Volume is a plain count and the
    // percent lines were already divided when read.
    QStringList lines{zrFieldLineText("code", code),
                      zrFieldLineText("name", name),
                      zrFieldLineText("mkt", mkt),
                      zrFieldLineBool("favorited", favorited),
                      zrFieldLineInt("first", first),
                      zrFieldLineInt("second", second),
                      zrFieldLineInt("third", third),
                      zrFieldLineText("secType", secType),
                      zrFieldLineInt("listStatus", listStatus),
                      zrFieldLineInt("listDate", listDate),
                      zrFieldLineBool("delay", delay),
                      zrFieldLineScaled("latestPrice", price, power),
                      zrFieldLineScaled("changeValue", chgVal, power),
                      zrFieldLinePercent("changePercent", chgPct),
                      zrFieldLineScaled("prevClosePrice", pClose, power),
                      zrFieldLineScaled("openPrice", open, power),
                      zrFieldLineScaled("highPrice", high, power),
                      zrFieldLineScaled("lowPrice", low, power),
                      zrFieldLineInt("volume", vol),
                      zrFieldLineScaled("turnover", turnover, power),
                      zrFieldLineScaled("avgPrice", avg, power),
                      zrFieldLineScaled("limitUp", limitUp, power),
                      zrFieldLineScaled("limitDown", limitDown, power),
                      zrFieldLineInt("tradeStatus", tradeStatus),
                      zrFieldLineScaled("week52High", week52High, power),
                      zrFieldLineScaled("week52Low", week52Low, power),
                      zrFieldLinePercent("amplitude", amp),
                      zrFieldLinePercent("turnoverRate", tor),
                      zrFieldLineDouble("volumeRatio", volRatio, 2),
                      zrFieldLineDouble("bidAskRatio", bidAskRatio, 2),
                      zrFieldLinePercent("chgPct5d", chgPct5d),
                      zrFieldLinePercent("chgPct20d", chgPct20d),
                      zrFieldLinePercent("chgPctYtd", chgPctYtd),
                      zrFieldLineDouble("peTTM", peTTM, 2),
                      zrFieldLineDouble("peStatic", peStatic, 2),
                      zrFieldLineDouble("marketCap", mktCap, 2),
                      zrFieldLineDouble("floatMarketCap", floatMktCap, 2),
                      zrFieldLineDouble("pb", pb, 2),
                      zrFieldLinePercent("dividendYield", dyrTTM),
                      zrFieldLineText("currency", currency),
                      zrFieldLineText("exchange", exchange),
                      zrFieldLineBool("tradable", tradable),
                      zrFieldLineText("mktStatus", mktStatus),
                      zrFieldLineText("mktStatusDesc", mktStatusDesc)};
    // An empty rawSymbol is taken to mean that no session quote was sent; the night quote is
    // tested the same way.
    if (!prepost.rawSymbol.isEmpty())
        lines << prepost.toDisplayString(QStringLiteral("盘前/盘后"));
    if (!nightQuote.rawSymbol.isEmpty())
        lines << nightQuote.toDisplayString(QStringLiteral("夜盘"));
    // Printed even when none of its members arrived, since it is a plain member and not an
    // optional part.
    lines << prePostRank.toDisplayString();
    // The parts below are set by readExtensions according to the classification, so a stock text
    // can be followed by a warrant text.
    if (stockExt)
        lines << stockExt->toDisplayString();
    if (warrantExt)
        lines << warrantExt->toDisplayString();
    if (optionData)
        lines << optionData->toDisplayString();
    if (fundData)
        lines << fundData->toDisplayString();
    if (cryptoData)
        lines << cryptoData->toDisplayString();
    return QStringLiteral("=== ZRQuoteTick ===\n") + lines.join(QLatin1Char('\n'));
}
