/*
 * Builds the quote cache tests' values from short JSON texts or a few fields, and counts captured
 * log records. The quote helpers go through the types' own fromJson, so the values carry what the
 * text names; fields that the other helpers do not set keep their defaults.
 */
#pragma once

#include "ZRBizData/Quote/Cache/ZRQuoteCache.h"
#include "common/ZRTestLogCapture.h"
#include "common/ZRTestUnfoldedLog.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <string>

namespace quotecachetest {

// Text that does not parse gives an empty object, not an error, so a slip in a test's JSON shows
// up as absent members.
inline QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

inline ZRQuoteTick tick(const QString &code, const char *text)
{
    return ZRQuoteTick::fromJson(code, json(text));
}

inline ZRBriefQuote brief(const QString &code, const char *text)
{
    return ZRBriefQuote::fromJson(json(text), code);
}

inline ZRMinuteData point(qint64 time, ZRMinutePeriod period, qint64 price = 0)
{
    ZRMinuteData p;
    p.time = time;
    p.period = period;
    p.price = price;
    return p;
}

inline ZRHistoryMinData day(qint64 date, qint64 preDate, const QList<ZRMinuteData> &points = {})
{
    ZRHistoryMinData d;
    d.date = date;
    d.preDate = preDate;
    d.data = points;
    return d;
}

inline ZRMarketStatus status(const QString &market, qint32 session)
{
    ZRMarketStatus s;
    s.market = market;
    s.newSession = session;
    return s;
}

// Records whose text holds the fragment.
inline int countLines(const ZRTestLogCapture &log, const std::string &fragment)
{
    int n = 0;
    for (const ZRTestLogCapture::Record &r : log.records())
        n += r.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

} // namespace quotecachetest
