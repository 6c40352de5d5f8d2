#pragma once

// The members a push data frame is handled by:
//   {"topic": text, "time": number or numeric text,
//    "items": [{"code": text, "msg": text holding the record}, ...], ...}
//
// zrReadPushEnvelope reads them straight from the frame's UTF-8 bytes, with
// no document built and the record texts unescaped once into UTF-8, which is
// what the record parser takes. It reads only what it can read exactly as the
// document reader (fromFrame over QJsonDocument) would, and otherwise answers
// nothing: invalid JSON, another top-level value, deep nesting (above 64),
// an escape in a member name, a topic, code or time, a \u escape of a
// surrogate, a raw control character in a text, or a second "topic", "time",
// "items", "code" or "msg" in the same object. The caller then reads the
// document, which decides.
#include "ZRBizData/ZRBizDataGlobal.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct ZRBIZDATA_EXPORT ZRPushEnvelope
{
    struct Item
    {
        QString code;   // "" unless a text
        QByteArray msg; // the "msg" text in UTF-8; empty unless a text

        friend bool operator==(const Item &, const Item &) = default;
    };

    QString topic;      // "" unless a text
    qint64 sendTime = 0; // "time": a number taken whole, a numeric text read, else 0
    QList<Item> items;  // one per element of "items" when it is an array; an element that is no object gives {}

    // The same members read from a parsed frame.
    static ZRPushEnvelope fromFrame(const QJsonObject &frame);

    friend bool operator==(const ZRPushEnvelope &, const ZRPushEnvelope &) = default;
};

ZRBIZDATA_EXPORT std::optional<ZRPushEnvelope> zrReadPushEnvelope(QByteArrayView utf8);
