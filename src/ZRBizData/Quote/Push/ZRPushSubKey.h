#pragma once

// One subscription on the push channel: a topic and a code (a security, a
// market for "mkt", or empty for a topic-level key such as "trade").
#include <QHash>
#include <QString>

#include <tuple>

struct ZRPushSubKey
{
    QString code;
    QString topic;

    friend bool operator==(const ZRPushSubKey &a, const ZRPushSubKey &b)
    {
        return a.code == b.code && a.topic == b.topic;
    }
    friend bool operator<(const ZRPushSubKey &a, const ZRPushSubKey &b)
    {
        return std::tie(a.code, a.topic) < std::tie(b.code, b.topic);
    }
};

inline size_t qHash(const ZRPushSubKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.code, key.topic);
}
