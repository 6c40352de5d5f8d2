#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <list>
#include <string>

class IZRSecuritySearchService;

// Securities' names in the client's language for the lists whose rows carry
// the gateway's name: what the security directory (or the platform's search)
// calls a market's code. Only the directory's markets are asked for: the
// search knows no other. An unknown code is looked up one at a time; the
// codes asked for while lookups run make one batch, and `changed` follows
// once, on a later turn, when a batch is all answered and taught a new name.
// A failed lookup is asked for again when the code is shown after
// kRetryAfterMs. Names are kept for every language, so a language switch
// needs no new lookup, and for the codes used last, up to kCapacity of them;
// a name used since the batch began is never dropped for a new one (the new
// one is then not kept, and asked for again like a failure), so lists that
// show more codes than that settle. Logging out forgets them all (the next
// server may name them otherwise). Main thread only.
class ZRUIKIT_EXPORT ZRSecurityNames : public QObject
{
    Q_OBJECT
public:
    // Names kept, and codes waiting for a lookup, at most.
    static constexpr qsizetype kCapacity = 4096;
    static constexpr qint64 kRetryAfterMs = 60 * 1000;

    static ZRSecurityNames *instance();

    // The name in the client's language, else `fallback`. Without a market or
    // a code, or of a market outside the directory, `fallback` and no lookup.
    QString nameOf(const std::string &market, const std::string &code, const QString &fallback);

    // Whether a batch of lookups is under way: from the first code asked for
    // until the batch is all answered and its `changed`, if any, is sent.
    bool isLookingUp() const;

    // Milliseconds of a steady clock; null: the system's.
    void setClock(std::function<qint64()> nowMs);

Q_SIGNALS:
    void changed();

private:
    struct Entry
    {
        std::array<QString, 3> names; // simplified, traditional, English (empty: none known)
        std::list<QString>::iterator use;
        quint64 usedInBatch = 0;
    };

    ZRSecurityNames();
    ~ZRSecurityNames() override;

    void ask(const QString &key);
    void use(Entry &entry);
    // True when it taught a name not known before.
    bool learn(const QString &key, const std::array<QString, 3> &names);
    void askLater(const QString &key);
    qint64 now() const;
    void lookUpNext();
    void finishBatch();
    void clear();

    QHash<QString, Entry> m_names; // "market:CODE"
    std::list<QString> m_uses;     // the keys of m_names, used last first
    QStringList m_queue;
    QSet<QString> m_waiting;                      // queued or being looked up
    QHash<QString, qint64> m_retryAt;             // not asked for again before then
    QString m_askingKey;                          // the lookup under way
    IZRSecuritySearchService *m_asking = nullptr; // its service
    quint64 m_generation = 0;                     // drops answers from before a clear
    quint64 m_batch = 1;                          // the batch under way, or the next one
    bool m_batchOpen = false;                     // a code was queued since the last batch ended
    bool m_learned = false;                       // a name came in since the last `changed`
    std::function<qint64()> m_clock;
};
