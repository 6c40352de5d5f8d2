#pragma once

// Labels and security-type keys of recently fetched codes, so that a newly
// started brief repository classifies its security before the first fetch
// returns. One per process, main thread only; emptied at login and logout.

#include "ZRUIKit/ZRUIKitGlobal.h"

#include "ZRBizData/Quote/Model/ZRQuoteLabel.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class ZRUIKIT_EXPORT ZRQuoteBriefLabelCache
{
public:
    struct Entry {
        ZRQuoteLabel label;
        QJsonObject seed; // the quote's "first", "second", "third" and "secType"
    };

    static constexpr int kCapacity = 200;

    static ZRQuoteBriefLabelCache &instance();

    std::optional<Entry> lookup(const QString &code) const;
    // Stores the code last; evicts the codes stored longest ago beyond the capacity.
    void put(const QString &code, const ZRQuoteLabel &label, const QJsonObject &quote);
    void clear();
    quint64 generation() const { return m_generation; }
    int size() const { return int(m_order.size()); }

private:
    ZRQuoteBriefLabelCache() = default;

    QHash<QString, Entry> m_entries;
    QStringList m_order; // least recently stored first
    quint64 m_generation = 0;
};
