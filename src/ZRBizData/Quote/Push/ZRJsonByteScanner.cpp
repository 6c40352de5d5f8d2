/*
 * Walks one cursor over JSON bytes, checking the syntax as it reads or skips texts, numbers, words
 * and nested values. A reader starts at the cursor and on success leaves it just past what it
 * took. On failure the cursor may stand in the middle of a token, because nothing rewinds it, so a
 * scan that has failed cannot be continued. skipValue recurses through the readObject and
 * readSequence templates, so skipped values are checked as strictly as read ones.
 */
#include "ZRBizData/Quote/Push/ZRJsonByteScanner.h"

#include <cstring>
#include <limits>

bool ZRJsonByteScanner::readRawText(QByteArrayView &out)
{
    if (peek() != '"')
        return false;
    // The view handed out points into the scanned bytes and lives only as long as they do. A
    // backslash stops the loop and fails the read, since an escaped text has no unescaped form to
    // point at.
    const char *start = ++m_p;
    while (m_p != m_end && *m_p != '"' && *m_p != '\\' && uchar(*m_p) >= 0x20)
        ++m_p;
    if (m_p == m_end || *m_p != '"')
        return false;
    out = QByteArrayView(start, m_p - start);
    ++m_p;
    return true;
}

bool ZRJsonByteScanner::readText(QByteArray &out)
{
    if (peek() != '"')
        return false;
    // The text's extent first: it bounds the unescaped bytes, so they go
    // into one allocation.
    const char *start = m_p;
    if (!skipText())
        return false;
    out.reserve(out.size() + (m_p - start));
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

bool ZRJsonByteScanner::skipText()
{
    // Skipped without a check: callers must have seen the quote under the cursor.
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

// A JSON integer token in the int64 range; nothing when it overflows.
std::optional<qint64> ZRJsonByteScanner::integerOf(QByteArrayView token)
{
    // Expects a token readNumber has accepted as integral, so after an optional minus there are
    // only digits.
    const bool negative = token.startsWith('-');
    quint64 magnitude = 0;
    for (const char c : token.sliced(negative ? 1 : 0)) {
        const quint64 digit = quint64(c - '0');
        // Tests before multiplying, so the product cannot wrap. With 1844674407370955161 held, a
        // digit 5 still fits and gives the quint64 maximum, while a digit 6 is refused.
        if (magnitude > (std::numeric_limits<quint64>::max() - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // The negative side reaches one further: 9223372036854775808 is accepted only with a minus.
    // Negating it as unsigned below avoids a signed overflow.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

std::optional<QJsonValue> ZRJsonByteScanner::readNumberValue()
{
    const char *start = m_p;
    bool integral = true;
    if (!readNumber(&integral))
        return std::nullopt;
    const QByteArrayView token(start, m_p - start);
    if (integral) {
        // An integer beyond int64 is no failure; it goes on to be read as a double.
        if (const std::optional<qint64> whole = integerOf(token))
            return QJsonValue(*whole);
    }
    bool ok = false;
    const double d = token.toDouble(&ok);
    // A well-formed token can still fail here, as 1e400 does by exceeding the double range.
    if (!ok)
        return std::nullopt;
    return QJsonValue(d);
}

// The escape at the cursor; its character is appended to `out` when given.
bool ZRJsonByteScanner::readEscape(QByteArray *out)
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
    // Compares the bytes left, so the four hex digits can be read without an end check each.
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

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool ZRJsonByteScanner::readNumber(bool *integral)
{
    // peek gives a zero byte at the end of input, which matches no test here, so the digit loops
    // need no end check. The integral flag is only ever cleared; the caller sets it to true first.
    if (peek() == '-')
        ++m_p;
    // A leading zero ends the integer part. For 012 the cursor stays on the 1, and the caller
    // fails there for want of a comma or a closing bracket.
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

bool ZRJsonByteScanner::skipWord(const char *word)
{
    const size_t n = std::strlen(word);
    if (size_t(m_end - m_p) < n || std::memcmp(m_p, word, n) != 0)
        return false;
    m_p += n;
    return true;
}

bool ZRJsonByteScanner::skipValue(int depth)
{
    // Bounds the recursion, so deeply nested input ends in a failed scan and not in an exhausted
    // stack.
    if (depth > kMaxDepth)
        return false;
    switch (peek()) {
    case '"': return skipText();
    case 't': return skipWord("true");
    case 'f': return skipWord("false");
    case 'n': return skipWord("null");
    case '{': return readObject([&](QByteArrayView) { return skipValue(depth + 1); });
    case '[': return readSequence('[', ']', [&] { return skipValue(depth + 1); });
    default: return readNumberValue().has_value();
    }
}

void ZRJsonByteScanner::skipSpace()
{
    while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
        ++m_p;
}
