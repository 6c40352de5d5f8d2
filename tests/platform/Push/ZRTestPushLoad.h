#pragma once

#include "platform/Market/ZRTestMinutePath.h"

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
// them. A code keeps only its current day's minutes, the close before it and
// the volume of the minutes done, so a round neither draws a day again nor
// sums it again, and the walk's path goes back to the shared, capped ones.
// Without codes it does nothing.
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
        QDate day;                  // the trading day of `minutes`
        QList<ZRTestMinute> minutes; // raw prices
        qint64 preClose = 0;        // thousandths
        int minutesSummed = 0;      // the minutes in `volume`
        qint64 volume = 0;
    };

    void generate();
    // The code's walk on `day`; null while the round has started its quota of
    // days (each start reads the code's price walk).
    Walk *walkOf(const QString &code, const QDate &day, int &startsLeft);

    ZRTestPushServer &m_push;
    QSet<QString> m_codes;
    std::unordered_map<QString, Walk> m_walks; // one per code of m_codes at most
    QTimer *m_timer;
};
