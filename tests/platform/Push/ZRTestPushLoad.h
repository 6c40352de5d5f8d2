#pragma once

#include "platform/Market/ZRTestPriceWalk.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <unordered_map>

class QTimer;
class ZRTestPushServer;

// The generated watch-list codes (--watch-list-rows) as a load: their quotes
// ("qt" and "mqt", the same fields as ZRTestPushServer::quoteAt) pushed ten
// times a second by a generator of their own, whatever the interval of the
// server's own generator, which builds a whole quote for every push, too slow
// for a thousand rows, and keeps quiet about them. The prices are the
// codes' price walks at the server clock's moment, as the quotes API answers
// them; each code's walk is kept (one path and its day's minutes per code),
// so a round reads them without drawing a day again. Without codes it does
// nothing.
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
        ZRTestPriceWalk walk;
        QDate day;             // the trading day `preClose` stands before
        qint64 preClose = 0;   // thousandths
    };

    void generate();
    // The code's walk; null while the round has started its quota of walks
    // (each start builds the code's price walk).
    Walk *walkOf(const QString &code, int &startsLeft);

    ZRTestPushServer &m_push;
    QSet<QString> m_codes;
    std::unordered_map<QString, Walk> m_walks; // one per code of m_codes at most
    QTimer *m_timer;
};
