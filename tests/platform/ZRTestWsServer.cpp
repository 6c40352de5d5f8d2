/*
 * Accepts WebSocket clients on the loopback address, keeps a log of their handshakes and text
 * frames, and pushes text back to them. Accepting a connection gives it an id, logs its handshake
 * and wires its signals, and the id then tags its frames and its entry among the open sockets.
 * Only the two logs are guarded by the mutex; the open sockets, ids and timer rely on the object's
 * own thread.
 */
#include "platform/ZRTestWsServer.h"

#include <QHostAddress>
#include <QNetworkRequest>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

QByteArray ZRTestWsServer::Handshake::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        // The first match wins, and an absent header gives the same empty result as one with an
        // empty value.
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

ZRTestWsServer::ZRTestWsServer(QObject *parent)
    : QObject(parent),
      m_server(new QWebSocketServer(QStringLiteral("zr-test-platform"), QWebSocketServer::NonSecureMode, this)),
      m_heartbeat(new QTimer(this))
{
    connect(m_server, &QWebSocketServer::newConnection, this, &ZRTestWsServer::onNewConnection);
    connect(m_heartbeat, &QTimer::timeout, this, [this] { sendHeartbeat(m_heartbeatValue); });
}

ZRTestWsServer::~ZRTestWsServer()
{
    m_heartbeat->stop();
    // Child sockets outlive the members, since QObject deletes children last; a late disconnected
    // signal would otherwise reach the destroyed map.
    for (QWebSocket *socket : std::as_const(m_open))
        socket->disconnect(this);
}

bool ZRTestWsServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

void ZRTestWsServer::close()
{
    m_server->close();
}

quint16 ZRTestWsServer::port() const
{
    return m_server->serverPort();
}

QString ZRTestWsServer::url(const QString &path) const
{
    // The path goes in last, so a percent escape in it such as %20 isn't taken for a placeholder.
    return QStringLiteral("ws://127.0.0.1:%1%2").arg(port()).arg(path);
}

void ZRTestWsServer::sendText(const QString &text)
{
    for (QWebSocket *socket : std::as_const(m_open))
        socket->sendTextMessage(text);
}

void ZRTestWsServer::sendHeartbeat(qint64 value)
{
    sendText(QStringLiteral("{\"topic\":\"hb\",\"hbValue\":%1}").arg(value));
}

void ZRTestWsServer::setHeartbeat(int intervalMs, qint64 value)
{
    // The timer reads this value at each timeout, so a further call changes the value and restarts
    // the interval.
    m_heartbeatValue = value;
    if (intervalMs > 0)
        m_heartbeat->start(intervalMs);
    else
        m_heartbeat->stop();
}

void ZRTestWsServer::closeAll(int code)
{
    // Closing may run the disconnected handler at once, which removes from m_open; the loop
    // therefore walks a copy.
    const auto open = m_open;
    for (QWebSocket *socket : open)
        socket->close(QWebSocketProtocol::CloseCode(code));
}

void ZRTestWsServer::dropAll()
{
    const auto open = m_open;
    for (QWebSocket *socket : open)
        socket->abort();
}

int ZRTestWsServer::openCount() const
{
    return int(m_open.size());
}

int ZRTestWsServer::connectionCount() const
{
    // Ids start at 1, so after three accepted connections m_nextId is 4 and the count 3, whether
    // or not they are still open.
    return m_nextId - 1;
}

QList<ZRTestWsServer::Handshake> ZRTestWsServer::handshakes() const
{
    std::lock_guard lock(m_mutex);
    return m_handshakes;
}

QList<ZRTestWsServer::Frame> ZRTestWsServer::frames() const
{
    std::lock_guard lock(m_mutex);
    return m_frames;
}

QStringList ZRTestWsServer::texts() const
{
    std::lock_guard lock(m_mutex);
    QStringList out;
    for (const Frame &f : m_frames)
        out << f.text;
    return out;
}

void ZRTestWsServer::clearFrames()
{
    std::lock_guard lock(m_mutex);
    m_frames.clear();
}

void ZRTestWsServer::onNewConnection()
{
    while (QWebSocket *socket = m_server->nextPendingConnection()) {
        const int id = m_nextId++;
        socket->setParent(this);
        Handshake handshake;
        handshake.connectionId = id;
        const QNetworkRequest request = socket->request();
        handshake.path = request.url().path(QUrl::FullyEncoded).toUtf8();
        for (const QByteArray &name : request.rawHeaderList())
            handshake.headers.append({name, request.rawHeader(name)});
        {
            // Logged before clientConnected goes out, so its slots already find the handshake.
            std::lock_guard lock(m_mutex);
            m_handshakes.append(handshake);
        }
        m_open.insert(id, socket);
        connect(socket, &QWebSocket::textMessageReceived, this, [this, id](const QString &text) {
            {
                // The lock ends before the signal: a slot calling texts() or clearFrames() would
                // otherwise deadlock on this non-recursive mutex.
                std::lock_guard lock(m_mutex);
                m_frames.append({id, text});
            }
            Q_EMIT textReceived(id, text);
        });
        connect(socket, &QWebSocket::disconnected, this, [this, id, socket] {
            m_open.remove(id);
            // Deletion waits for the event loop because the socket is still emitting this signal.
            socket->deleteLater();
            Q_EMIT clientDisconnected(id);
        });
        Q_EMIT clientConnected(id);
    }
}
