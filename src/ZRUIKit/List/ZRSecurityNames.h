#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <list>
#include <string>

class IZRSecuritySearchService;

// Securities' names in the client's language for the lists whose rows carry
// the gateway's name: what the security directory (or the platform's search)
// calls a market's code. Only the directory's markets are asked for: the
// search knows no other. An unknown code is looked up one at a time; the
// codes asked for while lookups run make one batch, and `changed` follows
// once when a batch is all answered and taught a name. A failed lookup is
// forgotten, so the code is asked for again the next time it is shown.
// Names are kept for every language, so a language switch needs no new
// lookup, and for the codes used last, up to kCapacity of them; logging out
// forgets them (the next server may name them otherwise). Main thread only.
class ZRUIKIT_EXPORT ZRSecurityNames : public QObject
{
    Q_OBJECT
public:
    // Names kept, and codes waiting for a lookup, at most.
    static constexpr qsizetype kCapacity = 4096;

    static ZRSecurityNames *instance();

    // The name in the client's language, else `fallback`. Without a market or
    // a code, or of a market outside the directory, `fallback` and no lookup.
    QString nameOf(const std::string &market, const std::string &code, const QString &fallback);

Q_SIGNALS:
    void changed();

private:
    struct Entry
    {
        std::array<QString, 3> names; // simplified, traditional, English (empty: none known)
        std::list<QString>::iterator use;
    };

    ZRSecurityNames();
    ~ZRSecurityNames() override;

    void learn(const QString &key, const std::array<QString, 3> &names);
    void lookUpNext();
    void finishBatch();
    void clear();

    QHash<QString, Entry> m_names; // "market:CODE"
    std::list<QString> m_uses;     // the keys of m_names, used last first
    QStringList m_queue;
    QSet<QString> m_waiting;                      // queued or being looked up
    QString m_askingKey;                          // the lookup under way
    IZRSecuritySearchService *m_asking = nullptr; // its service
    quint64 m_generation = 0;                     // drops answers from before a clear
    bool m_learned = false;                       // a name came in since the last `changed`
};
