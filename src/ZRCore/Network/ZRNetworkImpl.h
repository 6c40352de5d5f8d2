#pragma once

#include "ZRCore/Network/ZRNetwork.h"

#include <QNetworkReply>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QNetworkAccessManager;
class QThread;
struct ZRDownloadState;

// The engine behind ZRNetwork: the process's one network access manager, the
// hook lists and the one running download. Everything but isUp() and
// networkThread() runs on the network thread; nothing is locked.
class ZRNetworkImpl
{
public:
    static ZRNetworkImpl &instance();

    // Safe from any thread.
    bool isUp() const;
    QThread *networkThread() const;

    void createManager();
    void shutdown();

    void requestImpl(ZRHttpRequest request, ZRNetwork::Callback callback);
    void requestRawImpl(ZRHttpRequest request, ZRNetwork::Callback callback);
    void send(ZRHttpRequest request, ZRNetwork::Callback callback, int retries, bool hooks);
    // Answers "network not available" on the calling thread, without post-hooks.
    static void deliverUnavailable(const ZRHttpRequest &request, const ZRNetwork::Callback &callback);

    void requestDownloadImpl(const ZRHttpDownloadRequest &request, ZRNetwork::Progress progress,
                             ZRNetwork::DownloadDone done);
    void cancelDownloadImpl();
    void requestUploadImpl(const ZRHttpUploadRequest &request, ZRNetwork::Callback callback);

    void installPreHook(const std::string &name, ZRHttpPreHook hook);
    void installPostHook(const std::string &name, ZRHttpPostHook hook);
    void removeHook(const std::string &name);

    // The class of a failure for log lines: "DNS", "TIMEOUT", "TLS", "HTTP" or "OTHER".
    static const char *errorClassName(QNetworkReply::NetworkError error);
    // The URL cut before its first "?" or "#".
    static std::string urlForLog(const std::string &url);
    // The final file name before the extension rule, from the reply's
    // Content-Disposition (RFC 5987 or plain form) or the suggested name,
    // reduced to a safe base name.
    ZRCORE_EXPORT static QString fileNameFromContentDisposition(const QString &contentDisposition, const QString &suggestedName);
    // The name unchanged when it has a dot, else with an extension chosen by the Content-Type.
    static QString ensureExtension(const QString &name, const QString &contentType);

private:
    struct Attempt;

    ZRNetworkImpl() = default;
    void sendNow(std::shared_ptr<Attempt> attempt);
    // Answers from the event loop without sending and without post-hooks.
    void failBeforeSending(const ZRHttpRequest &request, const std::string &error, ZRNetwork::Callback callback);
    void completeAttempt(QNetworkReply *reply, const std::shared_ptr<Attempt> &attempt);
    void beginDownloadRequest(const ZRHttpDownloadRequest &request, const std::shared_ptr<ZRDownloadState> &state);
    void finishDownload(QNetworkReply *reply, const std::shared_ptr<ZRDownloadState> &state, const std::string &url);
    void rejectDownload(const std::string &url, const std::string &error, const ZRNetwork::DownloadDone &done);

    std::atomic<QNetworkAccessManager *> m_manager{nullptr};
    std::atomic<QThread *> m_thread{nullptr};
    QPointer<QNetworkReply> m_downloadReply;
    std::shared_ptr<ZRDownloadState> m_downloadState;
    std::vector<std::pair<std::string, ZRHttpPreHook>> m_preHooks;
    std::vector<std::pair<std::string, ZRHttpPostHook>> m_postHooks;
};
