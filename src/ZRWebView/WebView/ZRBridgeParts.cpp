#include "ZRWebView/WebView/ZRBridgeParts.h"

ZRBridgeParts::Result ZRBridgeParts::add(const QString &key, const QUrl &origin, int index, int count,
                                         const QByteArray &bytes)
{
    if (count < 1 || count > kMaxParts || index < 0 || index >= count)
        return refuse(key, kBadPart);
    auto open = m_open.find(key);
    if (open == m_open.end()) {
        if (index != 0 || m_open.size() >= kMaxOpen)
            return refuse(key, kBadPart);
        if (count == 1) {
            if (bytes.size() > kMaxRequestBytes)
                return refuse(key, kTooLarge);
            return {Outcome::Complete, bytes, {}};
        }
        open = m_open.insert(key, Assembly{origin, count, 0, {}});
    } else if (open->count != count || open->received != index || open->origin != origin) {
        return refuse(key, kBadPart);
    }
    if (open->bytes.size() + bytes.size() > kMaxRequestBytes || m_buffered + bytes.size() > kMaxRequestBytes)
        return refuse(key, kTooLarge);
    open->bytes += bytes;
    m_buffered += bytes.size();
    if (++open->received < count)
        return {Outcome::Stored, {}, {}};
    Result result{Outcome::Complete, std::move(open->bytes), {}};
    m_buffered -= result.request.size();
    m_open.erase(open);
    return result;
}

ZRBridgeParts::Result ZRBridgeParts::refuse(const QString &key, const char *reason)
{
    discard(key);
    return {Outcome::Refused, {}, QString::fromLatin1(reason)};
}

void ZRBridgeParts::discard(const QString &key)
{
    const auto open = m_open.constFind(key);
    if (open == m_open.cend())
        return;
    m_buffered -= open->bytes.size();
    m_open.erase(open);
}

void ZRBridgeParts::clear()
{
    m_open.clear();
    m_buffered = 0;
}
