/*
 * Keeps a bounded map from code to label and type keys, with a separate list that records the
 * order of storing and decides what is evicted.
 */
#include "ZRUIKit/Quote/ZRQuoteBriefLabelCache.h"

namespace {

const char *const kBriefSeedKeys[] = {"first", "second", "third", "secType"};

} // namespace

ZRQuoteBriefLabelCache &ZRQuoteBriefLabelCache::instance()
{
    static ZRQuoteBriefLabelCache cache;
    return cache;
}

// Returns a copy, so a later put() or clear() cannot invalidate it. Reading does not renew an
// entry's place in the order.
std::optional<ZRQuoteBriefLabelCache::Entry> ZRQuoteBriefLabelCache::lookup(const QString &code) const
{
    const auto it = m_entries.constFind(code);
    if (it == m_entries.constEnd())
        return std::nullopt;
    return *it;
}

void ZRQuoteBriefLabelCache::put(const QString &code, const ZRQuoteLabel &label, const QJsonObject &quote)
{
    Entry entry{label, {}};
    for (const char *key : kBriefSeedKeys) {
        const auto it = quote.constFind(QLatin1String(key));
        if (it != quote.constEnd())
            entry.seed.insert(QLatin1String(key), *it);
    }
    // Removing the code first keeps it in the order once, so the list and the map stay the same
    // size.
    m_order.removeOne(code);
    m_order.append(code);
    m_entries.insert(code, std::move(entry));
    while (m_order.size() > kCapacity)
        m_entries.remove(m_order.takeFirst());
}

void ZRQuoteBriefLabelCache::clear()
{
    m_entries.clear();
    m_order.clear();
    // Lets a holder of an earlier generation() value notice that the cache was emptied since.
    ++m_generation;
}
