#include "ZRWebView/WebView/ZRBridgeCallback.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThread>
#include <QWebEngineUrlRequestJob>

ZRBridgeCallback::ZRBridgeCallback(Sink sink, bool persistent)
    : m_sink(std::move(sink))
    , m_persistent(persistent)
{
}

ZRBridgeCallbackPtr ZRBridgeCallback::withSink(Sink sink, bool persistent)
{
    return std::make_shared<ZRBridgeCallback>(std::move(sink), persistent);
}

ZRBridgeCallbackPtr ZRBridgeCallback::forJob(QWebEngineUrlRequestJob *job)
{
    // The engine deletes the job when the page gives the request up.
    return withSink([guarded = QPointer<QWebEngineUrlRequestJob>(job)](Outcome outcome, const QByteArray &body) {
        if (!guarded)
            return;
        if (outcome == Outcome::Dropped) {
            guarded->fail(QWebEngineUrlRequestJob::RequestAborted);
            return;
        }
        replyTo(guarded, outcome == Outcome::Success ? QByteArrayLiteral("application/json")
                                                     : QByteArray(kFailureContentType),
                body);
    });
}

void ZRBridgeCallback::replyTo(QWebEngineUrlRequestJob *job, const QByteArray &contentType, const QByteArray &body)
{
    auto *buffer = new QBuffer(job);
    buffer->setData(body);
    buffer->open(QIODevice::ReadOnly);
    job->reply(contentType, buffer);
}

QByteArray ZRBridgeCallback::failureBody(int code, const QString &desc)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("code"), code}, {QStringLiteral("desc"), desc}})
        .toJson(QJsonDocument::Compact);
}

void ZRBridgeCallback::success(const QByteArray &text)
{
    if (!m_persistent) {
        settle(Outcome::Success, text);
        return;
    }
    if (!m_settled.load())
        write(Outcome::Success, text);
}

void ZRBridgeCallback::failure(int code, const QString &desc)
{
    settle(Outcome::Failure, failureBody(code, desc));
}

void ZRBridgeCallback::drop()
{
    settle(Outcome::Dropped, {});
}

void ZRBridgeCallback::settle(Outcome outcome, const QByteArray &body)
{
    if (!m_settled.exchange(true))
        write(outcome, body);
}

void ZRBridgeCallback::write(Outcome outcome, const QByteArray &body)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // A persistent query's answers keep the order they were given in, from any thread.
    if (!m_persistent && QThread::currentThread() == app->thread()) {
        m_sink(outcome, body);
        return;
    }
    // A further answer of a persistent query that ended meanwhile is not written.
    const bool last = outcome != Outcome::Success || !m_persistent;
    QMetaObject::invokeMethod(app, [self = shared_from_this(), outcome, body, last] {
        if (last || !self->m_settled.load())
            self->m_sink(outcome, body);
    }, Qt::QueuedConnection);
}
