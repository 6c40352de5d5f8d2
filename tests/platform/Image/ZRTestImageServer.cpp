/*
 * Keeps a record per picture name and answers HTTP requests from it. The setters change the record
 * and the route handler reads it as a request arrives, so a new body, status or delay counts from
 * the next request on. The handler also files the request's index in m_unfinished, and the
 * server's replyFinished signal takes it out and raises the finished count. One mutex guards both
 * tables. The PNG builders are static and use none of this state.
 */
#include "platform/Image/ZRTestImageServer.h"

#include "platform/ZRTestHttpServer.h"

#include <QtEndian>

#include <zlib.h>

namespace {

// One PNG chunk: length, type, data, CRC-32 of type and data.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    // The length counts the data alone, so IEND with no data writes 0 and comes to 12 bytes in
    // all.
    QByteArray chunk(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    const QByteArray typed = type + data;
    chunk += typed;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0L, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))),
                          crc.data());
    return chunk + crc;
}

// The IHDR data of an 8-bit RGBA picture, deflated, adaptive filtering, not interlaced.
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bits per channel
    header[9] = 6; // RGBA
    return header;
}

} // namespace

ZRTestImageServer::ZRTestImageServer(ZRTestHttpServer &server, const QByteArray &prefix, QObject *parent)
    : QObject(parent)
    , m_server(server)
    , m_prefix(prefix)
{
    connect(&m_server, &ZRTestHttpServer::replyFinished, this, [this](int index) {
        std::lock_guard lock(m_mutex);
        const auto it = m_unfinished.constFind(index);
        // The server may carry other routes too; an index not filed by serve() is passed over.
        if (it == m_unfinished.cend())
            return;
        ++m_images[it.value()].finished;
        m_unfinished.erase(it);
    });
}

QByteArray ZRTestImageServer::url(const QByteArray &name) const
{
    return m_server.url(m_prefix + name);
}

void ZRTestImageServer::addImage(const QByteArray &name, const QByteArray &bytes, const QByteArray &contentType)
{
    {
        // The lock ends before serve(), so m_mutex is not held while calling into the server,
        // whose handler takes the same non-recursive mutex.
        std::lock_guard lock(m_mutex);
        // An existing record keeps its status, delay and counts: a name set to 404 goes on failing
        // with the new bytes until setFailure(name, 200).
        Image &image = m_images[name];
        image.bytes = bytes;
        image.contentType = contentType;
    }
    serve(name);
}

void ZRTestImageServer::addHugePng(const QByteArray &name, quint32 width, quint32 height)
{
    addImage(name, pngHeaderOnly(width, height), "image/png");
}

void ZRTestImageServer::setDelayMs(const QByteArray &name, int delayMs)
{
    // Registers no route, so the name also needs addImage() or setFailure(), before or after.
    std::lock_guard lock(m_mutex);
    m_images[name].delayMs = delayMs;
}

void ZRTestImageServer::setFailure(const QByteArray &name, int status)
{
    {
        std::lock_guard lock(m_mutex);
        m_images[name].status = status;
    }
    serve(name);
}

int ZRTestImageServer::requestCount(const QByteArray &name) const
{
    std::lock_guard lock(m_mutex);
    return m_images.value(name).requests;
}

int ZRTestImageServer::finishedCount(const QByteArray &name) const
{
    std::lock_guard lock(m_mutex);
    return m_images.value(name).finished;
}

void ZRTestImageServer::serve(const QByteArray &name)
{
    m_server.route("GET", m_prefix + name, [this, name](const ZRTestHttpRequest &request) {
        std::lock_guard lock(m_mutex);
        Image &image = m_images[name];
        ++image.requests;
        m_unfinished.insert(request.index, name);
        ZRTestHttpReply reply;
        if (image.status == 0) {
            reply.dropBeforeReply = true;
        } else if (image.status != 200) {
            reply = ZRTestHttpReply::text(image.status, "no image");
        } else {
            reply = ZRTestHttpReply::text(200, image.bytes, image.contentType);
        }
        // Set last because text() replaces the whole reply; a dropped connection carries the delay
        // too.
        reply.delayMs = image.delayMs;
        return reply;
    });
}

// The result is 59 bytes whatever the size: signature 8, IHDR 25, IDAT 14, IEND 12.
QByteArray ZRTestImageServer::pngHeaderOnly(quint32 width, quint32 height)
{
    // Readers stop at the first IDAT to report the header; this one holds the
    // start of a deflate stream and nothing more.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", pngHeader(width, height)) +
           pngChunk("IDAT", QByteArray("\x78\x9c", 2)) + pngChunk("IEND", {});
}

QByteArray ZRTestImageServer::png(quint32 width, quint32 height, const std::function<quint32(quint32, quint32)> &pixel)
{
    // Each row: filter byte 0 (none), then the pixels.
    QByteArray raw;
    // Widened before multiplying, so a big picture does not overflow 32 bits; 2 x 3 pixels need 3
    // * (1 + 8) = 27 bytes.
    raw.reserve(qsizetype(height) * (1 + 4 * qsizetype(width)));
    for (quint32 y = 0; y < height; ++y) {
        raw.append('\0');
        for (quint32 x = 0; x < width; ++x) {
            char rgba[4];
            qToBigEndian<quint32>(pixel(x, y), rgba);
            raw.append(rgba, 4);
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(packedSize), '\0');
    // compress() replaces packedSize, at first the upper bound, with the real length that
    // truncate() cuts to; on failure the caller gets an empty array.
    if (compress(reinterpret_cast<Bytef *>(packed.data()), &packedSize, reinterpret_cast<const Bytef *>(raw.constData()),
                 uLong(raw.size())) != Z_OK)
        return {};
    packed.truncate(qsizetype(packedSize));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", pngHeader(width, height)) + pngChunk("IDAT", packed) +
           pngChunk("IEND", {});
}
