#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <optional>

class ZRTestHttpServer;
class ZRTestTradeGateway;
class ZRTestUserCentre;

// The platform program's state file ("--state-file"): what a client logged in
// to the platform needs to find again when the program is killed and started
// again on the same ports: the user centre's users' salts, sessions and trade
// sessions, the moment its accounts were generated at, the brokerage's
// changed orders and booked fills, and the trade gateway's order journal. Written whole and atomically (owner-only) after every HTTP reply and
// every order change that altered it, so a kill at any moment leaves the last
// complete state. Main thread.
class ZRTestPlatformState : public QObject
{
    Q_OBJECT
public:
    ZRTestPlatformState(QString path, ZRTestUserCentre &userCentre, ZRTestTradeGateway &trade,
                        QObject *parent = nullptr);

    // Reads the file; true also when there is none yet, false when it is
    // there but not a state.
    bool load();
    // The moment the first start's accounts stood at (what it generated was
    // as of then): the services are set up again as of it. None before the
    // first save.
    std::optional<qint64> accountsMoment() const;
    // Applies what load() read to services set up as at the first start.
    void apply();
    // load() and apply() at once.
    bool restore();
    // Saves at the next turn of the event loop; calls in between save once.
    void saveSoon();
    // Writes the state now unless it equals the last one written.
    bool save();
    // Saves after every reply of the server.
    void watch(ZRTestHttpServer &server);

    // The whole state as the file holds it.
    QJsonObject snapshot() const;

    // When the program first started with this file (epoch ms), as load()
    // read it: markets put at moments of their own (--market-clock) were put
    // there at that moment, so a restart runs their clocks on. None without a
    // file or a start in it.
    std::optional<qint64> firstStart() const;
    void setFirstStart(qint64 msecsSinceEpoch) { m_firstStartMs = msecsSinceEpoch; }

private:
    QString m_path;
    ZRTestUserCentre &m_userCentre;
    ZRTestTradeGateway &m_trade;
    QByteArray m_written;
    QJsonObject m_loaded;
    bool m_savePending = false;
    qint64 m_firstStartMs = 0;
};
