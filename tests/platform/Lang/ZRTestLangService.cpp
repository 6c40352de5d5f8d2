/*
 * Answers a version list and pack downloads from tables that the setters fill, with one mutex
 * around them. The list is put together anew on each request, so a pack set after attach() shows
 * in the next answer. Download routes are registered in attach() alone, for three fixed names, and
 * the port stored there goes into the listed pack addresses.
 */
#include "platform/Lang/ZRTestLangService.h"

#include "platform/ZRTestHttpServer.h"

#include <QCryptographicHash>

ZRTestLangService::ZRTestLangService(const QByteArray &base)
    : m_base(base)
{
}

QByteArray ZRTestLangService::baseUrl(const ZRTestHttpServer &server) const
{
    return server.url(m_base);
}

void ZRTestLangService::attach(ZRTestHttpServer &server)
{
    m_port = server.port();
    server.route("GET", m_base + "/i18n/v1/VersionList", [this](const ZRTestHttpRequest &) {
        std::lock_guard lock(m_mutex);
        QByteArray body = "{";
        for (auto it = m_packs.cbegin(); it != m_packs.cend(); ++it) {
            const Pack &p = it.value();
            const QByteArray md5 =
                p.md5.isEmpty() ? QCryptographicHash::hash(p.body, QCryptographicHash::Md5).toHex() : p.md5;
            // A size of 0 is an override like any other; just a negative one means the body's own
            // size.
            const qint64 size = p.size < 0 ? p.body.size() : p.size;
            // The body starts as "{", so a size above 1 means an entry stands before this one.
            if (body.size() > 1)
                body += ",";
            body += "\"" + it.key() + "\":{\"version\":\"" + p.version + "\",\"md5\":\"" + md5
                    + "\",\"size\":" + QByteArray::number(size) + ",\"url\":\"http://127.0.0.1:"
                    + QByteArray::number(m_port) + m_base + "/i18n/v1/pack/" + it.key() + "\"}";
        }
        for (auto it = m_raw.cbegin(); it != m_raw.cend(); ++it) {
            if (body.size() > 1)
                body += ",";
            // The value goes in unquoted, so it must be JSON itself for the list to parse.
            body += "\"" + it.key() + "\":" + it.value();
        }
        body += "}";
        return ZRTestHttpReply::text(200, body, "application/json");
    });
    for (const char *lang : {"zhCn", "zhTc", "en"}) {
        const QByteArray name(lang);
        server.route("GET", m_base + "/i18n/v1/pack/" + name, [this, name](const ZRTestHttpRequest &) {
            std::lock_guard lock(m_mutex);
            // Counted before the status is looked at, so a failing download counts too.
            ++m_downloads[name];
            // A name without a pack gets a default one: status 200 and an empty body.
            const Pack p = m_packs.value(name);
            return ZRTestHttpReply::text(p.status, p.body, "application/octet-stream");
        });
    }
}

void ZRTestLangService::setPack(const QByteArray &lang, const Pack &pack)
{
    std::lock_guard lock(m_mutex);
    m_packs.insert(lang, pack);
}

void ZRTestLangService::setRawEntry(const QByteArray &lang, const QByteArray &json)
{
    std::lock_guard lock(m_mutex);
    m_raw.insert(lang, json);
}

int ZRTestLangService::packDownloads(const QByteArray &lang) const
{
    std::lock_guard lock(m_mutex);
    return m_downloads.value(lang);
}
