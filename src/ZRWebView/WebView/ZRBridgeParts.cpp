#include "ZRWebView/WebView/ZRBridgeParts.h"

#include <utility>

ZRBridgeParts::ZRBridgeParts(std::shared_ptr<ZRBridgePartsTotal> total)
    : m_total(std::move(total))
{
}

ZRBridgeParts::~ZRBridgeParts()
{
    clear();
}

ZRBridgeParts::Result ZRBridgeParts::add(const QString &key, const QUrl &origin, int index, int count,
                                         const QByteArray &bytes)
{
    if (count < 1 || count > kMaxParts || index < 0 || index >= count)
        return refuse(key, kBadPart);
    auto open = m_open.find(key);
    if (open == m_open.end()) {
        if (index != 0)
            return refuse(key, kBadPart);
        // A whole request holds nothing here: no limit on open requests keeps it out.
        if (count == 1) {
            if (bytes.size() > kMaxRequestBytes)
                return refuse(key, kTooLarge);
            return {Outcome::Complete, bytes, {}};
        }
        if (openRequests(origin) >= kMaxOpen)
            return refuse(key, kBadPart);
        open = m_open.insert(key, Assembly{origin, count, 0, {}});
        ++m_usage[origin].open;
    } else if (open->count != count || open->received != index || open->origin != origin) {
        return refuse(key, kBadPart);
    }
    Usage &usage = m_usage[origin];
    if (open->bytes.size() + bytes.size() > kMaxRequestBytes || usage.bytes + bytes.size() > kMaxRequestBytes
        || m_total->bytes + bytes.size() > kMaxBufferedBytes)
        return refuse(key, kTooLarge);
    open->bytes += bytes;
    usage.bytes += bytes.size();
    m_total->bytes += bytes.size();
    if (++open->received < count)
        return {Outcome::Stored, {}, {}};
    Result result{Outcome::Complete, open->bytes, {}};
    forget(open);
    return result;
}

ZRBridgeParts::Result ZRBridgeParts::refuse(const QString &key, const char *reason)
{
    discard(key);
    return {Outcome::Refused, {}, QString::fromLatin1(reason)};
}

void ZRBridgeParts::discard(const QString &key)
{
    const auto open = m_open.find(key);
    if (open != m_open.end())
        forget(open);
}

void ZRBridgeParts::forget(QHash<QString, Assembly>::iterator open)
{
    const auto usage = m_usage.find(open->origin);
    usage->bytes -= open->bytes.size();
    m_total->bytes -= open->bytes.size();
    if (--usage->open == 0)
        m_usage.erase(usage);
    m_open.erase(open);
}

void ZRBridgeParts::clear()
{
    for (const Assembly &open : std::as_const(m_open))
        m_total->bytes -= open.bytes.size();
    m_open.clear();
    m_usage.clear();
}
