// Unread-counter replies of the message centre: a reply counts only when it is
// a JSON object with an object "result"; its counters written back as a reply
// read the same again.
#include "ZRFuzzSupport.h"

#include "ZRBizData/MessageCentre/ZRMessageCenterService.h"

#include <QJsonDocument>
#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = zrfuzz::bytes(data, size);
    const std::optional<ZRUnreadSummary> summary = ZRMessageCenterService::readReply(body);
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    const bool counts = doc.isObject() && doc.object().value(QLatin1String("result")).isObject();
    ZR_FUZZ_CHECK(summary.has_value() == counts);
    if (!summary)
        return 0;
    const QJsonObject again{{QStringLiteral("result"),
                             QJsonObject{{QStringLiteral("messageCenter"), summary->messageCenter},
                                         {QStringLiteral("cardCenter"), summary->cardCenter},
                                         {QStringLiteral("todoPending"), summary->todoPending},
                                         {QStringLiteral("totalUnread"), summary->totalUnread}}}};
    const std::optional<ZRUnreadSummary> reread = ZRMessageCenterService::readReply(QJsonDocument(again).toJson());
    ZR_FUZZ_CHECK(reread && reread->equals(*summary));
    return 0;
}
