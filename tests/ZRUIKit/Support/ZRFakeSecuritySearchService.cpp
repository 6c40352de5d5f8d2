/*
 * Stands in for the security search by recording each call and answering from results the test has
 * set. search files its request id under the owner before handing the answer to m_requests, and
 * the answer runs its callback only while that id is still the owner's current one. A newer search
 * overwrites the id and cancelSearch removes it, so the older answer stays silent even when it is
 * released.
 */
#include "ZRUIKit/Support/ZRFakeSecuritySearchService.h"

ZRFakeSecuritySearchService::ZRFakeSecuritySearchService()
{
    setInstance(this);
}

ZRFakeSecuritySearchService::~ZRFakeSecuritySearchService()
{
    // A fake created later may have taken the registration over, and it must stay registered.
    if (instance() == this)
        setInstance(nullptr);
}

void ZRFakeSecuritySearchService::setResult(const std::vector<ZRSecurityRecord> &records, const QString &keyword)
{
    m_results.insert(keyword, records);
}

ZRSecurityRecord ZRFakeSecuritySearchService::record(const QString &market, const QString &symbol,
                                                     const QString &name)
{
    ZRSecurityRecord r;
    r.market = market;
    r.symbol = symbol;
    r.secuType = QStringLiteral("stock");
    r.names.fill(name);
    return r;
}

ZRSecurityRecord ZRFakeSecuritySearchService::named(const QString &market, const QString &symbol,
                                                    const QString &simplified, const QString &traditional,
                                                    const QString &english)
{
    ZRSecurityRecord r = record(market, symbol, {});
    r.names = {simplified, simplified, traditional, traditional, english, english};
    return r;
}

QList<ZRFakeCall> ZRFakeSecuritySearchService::callsOf(const QString &op) const
{
    QList<ZRFakeCall> out;
    for (const ZRFakeCall &call : m_calls) {
        if (call.op == op)
            out.append(call);
    }
    return out;
}

void ZRFakeSecuritySearchService::search(const QString &keyword, QObject *owner, Callback callback)
{
    ZRFakeCall call;
    call.op = QStringLiteral("search");
    call.params = {{QStringLiteral("keyword"), keyword}};
    call.requestId = m_requests.newId();
    m_calls.append(call);
    const quint64 id = call.requestId;
    // Must come before submit, which may run the answer at once; without the entry that answer
    // would drop itself.
    m_current.insert(owner, id);
    m_requests.submit(id, call.op,
                      [this, id, keyword, guard = QPointer<QObject>(owner), owner,
                       callback = std::move(callback)](bool ok) {
                          // The guard turns null when the owner is destroyed; the raw pointer then
                          // serves only as a key and is not dereferenced.
                          if (!guard || m_current.value(owner) != id)
                              return;
                          // Cleared before the callback, so that a new search started from inside
                          // it keeps its own entry.
                          m_current.remove(owner);
                          ZRSecuritySearchResult result;
                          if (ok)
                              result.records = m_results.value(keyword, m_results.value(QString()));
                          else
                              result.status = 2;
                          if (callback)
                              callback(std::move(result));
                      });
}

void ZRFakeSecuritySearchService::cancelSearch(QObject *owner)
{
    ZRFakeCall call;
    call.op = QStringLiteral("cancelSearch");
    m_calls.append(call);
    m_current.remove(owner);
}
