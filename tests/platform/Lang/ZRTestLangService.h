#pragma once

#include <QByteArray>
#include <QMap>

#include <mutex>

class ZRTestHttpServer;

// The language-pack service of the local platform: GET
// "<base>/i18n/v1/VersionList" lists the packs it holds, each pack served at
// "<base>/i18n/v1/pack/<lang>". A pack's listed size and MD5 may be overridden
// to describe another file than the one served.
class ZRTestLangService
{
public:
    struct Pack
    {
        QByteArray version;
        QByteArray body;
        QByteArray md5;      // empty: the body's digest
        qint64 size = -1;    // -1: the body's size
        int status = 200;    // what the pack download answers
    };

    // base: the path prefix of the service, e.g. "/service-i18n.trade".
    explicit ZRTestLangService(const QByteArray &base = "/service-i18n.trade");
    void attach(ZRTestHttpServer &server);
    // "http://127.0.0.1:<port><base>", the value of the setting "lang"/"base_url".
    QByteArray baseUrl(const ZRTestHttpServer &server) const;

    void setPack(const QByteArray &lang, const Pack &pack);
    // A member the version list names verbatim (e.g. an empty or odd entry).
    void setRawEntry(const QByteArray &lang, const QByteArray &json);
    int packDownloads(const QByteArray &lang) const;

private:
    QByteArray m_base;
    mutable std::mutex m_mutex;
    QMap<QByteArray, Pack> m_packs;
    QMap<QByteArray, QByteArray> m_raw;
    QMap<QByteArray, int> m_downloads;
    quint16 m_port = 0;
};
