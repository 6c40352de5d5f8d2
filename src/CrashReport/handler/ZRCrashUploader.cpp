#include "ZRCrashUploader.h"

#include "CrashReport/ZRCrashReport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kTransferTimeoutMs = 30000;

} // namespace

ZRCrashUploader::ZRCrashUploader(QString folder, QUrl url, QByteArray publicKey)
    : m_folder(std::move(folder))
    , m_url(std::move(url))
    , m_publicKey(std::move(publicKey))
    , m_network(new QNetworkAccessManager)
{
}

ZRCrashUploader::~ZRCrashUploader()
{
    delete m_network;
}

int ZRCrashUploader::deliverPending()
{
    const QByteArray lockPath = QFile::encodeName(m_folder + QStringLiteral("/.upload.lock"));
    const int lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0 || flock(lockFd, LOCK_EX) != 0) {
        std::fprintf(stderr, "[crash-handler] cannot lock %s\n", lockPath.constData());
        if (lockFd >= 0)
            ::close(lockFd);
        return 0;
    }
    const QStringList names = QDir(m_folder).entryList(
        {QStringLiteral("*") + QLatin1String(ZRCrashReport::kReportSuffix)}, QDir::Files, QDir::Name);
    int delivered = 0;
    for (const QString &name : names) {
        if (deliver(m_folder + QLatin1Char('/') + name))
            ++delivered;
    }
    ::close(lockFd);
    return delivered;
}

bool ZRCrashUploader::deliver(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray body = file.readAll();
    file.close();

    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain; charset=utf-8"));
    request.setRawHeader("X-ZR-Crash-Key", m_publicKey);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply *reply = m_network->post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (!ok)
        std::fprintf(stderr, "[crash-handler] %s not delivered (status %d: %s)\n",
                     qPrintable(QFileInfo(path).fileName()), status, qPrintable(reply->errorString()));
    reply->deleteLater();
    return ok && QFile::remove(path);
}
