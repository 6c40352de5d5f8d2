/*
 * Registers one POST handler that judges an upload, picks the reply status, records the upload and
 * then signals its index; the accessors let a test read the record afterwards. Requests arrive on
 * the server's thread while a test may call from another, so the mode, the delay and the upload
 * list are reached only under m_mutex. The path and token are set in the constructor and not
 * changed later, so they are read without it.
 */
#include "platform/Analytics/ZRTestAnalyticsCollector.h"

#include "platform/ZRTestHttpServer.h"

#include <QJsonDocument>
#include <QUrlQuery>

#include <zlib.h>

ZRTestAnalyticsCollector::ZRTestAnalyticsCollector(ZRTestHttpServer &server, const QByteArray &path,
                                                   const QByteArray &token, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_path(path)
    , m_token(token)
{
    // The handler captures this, so the collector has to outlive the route's use.
    m_server.route("POST", m_path, [this](const ZRTestHttpRequest &request) {
        Upload upload;
        upload.query = request.query;
        upload.contentType = request.header("Content-Type");
        upload.contentEncoding = request.header("Content-Encoding");
        upload.receivedAtMs = request.receivedAtMs;
        const QUrlQuery query(QString::fromUtf8(request.query));
        upload.tokenOk = query.hasQueryItem(QStringLiteral("token"))
            && query.queryItemValue(QStringLiteral("token"), QUrl::FullyDecoded).toUtf8() == m_token;
        bool inflated = false;
        const QByteArray json = inflateGzip(request.body, &inflated);
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        upload.decoded = inflated && doc.isArray();
        upload.events = doc.array();

        Mode mode;
        int slowDelayMs;
        {
            // Copied out together, so this upload keeps one mode and delay even if a test changes
            // them meanwhile.
            std::lock_guard lock(m_mutex);
            mode = m_mode;
            slowDelayMs = m_slowDelayMs;
        }
        // The first failed condition decides, so the modes act only on well-formed uploads: a
        // wrong token under ServerError gives 401, not 503. Slow keeps the 200 and only adds the
        // delay.
        ZRTestHttpReply reply = ZRTestHttpReply::text(200, R"({"code":0})", "application/json");
        if (!upload.tokenOk)
            reply.status = 401;
        else if (!upload.decoded || upload.contentEncoding != "gzip")
            reply.status = 400;
        else if (mode == Mode::ServerError)
            reply.status = 503;
        else if (mode == Mode::Refuse)
            reply.status = 400;
        else if (mode == Mode::Slow)
            reply.delayMs = slowDelayMs;
        upload.answeredStatus = reply.status;

        int index;
        {
            std::lock_guard lock(m_mutex);
            m_uploads.append(upload);
            index = int(m_uploads.size()) - 1;
        }
        // Emitted after the lock is released, so a directly connected slot can call uploads()
        // without deadlocking on the non-recursive mutex.
        Q_EMIT uploadReceived(index);
        return reply;
    });
}

QByteArray ZRTestAnalyticsCollector::url() const
{
    return m_server.url(m_path);
}

QByteArray ZRTestAnalyticsCollector::token() const
{
    return m_token;
}

void ZRTestAnalyticsCollector::setMode(Mode mode)
{
    std::lock_guard lock(m_mutex);
    m_mode = mode;
}

void ZRTestAnalyticsCollector::setSlowDelayMs(int delayMs)
{
    std::lock_guard lock(m_mutex);
    m_slowDelayMs = delayMs;
}

QList<ZRTestAnalyticsCollector::Upload> ZRTestAnalyticsCollector::uploads() const
{
    std::lock_guard lock(m_mutex);
    return m_uploads;
}

int ZRTestAnalyticsCollector::uploadCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_uploads.size());
}

QList<QJsonObject> ZRTestAnalyticsCollector::acceptedEvents() const
{
    std::lock_guard lock(m_mutex);
    QList<QJsonObject> events;
    for (const Upload &upload : m_uploads) {
        // A Slow upload is recorded as 200 before its delay has passed, so its events count at
        // once.
        if (upload.answeredStatus != 200)
            continue;
        for (const QJsonValue &event : upload.events)
            events.append(event.toObject());
    }
    return events;
}

void ZRTestAnalyticsCollector::clear()
{
    std::lock_guard lock(m_mutex);
    m_uploads.clear();
}

QByteArray ZRTestAnalyticsCollector::inflateGzip(const QByteArray &data, bool *ok)
{
    if (ok)
        *ok = false;
    if (data.isEmpty())
        return {};
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer are required.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    QByteArray out;
    char buffer[16384];
    int rc = Z_OK;
    // Each pass yields at most 16384 bytes, so 40000 bytes of output need at least three. A
    // truncated stream ends the loop with Z_BUF_ERROR once inflate can make no progress.
    while (rc == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END)
            break;
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
    }
    inflateEnd(&stream);
    // Only the stream end shows that the trailer's checksum and length matched; partial output is
    // dropped.
    if (rc != Z_STREAM_END)
        return {};
    if (ok)
        *ok = true;
    return out;
}
