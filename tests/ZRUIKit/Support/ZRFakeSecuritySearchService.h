#pragma once

// An in-process IZRSecuritySearchService for widget tests. While alive it is
// the service IZRSecuritySearchService::instance() returns. Each search and
// cancel is recorded (op, params "keyword"); a search is answered through
// requests(), at once or when the test releases it, with the result set for
// its keyword (else the one set without a keyword) as it is at that moment.
// As the real service promises, one search runs per owner: a newer search,
// cancelSearch or the owner's end keeps the older one from ever answering.
// Main thread only.
#include "ZRUIKit/Support/ZRFakeCall.h"
#include "ZRUIKit/Support/ZRFakeRequests.h"

#include "ZRBizData/Search/IZRSecuritySearchService.h"

#include <QHash>
#include <QPointer>

class ZRFakeSecuritySearchService final : public IZRSecuritySearchService
{
public:
    ZRFakeSecuritySearchService();
    ~ZRFakeSecuritySearchService() override;
    ZRFakeSecuritySearchService(const ZRFakeSecuritySearchService &) = delete;
    ZRFakeSecuritySearchService &operator=(const ZRFakeSecuritySearchService &) = delete;

    void setResult(const std::vector<ZRSecurityRecord> &records, const QString &keyword = {});
    // A record as the directory keeps it: market lower case, one name for every language.
    static ZRSecurityRecord record(const QString &market, const QString &symbol, const QString &name);
    // A record that names the security in each language (short and full name alike).
    static ZRSecurityRecord named(const QString &market, const QString &symbol, const QString &simplified,
                                  const QString &traditional, const QString &english);

    const QList<ZRFakeCall> &calls() const { return m_calls; }
    QList<ZRFakeCall> callsOf(const QString &op) const;
    void clearCalls() { m_calls.clear(); }
    ZRFakeRequests &requests() { return m_requests; }

    // IZRSecuritySearchService
    void search(const QString &keyword, QObject *owner, Callback callback) override;
    void cancelSearch(QObject *owner) override;

private:
    QHash<QString, std::vector<ZRSecurityRecord>> m_results;
    // The search each owner still waits for.
    QHash<const QObject *, quint64> m_current;
    QList<ZRFakeCall> m_calls;
    ZRFakeRequests m_requests;
};
