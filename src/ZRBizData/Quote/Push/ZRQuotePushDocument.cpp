#include "ZRBizData/Quote/Push/ZRQuotePushDocument.h"

#include "ZRCore/Message/ZRMessageBody.h"

#include <QByteArray>

#include <string>

namespace {

// The last body read, its bytes then (a body may be filled again and sent
// once more) and what they held. The weak pointer tells a body that went,
// and a new one at its address, from the one read.
struct ZRLastPushDocument
{
    std::weak_ptr<ZRMessageBody> body;
    std::string exdata;
    QJsonDocument document;
    quint64 reads = 0;
};

ZRLastPushDocument &zrLastPushDocument()
{
    thread_local ZRLastPushDocument last;
    return last;
}

} // namespace

QJsonDocument ZRQuotePushDocument::of(const std::shared_ptr<ZRMessageBody> &body)
{
    if (!body || !body->has_exdata())
        return {};
    ZRLastPushDocument &last = zrLastPushDocument();
    if (last.body.lock() == body && last.exdata == body->exdata())
        return last.document;
    last.body = body;
    last.exdata = body->exdata();
    last.document = QJsonDocument::fromJson(QByteArray::fromStdString(last.exdata));
    ++last.reads;
    return last.document;
}

quint64 ZRQuotePushDocument::readCount()
{
    return zrLastPushDocument().reads;
}
