/*
 * Turns account push frames for trades, news and the message centre into internal messages. Each
 * reader walks the frame's "items", parses the "msg" of an item, and packs the key numbers into p1
 * to p4 and the JSON text into exdata. An item that can't be used is logged and skipped without
 * stopping the rest, so the result keeps frame order but may be shorter than "items", or empty.
 */
#include "ZRBizData/Quote/Push/ZRAccountPushReader.h"

#include "ZRBizData/MessageCentre/ZRMcPushPayload.h"
#include "ZRBizData/MessageCentre/ZRMsgPushParams.h"
#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRCore/Log/ZRLogMask.h"
#include "ZRCore/Log/ZRLogRateLimit.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

QJsonObject parseObject(const QString &text)
{
    // Broken JSON, an empty text and a top-level array all give an empty object, which the callers
    // treat as a failed parse.
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

std::string utf8(const QByteArray &bytes)
{
    // The explicit length copies the bytes in full, even past a zero byte.
    return std::string(bytes.constData(), size_t(bytes.size()));
}

QJsonArray itemsOf(const QJsonObject &frame)
{
    // A missing or non-array "items" gives an empty array, so the readers' loops don't run.
    return frame.value(QLatin1StringView("items")).toArray();
}

} // namespace

QList<ZRPushMessage> ZRAccountPushReader::readTrade(const QJsonObject &frame)
{
    QList<ZRPushMessage> out;
    for (const QJsonValue &itemValue : itemsOf(frame)) {
        const QString raw = itemValue.toObject().value(QLatin1StringView("msg")).toString();
        const QJsonObject payload = parseObject(raw);
        if (payload.isEmpty()) {
            ZRLOG_WARN_LIMITED(Trade, "", "[trade-push] payload parse failed, raw={}",
                               zr::maskedLogJson(raw.toUtf8()));
            continue;
        }
        QJsonObject event = payload.value(QLatin1StringView("data")).toObject();
        // The event may sit under "data" or be the payload itself: {"data":{"orderId":7}} and
        // {"orderId":7} both give order 7. The payload was checked above, so the event isn't empty
        // after this.
        if (event.isEmpty())
            event = payload;
        const qint64 updateType = zrReadLenient(event, "updateType");
        const qint64 orderId = zrReadLenient(event, "orderId");
        const qint64 orderStatus = zrReadLenient(event, "orderStatus");
        const qint64 eventTs = zrReadLenient(event, "updateTimestamp");
        ZRLOG_INFO(Trade, "[trade-push] updateType={}, orderId={}, orderStatus={}, eventTs={}, currency={}, code={}",
                   updateType, orderId, orderStatus, eventTs, zrReadText(event, "currency"),
                   zrReadText(event, "stockCode"));
        auto body = std::make_shared<ZRMessageBody>();
        body->set_p1(quint64(updateType));
        // A zero here means no value, so p2, p3 and p4 are left unset instead of carrying 0; p1 is
        // set in every case.
        if (orderId != 0)
            body->set_p2(quint64(orderId));
        if (orderStatus != 0)
            body->set_p3(quint64(orderStatus));
        if (eventTs != 0)
            body->set_p4(quint64(eventTs));
        // Carries the unwrapped event, so receivers needn't know whether it came under "data".
        body->set_exdata(utf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
        out.append({kZRMsg_TradePush, body});
    }
    return out;
}

QList<ZRPushMessage> ZRAccountPushReader::readNews(const QJsonObject &frame, QStringList *ackIds)
{
    QList<ZRPushMessage> out;
    for (const QJsonValue &itemValue : itemsOf(frame)) {
        const QString raw = itemValue.toObject().value(QLatin1StringView("msg")).toString();
        const QJsonObject payload = parseObject(raw);
        if (payload.isEmpty()) {
            ZRLOG_WARN_LIMITED(News, "", "[news-push] payload parse failed, raw={}",
                               zr::maskedLogJson(raw.toUtf8()));
            continue;
        }
        const ZRMsgPushParams news = ZRMsgPushParams::fromJson(payload);
        // ackIds is optional. Ids of 0 and items that failed to parse aren't added, so the list
        // can be shorter than the item list.
        if (news.id != 0 && ackIds)
            ackIds->append(QString::number(news.id));
        ZRLOG_INFO(News, "[news-push] id={}, type={}, method={}, msgTime={}, title={}", news.id, news.type,
                   news.method, news.msgTime, news.title);
        auto body = std::make_shared<ZRMessageBody>();
        body->set_p1(quint64(news.id));
        // Going through qint64 keeps the sign: -1 is stored as 18446744073709551615 and casts back
        // to -1.
        body->set_p2(quint64(qint64(news.type)));
        body->set_p3(quint64(qint64(news.method)));
        body->set_p4(quint64(news.msgTime));
        // The text goes on as received, not rebuilt from the parsed fields, so keys that
        // ZRMsgPushParams doesn't read still reach the receiver.
        body->set_exdata(utf8(raw.toUtf8()));
        out.append({kZRMsg_NewsPush, body});
    }
    return out;
}

QList<ZRPushMessage> ZRAccountPushReader::readMc(const QJsonObject &frame)
{
    QList<ZRPushMessage> out;
    for (const QJsonValue &itemValue : itemsOf(frame)) {
        const QJsonValue msg = itemValue.toObject().value(QLatin1StringView("msg"));
        QJsonObject event;
        QByteArray raw;
        // Here "msg" may be a JSON object or a string holding JSON. Both branches must fill event
        // and raw, since event feeds the checks and raw feeds the log and exdata.
        if (msg.isObject()) {
            event = msg.toObject();
            raw = QJsonDocument(event).toJson(QJsonDocument::Compact);
        } else {
            raw = msg.toString().toUtf8();
            event = QJsonDocument::fromJson(raw).object();
        }
        if (event.isEmpty()) {
            ZRLOG_WARN_LIMITED(News, "", "[mc-push] payload parse failed, raw={}", zr::maskedLogJson(raw));
            continue;
        }
        const ZRMcPushPayload push = ZRMcPushPayload::fromJson(event);
        // An unknown type is dropped with an info line, not a warning, as the payload itself
        // parsed.
        if (!push.isKnownType()) {
            ZRLOG_INFO(News, "[mc-push] unknown pushType={} ignored, id={}", push.pushType, push.id);
            continue;
        }
        ZRLOG_INFO(News, "[mc-push] id={}, pushType={}, business1Id={}, openMethod={}, timestamp={}, title={}", push.id,
                   push.pushType, push.business1Id, push.openMethod, push.timestamp, push.title);
        auto body = std::make_shared<ZRMessageBody>();
        body->set_p1(quint64(push.id));
        body->set_p2(quint64(qint64(push.pushType)));
        body->set_p3(quint64(qint64(push.business1Id)));
        body->set_p4(quint64(push.timestamp));
        body->set_exdata(utf8(raw));
        out.append({kZRMsg_McPush, body});
    }
    return out;
}
