#pragma once

// Codes, each once, in the order they were first added: the code list of a
// push event, the same for the same arrivals however they were batched.
#include <QSet>
#include <QString>
#include <QStringList>

class ZRPushCodeList
{
public:
    void add(const QString &code)
    {
        if (!m_seen.contains(code)) {
            m_seen.insert(code);
            m_codes.append(code);
        }
    }
    void add(const QStringList &codes)
    {
        for (const QString &code : codes)
            add(code);
    }
    const QStringList &codes() const { return m_codes; }
    bool isEmpty() const { return m_codes.isEmpty(); }

private:
    QStringList m_codes;
    QSet<QString> m_seen;
};
