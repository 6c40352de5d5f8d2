/*
 * Answers download requests with stored bytes or, for avatar ids, with a picture drawn on the
 * spot. attach() ties the route to answer(), which notes the id and then searches what put()
 * stored. The route's handler holds a plain pointer to this object, so the object must live as
 * long as the server can call it. One mutex covers both the objects and the list of ids.
 */
#include "platform/ObjectStorage/ZRTestObjectStorage.h"

#include "platform/Image/ZRTestImageServer.h"
#include "platform/ZRTestHttpRequest.h"
#include "platform/ZRTestHttpServer.h"

#include <QUrlQuery>

void ZRTestObjectStorage::attach(ZRTestHttpServer &server)
{
    server.route("GET", kDownloadPath, [this](const ZRTestHttpRequest &request) { return answer(request); });
}

void ZRTestObjectStorage::put(const QByteArray &id, const QByteArray &bytes, const QByteArray &contentType)
{
    std::lock_guard lock(m_mutex);
    m_objects.insert(id, {bytes, contentType});
}

QList<QByteArray> ZRTestObjectStorage::requestedIds() const
{
    std::lock_guard lock(m_mutex);
    return m_requested;
}

QByteArray ZRTestObjectStorage::avatarPng(quint64 uin)
{
    constexpr quint32 kSide = 96;
    // A muted colour per user; the disc is that colour halfway to white.
    const quint32 r = 0x40 + quint32(uin * 37 % 0x60);
    // The remainder stays below 0x60, so even the blue channel ends at 0xDF and no channel spills
    // into its neighbour when shifted into the pixel.
    const quint32 g = 0x60 + quint32(uin * 53 % 0x60);
    const quint32 b = 0x80 + quint32(uin * 71 % 0x60);
    const auto lighter = [](quint32 c) { return c + (0xFF - c) / 2; };
    const quint32 back = r << 24 | g << 16 | b << 8 | 0xFF;
    const quint32 disc = lighter(r) << 24 | lighter(g) << 16 | lighter(b) << 8 | 0xFF;
    return ZRTestImageServer::png(kSide, kSide, [&](quint32 x, quint32 y) {
        // The disc is centred at (48, 38), above the middle, with a squared radius of 9216 / 25 =
        // 368, about 19 pixels.
        const int dx = int(x) - int(kSide / 2);
        const int dy = int(y) - int(kSide * 2 / 5);
        return dx * dx + dy * dy <= int(kSide * kSide / 25) ? disc : back;
    });
}

ZRTestHttpReply ZRTestObjectStorage::answer(const ZRTestHttpRequest &request)
{
    const QByteArray id =
        QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("ossid"), QUrl::FullyDecoded).toUtf8();
    std::lock_guard lock(m_mutex);
    m_requested.append(id);
    // Stored objects come first, so a put() under an avatar's id replaces its generated picture.
    if (const auto it = m_objects.constFind(id); it != m_objects.cend())
        return ZRTestHttpReply::text(200, it->bytes, it->contentType);
    bool numeric = false;
    const quint64 uin = id.startsWith("avatar-") ? id.mid(7).toULongLong(&numeric) : 0;
    // "avatar-12" gives 12, while "avatar-" and "avatar-x" fail the conversion and end at the 404.
    if (numeric)
        return ZRTestHttpReply::text(200, avatarPng(uin), "image/png");
    return ZRTestHttpReply::text(404, "no such object", "text/plain");
}
