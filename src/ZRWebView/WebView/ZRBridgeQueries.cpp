#include "ZRWebView/WebView/ZRBridgeQueries.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRWebView/WebView/ZRBridgePolls.h"

ZRBridgeQueries::ZRBridgeQueries(Dispatch dispatch, MayCall mayCall, std::shared_ptr<ZRBridgePartsTotal> partsTotal)
    : m_dispatch(std::move(dispatch))
    , m_mayCall(std::move(mayCall))
    , m_parts(std::move(partsTotal))
{
}

ZRBridgeQueries::~ZRBridgeQueries() = default;

QString ZRBridgeQueries::queryKey(const QString &key, qint64 id)
{
    return key + QLatin1Char(':') + QString::number(id);
}

ZRBridgeQueries::Outcome ZRBridgeQueries::receive(const Part &part,
                                                  const std::function<ZRBridgeCallbackPtr()> &makeCallback,
                                                  QString *refusal)
{
    if (!m_mayCall(part.origin)) {
        m_parts.discard(queryKey(part.key, part.id));
        *refusal = QString::fromLatin1(kOriginRefused);
        return Outcome::Refused;
    }
    ZRBridgeParts::Result result =
        m_parts.add(queryKey(part.key, part.id), part.origin, part.index, part.count, part.bytes);
    switch (result.outcome) {
    case ZRBridgeParts::Outcome::Stored:
        return Outcome::Stored;
    case ZRBridgeParts::Outcome::Refused:
        *refusal = result.refusal;
        return Outcome::Refused;
    case ZRBridgeParts::Outcome::Complete:
        break;
    }
    m_dispatch(QString::fromUtf8(result.request), part.origin, makeCallback());
    return Outcome::Dispatched;
}

void ZRBridgeQueries::remember(const QString &key, qint64 id, const QUrl &origin, const ZRBridgeCallbackPtr &callback,
                               std::shared_ptr<ZRBridgePolls> polls)
{
    forgetEnded();
    m_persistent.insert(queryKey(key, id), Remembered{callback, std::move(polls), origin});
}

std::shared_ptr<ZRBridgePolls> ZRBridgeQueries::polls(const QString &key, qint64 id, const QUrl &origin)
{
    const auto found = m_persistent.constFind(queryKey(key, id));
    if (found == m_persistent.cend() || found->origin != origin)
        return {};
    return found->polls;
}

void ZRBridgeQueries::cancel(const QString &key, qint64 id)
{
    const QString query = queryKey(key, id);
    m_parts.discard(query);
    const auto found = m_persistent.constFind(query);
    if (found == m_persistent.cend())
        return;
    const ZRBridgeCallbackPtr callback = found->callback.lock();
    m_persistent.erase(found);
    if (!callback || callback->isSettled())
        return;
    ZRLOG_INFO(Web, "bridge query {} given up by the page", id);
    callback->drop();
}

void ZRBridgeQueries::clear()
{
    m_parts.clear();
    m_persistent.clear();
}

void ZRBridgeQueries::discardParts(const QStringList &parts)
{
    for (const QString &part : parts)
        m_parts.discard(part);
}

void ZRBridgeQueries::forgetEnded()
{
    for (auto it = m_persistent.begin(); it != m_persistent.end();) {
        const ZRBridgeCallbackPtr callback = it->callback.lock();
        it = !callback || callback->isSettled() ? m_persistent.erase(it) : std::next(it);
    }
}
