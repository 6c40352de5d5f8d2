#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>

#include <mutex>

class ZRTestHttpServer;
struct ZRTestHttpRequest;

// The content server's upgrade endpoint "/cms/v1/AppUpgrade" and a package
// host under "/pkg/". The endpoint answers with the scripted offer, no offer,
// a gateway rejection or any raw body; packages are served with or without a
// Content-Disposition name, with a Content-Length or chunked without one, and
// optionally as a slow body (to cancel a download halfway).
class ZRTestUpgradeService : public QObject
{
    Q_OBJECT
public:
    struct Package
    {
        QByteArray bytes;
        QByteArray dispositionName; // empty: no Content-Disposition
        bool withLength = true;     // false: chunked, no Content-Length
        int pieceSize = 0;          // > 0 with pieceDelayMs: a slow body
        int pieceDelayMs = 0;
        int status = 200;
    };

    explicit ZRTestUpgradeService(ZRTestHttpServer &server, QObject *parent = nullptr);

    // Serves the package at "/pkg/<name>" (query ignored); the full URL.
    QByteArray addPackage(const QByteArray &name, const Package &package);
    // The "upgradeInfo" of an offer, with titles and details in three languages.
    static QJsonObject offerInfo(qint64 id, const QByteArray &packageUrl, const QByteArray &sha256, int updateType,
                                 int popupNumber = 0);
    static QByteArray sha256Hex(const QByteArray &bytes);

    // {"result":{"needUpgrade":1,"upgradeInfo":info}}
    void offer(const QJsonObject &info);
    // {"result":{"needUpgrade":0}}
    void offerNone();
    // {"error":{"code":code,"message":message}}
    void reject(int code, const QByteArray &message);
    void replyRaw(int status, const QByteArray &body);
    // Answers the next checks that late (0: at once).
    void setCheckDelayMs(int delayMs);

    // The checks received, in order.
    QList<ZRTestHttpRequest> checks() const;
    int packageRequests(const QByteArray &name) const;

    // A demo offer for manual runs: a generated 8 MiB Debian package offered as
    // update type 3 with two prompts a day.
    void addDemoOffer();

private:
    ZRTestHttpServer &m_server;
    mutable std::mutex m_mutex;
    int m_status = 200;
    QByteArray m_body;
    int m_delayMs = 0;
};
