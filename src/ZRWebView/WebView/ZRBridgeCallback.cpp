#include "ZRWebView/WebView/ZRBridgeCallback.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QThread>
#include <QWebEngineUrlRequestJob>

ZRBridgeCallback::ZRBridgeCallback(Sink sink)
    : m_sink(std::move(sink))
{
}

ZRBridgeCallbackPtr ZRBridgeCallback::withSink(Sink sink)
{
    return std::make_shared<ZRBridgeCallback>(std::move(sink));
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
        auto *buffer = new QBuffer(guarded.data());
        buffer->setData(body);
        buffer->open(QIODevice::ReadOnly);
        guarded->reply(outcome == Outcome::Success ? QByteArrayLiteral("application/json")
                                                   : QByteArray(kFailureContentType),
                       buffer);
    });
}

void ZRBridgeCallback::success(const QByteArray &text)
{
    settle(Outcome::Success, text);
}

void ZRBridgeCallback::failure(int code, const QString &desc)
{
    const QJsonObject body{{QStringLiteral("code"), code}, {QStringLiteral("desc"), desc}};
    settle(Outcome::Failure, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

void ZRBridgeCallback::drop()
{
    settle(Outcome::Dropped, {});
}

void ZRBridgeCallback::settle(Outcome outcome, const QByteArray &body)
{
    if (m_settled.exchange(true))
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread()) {
        m_sink(outcome, body);
        return;
    }
    QMetaObject::invokeMethod(app, [self = shared_from_this(), outcome, body] { self->m_sink(outcome, body); },
                              Qt::QueuedConnection);
}
