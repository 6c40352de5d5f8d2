/*
 * Turns raw push bytes, quote JSON and numeric stamps into small answers: whether an event
 * concerns a code, whether a quote is older than the kept one, which currencies and rates belong
 * to a code. Push matching parses the bytes, walks the events and tests topic and code. Time
 * questions go through one chain that first brings a time to HHmmss and then to milliseconds since
 * midnight, with -1 for an unusable time. Market questions build on currencyOfCode(), from which
 * group ids, rate codes and watch-list eligibility follow. No function keeps state, so calls need
 * no order.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefHelpers.h"

#include "ZRBizData/Quote/Model/ZRQuoteTick.h"
#include "ZRUIKit/Quote/ZRQuoteBriefFormat.h"
#include "ZRUIKit/Quote/ZRSecurityCodeHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMetaType>

#include <cmath>
#include <limits>

namespace {

// Queued signals name the rate table by its own type name.
void registerBriefForexMetaType()
{
    qRegisterMetaType<ZRQuoteBriefForex>("ZRQuoteBriefForex");
}
// Runs when the library is loaded, so no caller has to register the type before its first queued
// connection.
Q_CONSTRUCTOR_FUNCTION(registerBriefForexMetaType)

constexpr qint64 kBriefLastPlainTime = 235959; // HHmmss
constexpr qint64 kBriefLastMillisTime = 235959999; // HHmmssSSS
constexpr qint64 kBriefStaleWindowSeconds = 4 * 3600;
constexpr int kBriefPresentDelayMs = 900;
constexpr int kBriefMarketSource = 3; // eventSrc of the market-status service

// The events of a push payload: one object or the objects of an array.
// False when the bytes are no JSON document.
bool briefPushEvents(const QByteArray &exdata, QJsonDocument &document)
{
    QJsonParseError error{};
    // Empty or cut-off bytes set the error too, so callers can rely on the document only after a
    // true result.
    document = QJsonDocument::fromJson(exdata, &error);
    return error.error == QJsonParseError::NoError;
}

// The visitor returns false to stop the walk; for a single object its answer has no effect. Array
// elements that are not objects are skipped, and a null document yields an empty array, so nothing
// is visited.
template <typename Visit>
void briefForEachEvent(const QJsonDocument &document, Visit visit)
{
    if (document.isObject()) {
        visit(document.object());
        return;
    }
    const QJsonArray events = document.array();
    for (const QJsonValue &event : events)
        if (event.isObject() && !visit(event.toObject()))
            return;
}

// A quote number or numeric string as a 64-bit integer; 0 when absent or
// outside 64 bits.
qint64 briefJsonInt64(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1StringView(key));
    if (value.isString()) {
        // A string is read as an integer first, because a double holds integers exactly only up to
        // 2^53 and longer ones would lose their last digits.
        bool ok = false;
        const qint64 exact = value.toString().toLongLong(&ok);
        if (ok)
            return exact;
    } else if (value.isDouble()) {
        // toInteger() answers 0 for a number with a fraction as well as for a real 0, so a 0 goes
        // on to the double path: 12.5 ends as 12, and 0 stays 0.
        const qint64 exact = value.toInteger();
        if (exact != 0)
            return exact;
    }
    const std::optional<double> number = jsonNumber(object, key);
    // The bounds lie just inside the 64-bit range (about 9.22e18), since casting a double outside
    // that range is undefined. The negated test also turns away NaN.
    if (!number || !(*number > -9.2e18 && *number < 9.2e18))
        return 0;
    return static_cast<qint64>(*number);
}

// The time as HHmmss, or -1 when it is no time.
qint64 briefNormalizedTime(qint64 time, bool milliseconds)
{
    // A time of 0 counts as absent, so an unset field does not read as midnight.
    if (time < 1 || time > kBriefLastMillisTime)
        return -1;
    // Without the flag the size decides: 93000 stays 93000, while 93000500 is above 235959 and
    // becomes 93000. With the flag 123456 is 123, which is 00:01:23; without it, 12:34:56. The
    // milliseconds are cut off in either case.
    return milliseconds || time > kBriefLastPlainTime ? time / 1000 : time;
}

// Milliseconds since midnight of an HHmmss value, or -1.
int briefClockMsecs(qint64 hhmmss)
{
    if (hhmmss < 0)
        return -1;
    // 93015 splits into 9, 30 and 15, which makes 34215 seconds and 34215000 ms. The largest
    // result, 86399000, fits an int.
    const qint64 hours = hhmmss / 10000;
    const qint64 minutes = hhmmss / 100 % 100;
    const qint64 seconds = hhmmss % 100;
    if (hours > 23 || minutes > 59 || seconds > 59)
        return -1;
    return static_cast<int>(((hours * 60 + minutes) * 60 + seconds) * 1000);
}

QDate briefDateOf(qint64 date)
{
    // The text of a yyyyMMdd date has exactly eight digits.
    if (date < 10000101 || date > 99991231)
        return {};
    // The range check above keeps the casts within int. QDate itself refuses days that do not
    // exist, so 20240230 gives an invalid date.
    return QDate(static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100), static_cast<int>(date % 100));
}

bool briefIsUsCode(const QString &code)
{
    return code.startsWith(QLatin1StringView("us"), Qt::CaseInsensitive);
}

} // namespace

bool pushEventNamesCode(const QJsonObject &event, const QString &code)
{
    const QJsonArray codes = event.value(QLatin1StringView("codes")).toArray();
    if (!codes.isEmpty()) {
        for (const QJsonValue &named : codes)
            if (named.isString() && named.toString().compare(code, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    const QJsonValue single = event.value(QLatin1StringView("code"));
    return single.isString() && single.toString().compare(code, Qt::CaseInsensitive) == 0;
}

ZRPushEventMatch matchPushEvent(const QByteArray &exdata, const QString &code, const QStringList &primary,
                                const QStringList &secondary)
{
    // These tests come before parsing, so a call that cannot match costs no JSON work.
    if (exdata.isEmpty() || code.isEmpty() || (primary.isEmpty() && secondary.isEmpty()))
        return {};
    QJsonDocument document;
    if (!briefPushEvents(exdata, document))
        return {};
    return matchPushEvent(document, code, primary, secondary);
}

ZRPushEventMatch matchPushEvent(const QJsonDocument &document, const QString &code, const QStringList &primary,
                                const QStringList &secondary)
{
    ZRPushEventMatch match;
    if (document.isNull() || code.isEmpty() || (primary.isEmpty() && secondary.isEmpty()))
        return match;
    // A secondary match sets only "any" and the walk goes on, because a later event may still
    // match a primary topic. The first primary match settles both flags and ends it.
    briefForEachEvent(document, [&](const QJsonObject &event) {
        const QString topic = event.value(QLatin1StringView("topic")).toString();
        const bool isPrimary = primary.contains(topic);
        if ((isPrimary || secondary.contains(topic)) && pushEventNamesCode(event, code)) {
            match.any = true;
            match.primary = match.primary || isPrimary;
        }
        return !match.primary;
    });
    return match;
}

bool pushEventMatches(const QByteArray &exdata, const QString &code, const QStringList &topics)
{
    return matchPushEvent(exdata, code, topics, {}).primary;
}

int matchMarketPushEvent(const QByteArray &exdata, const QString &code)
{
    // A plain byte search turns away pushes of other topics without parsing. It is only a filter:
    // the quoted text may stand elsewhere in the event, so the topic is still compared below.
    if (code.isEmpty() || !exdata.contains("\"mkt\""))
        return 0;
    QJsonDocument document;
    if (!briefPushEvents(exdata, document))
        return 0;
    int result = 0;
    briefForEachEvent(document, [&](const QJsonObject &event) {
        if (event.value(QLatin1StringView("topic")).toString() != QLatin1StringView("mkt")
            || !pushEventNamesCode(event, code))
            return true;
        // A missing or non-numeric "eventSrc" reads as -1 and so counts as an ordinary event,
        // result 1. The walk continues after a 1 because a later event may raise it to 2, and
        // stops at 2 so that nothing lowers it again.
        if (event.value(QLatin1StringView("eventSrc")).toInt(-1) == kBriefMarketSource) {
            result = 2;
            return false;
        }
        result = 1;
        return true;
    });
    return result;
}

QStringList quoteTopicsForCode(const QString &code)
{
    if (briefIsUsCode(code))
        return {QStringLiteral("qt"), QStringLiteral("pqt"), QStringLiteral("qt_nt")};
    return {QStringLiteral("qt")};
}

// Neither list is cleared of duplicates: a topic that stands twice in next and not in current is
// added twice.
std::pair<QStringList, QStringList> diffTopics(const QStringList &current, const QStringList &next)
{
    std::pair<QStringList, QStringList> diff;
    for (const QString &topic : next)
        if (!current.contains(topic))
            diff.first.append(topic);
    for (const QString &topic : current)
        if (!next.contains(topic))
            diff.second.append(topic);
    return diff;
}

int briefPollInterval(bool delayed)
{
    return delayed ? 3000 : 15000;
}

// The counts go together or not at all: 0, 0 and 5 stay as they are, and so does a set with one
// key missing. A count sent as the string "0" is not a whole number here and also keeps the set.
QJsonObject dropZeroUpDownCounts(const QJsonObject &quote)
{
    static constexpr const char *kCounts[] = {"raiseCnt", "fallCnt", "equalCnt"};
    for (const char *key : kCounts) {
        const QJsonValue value = quote.value(QLatin1StringView(key));
        // toInt answers its default for anything that is not a whole number.
        if (value.isUndefined() || value.toInt(1) != 0)
            return quote;
    }
    QJsonObject dropped = quote;
    for (const char *key : kCounts)
        dropped.remove(QLatin1StringView(key));
    return dropped;
}

bool isStaleQuoteJson(const QJsonObject &kept, const QJsonObject &incoming)
{
    const qint64 keptDate = briefJsonInt64(kept, "qtDate");
    const qint64 incomingDate = briefJsonInt64(incoming, "qtDate");
    const qint64 keptSeconds = quoteTimeSeconds(briefJsonInt64(kept, "qtTime"));
    const qint64 incomingSeconds = quoteTimeSeconds(briefJsonInt64(incoming, "qtTime"));
    // Without two readable times nothing is called stale, even when the dates differ.
    if (keptSeconds < 0 || incomingSeconds < 0)
        return false;
    if (keptDate > 0 && incomingDate > 0 && keptDate != incomingDate)
        return incomingDate < keptDate;
    // Kept 150000 and incoming 145900 are 60 seconds apart, so the incoming quote is stale. Kept
    // 235950 and incoming 10 are 86380 seconds apart, more than the window of 14400, so it passes
    // as the next day. This branch also serves quotes that lack a date; equal times are not stale.
    return incomingSeconds < keptSeconds && keptSeconds - incomingSeconds <= kBriefStaleWindowSeconds;
}

QJsonObject mergeQuoteJson(const QJsonObject &base, const QJsonObject &overlay)
{
    if (base.isEmpty())
        return overlay;
    QJsonObject merged = base;
    for (auto it = overlay.constBegin(); it != overlay.constEnd(); ++it) {
        // Most keys of a push repeat the kept value: replacing it would only
        // grow the object's storage.
        const QJsonValue value = it.value();
        // A key that base lacks reads as undefined, which differs from every stored value, so it
        // is inserted. The merge is one level deep: a nested object or array from overlay replaces
        // the kept one whole.
        if (merged.value(it.key()) != value)
            merged.insert(it.key(), value);
    }
    return merged;
}

qint64 quoteTimeSeconds(qint64 time)
{
    const int msecs = briefClockMsecs(briefNormalizedTime(time, false));
    return msecs < 0 ? -1 : msecs / 1000;
}

ZRQuoteStamp parseQuoteStamp(qint64 date, qint64 time, bool milliseconds)
{
    ZRQuoteStamp stamp;
    // The -1 of an unusable time passes through briefClockMsecs() unchanged, so one test below
    // covers both a wrong range and an impossible clock time such as 96000.
    const int msecs = briefClockMsecs(briefNormalizedTime(time, milliseconds));
    const QDate day = date > 0 ? briefDateOf(date) : QDate();
    if (msecs < 0 || !day.isValid())
        return stamp;
    stamp.valid = true;
    stamp.date = day;
    stamp.msecsOfDay = msecs;
    return stamp;
}

// An invalid incoming stamp never replaces anything, and a valid one replaces any invalid kept
// stamp. Times are compared as HHmmss, so 93000 and 93000500 on the same day are equal and the
// second is not newer.
bool isNewerQuoteStamp(qint64 keptDate, qint64 keptTime, qint64 date, qint64 time)
{
    if (!parseQuoteStamp(date, time, false).valid)
        return false;
    if (!parseQuoteStamp(keptDate, keptTime, false).valid)
        return true;
    if (keptDate != date)
        return keptDate < date;
    return briefNormalizedTime(keptTime, false) < briefNormalizedTime(time, false);
}

int realTimePresentDelay(qint64 shownDate, qint64 shownTime, quint64 elapsedMs)
{
    // Testing the elapsed time before the cast keeps a large 64-bit value from being narrowed and
    // the result above 0: 250 ms passed leaves 650.
    if (!parseQuoteStamp(shownDate, shownTime, false).valid || elapsedMs >= kBriefPresentDelayMs)
        return 0;
    return kBriefPresentDelayMs - static_cast<int>(elapsedMs);
}

int currencyOfCode(const QString &code)
{
    switch (marketPrefixOfCode(code)) {
    case kZRMarketHk:
        return kZRCurrencyHkd;
    case kZRMarketUs:
        return kZRCurrencyUsd;
    case kZRMarketSh:
        return kZRCurrencyCny;
    default:
        return kZRCurrencyNone;
    }
}

// The currency numbers double as group ids, so renumbering EnZRBriefCurrency would change the
// groups as well.
int marketGroupIdOfCode(const QString &code)
{
    const int currency = currencyOfCode(code);
    return currency == kZRCurrencyNone ? -1 : currency;
}

QList<int> otherCurrencies(int currency)
{
    switch (currency) {
    case kZRCurrencyHkd:
        return {kZRCurrencyUsd, kZRCurrencyCny};
    case kZRCurrencyUsd:
        return {kZRCurrencyHkd, kZRCurrencyCny};
    case kZRCurrencyCny:
        return {kZRCurrencyHkd, kZRCurrencyUsd};
    default:
        return {};
    }
}

QString forexKey(int from, int to)
{
    static constexpr const char *kNames[] = {"", "HKD", "USD", "CNY"};
    // The range test must precede the table reads, as the currencies index kNames directly. 1 and
    // 2 give "fxHKDUSD"; a pair of equal currencies has no code.
    if (from < kZRCurrencyHkd || from > kZRCurrencyCny || to < kZRCurrencyHkd || to > kZRCurrencyCny || from == to)
        return {};
    return QLatin1StringView("fx") + QLatin1StringView(kNames[from]) + QLatin1StringView(kNames[to]);
}

QStringList forexCodesForCode(const QString &code)
{
    const int home = currencyOfCode(code);
    QStringList codes;
    for (const int other : otherCurrencies(home))
        codes.append(forexKey(home, other));
    return codes;
}

bool forexReady(const QString &code, const ZRQuoteBriefForex &rates)
{
    // A code without a home currency has no rate codes. It must answer false here, since the loop
    // below would find nothing missing and report ready.
    const QStringList codes = forexCodesForCode(code);
    if (codes.isEmpty())
        return false;
    for (const QString &forex : codes) {
        const auto it = rates.constFind(forex);
        // NaN is not caught by "<= 0", hence the separate finite test.
        if (it == rates.constEnd() || !std::isfinite(*it) || *it <= 0)
            return false;
    }
    return true;
}

int securityKindOfQuote(const ZRQuoteTick &quote)
{
    // The class numbers are not those of EnZRSecurityKind: class 2 is a fund (kind 3) and class 3
    // an index (kind 2), so they cannot be cast. A class 1 quote that carries warrantExt is no
    // plain stock and becomes Other, which also keeps it out of isWatchListable().
    switch (securityClassOfType3(quote.third)) {
    case 1:
        return quote.warrantExt ? kZRSecurityKindOther : kZRSecurityKindStock;
    case 2:
        return kZRSecurityKindFund;
    case 3:
        return kZRSecurityKindIndex;
    default:
        return kZRSecurityKindOther;
    }
}

bool isWatchListable(const ZRQuoteTick &quote)
{
    return currencyOfCode(quote.code) != kZRCurrencyNone && securityKindOfQuote(quote) != kZRSecurityKindOther;
}
