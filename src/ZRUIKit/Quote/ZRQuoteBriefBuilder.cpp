/*
 * Turns a quote, its extended-session data, its label and the exchange rates into the texts, flags
 * and trends the brief card shows. buildBriefSnapshot drives the work on a fresh snapshot: title
 * and prices, status line, badges, session blocks, relations, metrics, then market-cap rows. The
 * status line takes two steps: statusLineOf picks the words and the stamp without translating, and
 * applyStatusLine translates them and writes them in. relationsOf and marketCapRowsOf do the
 * currency arithmetic and leave out a comparison or a row whose rate is missing or not positive.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefBuilder.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteSessionSlice.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/Quote/ZRMarketPrefixText.h"
#include "ZRUIKit/Quote/ZRQuoteBriefBadges.h"
#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"
#include "ZRUIKit/Quote/ZRQuoteBriefMetrics.h"
#include "ZRUIKit/Quote/ZRQuoteBriefSessions.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include <QLatin1StringView>

#include <cmath>
#include <optional>

namespace {

constexpr unsigned kBriefTextUsZoneName = 31068;
constexpr unsigned kBriefTextHkZoneName = 31109;
constexpr unsigned kBriefTextDelayed = 31047;
constexpr unsigned kBriefTextAdr = 31089;
constexpr unsigned kBriefTextAdrDiff = 31090;
constexpr unsigned kBriefTextRate = 31124;

bool briefIsHkCode(const QString &code)
{
    return code.startsWith(QLatin1StringView("hk"), Qt::CaseInsensitive);
}

// Pads with a zero on the left, so 7 gives "07"; a longer number is not cut.
QString briefTwoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

QString briefDateText(const QDate &date)
{
    return briefTwoDigits(date.month()) + QLatin1Char('/') + briefTwoDigits(date.day());
}

// Integer division drops the milliseconds: 34205000 is 34205 seconds, which gives 34205 / 3600 =
// 9, 570 % 60 = 30 and 34205 % 60 = 5, so "09:30:05".
QString briefTimeText(int msecsOfDay)
{
    const int seconds = msecsOfDay / 1000;
    return briefTwoDigits(seconds / 3600) + QLatin1Char(':') + briefTwoDigits(seconds / 60 % 60) + QLatin1Char(':')
        + briefTwoDigits(seconds % 60);
}

// Codes for the rate text of the market-cap rows; a currency outside these three gives an empty
// string, not a null pointer.
const char *briefCurrencyCode(int currency)
{
    switch (currency) {
    case kZRCurrencyHkd:
        return "HKD";
    case kZRCurrencyUsd:
        return "USD";
    case kZRCurrencyCny:
        return "CNY";
    default:
        return "";
    }
}

// The stamp of a session quote, or of the slice's when the quote's is no stamp.
std::optional<ZRQuoteBriefStampInput> briefSessionCandidate(const ZRSessionQuote &own, const ZRSessionQuote &cached)
{
    // The live quote's session wins over the cached one, and the first stamp that parses ends the
    // search. With neither valid, the empty result makes sessionStampOf fall back to the quote's
    // own stamp.
    for (const ZRSessionQuote *session : {&own, &cached})
        if (parseQuoteStamp(session->qtDate, session->qtTime, true).valid)
            return ZRQuoteBriefStampInput{session->qtDate, session->qtTime, true};
    return std::nullopt;
}

// A value in units of 10^-power as a double; 0 for a power no double holds.
double briefScaled(qint64 value, int power)
{
    // A value of 12345 with power 3 gives 12.345. With a huge power the divisor becomes infinite,
    // which is where the 0 comes from.
    return static_cast<double>(value) / std::pow(10.0, power);
}

// The keys the formats read, for values that do not come from the quote object.
QJsonObject briefValueObject(int power, qint64 price, qint64 change, double changePercent)
{
    // Lets computed values go through the same formatting as server ones. The percent is stored in
    // hundredths, so 1.25 percent goes in as 125.
    return QJsonObject{
        {QStringLiteral("power"), power},
        {QStringLiteral("price"), price},
        {QStringLiteral("chgVal"), change},
        {QStringLiteral("chgPct"), changePercent * 100.0},
    };
}

void briefFillTitleLine(ZRQuoteBriefSnapshot &snapshot, const ZRQuoteTick &quote, int market)
{
    const QJsonObject &json = quote.raw;
    QString symbol = json.value(QLatin1StringView("rawSymbol")).toString();
    // Without a symbol from the server, the code stripped of its market prefix stands in, in upper
    // case.
    if (symbol.isEmpty())
        symbol = zrStripMarketPrefix(quote.code).toUpper();
    // Both branches are existing strings, so the reference binds to one of them and makes no copy.
    const QString &name = quote.name.isEmpty() ? quote.code : quote.name;
    // The two characters are the full-width parentheses around the symbol.
    snapshot.title = name + QChar(0xFF08) + symbol + QChar(0xFF09);
    snapshot.priceText = formatBriefValue(json, {"price", 0, kZRBriefFormatPrice}, market);
    snapshot.changeText = signedChangeText(json, "chgVal", kZRBriefFormatPrice, market);
    snapshot.changePercentText = signedChangeText(json, "chgPct", kZRBriefFormatPercent, market);
}

// Copies the numbers from relationsOf into display texts. Titles are set even when there is no
// ADR, so hasPrice and hasDiff, not the titles, tell whether there is something to show.
void briefFillRelations(ZRQuoteBriefSnapshot &snapshot, const ZRQuoteBriefRelations &relations, int market)
{
    ZRQuoteBriefAdrSnapshot &adr = snapshot.adr;
    adr.title = IZRLang::tr(kBriefTextAdr);
    adr.diffTitle = IZRLang::tr(kBriefTextAdrDiff);
    adr.hasPrice = relations.hasAdr;
    // Only the price key is formatted here, hence the zero change and percent.
    if (relations.hasAdr)
        adr.priceText = formatBriefValue(briefValueObject(relations.adrPower, relations.adrPrice, 0, 0),
                                         {"price", 0, kZRBriefFormatPrice}, market);
    adr.hasDiff = relations.hasDiff;
    if (relations.hasDiff) {
        const QJsonObject diff = briefValueObject(relations.diffPower, 0, relations.diff, relations.diffPercent);
        adr.diffText = signedChangeText(diff, "chgVal", kZRBriefFormatPrice, market);
        adr.diffPercentText = signedChangeText(diff, "chgPct", kZRBriefFormatPercent, market);
    }
    // The colour follows the gap to the share when there is one, else the ADR's own change on its
    // market.
    adr.trend = briefTrendOf(static_cast<double>(relations.hasDiff ? relations.diff : relations.adrChange));

    ZRQuoteBriefDualCounterSnapshot &dual = snapshot.dualCounter;
    dual.visible = relations.hasDual;
    if (!relations.hasDual)
        return;
    // The dual counter is formatted with its own power, which may differ from the quote's.
    const QJsonObject values = briefValueObject(relations.dualPower, relations.dualPrice, relations.dualChange,
                                                relations.dualChangePercent);
    dual.name = relations.dualName;
    dual.priceText = formatBriefValue(values, {"price", 0, kZRBriefFormatPrice}, market);
    dual.changeText = signedChangeText(values, "chgVal", kZRBriefFormatPrice, market);
    dual.changePercentText = signedChangeText(values, "chgPct", kZRBriefFormatPercent, market);
    dual.trend = briefTrendOf(static_cast<double>(relations.dualChange));
}

// An ADR price in the currency of the share it stands for, one share an
// ADR: its listing's currency (US dollars unless its code names another)
// turned over at the rate from the share's currency; none without a rate.
std::optional<double> adrInHomeCurrency(double adrPrice, const QString &adrCode, const QString &shareCode,
                                        const ZRQuoteBriefForex &rates)
{
    const int home = currencyOfCode(shareCode);
    const int listed = adrCode.isEmpty() ? kZRCurrencyUsd : currencyOfCode(adrCode);
    // Equal currencies need no rate, so this case works even before the rates have loaded.
    if (listed == home)
        return adrPrice;
    // The rate counts listed units for one home unit, so the price is divided by it: at 0.128
    // dollars for one Hong Kong dollar, an ADR at 51.2 dollars is worth 400 Hong Kong dollars. A
    // missing pair reads as 0 and is turned away below.
    const double rate = rates.value(forexKey(home, listed), 0.0);
    if (!std::isfinite(rate) || rate <= 0)
        return std::nullopt;
    return adrPrice / rate;
}

} // namespace

// The nine ids stand for statuses 2 to 10 in order, so 2 reads index 0 and 10 reads index 8. The
// range test keeps the index inside the table; a status added at either end needs both changed.
unsigned tradeStatusTextId(int tradeStatus)
{
    static constexpr unsigned kIds[] = {31110, 30201, 31111, 31112, 31113, 31114, 31115, 31116, 31117};
    return tradeStatus >= 2 && tradeStatus <= 10 ? kIds[tradeStatus - 2] : 0;
}

// Hong Kong and the mainland keep the same clock time, so they share one zone; a code of another
// market gets none and its time is shown without a zone name.
int quoteZoneOfCode(const QString &code)
{
    switch (marketPrefixOfCode(code)) {
    case kZRMarketUs:
        return kZRQuoteZoneUsEastern;
    case kZRMarketHk:
    case kZRMarketSh:
        return kZRQuoteZoneHongKong;
    default:
        return kZRQuoteZoneNone;
    }
}

// The milliseconds flag travels with the stamp because session times and the quote's own time are
// read differently; parsing one with the other's flag would misread it.
ZRQuoteBriefStampInput sessionStampOf(const ZRQuoteTick &quote, const ZRQuoteSessionSlice &slice)
{
    const ZRQuoteBriefStampInput own{quote.qtDate, quote.qtTime, false};
    if (marketPrefixOfCode(quote.code) != kZRMarketUs)
        return own;
    std::optional<ZRQuoteBriefStampInput> candidate;
    switch (usSessionOfStatus(quote.mktStatus)) {
    case 1:
    case 2:
        candidate = briefSessionCandidate(quote.prepost, slice.prepost);
        break;
    case 3:
        candidate = briefSessionCandidate(quote.nightQuote, slice.nightQuote);
        break;
    default:
        break;
    }
    return candidate.value_or(own);
}

// Chooses the status words by priority: the provider's override, the trade status text, the
// provider's fallback, the quote's description, then the empty mark. The result still holds a text
// id where one applies, so translation is left to applyStatusLine.
ZRQuoteBriefStatusLine statusLineOf(const ZRQuoteTick &quote, const ZRQuoteSessionSlice &slice,
                                    const ZRQuoteBriefStatusInput &status)
{
    ZRQuoteBriefStatusLine line;
    const unsigned statusId = tradeStatusTextId(quote.tradeStatus);
    if (!status.statusOverride.isEmpty())
        line.text = status.statusOverride;
    else if (statusId != 0)
        line.textId = statusId;
    else if (!status.statusFallback.isEmpty())
        line.text = status.statusFallback;
    else
        line.text = quote.mktStatusDesc.isEmpty() ? kZRBriefEmptyText : quote.mktStatusDesc;
    // Depends on the trade status alone, so an override text does not change it. applyStatusLine
    // uses it to decide on the delay mark.
    line.normalTrading = statusId == 0;
    // A halted or suspended security shows no time; 7 and 8 still trade.
    if (statusId != 0 && quote.tradeStatus != 7 && quote.tradeStatus != 8)
        return line;
    // From here on a line without a time means "still waiting". The early returns below keep that
    // state, and applyStatusLine then writes nothing.
    line.timeExpected = true;
    if (!status.showTime)
        return line;
    // The provider's stamp comes first; the quote's or session's stamp is used only when that one
    // does not parse.
    ZRQuoteStamp stamp = parseQuoteStamp(status.date, status.time, false);
    if (!stamp.valid) {
        const ZRQuoteBriefStampInput session = sessionStampOf(quote, slice);
        stamp = parseQuoteStamp(session.date, session.time, session.milliseconds);
    }
    if (!stamp.valid)
        return line;
    line.dateText = briefDateText(stamp.date);
    line.timeText = briefTimeText(stamp.msecsOfDay);
    line.zone = quoteZoneOfCode(quote.code);
    line.delayed = quote.delay;
    return line;
}

void applyStatusLine(ZRQuoteBriefSnapshot &snapshot, const ZRQuoteBriefStatusLine &line, const ZRQuoteLabel &label,
                     bool labelReady)
{
    // A halted security has timeExpected false, so its text passes even though it has no time.
    if (line.timeExpected && line.timeText.isEmpty())
        return;
    snapshot.statusText = line.textId != 0 ? IZRLang::tr(line.textId) : line.text;
    snapshot.statusDate = line.dateText;
    // Without a time there is neither a zone nor a delay mark, which is the end for a halted
    // security.
    if (line.timeText.isEmpty())
        return;
    const unsigned zoneId = line.zone == kZRQuoteZoneUsEastern ? kBriefTextUsZoneName
        : line.zone == kZRQuoteZoneHongKong                    ? kBriefTextHkZoneName
                                                               : 0;
    const QString zone = zoneId == 0 ? QString() : IZRLang::tr(zoneId);
    snapshot.statusTime = zone.isEmpty() ? line.timeText : line.timeText + QLatin1Char(' ') + zone;
    // Marked as delayed when the quote says so, or when a known label has permission 0 during
    // normal trading. A label not yet ready must not count, since its default fields say nothing
    // about the security.
    if (line.delayed || (labelReady && label.permission == 0 && line.normalTrading))
        snapshot.delayText = IZRLang::tr(kBriefTextDelayed);
}

// Gathers the ADR and dual-counter figures for Hong Kong codes; for other codes, or a negative
// power, all flags stay false. The two parts are independent, so either may be present without the
// other.
ZRQuoteBriefRelations relationsOf(const ZRQuoteTick &quote, const ZRQuoteSessionSlice &slice,
                                  const ZRQuoteBriefForex &rates)
{
    ZRQuoteBriefRelations relations;
    const int power = quote.power;
    if (!briefIsHkCode(quote.code) || power < 0)
        return relations;
    const ZRSessionQuote &adr = slice.adrQuote;
    if (adr.price > 0) {
        relations.hasAdr = true;
        relations.adrPrice = adr.price;
        relations.adrChange = adr.chgVal;
        // A session quote without a positive power is read with the share's power.
        relations.adrPower = adr.power > 0 ? adr.power : power;
        const double hk = briefScaled(quote.price, power);
        // The ADR trades in its own market's currency: only at a known rate
        // does it compare with the share.
        const std::optional<double> adrValue =
            adrInHomeCurrency(briefScaled(adr.price, relations.adrPower), adr.rawSymbol, quote.code, rates);
        // Worked out in the share's own units: with power 3, a share at 400 and an ADR worth 404,
        // the difference is round(1000 * 4) = 4000 and the percent below is 4 / 400 * 100 = 1.
        const double diff = adrValue ? std::round(std::pow(10.0, power) * (*adrValue - hk)) : 0.0;
        // A power no double holds gives no comparison rather than a wrapped one.
        if (adrValue && quote.price > 0 && hk > 0 && std::isfinite(*adrValue) && diff > -9.2e18 && diff < 9.2e18) {
            relations.hasDiff = true;
            relations.diffPower = power;
            // The bounds tested above lie within the range of qint64, which keeps this cast
            // defined.
            relations.diff = static_cast<qint64>(diff);
            relations.diffPercent = (*adrValue - hk) / hk * 100.0;
        }
    }
    const ZRSessionQuote &dual = slice.dualCounterQuote;
    // A price without a name is not enough, because the row is shown under that name.
    if (dual.price > 0 && !dual.name.isEmpty()) {
        relations.hasDual = true;
        relations.dualName = dual.name;
        relations.dualPrice = dual.price;
        relations.dualChange = dual.chgVal;
        relations.dualChangePercent = dual.chgPct;
        relations.dualPower = dual.power > 0 ? dual.power : power;
    }
    return relations;
}

QList<ZRQuoteBriefMarketCapRow> marketCapRowsOf(const ZRQuoteTick &quote, const QString &code,
                                                const ZRQuoteBriefForex &rates)
{
    QList<ZRQuoteBriefMarketCapRow> rows;
    const int home = currencyOfCode(code);
    if (home == kZRCurrencyNone || !forexReady(code, rates))
        return rows;
    const std::optional<double> sent = jsonNumber(quote.raw, "mktCap");
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // values.
    if (!sent || !(*sent > 0))
        return rows;
    // The server value is in hundredths: 123450 becomes 1234.5.
    const double cap = *sent / 100.0;
    rows.append({home, formatBigNumberText(cap), {}});
    for (const int other : otherCurrencies(home)) {
        // Here the rate multiplies, from home to the other currency: at 0.128, a cap of 1000000
        // becomes 128000. The home row above has no rate text, as nothing was converted.
        const double rate = rates.value(forexKey(home, other), 0.0);
        if (!std::isfinite(rate) || rate <= 0)
            continue;
        rows.append({other, formatBigNumberText(rate * cap),
                     IZRLang::tr(kBriefTextRate)
                         .arg(QLatin1StringView(briefCurrencyCode(home)), QString::number(rate, 'f', 4),
                              QLatin1StringView(briefCurrencyCode(other)))});
    }
    return rows;
}

ZRQuoteBriefSnapshot buildBriefSnapshot(const ZRQuoteTick &quote, const ZRQuoteSessionSlice &slice,
                                        const ZRQuoteLabel &label, bool labelReady,
                                        const ZRQuoteBriefStatusInput &status,
                                        const std::optional<std::string> &upstream, const ZRQuoteBriefForex &rates)
{
    ZRQuoteBriefSnapshot snapshot;
    const QString &code = quote.code;
    const int market = marketPrefixOfCode(code);
    const int kind = securityKindOfQuote(quote);
    const QJsonObject &json = quote.raw;
    const bool jsonEmpty = json.isEmpty();

    // With no raw data the title, price and status fields keep their defaults; the later steps
    // still run and cope with the empty object.
    if (!jsonEmpty)
        briefFillTitleLine(snapshot, quote, market);
    const std::optional<double> change = jsonNumber(json, "chgVal");
    // A missing change counts as flat, not as a fall or a rise.
    snapshot.trend = change ? briefTrendOf(*change) : 0;
    if (!jsonEmpty)
        applyStatusLine(snapshot, statusLineOf(quote, slice, status), label, labelReady);

    const QList<ZRQuoteBriefBadge> badges = badgesOf(quote, label, labelReady, upstream);
    snapshot.attributes.reserve(badges.size());
    for (const ZRQuoteBriefBadge &badge : badges)
        snapshot.attributes.append(attributeOfBadge(badge, code));

    const bool nightSupported = nightTradingSupported(quote, label, labelReady, upstream);
    // The pair holds the after-hours block first and the night block second; night support is
    // decided beforehand because it depends on the label and upstream.
    const auto blocks = sessionBlocksOf(quote, nightSupported);
    snapshot.afterHours = sessionSnapshotOf(blocks.first, market);
    snapshot.night = sessionSnapshotOf(blocks.second, market);

    briefFillRelations(snapshot, relationsOf(quote, slice, rates), market);
    // Indexes and funds put the percent before the absolute change.
    snapshot.percentFirst = kind == kZRSecurityKindIndex || kind == kZRSecurityKindFund;
    snapshot.showDivider = true;
    snapshot.metricColumns = briefMetricColumns(json, kind, code, market, rates);
    snapshot.marketCapRows = marketCapRowsOf(quote, code, rates);
    return snapshot;
}
