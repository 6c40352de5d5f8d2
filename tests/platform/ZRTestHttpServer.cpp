#include "platform/ZRTestHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <optional>

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

bool hasHeader(const QList<QPair<QByteArray, QByteArray>> &headers, const QByteArray &name)
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

enum class ParseResult { Incomplete, Bad, Complete };

// De-chunks a chunked body starting at `from`; returns the offset after the
// terminating chunk, or nullopt while incomplete. A malformed size gives -1.
std::optional<qsizetype> readChunked(const QByteArray &buf, qsizetype from, QByteArray &body)
{
    qsizetype pos = from;
    for (;;) {
        const qsizetype eol = buf.indexOf("\r\n", pos);
        if (eol < 0)
            return std::nullopt;
        QByteArray sizeText = buf.mid(pos, eol - pos);
        const qsizetype semi = sizeText.indexOf(';');
        if (semi >= 0)
            sizeText.truncate(semi);
        bool ok = false;
        const qsizetype size = sizeText.trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0)
            return qsizetype(-1);
        pos = eol + 2;
        if (size == 0) {
            // Skip trailers up to the empty line.
            for (;;) {
                const qsizetype end = buf.indexOf("\r\n", pos);
                if (end < 0)
                    return std::nullopt;
                const bool empty = end == pos;
                pos = end + 2;
                if (empty)
                    return pos;
            }
        }
        if (buf.size() < pos + size + 2)
            return std::nullopt;
        body += buf.mid(pos, size);
        pos += size + 2;
    }
}

ParseResult parseRequest(const QByteArray &buf, ZRTestHttpRequest &req, qsizetype &consumed)
{
    const qsizetype headEnd = buf.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return buf.size() > 1024 * 1024 ? ParseResult::Bad : ParseResult::Incomplete;
    const QList<QByteArray> lines = buf.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3)
        return ParseResult::Bad;
    req.method = requestLine[0];
    req.target = requestLine[1];
    req.version = requestLine[2];
    const qsizetype q = req.target.indexOf('?');
    req.path = q < 0 ? req.target : req.target.left(q);
    req.query = q < 0 ? QByteArray() : req.target.mid(q + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return ParseResult::Bad;
        req.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
    const qsizetype bodyStart = headEnd + 4;
    if (req.header("Transfer-Encoding").toLower().contains("chunked")) {
        const auto end = readChunked(buf, bodyStart, req.body);
        if (!end)
            return ParseResult::Incomplete;
        if (*end < 0)
            return ParseResult::Bad;
        consumed = *end;
        return ParseResult::Complete;
    }
    bool ok = true;
    const QByteArray lengthText = req.header("Content-Length");
    const qsizetype length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&ok);
    if (!ok || length < 0)
        return ParseResult::Bad;
    if (buf.size() < bodyStart + length)
        return ParseResult::Incomplete;
    req.body = buf.mid(bodyStart, length);
    consumed = bodyStart + length;
    return ParseResult::Complete;
}

} // namespace

// One accepted connection: requests are answered one after another, so a
// delayed or slow reply holds back what the client pipelined behind it.
class ZRTestHttpServer::Connection : public QObject
{
public:
    Connection(ZRTestHttpServer *server, QTcpSocket *socket, int id)
        : QObject(server), m_server(server), m_socket(socket), m_id(id)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this] {
            m_buffer += m_socket->readAll();
            processNext();
        });
        connect(socket, &QTcpSocket::disconnected, this, [this] {
            finishPending();
            deleteLater();
        });
    }

private:
    void processNext()
    {
        if (m_pending >= 0 || m_buffer.isEmpty())
            return;
        ZRTestHttpRequest req;
        qsizetype consumed = 0;
        switch (parseRequest(m_buffer, req, consumed)) {
        case ParseResult::Incomplete:
            // Clients such as curl hold a large body back until told to go on.
            if (!m_continued && req.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0) {
                m_continued = true;
                m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
            }
            return;
        case ParseResult::Bad:
            m_buffer.clear();
            m_socket->write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            m_socket->disconnectFromHost();
            return;
        case ParseResult::Complete:
            break;
        }
        m_buffer.remove(0, consumed);
        m_continued = false;
        req.connectionId = m_id;
        m_pending = m_server->record(req);
        Q_EMIT m_server->requestReceived(m_pending);
        ZRTestHttpReply reply = m_server->replyFor(req);
        // A HEAD answer names the length of its body and sends none.
        if (req.method == "HEAD" && !reply.chunked) {
            if (!hasHeader(reply.headers, "Content-Length"))
                reply.withHeader("Content-Length", QByteArray::number(reply.body.size()));
            reply.body.clear();
        }
        if (reply.held && !m_server->m_heldReleased)
            connect(m_server, &ZRTestHttpServer::heldReleased, this, [this, reply] { startAfterDelay(reply); },
                    Qt::SingleShotConnection);
        else
            startAfterDelay(reply);
    }

    void startAfterDelay(const ZRTestHttpReply &reply)
    {
        if (reply.delayMs > 0)
            QTimer::singleShot(reply.delayMs, this, [this, reply] { start(reply); });
        else
            start(reply);
    }

    void start(const ZRTestHttpReply &reply)
    {
        if (reply.dropBeforeReply) {
            finishPending();
            m_socket->abort();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' '
            + (reply.reason.isEmpty() ? reasonPhrase(reply.status) : reply.reason) + "\r\n";
        for (const auto &h : reply.headers)
            head += h.first + ": " + h.second + "\r\n";
        if (reply.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else if (!hasHeader(reply.headers, "Content-Length"))
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        if (reply.closeAfterReply)
            head += "Connection: close\r\n";
        head += "\r\n";
        m_socket->write(head);
        writePiece(reply, 0);
    }

    void writePiece(const ZRTestHttpReply &reply, qsizetype offset)
    {
        const qsizetype pieceSize = reply.pieceSize > 0 ? reply.pieceSize : reply.body.size();
        while (offset < reply.body.size()) {
            QByteArray piece = reply.body.mid(offset, pieceSize);
            bool drop = false;
            if (reply.dropAfterBodyBytes >= 0 && offset + piece.size() >= reply.dropAfterBodyBytes) {
                piece.truncate(reply.dropAfterBodyBytes - offset);
                drop = true;
            }
            if (!piece.isEmpty())
                m_socket->write(reply.chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece);
            offset += piece.size();
            if (drop) {
                finishPending();
                m_socket->disconnectFromHost();
                return;
            }
            if (reply.pieceDelayMs > 0 && offset < reply.body.size()) {
                QTimer::singleShot(reply.pieceDelayMs, this, [this, reply, offset] { writePiece(reply, offset); });
                return;
            }
        }
        if (reply.dropAfterBodyBytes >= 0) {
            finishPending();
            m_socket->disconnectFromHost();
            return;
        }
        if (reply.chunked)
            m_socket->write("0\r\n\r\n");
        finishPending();
        if (reply.closeAfterReply) {
            m_socket->disconnectFromHost();
            return;
        }
        processNext();
    }

    void finishPending()
    {
        if (m_pending < 0)
            return;
        const int index = m_pending;
        m_pending = -1;
        Q_EMIT m_server->replyFinished(index);
    }

    ZRTestHttpServer *m_server;
    QTcpSocket *m_socket;
    int m_id;
    QByteArray m_buffer;
    int m_pending = -1;
    bool m_continued = false;
};

ZRTestHttpServer::ZRTestHttpServer(QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &ZRTestHttpServer::onNewConnection);
}

ZRTestHttpServer::~ZRTestHttpServer() = default;

bool ZRTestHttpServer::listen(quint16 port)
{
    m_clock.start();
    return m_server->listen(QHostAddress::LocalHost, port);
}

void ZRTestHttpServer::close()
{
    m_server->close();
}

quint16 ZRTestHttpServer::port() const
{
    return m_server->serverPort();
}

QByteArray ZRTestHttpServer::url(const QByteArray &path) const
{
    return "http://127.0.0.1:" + QByteArray::number(port()) + path;
}

void ZRTestHttpServer::route(const QByteArray &method, const QByteArray &path, Handler handler)
{
    std::lock_guard lock(m_mutex);
    for (auto &r : m_routes) {
        if (!r.prefix && r.method == method && r.path == path) {
            r.handler = std::move(handler);
            return;
        }
    }
    m_routes.push_back({method, path, std::move(handler), false});
}

void ZRTestHttpServer::routePrefix(const QByteArray &method, const QByteArray &prefix, Handler handler)
{
    std::lock_guard lock(m_mutex);
    for (auto &r : m_routes) {
        if (r.prefix && r.method == method && r.path == prefix) {
            r.handler = std::move(handler);
            return;
        }
    }
    m_routes.push_back({method, prefix, std::move(handler), true});
}

void ZRTestHttpServer::enqueue(const ZRTestHttpReply &reply, const QByteArray &path)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back({reply, path});
}

int ZRTestHttpServer::queuedCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_queue.size());
}

void ZRTestHttpServer::releaseHeld()
{
    m_heldReleased = true;
    Q_EMIT heldReleased();
}

QList<ZRTestHttpRequest> ZRTestHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int ZRTestHttpServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_requests.size());
}

void ZRTestHttpServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

int ZRTestHttpServer::connectionCount() const
{
    std::lock_guard lock(m_mutex);
    return m_connections;
}

void ZRTestHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // A reply's head and body are separate writes: with Nagle on, the body
        // would wait for the client's delayed acknowledgement (tens of ms),
        // a stall no production server has.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        int id;
        {
            std::lock_guard lock(m_mutex);
            id = ++m_connections;
        }
        new Connection(this, socket, id);
    }
}

int ZRTestHttpServer::record(ZRTestHttpRequest &request)
{
    std::lock_guard lock(m_mutex);
    request.index = int(m_requests.size());
    request.receivedAtMs = m_clock.elapsed();
    m_requests.append(request);
    return request.index;
}

ZRTestHttpReply ZRTestHttpServer::replyFor(const ZRTestHttpRequest &request)
{
    Handler handler;
    {
        std::lock_guard lock(m_mutex);
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
            if (it->path.isEmpty() || it->path == request.path) {
                ZRTestHttpReply reply = it->reply;
                m_queue.erase(it);
                return reply;
            }
        }
        for (const auto &r : m_routes) {
            if (!r.prefix && r.method == request.method && r.path == request.path) {
                handler = r.handler;
                break;
            }
        }
        for (const auto &r : m_routes) {
            if (!handler && r.prefix && r.method == request.method && request.path.startsWith(r.path)) {
                handler = r.handler;
                break;
            }
        }
    }
    // Handlers run unlocked: they may enqueue or read the record themselves.
    if (handler)
        return handler(request);
    return ZRTestHttpReply::text(404, "not found");
}
