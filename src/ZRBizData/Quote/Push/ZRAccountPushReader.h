#pragma once

// Turns frames of the account topics into the messages the rest of the client
// routes: "trade" into 515, "news" into 768, "mc_push" into 771, one per item
// that parses. Nothing is cached, merged or deduplicated here.
#include "ZRBizData/ZRBizDataGlobal.h"
#include "ZRCore/Message/ZRMessageBody.h"
#include "ZRCore/Message/ZRMessageIds.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <memory>

struct ZRPushMessage
{
    ZRMsgId id = 0;
    std::shared_ptr<ZRMessageBody> body;
};

class ZRBIZDATA_EXPORT ZRAccountPushReader
{
public:
    static QList<ZRPushMessage> readTrade(const QJsonObject &frame);
    // `ackIds` receives the non-zero news ids in item order.
    static QList<ZRPushMessage> readNews(const QJsonObject &frame, QStringList *ackIds);
    // Push types other than 4, 8 and 16 are logged and dropped.
    static QList<ZRPushMessage> readMc(const QJsonObject &frame);
};
