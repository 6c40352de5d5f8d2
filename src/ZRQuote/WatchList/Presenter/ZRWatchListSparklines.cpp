/*
 * Holds one entry per code and fills it from the quote data service's answers. follow() stamps and
 * marks an entry before it sends the request, and the answer clears the mark, stores the course
 * and signals the code. Each request carries the generation it was made in, so clear() can drop
 * the entries without waiting for open requests.
 */
#include "ZRQuote/WatchList/Presenter/ZRWatchListSparklines.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"

#include <QPointer>

ZRWatchListSparklines::ZRWatchListSparklines(std::function<qint64()> clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
}

void ZRWatchListSparklines::follow(const QStringList &codes)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return;
    const qint64 at = m_clock();
    for (const QString &code : codes) {
        const auto held = m_entries.constFind(code);
        if (held != m_entries.cend() && (held->inFlight || at - held->askedAt < kRefreshMs))
            continue;
        Entry &entry = m_entries[code];
        entry.askedAt = at;
        entry.inFlight = true;
        QPointer<ZRWatchListSparklines> self(this);
        const quint64 generation = m_generation;
        service->requestDayMinute(
            code,
            [self, generation, code](bool ok, const ZRHistoryMinData &day) {
                if (!self || self->m_generation != generation)
                    return;
                Entry &answered = self->m_entries[code];
                answered.inFlight = false;
                // A failed answer keeps the former course and the request's time: asked at 100000,
                // the code is skipped at 130000 and asked for again from 160000.
                if (!ok)
                    return;
                answered.course = Course{day.drawnPrices(), day.drawnPreviousClose()};
                Q_EMIT self->courseArrived(code);
            },
            1, QString());
    }
}

void ZRWatchListSparklines::clear()
{
    ++m_generation;
    m_entries.clear();
}

ZRWatchListSparklines::Course ZRWatchListSparklines::courseOf(const QString &code) const
{
    return m_entries.value(code).course;
}
