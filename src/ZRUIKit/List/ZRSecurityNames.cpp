#include "ZRUIKit/List/ZRSecurityNames.h"

#include "ZRBizData/Search/IZRSecuritySearchService.h"
#include "ZRCore/Message/IZRMessageDispatch.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <QElapsedTimer>
#include <QPointer>

ZRSecurityNames *ZRSecurityNames::instance()
{
    static ZRSecurityNames *names = new ZRSecurityNames;
    return names;
}

ZRSecurityNames::ZRSecurityNames() = default;

ZRSecurityNames::~ZRSecurityNames() = default;

QString ZRSecurityNames::nameOf(const std::string &market, const std::string &code, const QString &fallback)
{
    if (market.empty() || code.empty())
        return fallback;
    const QString marketKey = QString::fromStdString(market).toLower();
    if (!zrIsDirectoryMarket(marketKey))
        return fallback;
    const QString key = marketKey + QLatin1Char(':') + QString::fromStdString(code).toUpper();
    const auto found = m_names.find(key);
    if (found == m_names.end()) {
        ask(key);
        return fallback;
    }
    use(*found);
    const QString &name = found->names[size_t(zrClientSecurityLanguage())];
    return name.isEmpty() ? fallback : name;
}

bool ZRSecurityNames::isLookingUp() const
{
    return m_batchOpen;
}

void ZRSecurityNames::setClock(std::function<qint64()> nowMs)
{
    m_clock = std::move(nowMs);
}

qint64 ZRSecurityNames::now() const
{
    if (m_clock)
        return m_clock();
    static QElapsedTimer steady;
    if (!steady.isValid())
        steady.start();
    return steady.elapsed();
}

void ZRSecurityNames::ask(const QString &key)
{
    // Bound with each lookup, not once and not with every name read: the bus
    // may come up after this object, or anew, and a lookup it sends must be
    // dropped at logout; a second bind to the same bus is refused.
    IZRMessageDispatch::bind(kZRMsg_Logout, [this](ZRMsgId, std::shared_ptr<ZRMessageBody>) { clear(); }, this);
    if (m_waiting.contains(key) || m_waiting.size() >= kCapacity)
        return;
    const auto retry = m_retryAt.constFind(key);
    if (retry != m_retryAt.cend()) {
        if (now() < *retry)
            return;
        m_retryAt.erase(retry);
    }
    m_waiting.insert(key);
    m_queue.append(key);
    m_batchOpen = true;
    lookUpNext();
}

void ZRSecurityNames::use(Entry &entry)
{
    m_uses.splice(m_uses.begin(), m_uses, entry.use);
    entry.usedInBatch = m_batch;
}

bool ZRSecurityNames::learn(const QString &key, const std::array<QString, 3> &names)
{
    const auto found = m_names.find(key);
    if (found != m_names.end()) {
        use(*found);
        if (found->names == names)
            return false;
        found->names = names;
        return true;
    }
    if (m_names.size() >= kCapacity) {
        // The lists that showed the kept names would ask for them again.
        if (m_names.value(m_uses.back()).usedInBatch == m_batch) {
            askLater(key);
            return false;
        }
        m_names.remove(m_uses.back());
        m_uses.pop_back();
    }
    m_uses.push_front(key);
    m_names.insert(key, {names, m_uses.begin(), m_batch});
    return true;
}

void ZRSecurityNames::askLater(const QString &key)
{
    if (m_retryAt.size() >= kCapacity) {
        const qint64 time = now();
        m_retryAt.removeIf([time](const QHash<QString, qint64>::iterator it) { return it.value() <= time; });
    }
    if (m_retryAt.size() < kCapacity)
        m_retryAt.insert(key, now() + kRetryAfterMs);
}

void ZRSecurityNames::lookUpNext()
{
    IZRSecuritySearchService *search = IZRSecuritySearchService::instance();
    if (m_asking && m_asking == search)
        return;
    // A lookup of a service that went away never answers: its code is asked
    // for again when shown again.
    if (m_asking)
        m_waiting.remove(m_askingKey);
    m_asking = nullptr;
    m_askingKey.clear();
    if (!search) {
        for (const QString &key : std::as_const(m_queue))
            m_waiting.remove(key);
        m_queue.clear();
    }
    if (m_queue.isEmpty()) {
        // Reached from nameOf too: `changed` must not reach a list while it
        // walks its rows.
        QMetaObject::invokeMethod(this, &ZRSecurityNames::finishBatch, Qt::QueuedConnection);
        return;
    }
    const QString key = m_queue.takeFirst();
    const qsizetype colon = key.indexOf(QLatin1Char(':'));
    const QString market = key.left(colon);
    const QString code = key.mid(colon + 1);
    m_asking = search;
    m_askingKey = key;
    const QPointer<ZRSecurityNames> self(this);
    const quint64 generation = m_generation;
    search->search(code, this, [self, generation, key, market, code](ZRSecuritySearchResult result) {
        if (!self || generation != self->m_generation)
            return;
        self->m_asking = nullptr;
        self->m_askingKey.clear();
        self->m_waiting.remove(key);
        // A failed search teaches nothing, not even that no name is known.
        if (result.status == 2) {
            self->askLater(key);
        } else {
            const ZRSecurityRecord *record = zrFindSecurityRecord(result.records, market, code);
            const bool learned = self->learn(key, record ? zrSecurityDisplayNames(*record) : std::array<QString, 3>());
            self->m_learned = self->m_learned || (learned && record != nullptr);
        }
        // The next lookup on the next turn: a service that answers at once
        // must not nest one lookup in another.
        QMetaObject::invokeMethod(self, &ZRSecurityNames::lookUpNext, Qt::QueuedConnection);
    });
}

void ZRSecurityNames::finishBatch()
{
    if (!m_batchOpen || m_asking || !m_queue.isEmpty())
        return;
    m_batchOpen = false;
    ++m_batch;
    if (!m_learned)
        return;
    m_learned = false;
    Q_EMIT changed();
}

void ZRSecurityNames::clear()
{
    if (IZRSecuritySearchService *search = IZRSecuritySearchService::instance())
        search->cancelSearch(this);
    ++m_generation;
    m_asking = nullptr;
    m_askingKey.clear();
    m_queue.clear();
    m_waiting.clear();
    m_retryAt.clear();
    m_names.clear();
    m_uses.clear();
    m_batchOpen = false;
    m_learned = false;
}
