/*
 * Sends the report files of one folder by HTTP POST and deletes those the server accepts.
 * `deliverPending` takes the folder lock, lists the files with the report suffix and passes them
 * one by one to `deliver`, which has `readReport` check and load the content first. Each upload
 * blocks in a local event loop, so a `QCoreApplication` must exist and a pass can last as long as
 * its transfers.
 */
#include "ZRCrashUploader.h"

#include "CrashReport/ZRCrashReport.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Limits a stall, not the whole upload: Qt aborts the transfer when no bytes move for 30 seconds,
// which also ends the wait in `deliver`.
constexpr int kTransferTimeoutMs = 30000;
// Far above a real report (a few KiB of context and backtrace).
constexpr qint64 kMaxReportBytes = 1 << 20;
// Has to match the first line `writeReport` puts into the file; a change on one side alone makes
// new reports count as foreign files.
constexpr char kReportHeader[] = "ZRCRASH 1\n";

// The report's bytes, or nothing when the entry is not a report this library
// wrote: only a regular file, opened without following a link and without
// waiting (a FIFO would block), of bounded size, starting with the header.
std::optional<QByteArray> readReport(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info = {};
    std::optional<QByteArray> body;
    // Checks the opened descriptor rather than the path, so the answers hold for the very file
    // that is read below.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxReportBytes) {
        QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
        qsizetype at = 0;
        while (at < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + at, size_t(bytes.size() - at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            at += n;
        }
        // The buffer starts uninitialised, so after an early end or a read error the unread tail
        // must be cut off. An empty file leaves no bytes and fails the header test.
        bytes.truncate(at);
        if (bytes.startsWith(kReportHeader))
            body = std::move(bytes);
    }
    ::close(fd);
    return body;
}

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
    // `flock` waits until another pass is done, and closing the descriptor releases the lock. The
    // file itself stays in the folder for the next pass.
    const QByteArray lockPath = QFile::encodeName(m_folder + QStringLiteral("/.upload.lock"));
    const int lockFd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0 || flock(lockFd, LOCK_EX) != 0) {
        std::fprintf(stderr, "[crash-handler] cannot lock %s\n", lockPath.constData());
        if (lockFd >= 0)
            ::close(lockFd);
        return 0;
    }
    // Listed only once the lock is held, so files removed by the previous holder do not show up.
    const QStringList names = QDir(m_folder).entryList(
        {QStringLiteral("*") + QLatin1String(ZRCrashReport::kReportSuffix)}, QDir::Files | QDir::NoSymLinks, QDir::Name);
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
    const std::optional<QByteArray> body = readReport(path);
    if (!body) {
        std::fprintf(stderr, "[crash-handler] %s skipped: not a report\n", qPrintable(QFileInfo(path).fileName()));
        return false;
    }

    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/plain; charset=utf-8"));
    request.setRawHeader("X-ZR-Crash-Key", m_publicKey);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply *reply = m_network->post(request, *body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply finished before the connection was made, no further signal would end the loop
    // and `exec` would not return.
    if (!reply->isFinished())
        loop.exec();
    // Without an HTTP answer the attribute is empty and becomes 0, which fails the range check:
    // 204 passes, 0 and 404 do not.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
    if (!ok)
        std::fprintf(stderr, "[crash-handler] %s not delivered (status %d: %s)\n",
                     qPrintable(QFileInfo(path).fileName()), status, qPrintable(reply->errorString()));
    reply->deleteLater();
    // A report counts as delivered once it was accepted and its file is gone.
    return ok && QFile::remove(path);
}
