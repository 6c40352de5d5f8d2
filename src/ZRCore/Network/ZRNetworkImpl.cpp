#include "ZRCore/Network/ZRNetworkImpl.h"

#include "ZRCore/Identity/ZRClientIdentity.h"
#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRCore/Network/ZRDownloadState.h"
#include "ZRCore/Network/ZRUrlPolicy.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>

namespace {

constexpr int kRetryDelayMs = 500;
constexpr qint64 kDownloadChunk = 65536;
constexpr const char *kUnavailable = "network not available";
const QString kTempName = QStringLiteral(".download.part");
const QString kDefaultName = QStringLiteral("download.bin");

// Why the engine itself ended a reply (a refused redirect, a body past its
// bound); it replaces the network library's "operation canceled".
constexpr const char *kRefusalProperty = "zrRefusal";
constexpr const char *kTimedOutProperty = "zrTimedOut";

QNetworkRequest buildRequest(const std::string &url, const std::unordered_map<std::string, std::string> &headers)
{
    QNetworkRequest request(QUrl(QString::fromStdString(url), QUrl::TolerantMode));
    for (const auto &[name, value] : headers)
        request.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    // Every redirect is judged by guardReply.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    return request;
}

std::string tooLargeText(int64_t maxBodyBytes)
{
    return "reply body larger than " + std::to_string(maxBodyBytes) + " bytes";
}

void refuseReply(QNetworkReply *reply, const std::string &why)
{
    if (!reply->property(kRefusalProperty).isValid())
        reply->setProperty(kRefusalProperty, QString::fromStdString(why));
    reply->abort();
}

// A header that names the user or this installation to the server: the
// session, a cookie, the device id or a signature.
bool isCredentialHeader(const std::string &name)
{
    static constexpr std::string_view kNames[] = {"x-session", "cookie", "x-device-id", "x-sign", "authorization"};
    return std::any_of(std::begin(kNames), std::end(kNames), [&name](std::string_view credential) {
        return name.size() == credential.size()
            && std::equal(name.begin(), name.end(), credential.begin(),
                          [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    });
}

bool carriesCredentials(const std::unordered_map<std::string, std::string> &headers)
{
    return std::any_of(headers.begin(), headers.end(),
                       [](const auto &header) { return !header.second.empty() && isCredentialHeader(header.first); });
}

// A redirect is followed only to an address the policy allows and, for a
// request that carries credentials or went through the hooks, only within
// its origin: another host must never see them, the sealed body or the file.
void guardReply(QNetworkReply *reply, bool sameOriginOnly, int64_t maxBodyBytes)
{
    const QUrl origin = reply->url();
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, origin, sameOriginOnly](const QUrl &target) {
        if (!ZRUrlPolicy::isAllowed(target))
            refuseReply(reply, std::string("redirect refused: ") + ZRUrlPolicy::kRefusedText);
        else if (sameOriginOnly && !ZRUrlPolicy::isSameOrigin(origin, target))
            refuseReply(reply, "redirect to another origin refused");
        else
            Q_EMIT reply->redirectAllowed();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBodyBytes](qint64 received, qint64 total) {
        if (maxBodyBytes > 0 && (received > maxBodyBytes || total > maxBodyBytes))
            refuseReply(reply, tooLargeText(maxBodyBytes));
    });
}

// Marks the reply so that its failure reads as a time-out, not as the network
// library's "operation canceled".
void abortOnTimeout(QNetworkReply *reply, int32_t timeoutMs)
{
    if (timeoutMs <= 0)
        return;
    QTimer::singleShot(timeoutMs, reply, [reply] {
        if (!reply->isRunning())
            return;
        reply->setProperty(kTimedOutProperty, true);
        reply->abort();
    });
}

bool isRefused(QNetworkReply *reply)
{
    return reply->property(kRefusalProperty).isValid();
}

// Status, headers and the error of a finished reply; the body is the caller's.
ZRHttpResponse responseHead(QNetworkReply *reply)
{
    ZRHttpResponse response;
    response.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    for (const auto &[name, value] : reply->rawHeaderPairs())
        response.headers[name.toStdString()] = value.toStdString();
    response.ok = reply->error() == QNetworkReply::NoError && !isRefused(reply);
    if (isRefused(reply))
        response.error = reply->property(kRefusalProperty).toString().toStdString();
    else if (!response.ok && reply->property(kTimedOutProperty).toBool())
        response.error = kZRHttpTimeoutError;
    else if (!response.ok)
        response.error = reply->errorString().toStdString();
    return response;
}

// The whole body, or nothing when it passed its bound after the last progress report.
std::string readBody(QNetworkReply *reply, int64_t maxBodyBytes, ZRHttpResponse &response)
{
    if (!reply->isOpen())
        return {};
    if (maxBodyBytes > 0 && reply->bytesAvailable() > maxBodyBytes) {
        response.ok = false;
        response.error = tooLargeText(maxBodyBytes);
        return {};
    }
    return reply->readAll().toStdString();
}

// The network library's error text names the whole URL; log lines keep only
// what is before the query, which may carry tokens.
std::string errorForLog(const std::string &error, QNetworkReply *reply)
{
    const std::string full = reply->url().toString().toStdString();
    const std::string cut = ZRNetworkImpl::urlForLog(full);
    if (full == cut)
        return error;
    std::string out = error;
    for (std::size_t at = out.find(full); at != std::string::npos; at = out.find(full, at + cut.size()))
        out.replace(at, full.size(), cut);
    return out;
}

// The request goes out with its method; GET and HEAD never carry a body, the
// other named methods carry it when one is given, any other name is a GET.
QNetworkReply *sendWithMethod(QNetworkAccessManager &manager, const QNetworkRequest &networkRequest,
                              const ZRHttpRequest &request)
{
    const std::string &method = request.method;
    const QByteArray body = QByteArray::fromStdString(request.body);
    if (method == "POST")
        return manager.post(networkRequest, body);
    if (method == "PUT")
        return manager.put(networkRequest, body);
    if (method == "HEAD")
        return manager.head(networkRequest);
    if (method == "DELETE" && body.isEmpty())
        return manager.deleteResource(networkRequest);
    if (method == "DELETE" || method == "PATCH")
        return manager.sendCustomRequest(networkRequest, QByteArray::fromStdString(method), body);
    return manager.get(networkRequest);
}

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

// One multipart name as a quoted-string: quotes and backslashes escaped. A line
// break cannot be carried and would end the part's headers, so it is refused.
bool quotedName(const QString &name, QByteArray &out)
{
    if (name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        return false;
    out = name.toUtf8();
    out.replace("\\", "\\\\");
    out.replace("\"", "\\\"");
    return true;
}

// Moves what the reply holds to the temporary file, in chunks, then reports
// progress. The body of a reply outside 200..299 is never written.
void writeAvailable(QNetworkReply *reply, ZRDownloadState &state)
{
    if (!state.file || !state.file->isOpen()
        || !isSuccessStatus(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()))
        return;
    while (reply->bytesAvailable() > 0) {
        const QByteArray chunk = reply->read(kDownloadChunk);
        if (chunk.isEmpty())
            break;
        if (state.maxBytes > 0 && state.received + chunk.size() > state.maxBytes) {
            state.writeError = tooLargeText(state.maxBytes);
            state.file->close();
            reply->abort();
            return;
        }
        if (state.file->write(chunk) != chunk.size()) {
            // A full or failing disk must not end as a "successful" truncated file.
            state.writeError = "cannot write download file: " + state.file->errorString().toStdString();
            state.file->close();
            reply->abort();
            return;
        }
        state.received += chunk.size();
    }
    if (state.progress)
        state.progress(state.received, state.total);
}

} // namespace

struct ZRNetworkImpl::Attempt
{
    ZRHttpRequest request; // after pre-hooks and identity headers
    ZRNetwork::Callback callback;
    int retries = 0;       // further attempts still allowed
    bool hooks = false;
    QElapsedTimer clock;
};

ZRNetworkImpl &ZRNetworkImpl::instance()
{
    static ZRNetworkImpl impl;
    return impl;
}

bool ZRNetworkImpl::isUp() const
{
    return m_manager.load(std::memory_order_acquire) != nullptr;
}

QThread *ZRNetworkImpl::networkThread() const
{
    return m_thread.load(std::memory_order_acquire);
}

void ZRNetworkImpl::createManager()
{
    if (isUp())
        return;
    m_thread.store(QThread::currentThread(), std::memory_order_release);
    m_manager.store(new QNetworkAccessManager(), std::memory_order_release);
}

void ZRNetworkImpl::shutdown()
{
    QNetworkAccessManager *manager = m_manager.exchange(nullptr, std::memory_order_acq_rel);
    if (m_downloadReply) {
        m_downloadReply->disconnect();
        m_downloadReply->abort();
        m_downloadReply->deleteLater();
    }
    m_downloadReply.clear();
    m_downloadState.reset();
    m_preHooks.clear();
    m_postHooks.clear();
    if (manager) {
        // Replies in flight die with the manager; none of their callbacks may run.
        const auto replies = manager->findChildren<QNetworkReply *>();
        for (QNetworkReply *reply : replies)
            reply->disconnect();
        delete manager;
    }
    m_thread.store(nullptr, std::memory_order_release);
}

void ZRNetworkImpl::requestImpl(ZRHttpRequest request, ZRNetwork::Callback callback)
{
    if (!isUp()) {
        deliverUnavailable(request, callback);
        return;
    }
    // A hook may install or remove hooks: run over a copy.
    const auto hooks = m_preHooks;
    for (const auto &hook : hooks)
        hook.second(request);
    if (!request.refusal.empty()) {
        // A pre-hook found the request unfit to leave (e.g. a body it could not
        // encrypt): fail it without sending, answered from the event loop.
        failBeforeSending(request, request.refusal, std::move(callback));
        return;
    }
    const int retries = std::max(request.retryCount, 0);
    send(std::move(request), std::move(callback), retries, true);
}

void ZRNetworkImpl::requestRawImpl(ZRHttpRequest request, ZRNetwork::Callback callback)
{
    if (!isUp()) {
        deliverUnavailable(request, callback);
        return;
    }
    const int retries = std::max(request.retryCount, 0);
    send(std::move(request), std::move(callback), retries, false);
}

void ZRNetworkImpl::failBeforeSending(const ZRHttpRequest &request, const std::string &error,
                                      ZRNetwork::Callback callback)
{
    ZRLOG_WARN(Network, "[network] {} {} refused before sending: {}", request.method, urlForLog(request.url), error);
    ZRHttpResponse response;
    response.error = error;
    response.tag = request.tag;
    response.url = request.url;
    QTimer::singleShot(0, m_manager.load(std::memory_order_acquire),
                       [callback = std::move(callback), response = std::move(response)]() mutable {
                           if (callback)
                               callback(std::move(response));
                       });
}

void ZRNetworkImpl::send(ZRHttpRequest request, ZRNetwork::Callback callback, int retries, bool hooks)
{
    if (!isUp()) {
        deliverUnavailable(request, callback);
        return;
    }
    if (!ZRUrlPolicy::isAllowed(request.url)) {
        failBeforeSending(request, ZRUrlPolicy::kRefusedText, std::move(callback));
        return;
    }
    auto attempt = std::make_shared<Attempt>();
    attempt->request = std::move(request);
    attempt->callback = std::move(callback);
    attempt->retries = retries;
    attempt->hooks = hooks;
    sendNow(std::move(attempt));
}

void ZRNetworkImpl::sendNow(std::shared_ptr<Attempt> attempt)
{
    ZRHttpRequest &request = attempt->request;
    // Identity headers never override what the caller or a pre-hook set.
    for (auto &[name, value] : ZRClientIdentity::instance().identityHeaders())
        request.headers.try_emplace(name, value);

    const QNetworkRequest networkRequest = buildRequest(request.url, request.headers);
    QNetworkReply *reply = sendWithMethod(*m_manager.load(std::memory_order_acquire), networkRequest, request);
    guardReply(reply, attempt->hooks || carriesCredentials(request.headers), request.maxBodyBytes);
    attempt->clock.start();
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, attempt] { completeAttempt(reply, attempt); });
    abortOnTimeout(reply, request.timeoutMs);
}

void ZRNetworkImpl::completeAttempt(QNetworkReply *reply, const std::shared_ptr<Attempt> &attempt)
{
    const ZRHttpRequest &request = attempt->request;
    ZRHttpResponse response = responseHead(reply);
    response.body = readBody(reply, request.maxBodyBytes, response);
    response.tag = request.tag;
    response.url = request.url;
    response.sent = true;

    const qint64 elapsed = attempt->clock.elapsed();
    const int retryCount = std::max(request.retryCount, 0);
    const int attemptNumber = retryCount - attempt->retries + 1;
    const char *errorClass = isRefused(reply) ? "OTHER" : errorClassName(reply->error());
    const std::string url = urlForLog(request.url);
    reply->deleteLater();

    if (response.ok) {
        ZRLOG_DEBUG(Network, "[network] {} {} ok status={} elapsed_ms={} attempt={}", request.method, url,
                    response.status, elapsed, attemptNumber);
    } else if (attempt->retries > 0 && !isRefused(reply)) {
        ZRLOG_WARN(Network, "[network] {} {} failed class={} status={} elapsed_ms={} attempt={}/{} retrying: {}",
                   request.method, url, errorClass, response.status, elapsed, attemptNumber, retryCount,
                   errorForLog(response.error, reply));
        QNetworkAccessManager *manager = m_manager.load(std::memory_order_acquire);
        if (!manager)
            return;
        QTimer::singleShot(kRetryDelayMs, manager, [this, attempt] {
            send(std::move(attempt->request), std::move(attempt->callback), attempt->retries - 1, attempt->hooks);
        });
        return;
    } else {
        ZRLOG_WARN(Network, "[network] {} {} failed class={} status={} elapsed_ms={} attempt={}/{} err={}",
                   request.method, url, errorClass, response.status, elapsed, attemptNumber, retryCount,
                   errorForLog(response.error, reply));
    }

    if (attempt->hooks) {
        response.hookState = request.hookState;
        const auto hooks = m_postHooks;
        for (const auto &hook : hooks)
            hook.second(response);
    }
    if (attempt->callback)
        attempt->callback(std::move(response));
}

void ZRNetworkImpl::deliverUnavailable(const ZRHttpRequest &request, const ZRNetwork::Callback &callback)
{
    ZRLOG_WARN(Network, "[network] {} {} dropped class=DROPPED (network not available)", request.method,
               urlForLog(request.url));
    if (!callback)
        return;
    ZRHttpResponse response;
    response.error = kUnavailable;
    response.tag = request.tag;
    response.url = request.url;
    callback(std::move(response));
}

void ZRNetworkImpl::installPreHook(const std::string &name, ZRHttpPreHook hook)
{
    removeHook(name);
    m_preHooks.emplace_back(name, std::move(hook));
}

void ZRNetworkImpl::installPostHook(const std::string &name, ZRHttpPostHook hook)
{
    removeHook(name);
    m_postHooks.emplace_back(name, std::move(hook));
}

void ZRNetworkImpl::removeHook(const std::string &name)
{
    std::erase_if(m_preHooks, [&](const auto &hook) { return hook.first == name; });
    std::erase_if(m_postHooks, [&](const auto &hook) { return hook.first == name; });
}

const char *ZRNetworkImpl::errorClassName(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError:
        return "DNS";
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return "TIMEOUT";
    case QNetworkReply::SslHandshakeFailedError:
        return "TLS";
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::ServiceUnavailableError:
        return "HTTP";
    default:
        return "OTHER";
    }
}

std::string ZRNetworkImpl::urlForLog(const std::string &url)
{
    return url.substr(0, url.find_first_of("?#"));
}

// ---- downloads ----

void ZRNetworkImpl::rejectDownload(const std::string &url, const std::string &error, const ZRNetwork::DownloadDone &done)
{
    ZRLOG_WARN(Network, "[network] download {} rejected: {} reason={}", urlForLog(url), error, error);
    if (!done)
        return;
    ZRHttpResponse response;
    response.error = error;
    done(response, std::string());
}

void ZRNetworkImpl::requestDownloadImpl(const ZRHttpDownloadRequest &request, ZRNetwork::Progress progress,
                                        ZRNetwork::DownloadDone done)
{
    if (!isUp()) {
        rejectDownload(request.url, kUnavailable, done);
        return;
    }
    if (m_downloadReply || m_downloadState) {
        ZRLOG_WARN(Network, "[network] download {} rejected: download busy", urlForLog(request.url));
        if (done) {
            ZRHttpResponse response;
            response.error = "download busy";
            done(response, std::string());
        }
        return;
    }
    if (!ZRUrlPolicy::isAllowed(request.url)) {
        rejectDownload(request.url, ZRUrlPolicy::kRefusedText, done);
        return;
    }
    const QString targetDir = QString::fromStdString(request.targetDir);
    if (targetDir.isEmpty() || !QDir().mkpath(targetDir)) {
        rejectDownload(request.url, "cannot create download dir", done);
        return;
    }
    auto state = std::make_shared<ZRDownloadState>();
    state->targetDir = targetDir;
    state->tempPath = targetDir + QLatin1Char('/') + kTempName;
    state->suggestedName = QString::fromStdString(request.fileName);
    state->maxBytes = request.maxBytes;
    state->progress = std::move(progress);
    state->done = std::move(done);
    // No resumption: a part left by an earlier run starts over.
    QFile::remove(state->tempPath);
    m_downloadState = state;
    ZRLOG_INFO(Network, "[network] download {} start (no resume)", urlForLog(request.url));
    beginDownloadRequest(request, state);
}

void ZRNetworkImpl::beginDownloadRequest(const ZRHttpDownloadRequest &request,
                                         const std::shared_ptr<ZRDownloadState> &state)
{
    const QNetworkRequest networkRequest = buildRequest(request.url, request.headers);

    state->file = std::make_unique<QFile>(state->tempPath);
    // Unbuffered: chunks are large, and a write error must show at the write.
    if (!state->file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        ZRHttpResponse response;
        response.error = "cannot open download file: " + state->file->errorString().toStdString();
        ZRLOG_WARN(Network, "[network] download {} failed: {}", urlForLog(request.url), response.error);
        m_downloadState.reset();
        if (state->done)
            state->done(response, std::string());
        return;
    }

    QNetworkReply *reply = m_manager.load(std::memory_order_acquire)->get(networkRequest);
    guardReply(reply, carriesCredentials(request.headers), request.maxBytes);
    m_downloadReply = reply;
    state->received = 0;
    const std::string url = request.url;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, state] { writeAvailable(reply, *state); });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [state](qint64, qint64 total) {
        if (state->total == -1 && total > 0)
            state->total = total;
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, state, url] { finishDownload(reply, state, url); });
}

void ZRNetworkImpl::finishDownload(QNetworkReply *reply, const std::shared_ptr<ZRDownloadState> &state,
                                   const std::string &url)
{
    writeAvailable(reply, *state);
    ZRHttpResponse response = responseHead(reply);
    const int status = response.status;
    response.ok = response.ok && isSuccessStatus(status) && state->writeError.empty();
    if (!state->writeError.empty())
        response.error = state->writeError;
    state->file->flush();
    state->file->close();
    state->file.reset();

    std::string finalPath;
    const char *errorClass = state->writeError.empty() && !isRefused(reply) ? errorClassName(reply->error()) : "OTHER";
    if (response.ok) {
        const QString name = ensureExtension(
            fileNameFromContentDisposition(QString::fromLatin1(reply->rawHeader("Content-Disposition")), state->suggestedName),
            QString::fromLatin1(reply->rawHeader("Content-Type")));
        const QString target = state->targetDir + QLatin1Char('/') + name;
        if (QFileInfo::exists(target))
            QFile::remove(target);
        if (QFile::rename(state->tempPath, target)) {
            finalPath = target.toStdString();
        } else {
            response.ok = false;
            response.error = "cannot move downloaded file";
            errorClass = "OTHER";
        }
    } else {
        QFile::remove(state->tempPath);
        if (status >= 400)
            response.error += " (http " + std::to_string(status) + ")";
    }

    m_downloadReply.clear();
    m_downloadState.reset();
    reply->deleteLater();
    if (response.ok) {
        ZRLOG_INFO(Network, "[network] download {} done bytes={} status={}", urlForLog(url), state->received, status);
    } else {
        ZRLOG_WARN(Network, "[network] download {} failed bytes={} status={} class={} reason={}", urlForLog(url),
                   state->received, status, errorClass, errorForLog(response.error, reply));
    }
    if (state->done)
        state->done(response, finalPath);
}

void ZRNetworkImpl::cancelDownloadImpl()
{
    if (!m_downloadReply)
        return;
    ZRLOG_INFO(Network, "[network] download cancel requested");
    m_downloadReply->abort();
}

QString ZRNetworkImpl::fileNameFromContentDisposition(const QString &contentDisposition, const QString &suggestedName)
{
    static const QRegularExpression extended(QStringLiteral(R"re(filename\*\s*=\s*(?:UTF-8|utf-8)?''([^;]+))re"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression plain(QStringLiteral(R"re(filename\s*=\s*"?([^";]+)"?)re"),
                                          QRegularExpression::CaseInsensitiveOption);
    // The header was read as Latin-1, so toLatin1() gives back its bytes;
    // percent escapes and raw bytes alike are then UTF-8.
    const auto decode = [](const QString &text) {
        return QString::fromUtf8(QByteArray::fromPercentEncoding(text.trimmed().toLatin1()));
    };

    QString name = suggestedName;
    QRegularExpressionMatch match = extended.match(contentDisposition);
    if (match.hasMatch()) {
        name = decode(match.captured(1));
    } else {
        match = plain.match(contentDisposition);
        if (match.hasMatch())
            name = decode(match.captured(1));
    }
    if (name.isEmpty())
        name = kDefaultName;
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    name = name.mid(name.lastIndexOf(QLatin1Char('\\')) + 1);
    for (QChar &c : name) {
        if (c.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    while (!name.isEmpty() && (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))))
        name.chop(1);
    // The temporary name would make the final move delete the download itself.
    if (name.isEmpty() || name == kTempName)
        name = kDefaultName;
    return name;
}

QString ZRNetworkImpl::ensureExtension(const QString &name, const QString &contentType)
{
    if (name.contains(QLatin1Char('.')))
        return name;
    static const std::pair<const char *, const char *> kTypes[] = {
        {"application/x-msdownload", "exe"},
        {"application/vnd.microsoft.portable-executable", "exe"},
        {"application/x-msi", "msi"},
        {"application/x-apple-diskimage", "dmg"},
        {"application/x-newton-compatible-pkg", "pkg"},
        {"application/zip", "zip"},
    };
    for (const auto &[prefix, extension] : kTypes) {
        if (contentType.startsWith(QLatin1String(prefix)))
            return name + QLatin1Char('.') + QLatin1String(extension);
    }
    return name + QStringLiteral(".bin");
}

// ---- uploads ----

void ZRNetworkImpl::requestUploadImpl(const ZRHttpUploadRequest &request, ZRNetwork::Callback callback)
{
    ZRHttpResponse failure;
    if (!isUp()) {
        failure.error = kUnavailable;
        if (callback)
            callback(std::move(failure));
        return;
    }
    if (!ZRUrlPolicy::isAllowed(request.url)) {
        ZRLOG_WARN(Network, "[network] upload {} rejected: {}", urlForLog(request.url), ZRUrlPolicy::kRefusedText);
        failure.error = ZRUrlPolicy::kRefusedText;
        if (callback)
            callback(std::move(failure));
        return;
    }
    auto file = std::make_unique<QFile>(QString::fromStdString(request.filePath));
    if (!file->open(QIODevice::ReadOnly)) {
        failure.error = "cannot open upload file: " + file->errorString().toStdString();
        if (callback)
            callback(std::move(failure));
        return;
    }

    std::vector<QByteArray> fieldNames;
    QByteArray fileField;
    QByteArray fileName;
    bool namesOk = quotedName(QString::fromStdString(request.fileFieldName), fileField)
        && quotedName(QFileInfo(QString::fromStdString(request.filePath)).fileName(), fileName)
        && request.contentType.find_first_of("\r\n") == std::string::npos;
    for (const auto &field : request.formFields) {
        QByteArray quoted;
        namesOk = namesOk && quotedName(QString::fromStdString(field.first), quoted);
        fieldNames.push_back(quoted);
    }
    if (!namesOk) {
        failure.error = "invalid multipart header: line break in a name";
        ZRLOG_WARN(Network, "[network] upload {} rejected: {}", urlForLog(request.url), failure.error);
        if (callback)
            callback(std::move(failure));
        return;
    }

    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    form->setBoundary("----ZRBoundary" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1());
    for (std::size_t i = 0; i < request.formFields.size(); ++i) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=\"" + fieldNames[i] + "\"");
        part.setBody(QByteArray::fromStdString(request.formFields[i].second));
        form->append(part);
    }
    QHttpPart filePart;
    filePart.setRawHeader("Content-Disposition", "form-data; name=\"" + fileField + "\"; filename=\"" + fileName + "\"");
    filePart.setRawHeader("Content-Type", QByteArray::fromStdString(request.contentType));
    filePart.setBodyDevice(file.get());
    file.release()->setParent(form);
    form->append(filePart);

    QNetworkReply *reply = m_manager.load(std::memory_order_acquire)->post(buildRequest(request.url, request.headers), form);
    form->setParent(reply);
    guardReply(reply, carriesCredentials(request.headers), request.maxBodyBytes);
    abortOnTimeout(reply, request.timeoutMs);
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, maxBody = request.maxBodyBytes,
                                                              callback = std::move(callback)] {
        ZRHttpResponse response = responseHead(reply);
        response.body = readBody(reply, maxBody, response);
        reply->deleteLater();
        if (callback)
            callback(std::move(response));
    });
}
