/*
 * Turns the public write calls into one guarded path: write checks the request, marks the security
 * as pending, looks up its type3 where needed and hands the change to the adapter. One completion
 * wrapper clears the mark, tells the listener and then answers the caller. Pending keys and the
 * generation belong to the instance; logout clears the first and advances the second, so that late
 * answers are recognised and dropped. There are no locks, so calls and answers must arrive on one
 * thread.
 */
#include "ZRQuote/Module/CZRStockWatchListInterface.h"

#include "ZRBaseBiz/Lang/IZRLang.h"
#include "ZRBizData/Quote/Service/IZRQuoteDataService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"
#include "ZRQuote/WatchList/Presenter/ZRQuoteBriefWatchListAdapter.h"
#include "ZRQuote/WatchList/Service/ZRWatchListService.h"

namespace {

constexpr quint32 kZRInterfaceNotAdmittedText = 31054;

} // namespace

CZRStockWatchListInterface::CZRStockWatchListInterface()
    : m_adapter(new ZRQuoteBriefWatchListAdapter)
{
    m_adapter->setChangeListener([this] { notifyListener(); });
    IZRMessageDispatch::bind(kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { onLogout(); }, this);
}

CZRStockWatchListInterface::~CZRStockWatchListInterface()
{
    // Unbound before the adapter goes, because the logout handler holds a bare this.
    IZRMessageDispatch::unBind(this);
    delete m_adapter;
}

// Lowers the market only: "US" and "us" with "AbC" both give "usAbC", but the code "abc" makes a
// different key.
QString CZRStockWatchListInterface::securityKey(const QString &market, const QString &code)
{
    return market.toLower() + code;
}

ZRStockWatchListState CZRStockWatchListInterface::queryState(const QString &market, const QString &code)
{
    const QString key = securityKey(market, code);
    const ZRQuoteBriefWatchListState brief = m_adapter->watchListState(key);
    ZRStockWatchListState state;
    for (const ZRQuoteBriefGroup &group : brief.groups)
        state.groups.append({group.id, group.name, group.checked});
    state.inWatchList = brief.inAnyGroup;
    state.ready = brief.ready;
    state.pending = m_pending.contains(key);
    return state;
}

void CZRStockWatchListInterface::refresh()
{
    m_adapter->refresh();
}

// Holds one listener, so a second call replaces the first. The owner sits in a QPointer: its
// destruction silences the listener, and a null owner turns it off.
void CZRStockWatchListInterface::setChangeListener(QObject *owner, std::function<void()> listener)
{
    m_listenerOwner = owner;
    m_listener = std::move(listener);
}

void CZRStockWatchListInterface::notifyListener()
{
    if (m_listenerOwner && m_listener)
        m_listener();
}

// A write begun at generation 0 that answers at generation 1 is dropped. Without the counter it
// could remove the pending key of a newer write for the same security.
void CZRStockWatchListInterface::onLogout()
{
    ++m_generation;
    m_pending.clear();
}

void CZRStockWatchListInterface::addToGroup(QObject *owner, int groupId, const QString &market, const QString &code,
                                            Callback callback)
{
    write(Write::kToggle, owner, groupId, {}, market, code, std::move(callback));
}

void CZRStockWatchListInterface::addToDefaultGroups(QObject *owner, const QString &market, const QString &code,
                                                    Callback callback)
{
    write(Write::kDefault, owner, 0, {}, market, code, std::move(callback));
}

void CZRStockWatchListInterface::createGroup(QObject *owner, const QString &groupName, const QString &market,
                                             const QString &code, Callback callback)
{
    write(Write::kCreate, owner, 0, groupName, market, code, std::move(callback));
}

void CZRStockWatchListInterface::removeFromAll(QObject *owner, const QString &market, const QString &code,
                                               Callback callback)
{
    write(Write::kRemove, owner, 0, {}, market, code, std::move(callback));
}

void CZRStockWatchListInterface::write(Write kind, QObject *owner, int groupId, const QString &name,
                                       const QString &market, const QString &code, Callback callback)
{
    const QString key = securityKey(market, code);
    if (!owner)
        return;
    const QString trimmedName = name.trimmed();
    // Captures callback by reference, so it may be used only before callback is moved into
    // complete below. A refusal calls back at once, inside the caller's own call.
    const auto refuse = [&callback] {
        if (callback)
            callback(false, QString());
    };
    if (kind == Write::kCreate && trimmedName.isEmpty())
        return refuse();
    const QString lowerMarket = market.toLower();
    // A second write for a pending key is refused rather than queued, whatever its kind: while
    // hk00700 is being added to a group, removing it fails too.
    if ((lowerMarket != QLatin1String("hk") && lowerMarket != QLatin1String("us")) || code.trimmed().isEmpty()
        || !m_adapter->watchListState(QString()).ready || m_pending.contains(key))
        return refuse();

    // Marked before the lookup starts, since a cached type3 is answered within this call and
    // complete must find the key to remove.
    m_pending.insert(key);
    QPointer<CZRStockWatchListInterface> self(this);
    QPointer<QObject> caller(owner);
    const quint64 generation = m_generation;
    // The key goes first, so that queryState called from the listener or the callback no longer
    // reports this write as pending. The caller is tested after the listener has run, because the
    // listener may destroy it.
    auto complete = [self, caller, generation, key, callback = std::move(callback)](bool ok, const QString &message) {
        if (!self || self->m_generation != generation)
            return;
        self->m_pending.remove(key);
        self->notifyListener();
        if (caller && callback)
            callback(ok, message);
    };
    // Removal needs no type3, so it works without the quote service.
    if (kind == Write::kRemove) {
        m_adapter->removeFromAll(key, std::move(complete));
        return;
    }
    resolveType3(key, [self, caller, generation, kind, groupId, trimmedName, key,
                       complete = std::move(complete)](bool resolved, int type3) {
        // If only the caller is gone, the change is abandoned but complete still frees the key.
        // After a logout or the instance's end, complete itself returns silently.
        if (!self || !caller || self->m_generation != generation || !resolved)
            return complete(false, QString());
        if (!ZRWatchListService::isAdmitted(key, type3))
            return complete(false, IZRLang::tr(kZRInterfaceNotAdmittedText));
        switch (kind) {
        case Write::kToggle:
            self->m_adapter->toggleGroup(groupId, key, type3, complete);
            break;
        case Write::kDefault:
            self->m_adapter->addToDefaultGroups(key, type3, complete);
            break;
        case Write::kCreate:
            self->m_adapter->createGroupAndAdd(trimmedName, key, type3, complete);
            break;
        case Write::kRemove:
            break;
        }
    });
}

// A type3 counts as known only above 0. A cached tick with third 0 therefore leads to a request,
// and a requested tick with third 0 to answer(false, 0).
void CZRStockWatchListInterface::resolveType3(const QString &key, std::function<void(bool, int)> answer)
{
    IZRQuoteDataService *service = IZRQuoteDataService::instance();
    if (!service)
        return answer(false, 0);
    if (const std::optional<ZRQuoteTick> cached = service->getQuote(key); cached && cached->third > 0)
        return answer(true, cached->third);
    QPointer<CZRStockWatchListInterface> self(this);
    service->requestQuote(
        {key},
        [self, key, answer = std::move(answer)](bool ok, QList<ZRQuoteTick> ticks) {
            // Answering is pointless here, as there is no pending key left to clear.
            if (!self)
                return;
            // Matches by code instead of taking the first tick, so a tick of another security
            // cannot supply the type3.
            const auto tick = std::find_if(ticks.cbegin(), ticks.cend(), [&key](const ZRQuoteTick &t) {
                return t.code == key && t.third > 0;
            });
            if (ok && tick != ticks.cend())
                answer(true, tick->third);
            else
                answer(false, 0);
        },
        false);
}
