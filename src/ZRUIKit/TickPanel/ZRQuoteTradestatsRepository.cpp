/*
 * Sends a request for each refresh and reports the parsed reply or the failure as a signal. Each
 * request remembers the generation it was made in, and a reply from another generation is dropped
 * without a signal. Refreshing does not raise the generation, so two refreshes without a cancel
 * between them can both report.
 */
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRepository.h"

#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRUIKit/TickPanel/ZRQuoteTradestatsRows.h"

#include <QJsonObject>
#include <QPointer>

ZRQuoteTradestatsRepository::ZRQuoteTradestatsRepository(QObject *parent)
    : QObject(parent)
{
}

ZRQuoteTradestatsRepository::~ZRQuoteTradestatsRepository() = default;

void ZRQuoteTradestatsRepository::refresh(const QString &code)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service || code.isEmpty()) {
        // Emitted before refresh returns, so the caller's state must be ready before the call.
        Q_EMIT failed();
        return;
    }
    m_code = code;
    const int generation = m_generation;
    const QPointer<ZRQuoteTradestatsRepository> self(this);
    service->requestTradestats(tradestatsRequestBody(code), [self, generation](bool success, const QJsonValue &reply) {
        if (!self)
            return;
        // Queued, so onData runs later from this object's event loop even if the service answers
        // inside the request call.
        QMetaObject::invokeMethod(
            self.data(),
            [self, success, reply, generation] {
                if (self)
                    self->onData(success, reply, generation);
            },
            Qt::QueuedConnection);
    });
}

void ZRQuoteTradestatsRepository::cancel()
{
    // The request itself is not aborted; its reply just no longer matches.
    ++m_generation;
    m_code.clear();
}

void ZRQuoteTradestatsRepository::onData(bool success, const QJsonValue &reply, int generation)
{
    if (generation != m_generation)
        return;
    if (!success) {
        ZRLOG_INFO(Quote, "[tradestats] fetch failed code={}", m_code);
        Q_EMIT failed();
        return;
    }
    // A reply that is not a JSON object becomes an empty one here and still counts as data, not as
    // a failure.
    const ZRTradestats stats = ZRTradestats::fromJson(reply.toObject());
    ZRLOG_INFO(Quote, "[tradestats] code={} power={} pClose={} rows={}", m_code, stats.power, stats.pClose,
               stats.list.size());
    Q_EMIT dataChanged(stats);
}
