/*
 * Scripts an upgrade check and serves the packages it points to, both as routes on a shared HTTP
 * server. The offer, rejection and raw-reply setters end in replyRaw(), which stores one status
 * and body that checks get until the next setter replaces them. That state and the delay sit under
 * m_mutex, so a handler may run on another thread than the setters. Received requests are read
 * back from the server's own record. The check route captures this object, which must therefore
 * outlive its use.
 */
#include "platform/Upgrade/ZRTestUpgradeService.h"

#include "platform/ZRTestHttpServer.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QRandomGenerator>

namespace {

const QByteArray kCheckPath = "/cms/v1/AppUpgrade";
const QByteArray kPackagePrefix = "/pkg/";

QByteArray compactBody(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

ZRTestUpgradeService::ZRTestUpgradeService(ZRTestHttpServer &server, QObject *parent)
    : QObject(parent)
    , m_server(server)
{
    offerNone();
    m_server.route("GET", kCheckPath, [this](const ZRTestHttpRequest &) {
        std::lock_guard lock(m_mutex);
        ZRTestHttpReply reply = ZRTestHttpReply::text(m_status, m_body, "application/json");
        reply.delayMs = m_delayMs;
        return reply;
    });
}

QByteArray ZRTestUpgradeService::addPackage(const QByteArray &name, const Package &package)
{
    // The handler captures the package by value, so the caller's copy may change or go away once
    // this returns.
    m_server.route("GET", kPackagePrefix + name, [package](const ZRTestHttpRequest &) {
        ZRTestHttpReply reply = ZRTestHttpReply::text(package.status, package.bytes, "application/octet-stream");
        if (!package.dispositionName.isEmpty())
            reply.withHeader("Content-Disposition", "attachment; filename=\"" + package.dispositionName + "\"");
        reply.chunked = !package.withLength;
        reply.pieceSize = package.pieceSize;
        reply.pieceDelayMs = package.pieceDelayMs;
        return reply;
    });
    return m_server.url(kPackagePrefix + name);
}

QJsonObject ZRTestUpgradeService::offerInfo(qint64 id, const QByteArray &packageUrl, const QByteArray &sha256,
                                            int updateType, int popupNumber)
{
    QJsonObject info{
        {"id", double(id)},
        {"packageURL", QString::fromUtf8(packageUrl)},
        {"updateType", updateType},
        {"popupNumber", popupNumber},
        {"popupTitle", QJsonObject{{"cn", "发现新版本"}, {"tc", "發現新版本"}, {"en", "New version available"}}},
        {"popupDetail",
         QJsonObject{{"cn", "修复了若干问题。"}, {"tc", "修復了若干問題。"}, {"en", "Fixes and improvements."}}},
    };
    if (!sha256.isEmpty())
        info.insert("sha256", QString::fromLatin1(sha256));
    return info;
}

QByteArray ZRTestUpgradeService::sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

void ZRTestUpgradeService::offer(const QJsonObject &info)
{
    // Status 200 is set again here, which also ends an earlier raw error status; the check delay
    // stays as it was.
    replyRaw(200, compactBody(QJsonObject{{"result", QJsonObject{{"needUpgrade", 1}, {"upgradeInfo", info}}}}));
}

void ZRTestUpgradeService::offerNone()
{
    replyRaw(200, compactBody(QJsonObject{{"result", QJsonObject{{"needUpgrade", 0}}}}));
}

void ZRTestUpgradeService::reject(int code, const QByteArray &message)
{
    // A rejection still travels as HTTP 200, so a client has to find it in the body.
    replyRaw(200, compactBody(QJsonObject{{"error", QJsonObject{{"code", code}, {"message", QString::fromUtf8(message)}}}}));
}

void ZRTestUpgradeService::replyRaw(int status, const QByteArray &body)
{
    // Status and body change under one lock, so that a check cannot get the new status with the
    // old body.
    std::lock_guard lock(m_mutex);
    m_status = status;
    m_body = body;
}

void ZRTestUpgradeService::setCheckDelayMs(int delayMs)
{
    std::lock_guard lock(m_mutex);
    m_delayMs = delayMs;
}

QList<ZRTestHttpRequest> ZRTestUpgradeService::checks() const
{
    QList<ZRTestHttpRequest> out;
    for (const ZRTestHttpRequest &r : m_server.requests()) {
        if (r.path == kCheckPath)
            out.append(r);
    }
    return out;
}

int ZRTestUpgradeService::packageRequests(const QByteArray &name) const
{
    int n = 0;
    for (const ZRTestHttpRequest &r : m_server.requests())
        n += r.path == kPackagePrefix + name ? 1 : 0;
    return n;
}

void ZRTestUpgradeService::addDemoOffer()
{
    QByteArray bytes(8 << 20, Qt::Uninitialized);
    // The fixed seed gives the same bytes and digest on each run. 8 MiB is 2097152 whole 32-bit
    // words, so the fill leaves no byte of the uninitialised array unset.
    QRandomGenerator generator(20240131);
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    // The body goes out in 32 pieces of 256 KiB, slow enough to watch or cancel.
    Package package;
    package.bytes = bytes;
    package.dispositionName = "velmora_2.0.0_amd64.deb";
    package.pieceSize = 256 << 10;
    package.pieceDelayMs = 50;
    const QByteArray url = addPackage("velmora_2.0.0_amd64.deb", package);
    offer(offerInfo(20000, url + "?ossid=demo-20000", sha256Hex(bytes), 3, 2));
}
