#pragma once

// A cursor over JSON text in UTF-8 for the push readers that take values
// straight from the bytes. Every read either moves past a whole valid part or
// fails; a failure ends the scan and the caller falls back to QJsonDocument.
// What it accepts it reads as QJsonDocument would: the same whitespace,
// numbers kept as int64 when their token is an integer in range and as double
// otherwise, escapes other than surrogates.
#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>

#include <optional>

class ZRJsonByteScanner
{
public:
    static constexpr int kMaxDepth = 64;

    explicit ZRJsonByteScanner(QByteArrayView bytes)
        : m_p(bytes.data())
        , m_end(bytes.data() + bytes.size())
    {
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

    // An object whose member values `member` reads (it gets the member name,
    // which has no escapes).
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

    // A text without escapes or control characters, its bytes between the quotes.
    bool readRawText(QByteArrayView &out);
    // A text, escapes resolved, appended to `out` as UTF-8.
    bool readText(QByteArray &out);
    bool skipText();
    // A number as the document reader keeps it; nothing for a double out of
    // range, which that reader refuses.
    std::optional<QJsonValue> readNumberValue();
    bool skipWord(const char *word);
    bool skipValue(int depth);
    void skipSpace();
    bool atEnd() const { return m_p == m_end; }
    char peek() const { return m_p == m_end ? '\0' : *m_p; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

private:
    static std::optional<qint64> integerOf(QByteArrayView token);
    bool readEscape(QByteArray *out);
    bool readNumber(bool *integral);

    const char *m_p;
    const char *const m_end;
};
