#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>

#include <mutex>

class QTimer;
class QWebSocket;
class QWebSocketServer;

// Scripted WebSocket server on 127.0.0.1: records every opening handshake and
// every text frame received, sends frames and heartbeats, closes or drops
// connections. Lives on the thread that created it.
class ZRTestWsServer : public QObject
{
    Q_OBJECT
public:
    struct Handshake
    {
        int connectionId = 0;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray header(const QByteArray &name) const;
    };
    struct Frame
    {
        int connectionId = 0;
        QString text;
    };

    explicit ZRTestWsServer(QObject *parent = nullptr);
    ~ZRTestWsServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. May be called again after close().
    bool listen(quint16 port = 0);
    // Stops accepting; open connections stay.
    void close();
    quint16 port() const;
    // "ws://127.0.0.1:<port>" followed by the path.
    QString url(const QString &path = QStringLiteral("/")) const;

    // Sends to every open connection.
    void sendText(const QString &text);
    // The platform's heartbeat frame {"topic":"hb","hbValue":<value>}.
    void sendHeartbeat(qint64 value);
    // Repeats sendHeartbeat(value) every interval; 0 stops.
    void setHeartbeat(int intervalMs, qint64 value);
    // Closing handshake with that code on every open connection.
    void closeAll(int code = 1000);
    // Drops every open connection without a closing handshake.
    void dropAll();

    int openCount() const;
    int connectionCount() const; // accepted since construction
    QList<Handshake> handshakes() const;
    QList<Frame> frames() const;
    // The received frames' texts, in order.
    QStringList texts() const;
    void clearFrames();

Q_SIGNALS:
    void clientConnected(int connectionId);
    void clientDisconnected(int connectionId);
    void textReceived(int connectionId, const QString &text);

private:
    void onNewConnection();

    QWebSocketServer *m_server;
    QTimer *m_heartbeat;
    qint64 m_heartbeatValue = 0;
    int m_nextId = 1;
    QMap<int, QWebSocket *> m_open;
    mutable std::mutex m_mutex;
    QList<Handshake> m_handshakes;
    QList<Frame> m_frames;
};
