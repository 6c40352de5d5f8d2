#pragma once

#include "ZRUIKit/ZRUIKitGlobal.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <string>

class IZRSecuritySearchService;

// Securities' names in the client's language for the lists whose rows carry
// the gateway's name: what the security directory (or the platform's search)
// calls a market's code. An unknown code is looked up once, one at a time;
// `changed` follows when the codes asked for so far are all answered. Names
// are kept for every language, so a language switch needs no new lookup;
// logging out forgets them (the next server may name them otherwise). Main
// thread only.
class ZRUIKIT_EXPORT ZRSecurityNames : public QObject
{
    Q_OBJECT
public:
    static ZRSecurityNames *instance();

    // The name in the client's language, else `fallback`. Without a market or
    // a code, `fallback` and no lookup.
    QString nameOf(const std::string &market, const std::string &code, const QString &fallback);

Q_SIGNALS:
    void changed();

private:
    ZRSecurityNames();
    ~ZRSecurityNames() override;

    void lookUpNext();
    void clear();

    // "market:CODE" -> simplified, traditional and English name (empty: none known).
    QHash<QString, std::array<QString, 3>> m_names;
    QStringList m_queue;
    IZRSecuritySearchService *m_asking = nullptr; // the service of the lookup under way
    quint64 m_generation = 0;                     // drops answers from before a clear
    bool m_learned = false;                       // a name came in since the last `changed`
};
