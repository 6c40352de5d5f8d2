#include "ZRBizData/Quote/Push/ZRPushEnvelope.h"

#include "ZRBizData/Quote/Model/ZRJsonReader.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cstring>
#include <limits>

namespace {

constexpr int kMaxEnvelopeDepth = 64;

// "time" as sent: a number taken whole or a numeric text, 0 otherwise.
qint64 sendTimeOf(const QJsonValue &v)
{
    if (v.isDouble())
        return zrJsonWhole(v);
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

// A cursor over the frame; every read either moves past a whole valid part
// or fails, and a failure ends the scan.
class EnvelopeScanner
{
public:
    explicit EnvelopeScanner(QByteArrayView bytes)
        : m_p(bytes.data())
        , m_end(bytes.data() + bytes.size())
    {
    }

    std::optional<ZRPushEnvelope> read()
    {
        ZRPushEnvelope envelope;
        skipSpace();
        if (!readFrame(envelope))
            return std::nullopt;
        skipSpace();
        if (m_p != m_end)
            return std::nullopt;
        return envelope;
    }

private:
    bool readFrame(ZRPushEnvelope &envelope)
    {
        bool topic = false;
        bool time = false;
        bool items = false;
        return readObject([&](QByteArrayView key) {
            if (key == "topic")
                return once(topic) && readPlainTextOr(envelope.topic);
            if (key == "time")
                return once(time) && readTime(envelope.sendTime);
            if (key == "items")
                return once(items) && readItems(envelope.items);
            return skipValue(1);
        });
    }

    bool readItems(QList<ZRPushEnvelope::Item> &items)
    {
        if (peek() != '[')
            return skipValue(1);
        return readSequence('[', ']', [&] {
            ZRPushEnvelope::Item item;
            if (peek() == '{') {
                bool code = false;
                bool msg = false;
                const bool ok = readObject([&](QByteArrayView key) {
                    if (key == "code")
                        return once(code) && readPlainTextOr(item.code);
                    if (key == "msg")
                        return once(msg) && readUtf8TextOr(item.msg);
                    return skipValue(2);
                });
                if (!ok)
                    return false;
            } else if (!skipValue(2)) {
                return false;
            }
            items.append(std::move(item));
            return true;
        });
    }

    // `open`, entries `entry` reads separated by commas, `close`.
    template <typename Entry>
    bool readSequence(char open, char close, Entry &&entry)
    {
        if (peek() != open)
            return false;
        ++m_p;
        skipSpace();
        if (peek() == close) {
            ++m_p;
            return true;
        }
        for (;;) {
            skipSpace();
            if (!entry())
                return false;
            skipSpace();
            if (peek() == ',') {
                ++m_p;
                continue;
            }
            if (peek() != close)
                return false;
            ++m_p;
            return true;
        }
    }

    // An object whose member values `member` reads (it gets the member name).
    template <typename Member>
    bool readObject(Member &&member)
    {
        return readSequence('{', '}', [&] {
            QByteArrayView key;
            if (!readRawText(key))
                return false;
            skipSpace();
            if (peek() != ':')
                return false;
            ++m_p;
            skipSpace();
            return member(key);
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
        if (peek() != '"')
            return skipValue(1);
        QByteArrayView text;
        if (!readRawText(text))
            return false;
        out = QString::fromUtf8(text);
        return true;
    }

    // A text, escapes resolved, into `out` as UTF-8; any other value leaves it empty.
    bool readUtf8TextOr(QByteArray &out)
    {
        if (peek() != '"')
            return skipValue(2);
        // The text's extent first: it bounds the unescaped bytes, so they go
        // into one allocation.
        const char *start = m_p;
        if (!skipText())
            return false;
        out.reserve(m_p - start);
        m_p = start + 1;
        for (;;) {
            const char *run = m_p;
            while (m_p != m_end && *m_p != '"' && *m_p != '\\' && uchar(*m_p) >= 0x20)
                ++m_p;
            out.append(run, m_p - run);
            if (m_p == m_end || uchar(*m_p) < 0x20)
                return false;
            if (*m_p == '"') {
                ++m_p;
                return true;
            }
            if (!readEscape(&out))
                return false;
        }
    }

    // A JSON integer token in the int64 range; nothing when it overflows.
    static std::optional<qint64> integerOf(QByteArrayView token)
    {
        const bool negative = token.startsWith('-');
        quint64 magnitude = 0;
        for (const char c : token.sliced(negative ? 1 : 0)) {
            const quint64 digit = quint64(c - '0');
            if (magnitude > (std::numeric_limits<quint64>::max() - digit) / 10)
                return std::nullopt;
            magnitude = magnitude * 10 + digit;
        }
        const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
        if (magnitude > limit)
            return std::nullopt;
        return negative ? qint64(0 - magnitude) : qint64(magnitude);
    }

    bool readTime(qint64 &out)
    {
        const char c = peek();
        if (c == '"') {
            QByteArrayView text;
            if (!readRawText(text))
                return false;
            bool ok = false;
            const qint64 n = QString::fromUtf8(text).trimmed().toLongLong(&ok);
            out = ok ? n : 0;
            return true;
        }
        if (c == '-' || isDigit(c)) {
            std::optional<QJsonValue> number = readNumberValue();
            if (!number)
                return false;
            out = sendTimeOf(*number);
            return true;
        }
        return skipValue(1);
    }

    // A number as the document reader keeps it: an integer token in the int64
    // range exactly, any other as a double; nothing for a double out of range,
    // which that reader refuses.
    std::optional<QJsonValue> readNumberValue()
    {
        const char *start = m_p;
        bool integral = true;
        if (!readNumber(&integral))
            return std::nullopt;
        const QByteArrayView token(start, m_p - start);
        if (integral) {
            if (const std::optional<qint64> whole = integerOf(token))
                return QJsonValue(*whole);
        }
        bool ok = false;
        const double d = token.toDouble(&ok);
        if (!ok)
            return std::nullopt;
        return QJsonValue(d);
    }

    // A text without escapes or control characters, its bytes between the quotes.
    bool readRawText(QByteArrayView &out)
    {
        if (peek() != '"')
            return false;
        const char *start = ++m_p;
        while (m_p != m_end && *m_p != '"' && *m_p != '\\' && uchar(*m_p) >= 0x20)
            ++m_p;
        if (m_p == m_end || *m_p != '"')
            return false;
        out = QByteArrayView(start, m_p - start);
        ++m_p;
        return true;
    }

    // The escape at the cursor; its character is appended to `out` when given.
    bool readEscape(QByteArray *out)
    {
        ++m_p; // the backslash
        if (m_p == m_end)
            return false;
        const char c = *m_p++;
        char plain = 0;
        switch (c) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': break;
        default: return false;
        }
        if (c != 'u') {
            if (out)
                out->append(plain);
            return true;
        }
        if (m_end - m_p < 4)
            return false;
        uint code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = *m_p++;
            code <<= 4;
            if (h >= '0' && h <= '9')
                code |= uint(h - '0');
            else if (h >= 'a' && h <= 'f')
                code |= uint(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
                code |= uint(h - 'A' + 10);
            else
                return false;
        }
        if (code >= 0xD800 && code <= 0xDFFF)
            return false; // pairs and lone halves are left to the document reader
        if (out) {
            if (code < 0x80) {
                out->append(char(code));
            } else if (code < 0x800) {
                out->append(char(0xC0 | (code >> 6)));
                out->append(char(0x80 | (code & 0x3F)));
            } else {
                out->append(char(0xE0 | (code >> 12)));
                out->append(char(0x80 | ((code >> 6) & 0x3F)));
                out->append(char(0x80 | (code & 0x3F)));
            }
        }
        return true;
    }

    bool skipText()
    {
        ++m_p; // the opening quote
        for (;;) {
            while (m_p != m_end && *m_p != '"' && *m_p != '\\' && uchar(*m_p) >= 0x20)
                ++m_p;
            if (m_p == m_end || uchar(*m_p) < 0x20)
                return false;
            if (*m_p == '"') {
                ++m_p;
                return true;
            }
            if (!readEscape(nullptr))
                return false;
        }
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool readNumber(bool *integral)
    {
        if (peek() == '-')
            ++m_p;
        if (peek() == '0') {
            ++m_p;
        } else if (isDigit(peek())) {
            while (isDigit(peek()))
                ++m_p;
        } else {
            return false;
        }
        if (peek() == '.') {
            *integral = false;
            ++m_p;
            if (!isDigit(peek()))
                return false;
            while (isDigit(peek()))
                ++m_p;
        }
        if (peek() == 'e' || peek() == 'E') {
            *integral = false;
            ++m_p;
            if (peek() == '+' || peek() == '-')
                ++m_p;
            if (!isDigit(peek()))
                return false;
            while (isDigit(peek()))
                ++m_p;
        }
        return true;
    }

    bool skipWord(const char *word)
    {
        const size_t n = std::strlen(word);
        if (size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
            return false;
        m_p += n;
        return true;
    }

    bool skipValue(int depth)
    {
        if (depth > kMaxEnvelopeDepth)
            return false;
        switch (peek()) {
        case '"': return skipText();
        case 't': return skipWord("true");
        case 'f': return skipWord("false");
        case 'n': return skipWord("null");
        case '{':
            return readObject([&](QByteArrayView) { return skipValue(depth + 1); });
        case '[': return readSequence('[', ']', [&] { return skipValue(depth + 1); });
        default: return readNumberValue().has_value();
        }
    }

    void skipSpace()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    char peek() const { return m_p == m_end ? '\0' : *m_p; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    const char *m_p;
    const char *const m_end;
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
