/*
 * Picks the US extended-session blocks for a quote and turns them into display texts.
 * sessionBlocksOf decides from the market session which blocks to build, and sessionQuoteOf fills
 * each one as a record of scaled integers and a title id. sessionSnapshotOf then translates and
 * formats one such record. The nightSupported argument carries the kind of answer
 * nightTradingSupported gives, taken from the label or the quote. None of these functions keeps
 * state between calls.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefSessions.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"
#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRUIKit/Chart/ZRMarketPrefix.h"
#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"
#include "ZRUIKit/Quote/ZRQuoteBriefHelpers.h"

#include <QJsonValue>
#include <QLatin1StringView>

namespace {

// Text ids for IZRLang::tr. A record's titleId of 0 stands for no title, so a title id here must
// not be 0.
constexpr unsigned kBriefTitlePreMarket = 30095;
constexpr unsigned kBriefTitleAfterHours = 31060;
constexpr unsigned kBriefTitleNight = 31061;
constexpr unsigned kBriefTextNoTradesYet = 31126;
constexpr unsigned kBriefTextUsZone = 31068;
constexpr quint8 kBriefSessionPreMarket = 2;

// An unset upstream fails both tests before it is dereferenced and gets the general flag, as do an
// empty string and a lower-case "al".
bool briefNightFlag(bool general, bool alpha, bool beta, const std::optional<std::string> &upstream)
{
    if (upstream && *upstream == "AL")
        return alpha;
    if (upstream && *upstream == "BT")
        return beta;
    return general;
}

} // namespace

// Tests that a key is present, not its value: a label with "nightTrading" set to false still
// counts, so it can switch the night block off.
bool labelHasNightTradingKeys(const QJsonObject &labelJson)
{
    return labelJson.contains(QLatin1StringView("nightTrading"))
        || labelJson.contains(QLatin1StringView("alphaNightTrading"))
        || labelJson.contains(QLatin1StringView("betaNightTrading"));
}

bool nightTradingSupported(const ZRQuoteTick &quote, const ZRQuoteLabel &label, bool labelReady,
                           const std::optional<std::string> &upstream)
{
    // The three flags are taken from one source and never mixed. One key in the label is enough
    // for the label's flags to be used, even for a channel whose own key is absent.
    if (labelReady && labelHasNightTradingKeys(label.raw))
        return briefNightFlag(label.nightTrading, label.alphaNightTrading, label.betaNightTrading, upstream);
    return briefNightFlag(quote.nightTrading, quote.alphaNightTrading, quote.betaNightTrading, upstream);
}

QString sessionClockText(qint64 qtTime)
{
    // Nine digits at most: 93005123 gives hour 9 and minute 930 % 100 = 30, so "09:30". Zero
    // counts as no time, so exact midnight gives an empty text.
    if (qtTime <= 0 || qtTime >= 1000000000)
        return {};
    const qint64 hours = qtTime / 10000000;
    const qint64 minutes = qtTime / 100000 % 100;
    // The digit limit still lets through values such as 240000000 (hour 24) or 96100000 (minute
    // 61).
    if (hours > 23 || minutes >= 60)
        return {};
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

ZRQuoteBriefSessionQuote sessionQuoteOf(const ZRQuoteTick &quote, const ZRSessionQuote &session, unsigned titleId,
                                        bool allowPlaceholder)
{
    const QJsonValue prepost = quote.raw.value(QLatin1StringView("prepost"));
    bool hasData = true;
    // Without a prepost object, type or price, only a description shows that the session was
    // announced.
    if (!prepost.isObject() && session.type == 0 && session.price <= 0)
        hasData = !session.desc.isEmpty();
    // A missing volume must not pass for a volume of zero, so the JSON has to hold a number. A
    // quote without raw JSON has nothing to check, and its parsed field is taken as it is.
    const bool volPresent = quote.raw.isEmpty() || prepost.toObject().value(QLatin1StringView("vol")).isDouble();

    ZRQuoteBriefSessionQuote record;
    // Placeholder mode wins over a price: with a volume of 0 the block shows its description even
    // if the price is positive. The night block passes allowPlaceholder as false, so the prepost
    // checks above do not affect it.
    record.placeholderMode = allowPlaceholder && hasData && volPresent && session.vol == 0;
    // Returns before titleId is set, so this record yields neither a title nor values.
    if (!record.placeholderMode && session.price < 1)
        return record;
    record.visible = true;
    record.titleId = titleId;
    if (record.placeholderMode) {
        record.description = session.desc;
        return record;
    }
    record.price = session.price;
    record.change = session.chgVal;
    record.changePercent = session.chgPct;
    record.high = session.high;
    record.low = session.low;
    record.turnover = session.turnover;
    record.volume = session.vol;
    // A session without a positive power of its own uses the quote's, so that its prices are still
    // scaled.
    record.power = session.power > 0 ? session.power : quote.power;
    record.timeText = sessionClockText(session.qtTime);
    return record;
}

std::pair<ZRQuoteBriefSessionQuote, ZRQuoteBriefSessionQuote> sessionBlocksOf(const ZRQuoteTick &quote,
                                                                              bool nightSupported)
{
    std::pair<ZRQuoteBriefSessionQuote, ZRQuoteBriefSessionQuote> blocks;
    const int kind = securityKindOfQuote(quote);
    if (!quote.code.startsWith(QLatin1StringView("us"), Qt::CaseInsensitive)
        || (kind != kZRSecurityKindStock && kind != kZRSecurityKindFund))
        return blocks;
    const bool preMarketQuote = quote.prepost.type == kBriefSessionPreMarket;
    // Without night support the second block keeps its defaults and stays invisible.
    const auto night = [&] {
        if (nightSupported)
            blocks.second = sessionQuoteOf(quote, quote.nightQuote, kBriefTitleNight, false);
    };
    switch (usSessionOfStatus(quote.mktStatus)) {
    case 1:
        // The prepost data must itself be marked pre-market; otherwise no block is shown rather
        // than another session's prices under this title.
        if (preMarketQuote)
            blocks.first = sessionQuoteOf(quote, quote.prepost, kBriefTitlePreMarket, true);
        break;
    case 2:
        blocks.first = sessionQuoteOf(quote, quote.prepost, kBriefTitleAfterHours, true);
        break;
    case 3:
        blocks.first = sessionQuoteOf(quote, quote.prepost, kBriefTitleAfterHours, true);
        night();
        break;
    case 0:
        // The status does not settle the title here, so the type of the prepost data does.
        blocks.first = sessionQuoteOf(quote, quote.prepost,
                                      preMarketQuote ? kBriefTitlePreMarket : kBriefTitleAfterHours, true);
        night();
        break;
    default:
        break;
    }
    return blocks;
}

ZRQuoteBriefSessionSnapshot sessionSnapshotOf(const ZRQuoteBriefSessionQuote &record, int market)
{
    ZRQuoteBriefSessionSnapshot snapshot;
    if (record.titleId != 0)
        snapshot.title = IZRLang::tr(record.titleId);
    snapshot.visible = record.visible;
    if (!record.visible)
        return snapshot;
    // Values are left out in this mode: a non-empty placeholderText is what tells the card which
    // mode applies, so an empty description needs the fallback text.
    if (record.placeholderMode) {
        snapshot.placeholderText =
            record.description.isEmpty() ? IZRLang::tr(kBriefTextNoTradesYet) : record.description;
        return snapshot;
    }
    // The keys must match the names in the format calls below.
    const QJsonObject values{
        {QStringLiteral("power"), record.power},
        {QStringLiteral("price"), record.price},
        {QStringLiteral("chgVal"), record.change},
        {QStringLiteral("chgPct"), record.changePercent * 100.0},
        {QStringLiteral("high"), record.high},
        {QStringLiteral("low"), record.low},
        {QStringLiteral("turnover"), record.turnover},
        {QStringLiteral("vol"), record.volume},
    };
    snapshot.priceText = formatBriefValue(values, {"price", 0, kZRBriefFormatPrice}, market);
    snapshot.changeText = signedChangeText(values, "chgVal", kZRBriefFormatPrice, market);
    snapshot.changePercentText = signedChangeText(values, "chgPct", kZRBriefFormatPercent, market);
    snapshot.highText = formatBriefValue(values, {"high", 0, kZRBriefFormatPrice}, market);
    snapshot.lowText = formatBriefValue(values, {"low", 0, kZRBriefFormatPrice}, market);
    snapshot.turnoverText = formatBriefValue(values, {"turnover", 0, kZRBriefFormatPowerAmount}, market);
    snapshot.volumeText = formatBriefValue(values, {"vol", 0, kZRBriefFormatBigWithUnit}, market);
    // The zone text is added only to a real time, so that it never stands alone.
    if (!record.timeText.isEmpty())
        snapshot.timeText = record.timeText + IZRLang::tr(kBriefTextUsZone);
    snapshot.trend = briefTrendOf(static_cast<double>(record.change));
    return snapshot;
}
