#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

class QTimer;
class ZRTestPushServer;

// The generated watch-list codes (--watch-list-rows) as a load: their quotes
// ("qt" and "mqt", the same fields as ZRTestPushServer::quoteAt) pushed ten
// times a second by a generator of their own, a walk of whole ticks from each
// code's quote at its subscription, whatever the interval of the server's own
// generator. That one rebuilds the day's price walk for every quote, too slow
// for a thousand rows, and keeps quiet about them. Without codes it does nothing.
class ZRTestPushLoad : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 100;

    ZRTestPushLoad(ZRTestPushServer &push, const QStringList &codes, int intervalMs = kIntervalMs,
                   QObject *parent = nullptr);

private:
    struct Walk
    {
        qint64 price = 0; // thousandths, as the quote's "price" with "power" 3
        qint64 preClose = 0;
        qint64 volume = 0;
        quint32 seed = 0;
    };

    void generate();
    // The code's walk, started from its live quote; null while the round has
    // started its quota of walks (each start rebuilds the code's price walk).
    Walk *walkOf(const QString &code, qint64 now, int &startsLeft);

    ZRTestPushServer &m_push;
    QSet<QString> m_codes;
    QHash<QString, Walk> m_walks;
    QTimer *m_timer;
};
