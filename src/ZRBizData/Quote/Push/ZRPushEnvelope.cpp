/*
 * Builds a push envelope in two ways that are meant to agree: from raw UTF-8 with a single forward
 * pass, or from an already parsed frame. The byte pass goes through the members in the order sent,
 * keeps the ones it knows and skips the rest with full syntax checks. Any doubt makes the whole
 * pass answer nothing, so a half-filled envelope does not get out.
 */
#include "ZRBizData/Quote/Push/ZRPushEnvelope.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"
#include "ZRBizData/Quote/Push/ZRJsonByteScanner.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// "time" as sent: a number taken whole or a numeric text, 0 otherwise.
qint64 sendTimeOf(const QJsonValue &v)
{
    // QJsonValue reports integers as doubles too, so this covers both forms of number.
    if (v.isDouble())
        return zrJsonWhole(v);
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

// The envelope's members read from the frame's bytes; anything else skipped.
class EnvelopeScanner
{
public:
    explicit EnvelopeScanner(QByteArrayView bytes)
        : m_in(bytes)
    {
    }

    std::optional<ZRPushEnvelope> read()
    {
        ZRPushEnvelope envelope;
        m_in.skipSpace();
        if (!readFrame(envelope))
            return std::nullopt;
        m_in.skipSpace();
        // Anything but white space after the closing brace makes the text invalid JSON, even
        // though the members were read.
        if (!m_in.atEnd())
            return std::nullopt;
        return envelope;
    }

private:
    bool readFrame(ZRPushEnvelope &envelope)
    {
        bool topic = false;
        bool time = false;
        bool items = false;
        return m_in.readObject([&](QByteArrayView key) {
            // The flag is tested before the value is read, so a repeated member fails the scan
            // before it can overwrite the first one.
            if (key == "topic")
                return once(topic) && readPlainTextOr(envelope.topic);
            if (key == "time")
                return once(time) && readTime(envelope.sendTime);
            if (key == "items")
                return once(items) && readItems(envelope.items);
            return m_in.skipValue(1);
        });
    }

    bool readItems(QList<ZRPushEnvelope::Item> &items)
    {
        // Leaves the list empty when "items" is no array, just as toArray does in fromFrame.
        if (m_in.peek() != '[')
            return m_in.skipValue(1);
        return m_in.readSequence('[', ']', [&] {
            ZRPushEnvelope::Item item;
            // An element that is no object is skipped yet still appended as an empty item, so the
            // list has one entry per element. For [1, {"code":"A"}] it holds an empty item and
            // then A.
            if (m_in.peek() == '{') {
                bool code = false;
                bool msg = false;
                const bool ok = m_in.readObject([&](QByteArrayView key) {
                    if (key == "code")
                        return once(code) && readPlainTextOr(item.code);
                    // Only this text may contain escapes, because it carries a JSON record inside
                    // a JSON string and so has its quotes escaped.
                    if (key == "msg")
                        return once(msg) && (m_in.peek() == '"' ? m_in.readText(item.msg) : m_in.skipValue(2));
                    return m_in.skipValue(2);
                });
                if (!ok)
                    return false;
            } else if (!m_in.skipValue(2)) {
                return false;
            }
            items.append(std::move(item));
            return true;
        });
    }

    static bool once(bool &seen)
    {
        if (seen)
            return false;
        seen = true;
        return true;
    }

    // A text without escapes into `out`; any other value is skipped and leaves "".
    bool readPlainTextOr(QString &out)
    {
        if (m_in.peek() != '"')
            return m_in.skipValue(1);
        QByteArrayView text;
        if (!m_in.readRawText(text))
            return false;
        // Copies the bytes, so the envelope does not depend on the frame's buffer.
        out = QString::fromUtf8(text);
        return true;
    }

    bool readTime(qint64 &out)
    {
        const char c = m_in.peek();
        if (c == '"') {
            QByteArrayView text;
            if (!m_in.readRawText(text))
                return false;
            bool ok = false;
            // The whole text must be an integer once trimmed: " 12 " gives 12, "12.5" gives 0. A
            // text that is no number is still a successful read.
            const qint64 n = QString::fromUtf8(text).trimmed().toLongLong(&ok);
            out = ok ? n : 0;
            return true;
        }
        if (c == '-' || ZRJsonByteScanner::isDigit(c)) {
            std::optional<QJsonValue> number = m_in.readNumberValue();
            if (!number)
                return false;
            out = sendTimeOf(*number);
            return true;
        }
        return m_in.skipValue(1);
    }

    ZRJsonByteScanner m_in;
};

} // namespace

ZRPushEnvelope ZRPushEnvelope::fromFrame(const QJsonObject &frame)
{
    ZRPushEnvelope envelope;
    envelope.topic = zrReadText(frame, "topic");
    envelope.sendTime = sendTimeOf(frame.value(QLatin1StringView("time")));
    const QJsonArray items = frame.value(QLatin1StringView("items")).toArray();
    envelope.items.reserve(items.size());
    for (const QJsonValue &value : items) {
        // toObject gives an empty object for any other element, which leaves both fields empty and
        // keeps the item count.
        const QJsonObject item = value.toObject();
        envelope.items.append(
            {zrReadText(item, "code"), item.value(QLatin1StringView("msg")).toString().toUtf8()});
    }
    return envelope;
}

std::optional<ZRPushEnvelope> zrReadPushEnvelope(QByteArrayView utf8)
{
    return EnvelopeScanner(utf8).read();
}
