/*
 * Guards the push data cache: quote writes are tested for freshness and merged member by member
 * before they reach the store, while books, session parts and K-line bars are tested or merged
 * inside one update section. The three kinds of quote input (parsed, JSON object, raw members)
 * meet in one merge template that hands two callbacks to the store and reports back through a
 * verdict. Logging follows once the store call has returned. Reads of quotes go the other way,
 * taking both snapshots of a code and filling a copy of one from the other. The remaining methods
 * pass straight through.
 */
#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"

#include "ZRBizData/Quote/Kline/ZRKlineMerge.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Quote/Model/ZRMergeQuoteFields.h"
#include "ZRBizData/Quote/Model/ZRQuoteMemberMerge.h"
#include "ZRBizData/Quote/ZRSessionType.h"
#include "ZRCore/Log/ZRLogRateLimit.h"

#include <QHash>
#include <QMutexLocker>

#include <algorithm>

namespace {

using Section = ZRQuotePushDataCache::Section;

// Quote time and date of a value; 0 means unknown.
struct Stamp
{
    qint64 date = 0;
    qint64 time = 0;
};

template <typename Quote>
Stamp stampOf(const Quote &quote)
{
    return {quote.qtDate, quote.qtTime};
}

// With held date 5 and time 900, an incoming date 5 and time 899 is stale, time 900 is fresh, and
// date 6 with time 100 is fresh because the later date decides before the times are compared.
bool isFresh(Stamp incoming, Stamp cached)
{
    // An unknown time passes before the dates are looked at, so a value without a time is accepted
    // even when its date is older.
    if (incoming.time == 0 || cached.time == 0)
        return true;
    // When one date is unknown the dates cannot be compared, and the decision falls through to the
    // times alone.
    if (incoming.date != 0 && cached.date != 0 && incoming.date != cached.date)
        return incoming.date > cached.date;
    return incoming.time >= cached.time;
}

// What an exclusive step decided; a stale value carries the held stamp for the log.
struct Verdict
{
    // Starts as a refusal without a stamp; the callers return this flag and log only when
    // staleAgainst is set.
    bool accepted = false;
    std::optional<Stamp> staleAgainst;

    static Verdict accept() { return {true, std::nullopt}; }
    static Verdict stale(Stamp held) { return {false, held}; }
};

// The full or the brief quote store of the push data cache.
template <typename Quote>
struct QuoteStore;

// The two specialisations let mergeQuote be written once: the quote type picks the store member
// that owns the matching map.
template <>
struct QuoteStore<ZRQuoteTick>
{
    template <typename MergeInPlace, typename Merge>
    static bool merge(ZRQuotePushDataCache &store, const QString &code, MergeInPlace &&inPlace, Merge &&m)
    {
        return store.mergeQuote(code, std::forward<MergeInPlace>(inPlace), std::forward<Merge>(m));
    }
};

template <>
struct QuoteStore<ZRBriefQuote>
{
    template <typename MergeInPlace, typename Merge>
    static bool merge(ZRQuotePushDataCache &store, const QString &code, MergeInPlace &&inPlace, Merge &&m)
    {
        return store.mergeBriefQuote(code, std::forward<MergeInPlace>(inPlace), std::forward<Merge>(m));
    }
};

// The merge of full and brief quotes: keep fresh values only, lay the
// incoming object over the held one, reading again only the fields its
// members feed; what `keepFromHeld` takes from the held value before the
// merge then completes the result. With `replaceWhenEmpty` a fresh value
// whose object is empty replaces the held one as it is. Done in place when no
// reader holds the held value, else built without the lock on the held
// snapshot and put in place only if that snapshot is still held.
//
// The incoming value comes as its stamp and members (an object, or members
// read without one); `whole` gives it parsed, which only a first value or a
// replacement needs.
template <typename Quote, typename Incoming>
void layOver(Quote &next, const Incoming &incoming)
{
    // Serves a JSON object laid over a full quote and a brief quote laid over a brief quote; both
    // types bring their own mergeIn.
    next.mergeIn(incoming);
}

// Chosen over the template for raw members because a plain function wins when both match equally
// well.
void layOver(ZRQuoteTick &next, ZRJsonMembers raw)
{
    zrMergeQuoteMembers(next, raw);
}

// Whether the incoming value's object named no member.
bool namesNothing(const QJsonObject &raw)
{
    return raw.isEmpty();
}

bool namesNothing(ZRJsonMembers raw)
{
    return raw.size() == 0;
}

bool namesNothing(const ZRBriefQuote &quote)
{
    return quote.isEmpty();
}

// Gives the store two callbacks, one that changes the held value itself and one that builds a new
// value from a held snapshot. Each repeats the freshness test, since the value it meets may not be
// the one an earlier run saw. Both report through `verdict`, which they capture by reference.
template <typename Quote, typename Raw, typename Whole, typename KeepFromHeld>
Verdict mergeQuote(ZRQuotePushDataCache &store, const QString &code, Stamp incoming, const Raw &raw, Whole whole,
                   bool replaceWhenEmpty, KeepFromHeld keepFromHeld)
{
    using Held = std::shared_ptr<const Quote>;
    // Written anew by each callback run, so after a repeated merge the verdict of the last run is
    // the one returned.
    Verdict verdict;
    // Lays the incoming value over `next`, which starts as a copy of `held`
    // or is `held` itself.
    const auto mergeOver = [&](Quote &next, const Quote &held) {
        verdict = Verdict::accept();
        // A replacement takes nothing from the held value, not even the fields keepFromHeld would
        // save; the freshness test has already been passed at this point.
        if (replaceWhenEmpty && namesNothing(raw)) {
            next = whole();
            return;
        }
        // Must come before layOver: in the in-place case `next` and `held` are the same object,
        // and the held fields would already be overwritten afterwards. For the same reason the
        // returned closure has to own copies, not references.
        auto keep = keepFromHeld(held);
        layOver(next, raw);
        // Set after the merge, so the value carries the key it is stored under whatever the
        // members contained.
        next.code = code;
        keep(next);
    };
    QuoteStore<Quote>::merge(
        store, code,
        [&](Quote &held) {
        // Tested before anything is written, because this callback works on the stored object and
        // has no copy to fall back on.
        if (!isFresh(incoming, stampOf(held))) {
            verdict = Verdict::stale(stampOf(held));
            return false;
        }
        mergeOver(held, held);
        return true;
    },
        [&](const Held &held) -> Held {
        verdict = Verdict::accept();
        // A first value has nothing to be compared with or laid over, so it is accepted whatever
        // its stamp and is the case where `whole` has to parse.
        if (!held)
            return std::make_shared<const Quote>(whole());
        if (!isFresh(incoming, stampOf(*held))) {
            verdict = Verdict::stale(stampOf(*held));
            return nullptr;
        }
        // The held snapshot may be in the hands of readers, so the merge works on a copy and
        // leaves the snapshot unchanged.
        auto merged = std::make_shared<Quote>(*held);
        mergeOver(*merged, *held);
        return merged;
    });
    return verdict;
}

// What the full quote keeps from the held one: nothing.
auto keepNothing(const ZRQuoteTick &)
{
    return [](ZRQuoteTick &) {};
}

template <typename T>
void keepIfUnset(T &value, const T &held)
{
    // Unset means equal to a default-constructed T, so a real zero counts as unset too: a change
    // of 0 gives way to a held 1.5, while an empty name gives way to a held name.
    if (value == T())
        value = held;
}

// Whether the objects a quote was read from named a member, or named none.
bool names(const ZRQuoteTick &quote, QLatin1StringView key)
{
    return quote.raw.contains(key);
}

bool names(const ZRBriefQuote &quote, QLatin1StringView key)
{
    return quote.hasMember(key);
}

bool namesNothing(const ZRQuoteTick &quote)
{
    return quote.raw.isEmpty();
}

// Copies the fields that full and brief quotes share from `src` to `dst`: a
// field counts when src's object is empty or names it, and replaces dst's
// field when dst's object is empty or lacks it, or when `overwrite`.
template <typename Dst, typename Src>
void fillSharedFields(Dst &dst, const Src &src, bool overwrite)
{
    // Take a src that names "price". If dst names it too, dst keeps its own price unless
    // `overwrite` is set; if dst has members but no "price", src's price is taken either way. A
    // src that has members but not this one leaves dst alone even with `overwrite`.
    const auto field = [&]<typename T>(const char *key, T Dst::*to, T Src::*from) {
        const QLatin1StringView k(key);
        if (!namesNothing(src) && !names(src, k))
            return;
        if (namesNothing(dst) || !names(dst, k) || overwrite)
            dst.*to = src.*from;
    };
    // The string is the JSON member name looked up in both quotes. Both member pointers must have
    // the same type T, so a field declared differently in the two quote types does not compile
    // here.
    field("price", &Dst::price, &Src::price);
    field("chgVal", &Dst::chgVal, &Src::chgVal);
    field("chgPct", &Dst::chgPct, &Src::chgPct);
    // The time and date are shared fields as well and may be replaced here, so the freshness
    // behind `overwrite` has to be worked out before this function runs.
    field("qtTime", &Dst::qtTime, &Src::qtTime);
    field("qtDate", &Dst::qtDate, &Src::qtDate);
    field("power", &Dst::power, &Src::power);
    field("vol", &Dst::vol, &Src::vol);
    field("turnover", &Dst::turnover, &Src::turnover);
    field("tor", &Dst::tor, &Src::tor);
    field("mktCap", &Dst::mktCap, &Src::mktCap);
    field("floatMktCap", &Dst::floatMktCap, &Src::floatMktCap);
    field("amp", &Dst::amp, &Src::amp);
    field("peTTM", &Dst::peTTM, &Src::peTTM);
    field("peStatic", &Dst::peStatic, &Src::peStatic);
    field("peDynamic", &Dst::peDynamic, &Src::peDynamic);
    field("pb", &Dst::pb, &Src::pb);
    field("dyrTTM", &Dst::dyrTTM, &Src::dyrTTM);
    field("volRatio", &Dst::volRatio, &Src::volRatio);
    field("bidAskRatio", &Dst::bidAskRatio, &Src::bidAskRatio);
}

qsizetype depth(const ZROrderbook &book)
{
    // The longer side counts: 10 buy levels and 3 sell levels give a depth of 10.
    return std::max(book.buyOrders.size(), book.sellOrders.size());
}

// Reads the status through the section of the running update, so the session and the book are
// judged on the same state. Without a US status the answer is no.
bool isUsNight(const Section &s)
{
    const std::optional<ZRMarketStatus> us = s.marketStatus(QStringLiteral("us"));
    return us && us->newSession == ZRSessionNight;
}

} // namespace

ZRQuoteCache::ZRQuoteCache(ZRQuotePushDataCache *store)
    : m_store(store)
{
}

// The stamp comes from the parsed fields, but what is laid over the held quote is `raw`, so
// members the push did not name keep their held values. The parsed quote itself is stored only
// when nothing is held.
bool ZRQuoteCache::putPushQuote(const QString &code, const ZRQuoteTick &quote)
{
    const Verdict v = mergeQuote<ZRQuoteTick>(
        *m_store, code, stampOf(quote), quote.raw, [&] { return quote; }, false, keepNothing);
    // Runs after the store call has returned, with the stamp that the merge compared against
    // rather than one read again later.
    if (v.staleAgainst)
        noteStaleDrop(code, QStringLiteral("push-qt"), quote.qtDate, quote.qtTime, v.staleAgainst->date, v.staleAgainst->time);
    return v.accepted;
}

// Reads just the two stamp members up front, so a stale record is refused without being parsed
// into a quote.
bool ZRQuoteCache::putPushQuote(const QString &code, const QJsonObject &pushed)
{
    const Stamp stamp{zrReadWhole(pushed, "qtDate"), zrReadWhole(pushed, "qtTime")};
    const Verdict v = mergeQuote<ZRQuoteTick>(
        *m_store, code, stamp, pushed, [&] { return ZRQuoteTick::fromJson(code, pushed); }, false, keepNothing);
    if (v.staleAgainst)
        noteStaleDrop(code, QStringLiteral("push-qt"), stamp.date, stamp.time, v.staleAgainst->date, v.staleAgainst->time);
    return v.accepted;
}

bool ZRQuoteCache::putPushQuote(const QString &code, ZRJsonMembers pushed)
{
    const Stamp stamp{zrJsonWhole(zrJsonMemberValue(pushed, QLatin1StringView("qtDate"))),
                      zrJsonWhole(zrJsonMemberValue(pushed, QLatin1StringView("qtTime")))};
    // The JSON object is built inside the closure and therefore only for a first value; an update
    // of a held quote works on the members directly.
    const Verdict v = mergeQuote<ZRQuoteTick>(
        *m_store, code, stamp, pushed, [&] { return ZRQuoteTick::fromJson(code, zrJsonObjectOf(pushed)); }, false,
        keepNothing);
    if (v.staleAgainst)
        noteStaleDrop(code, QStringLiteral("push-qt"), stamp.date, stamp.time, v.staleAgainst->date, v.staleAgainst->time);
    return v.accepted;
}

void ZRQuoteCache::putHttpQuote(const QString &code, const ZRQuoteTick &quote)
{
    // The `true` allows an empty object to replace the held quote, but only after the quote's own
    // stamp has passed the freshness test.
    const Verdict v = mergeQuote<ZRQuoteTick>(
        *m_store, code, stampOf(quote), quote.raw, [&] { return quote; }, true, keepNothing);
    if (v.staleAgainst)
        noteStaleDrop(code, QStringLiteral("http-qt"), quote.qtDate, quote.qtTime, v.staleAgainst->date, v.staleAgainst->time);
}

bool ZRQuoteCache::putPushBriefQuote(const QString &code, const ZRBriefQuote &quote)
{
    const Verdict v = mergeQuote<ZRBriefQuote>(
        *m_store, code, stampOf(quote), quote, [&] { return quote; }, false,
        [](const ZRBriefQuote &held) {
        // Copies the four fields by value while the held quote is still intact; they are put back
        // only where the merged quote has a default value.
        return [name = held.name, mkt = held.mkt, first = held.first, secType = held.secType](ZRBriefQuote &merged) {
            keepIfUnset(merged.name, name);
            keepIfUnset(merged.mkt, mkt);
            keepIfUnset(merged.first, first);
            keepIfUnset(merged.secType, secType);
        };
    });
    if (v.staleAgainst)
        noteStaleDrop(code, QStringLiteral("push-mqt"), quote.qtDate, quote.qtTime, v.staleAgainst->date, v.staleAgainst->time);
    return v.accepted;
}

void ZRQuoteCache::putHttpBriefQuote(const QString &code, const ZRBriefQuote &quote)
{
    const Verdict v = mergeQuote<ZRBriefQuote>(
        *m_store, code, stampOf(quote), quote, [&] { return quote; }, true,
        [](const ZRBriefQuote &held) {
        // Market, classification and security type are not restored here, so after the merge they
        // are whatever the merge itself left.
        return [name = held.name](ZRBriefQuote &merged) { keepIfUnset(merged.name, name); };
    });
    if (v.staleAgainst)
        noteStaleDrop(code, QStringLiteral("http-mqt"), quote.qtDate, quote.qtTime, v.staleAgainst->date, v.staleAgainst->time);
}

// Compares the incoming stamp with that of the matching part inside the held quote, not with the
// quote's own time. With a held part at time 500 on the same date, a push at 499 is stale even if
// the regular quote is much older.
bool ZRQuoteCache::putExtendedHoursQuote(const QString &code, const QJsonObject &session, bool night)
{
    if (session.isEmpty())
        return false;
    const QString subKey = night ? QStringLiteral("nightQuote") : QStringLiteral("prepost");
    const auto stampIn = [](const QJsonObject &o) {
        return Stamp{zrJsonToInt64(o.value(QLatin1StringView("qtDate"))),
                     zrJsonToInt64(o.value(QLatin1StringView("qtTime")))};
    };
    const Stamp incoming = stampIn(session);
    const Verdict v = m_store->update([&](Section &s) {
        // Points into the store and is valid only until setQuote replaces the entry, so what is
        // needed from it is copied into `base` first.
        const ZRQuoteTick *held = s.quote(code);
        QJsonObject base = held ? held->raw : QJsonObject();
        QJsonObject sub = base.value(subKey).toObject();
        // A missing part has no times and so never makes the overlay stale.
        const Stamp heldStamp = stampIn(sub);
        if (!isFresh(incoming, heldStamp))
            return Verdict::stale(heldStamp);
        // Goes member by member, so members of the held part that this push does not name survive.
        for (auto it = session.constBegin(); it != session.constEnd(); ++it)
            sub.insert(it.key(), it.value());
        base.insert(subKey, sub);
        // Parses the whole object again so that the fields and the raw members agree. When no
        // quote was held, the new one consists of this part alone.
        s.setQuote(code, ZRQuoteTick::fromJson(code, base));
        return Verdict::accept();
    });
    if (v.staleAgainst) {
        noteStaleDrop(code, night ? QStringLiteral("push-night") : QStringLiteral("push-prepost"), incoming.date,
                      incoming.time, v.staleAgainst->date, v.staleAgainst->time);
    }
    return v.accepted;
}

void ZRQuoteCache::mergeSessionSlice(const QString &code, const ZRQuoteSessionSlice &slice)
{
    // Reading, merging and writing back share one update section; split up, a slice written in
    // between would be lost.
    m_store->update([&](Section &s) {
        const ZRQuoteSessionSlice *held = s.sessionSlice(code);
        ZRQuoteSessionSlice merged = held ? *held : ZRQuoteSessionSlice();
        merged.mergeIn(slice);
        s.setSessionSlice(code, std::move(merged));
    });
}

bool ZRQuoteCache::putOrderbook(const QString &code, const ZROrderbook &book)
{
    return m_store->update([&](Section &s) {
        const ZROrderbook *held = s.orderbook(code);
        // A different date replaces the book at once, in either direction and without looking at
        // depth or time.
        if (!held || held->qtDate != book.qtDate) {
            s.setOrderbook(code, book);
            return true;
        }
        // A shallower snapshot during the US night session is a partial book.
        if (depth(book) < depth(*held) && code.startsWith(QLatin1StringView("us"), Qt::CaseInsensitive)
            && isUsNight(s))
            return false;
        // Stricter than the quote rule: an equal time is refused here, and so is a pair of unknown
        // times, since 0 is not later than 0.
        if (book.qtTime <= held->qtTime)
            return false;
        s.setOrderbook(code, book);
        return true;
    });
}

// Skips the date, depth and time tests of putOrderbook; the given book replaces the held one
// unconditionally.
void ZRQuoteCache::setOrderbook(const QString &code, const ZROrderbook &book)
{
    m_store->putOrderbook(code, book);
}

// With held times 1, 2, 3 and items 2 and 4, the bar at 2 is replaced in its place and 4 is
// appended, then the series is sorted and trimmed. The whole step runs in one update section, so
// two merges of the same series cannot overwrite each other.
bool ZRQuoteCache::mergeKlineBars(const QString &code, ZRKlineType type, ZRAdjustType adjust,
                                  const QList<ZRKlineItem> &items)
{
    if (items.isEmpty())
        return false;
    m_store->update([&](Section &s) {
        const ZRKlineData *held = s.kline(code, type, adjust);
        if (!held) {
            ZRKlineData series;
            series.code = code;
            series.type = type;
            series.adjust = adjust;
            series.list = items;
            // Sorted before trimming, because which bars count as the newest depends on their
            // order.
            zrSortKlineItems(series.list);
            zrTrimKlineItems(series.list);
            s.setKline(code, type, adjust, series);
            return;
        }
        // The held series is only reachable as const; the changes go into this copy, which
        // replaces it at the end.
        ZRKlineData series = *held;
        // Index of the first bar of each time (filled backwards so the first
        // one wins), for the replace-or-append walk.
        QHash<qint64, qsizetype> byTime;
        byTime.reserve(series.list.size() + items.size());
        for (qsizetype i = series.list.size() - 1; i >= 0; --i)
            byTime.insert(series.list.at(i).time, i);
        bool appended = false;
        for (const ZRKlineItem &item : items) {
            const auto it = byTime.constFind(item.time);
            if (it != byTime.constEnd()) {
                series.list[*it] = item;
            } else {
                // The size before the append is the index the bar is about to get. Recording it
                // lets a second item of the same time in `items` replace this one instead of
                // adding a duplicate.
                byTime.insert(item.time, series.list.size());
                series.list.append(item);
                appended = true;
            }
        }
        // Replacing a bar keeps its time and thus its position, so only appended bars can disturb
        // the order.
        if (appended)
            zrSortKlineItems(series.list);
        zrTrimKlineItems(series.list);
        s.setKline(code, type, adjust, series);
    });
    return true;
}

// Replaces the held series instead of merging. The identity in `data` is overwritten by the
// arguments, and the list is cut in the order given, without the sort that mergeKlineBars makes
// first.
void ZRQuoteCache::setKline(const QString &code, ZRKlineType type, ZRAdjustType adjust, const ZRKlineData &data)
{
    ZRKlineData series = data;
    series.code = code;
    series.type = type;
    series.adjust = adjust;
    zrTrimKlineItems(series.list);
    m_store->putKline(code, type, adjust, series);
}

// This writer and those down to clear add no test of their own; the rules that apply are those of
// the store method they call.
void ZRQuoteCache::putBrokerQueue(const QString &code, const ZRBrokerQueue &queue)
{
    m_store->putBrokerQueue(code, queue);
}

void ZRQuoteCache::putMarketStatus(const QString &market, const ZRMarketStatus &status, bool fromHttp)
{
    m_store->putMarketStatus(market, status, fromHttp);
}

void ZRQuoteCache::appendTick(const QString &code, const ZRTradeDetail &tick)
{
    m_store->appendTick(code, tick);
}

void ZRQuoteCache::appendMinutePoint(const QString &code, const ZRMinuteData &point)
{
    m_store->appendMinutePoint(code, point);
}

bool ZRQuoteCache::mergeDayMinutePoint(const QString &code, const ZRMinuteData &point)
{
    return m_store->mergeDayMinutePoint(code, point);
}

void ZRQuoteCache::putDayMinute(const QString &code, const ZRHistoryMinData &day)
{
    m_store->putDayMinute(code, day);
}

void ZRQuoteCache::putDayMinutes(const QString &code, const QList<ZRHistoryMinData> &days)
{
    m_store->putDayMinutes(code, days);
}

void ZRQuoteCache::removeCode(const QString &code)
{
    m_store->removeCode(code);
}

void ZRQuoteCache::removeKline(const QString &code, ZRKlineType type, ZRAdjustType adjust)
{
    m_store->removeKline(code, type, adjust);
}

// Empties the store only. The record of logged stale cases stays, so a case already logged is not
// logged again until that record starts over.
void ZRQuoteCache::clear()
{
    m_store->clear();
}

std::optional<ZRQuoteTick> ZRQuoteCache::getQuote(const QString &code) const
{
    // Both snapshots come from one call, so the two quotes belong to the same moment.
    const auto [held, brief] = m_store->quoteSnapshots(code);
    if (!held)
        return std::nullopt;
    // The snapshot is shared with the cache, so the filling is done on a copy and is never written
    // back.
    std::optional<ZRQuoteTick> quote = *held;
    if (!brief)
        return quote;
    // The freshness argument is computed before the call and thus from the stamps as held. A brief
    // quote with an equal time counts as fresh and overwrites the shared fields it names.
    fillSharedFields(*quote, *brief, isFresh(stampOf(*brief), stampOf(*quote)));
    // These fields are outside the shared set and ignore freshness: the brief value is used only
    // where the full quote has a default one.
    keepIfUnset(quote->name, brief->name);
    keepIfUnset(quote->mkt, brief->mkt);
    keepIfUnset(quote->first, brief->first);
    keepIfUnset(quote->secType, brief->secType);
    keepIfUnset(quote->chgPct5d, brief->chgPct5d);
    keepIfUnset(quote->chgPct20d, brief->chgPct20d);
    keepIfUnset(quote->chgPctYtd, brief->chgPctYtd);
    return quote;
}

std::optional<ZRBriefQuote> ZRQuoteCache::getBriefQuote(const QString &code) const
{
    const auto [quote, held] = m_store->quoteSnapshots(code);
    if (!held)
        return std::nullopt;
    std::optional<ZRBriefQuote> brief = *held;
    if (!quote)
        return brief;
    // Fills only the shared fields; name, market and the other identity fields of the brief quote
    // stay as held.
    fillSharedFields(*brief, *quote, isFresh(stampOf(*quote), stampOf(*brief)));
    return brief;
}

std::optional<ZRQuoteSessionSlice> ZRQuoteCache::getQuoteSessionSlice(const QString &code) const
{
    return m_store->getQuoteSessionSlice(code);
}

std::optional<ZROrderbook> ZRQuoteCache::getOrderbook(const QString &code) const
{
    return m_store->getOrderbook(code);
}

std::optional<ZRBrokerQueue> ZRQuoteCache::getBrokerQueue(const QString &code) const
{
    return m_store->getBrokerQueue(code);
}

std::optional<ZRMarketStatus> ZRQuoteCache::getMarketStatus(const QString &market) const
{
    return m_store->getMarketStatus(market);
}

QList<ZRTradeDetail> ZRQuoteCache::getTicks(const QString &code, qint32 count) const
{
    return m_store->getTicks(code, count);
}

QList<ZRMinuteData> ZRQuoteCache::getMinute(const QString &code) const
{
    return m_store->getMinute(code);
}

std::optional<ZRHistoryMinData> ZRQuoteCache::getDayMinute(const QString &code, qint64 date) const
{
    return m_store->getDayMinute(code, date);
}

QList<ZRHistoryMinData> ZRQuoteCache::getDayMinutes(const QString &code, qint32 count) const
{
    return m_store->getDayMinutes(code, count);
}

std::optional<ZRKlineData> ZRQuoteCache::getKline(const QString &code, ZRKlineType type, ZRAdjustType adjust) const
{
    return m_store->getKline(code, type, adjust);
}

bool ZRQuoteCache::hasCachedData(const QString &topic, const QString &code) const
{
    return m_store->hasCachedData(topic, code);
}

// Has its own mutex, apart from the store's lock, because writers on different threads can report
// drops at the same time.
void ZRQuoteCache::noteStaleDrop(const QString &code, const QString &tag, qint64 inDate, qint64 inTime,
                                 qint64 cachedDate, qint64 cachedTime)
{
    // One pass over the pattern, so a code holding "%2" stays as it is.
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(code, QString::number(inDate), QString::number(inTime), QString::number(cachedDate),
                                 QString::number(cachedTime));
    bool log = false;
    {
        QMutexLocker locker(&m_logMutex);
        // At the limit the record is emptied and this case is logged without a lookup. The insert
        // below then leaves exactly one key, which bounds the memory used.
        if (m_loggedStale.size() >= kMaxStaleLogKeys) {
            m_loggedStale.clear();
            log = true;
        } else {
            log = !m_loggedStale.contains(key);
        }
        m_loggedStale.insert(key);
    }
    // Tested outside the mutex block, so writing the log line does not hold up other threads that
    // report drops.
    if (log) {
        // A reply racing the pushes drops values by the hundred: one line a second per source.
        ZRLOG_WARN_LIMITED(Quote, tag, "[cache] stale {} dropped code={} in={}/{} existing={}/{}", tag, code, inDate,
                           inTime, cachedDate, cachedTime);
    }
}
