#include "ZRWebView/WebView/ZRBridgeSchemeHandler.h"

#include "ZRCore/Log/ZRLogMacros.h"
#include "ZRWebView/WebView/ZRBridgeCallback.h"
#include "ZRWebView/WebView/ZRBridgePolls.h"
#include "ZRWebView/WebView/ZRBridgeQueries.h"
#include "ZRWebView/WebView/ZRWebViewHandler.h"
#include "ZRWebView/WebView/ZRWebViewManager.h"

#include <QWebEngineUrlRequestJob>

namespace {

using Message = ZRBridgeSchemeHandler::Message;

Message::Kind bridgeKindOf(const QString &path)
{
    if (path == QLatin1String("/query"))
        return Message::Kind::Query;
    if (path == QLatin1String("/part"))
        return Message::Kind::Part;
    if (path == QLatin1String("/next"))
        return Message::Kind::Next;
    if (path == QLatin1String("/cancel"))
        return Message::Kind::Cancel;
    return Message::Kind::Invalid;
}

// A non-negative decimal number of at most 15 digits, or -1.
qint64 bridgeNumber(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 15)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

void replyFailure(QWebEngineUrlRequestJob *job, const QString &desc)
{
    ZRBridgeCallback::replyTo(job, ZRBridgeCallback::kFailureContentType, ZRBridgeCallback::failureBody(-1, desc));
}

} // namespace

ZRBridgeSchemeHandler::ZRBridgeSchemeHandler(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

QString ZRBridgeSchemeHandler::addressBase(const QString &token)
{
    return QLatin1String(kScheme) + QLatin1String("://") + token + QLatin1Char('/');
}

ZRBridgeSchemeHandler::Message ZRBridgeSchemeHandler::readMessage(const QUrl &url)
{
    Message message;
    message.token = url.host();
    const QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
    message.length = query.size() + message.token.size() + 32;
    if (message.length > kMaxUrlLength) {
        message.kind = Message::Kind::TooLong;
        return message;
    }
    qint64 id = -1;
    qint64 index = 0;
    qint64 count = 1;
    for (const QByteArray &item : query.split('&')) {
        if (item.size() < 2 || item.at(1) != '=')
            continue;
        const QByteArray value = item.mid(2);
        switch (item.front()) {
        case 'k':
            message.key = QString::fromLatin1(value);
            break;
        case 'i':
            id = bridgeNumber(value);
            break;
        case 'p':
            message.persistent = value == "1";
            break;
        case 'x':
            index = bridgeNumber(value);
            break;
        case 'n':
            count = bridgeNumber(value);
            break;
        case 'r':
            message.piece = QByteArray::fromPercentEncoding(value);
            break;
        default:
            break;
        }
    }
    if (id < 0 || index < 0 || count < 1 || count > ZRBridgeParts::kMaxParts || index >= count
        || message.key.isEmpty())
        return message;
    message.id = id;
    message.index = int(index);
    message.count = int(count);
    message.kind = bridgeKindOf(url.path());
    // The last part is the query that waits for the answer; the others are parts.
    if ((message.kind == Message::Kind::Query && message.index != message.count - 1)
        || (message.kind == Message::Kind::Part && message.index == message.count - 1))
        message.kind = Message::Kind::Invalid;
    return message;
}

void ZRBridgeSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const Message message = readMessage(job->requestUrl());
    ZRWebViewHandler *page = ZRWebViewManager::instance().pageForToken(message.token);
    if (!page) {
        ZRLOG_WARN(Web, "bridge query for no live page refused");
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QUrl origin = job->initiator();
    ZRBridgeQueries &queries = page->bridgeQueries();
    switch (message.kind) {
    case Message::Kind::Invalid:
        ZRLOG_WARN(Web, "bridge request not understood, refused");
        replyFailure(job, QString::fromLatin1(ZRBridgeParts::kBadPart));
        return;
    case Message::Kind::TooLong:
        ZRLOG_WARN(Web, "OnQuery: request address of {} bytes over the limit, not read", message.length);
        replyFailure(job, QString::fromLatin1(ZRBridgeParts::kTooLarge));
        return;
    case Message::Kind::Cancel:
        queries.cancel(message.key, message.id);
        ZRBridgeCallback::replyTo(job, kAcceptedContentType, {});
        return;
    case Message::Kind::Next:
        if (const std::shared_ptr<ZRBridgePolls> polls = queries.polls(message.key, message.id, origin))
            polls->poll(job);
        else
            job->fail(QWebEngineUrlRequestJob::RequestAborted);
        return;
    case Message::Kind::Query:
    case Message::Kind::Part:
        break;
    }
    const auto makeCallback = [&]() -> ZRBridgeCallbackPtr {
        if (!message.persistent)
            return ZRBridgeCallback::forJob(job);
        const auto opened = ZRBridgePolls::open(job);
        queries.remember(message.key, message.id, origin, opened.first, opened.second);
        return opened.first;
    };
    QString refusal;
    const ZRBridgeQueries::Part part{message.key, message.id, message.index, message.count, message.piece, origin};
    switch (queries.receive(part, makeCallback, &refusal)) {
    case ZRBridgeQueries::Outcome::Stored:
        ZRBridgeCallback::replyTo(job, kAcceptedContentType, {});
        break;
    case ZRBridgeQueries::Outcome::Refused:
        ZRLOG_WARN(Web, "OnQuery: request refused: {}", refusal);
        replyFailure(job, refusal);
        break;
    case ZRBridgeQueries::Outcome::Dispatched:
        break;
    }
}
