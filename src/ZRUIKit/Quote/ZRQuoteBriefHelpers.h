#pragma once

// Stateless helpers the brief card's data classes and the chart's data
// controllers share: quote-push matching, topics, quote objects, the
// server's date and time stamps, currencies and security kinds. They touch
// nothing but their arguments and run on any thread.
#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

struct ZRQuoteTick;

// Exchange rates by code ("fxHKDUSD": one HKD in USD).
using ZRQuoteBriefForex = QHash<QString, double>;

// Security kinds of a quote: which metrics and blocks the brief card shows.
enum EnZRSecurityKind : int {
    kZRSecurityKindOther = 0,
    kZRSecurityKindStock = 1,
    kZRSecurityKindIndex = 2,
    kZRSecurityKindFund = 3,
};

// Currencies of codes: the home currency of markets 1 to 3.
enum EnZRBriefCurrency : int {
    kZRCurrencyNone = 0,
    kZRCurrencyHkd = 1,
    kZRCurrencyUsd = 2,
    kZRCurrencyCny = 3,
};

struct ZRPushEventMatch {
    bool primary = false; // an event of a primary topic names the code
    bool any = false; // an event of either list names the code
};

struct ZRQuoteStamp {
    bool valid = false;
    QDate date;
    int msecsOfDay = 0;
};

// Push events: the "exdata" of message 256 holds one event object or an
// array of them, each with "topic", "eventSrc" and "codes" (or "code").
ZRUIKIT_EXPORT bool pushEventMatches(const QByteArray &exdata, const QString &code, const QStringList &topics);
// Topics compare exactly; an array is walked until the first primary match.
ZRUIKIT_EXPORT ZRPushEventMatch matchPushEvent(const QByteArray &exdata, const QString &code,
                                               const QStringList &primary, const QStringList &secondary);
// The same over the events already read; a null document names nothing.
ZRUIKIT_EXPORT ZRPushEventMatch matchPushEvent(const QJsonDocument &events, const QString &code,
                                               const QStringList &primary, const QStringList &secondary);
// A non-empty "codes" array decides alone; else the "code" string. Codes
// compare without regard to case.
ZRUIKIT_EXPORT bool pushEventNamesCode(const QJsonObject &event, const QString &code);
// 0 no market-status event for the code, 1 one, 2 one from the market-status
// source (eventSrc 3). Bytes without "mkt" in quotes are not parsed.
ZRUIKIT_EXPORT int matchMarketPushEvent(const QByteArray &exdata, const QString &code);

// "qt", and for US codes also "pqt" and "qt_nt".
ZRUIKIT_EXPORT QStringList quoteTopicsForCode(const QString &code);
// (added, removed): added in next's order, removed in current's.
ZRUIKIT_EXPORT std::pair<QStringList, QStringList> diffTopics(const QStringList &current, const QStringList &next);
// Milliseconds between group-quote polls.
ZRUIKIT_EXPORT int briefPollInterval(bool delayed);

// Without "raiseCnt", "fallCnt" and "equalCnt" when all three are 0.
ZRUIKIT_EXPORT QJsonObject dropZeroUpDownCounts(const QJsonObject &quote);
// The incoming quote is older than the kept one: an earlier date, or on the
// same day a time at most four hours earlier (more is taken as a new day).
ZRUIKIT_EXPORT bool isStaleQuoteJson(const QJsonObject &kept, const QJsonObject &incoming);
// base with every key of overlay put in (overlay wins).
ZRUIKIT_EXPORT QJsonObject mergeQuoteJson(const QJsonObject &base, const QJsonObject &overlay);

// Seconds since midnight of an HHmmss or HHmmssSSS time, or -1.
ZRUIKIT_EXPORT qint64 quoteTimeSeconds(qint64 time);
// A yyyyMMdd date and a time read as HHmmss (1..235959) or HHmmssSSS (up to
// 235959999); with the milliseconds flag every time is HHmmssSSS.
ZRUIKIT_EXPORT ZRQuoteStamp parseQuoteStamp(qint64 date, qint64 time, bool milliseconds);
ZRUIKIT_EXPORT bool isNewerQuoteStamp(qint64 keptDate, qint64 keptTime, qint64 date, qint64 time);
// How long a freshly shown real-time quote waits before the next one may
// replace it: 900 ms minus what has passed, 0 for an invalid stamp.
ZRUIKIT_EXPORT int realTimePresentDelay(qint64 shownDate, qint64 shownTime, quint64 elapsedMs);

ZRUIKIT_EXPORT int currencyOfCode(const QString &code);
// The id of the market's own watch-list group: 1 HK, 2 US, 3 mainland, else -1.
ZRUIKIT_EXPORT int marketGroupIdOfCode(const QString &code);
// The two other currencies in ascending order; none for an unknown one.
ZRUIKIT_EXPORT QList<int> otherCurrencies(int currency);
// The exchange-rate code of the pair; empty when it is not one of the six.
ZRUIKIT_EXPORT QString forexKey(int from, int to);
ZRUIKIT_EXPORT QStringList forexCodesForCode(const QString &code);
// Both rates of the code's home currency are known, finite and above 0.
ZRUIKIT_EXPORT bool forexReady(const QString &code, const ZRQuoteBriefForex &rates);

ZRUIKIT_EXPORT int securityKindOfQuote(const ZRQuoteTick &quote);
ZRUIKIT_EXPORT bool isWatchListable(const ZRQuoteTick &quote);
