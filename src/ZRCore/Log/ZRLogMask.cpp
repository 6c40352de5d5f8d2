/*
 * Shortens secrets to their last characters and rewrites JSON text with the values under sensitive
 * member names in that form. maskedLogJson runs a LogJsonMasker, which reads the text once, token
 * by token, and keeps a stack of open objects and arrays to know whether a value is to be masked.
 * Strings are decoded before a name is judged or a value masked, and a masked value is encoded
 * again. A string holding JSON goes through a masker of its own, one nesting level deeper.
 */
#include "ZRCore/Log/ZRLogMask.h"

#include <algorithm>
#include <vector>

namespace zr {

namespace {

// JSON inside a string inside a string: deep enough for a push frame's message.
constexpr int kMaxNestedJson = 2;

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Folds A to Z alone, whatever the locale; the bytes of UTF-8 characters stay as they are.
char foldedAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// suffix has to be in lower case already, as key alone is folded.
bool endsWithLower(std::string_view key, std::string_view suffix)
{
    if (key.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), key.end() - std::ptrdiff_t(suffix.size()),
                      [](char s, char k) { return s == foldedAscii(k); });
}

// U+20AC, for example, takes the third branch and gives E2 82 AC. Surrogates are not checked here;
// decodedString replaces them first.
void appendUtf8(std::string &out, uint32_t code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The four hex digits at `at`, or -1.
int32_t hex4(std::string_view text, size_t at)
{
    if (at + 4 > text.size())
        return -1;
    int32_t value = 0;
    for (size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The text of a string literal's contents (between its quotes); a broken
// escape or an unpaired surrogate reads as U+FFFD.
std::string decodedString(std::string_view raw)
{
    if (raw.find('\\') == std::string_view::npos)
        return std::string(raw);
    constexpr uint32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 >= raw.size()) {
            out += raw[i];
            continue;
        }
        const char c = raw[++i];
        switch (c) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            int32_t code = hex4(raw, i + 1);
            if (code < 0) {
                // Just the backslash and the 'u' are used up; the characters after them are read
                // as ordinary text.
                appendUtf8(out, kReplacement);
                break;
            }
            // i stands on the 'u', so this leaves it on the last hex digit and the loop steps past
            // it.
            i += 4;
            if (code >= 0xD800 && code <= 0xDBFF) {
                const int32_t low = i + 2 < raw.size() && raw[i + 1] == '\\' && raw[i + 2] == 'u' ? hex4(raw, i + 3) : -1;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    // D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                } else {
                    // An escape that follows is not used up and is read by itself in the next
                    // round.
                    code = kReplacement;
                }
            } else if (code >= 0xDC00 && code <= 0xDFFF) {
                code = kReplacement;
            }
            appendUtf8(out, uint32_t(code));
            break;
        }
        default: // '"', '\\', '/' and anything a writer should not have escaped
            out += c;
            break;
        }
    }
    return out;
}

// The length of the well-formed UTF-8 sequence at `at`, or 0.
size_t utf8SequenceAt(std::string_view text, size_t at)
{
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    // Range of the second byte. It is narrower after E0 and F0, to refuse overlong forms, after
    // ED, to refuse surrogates, and after F4, to stay within U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // C0, C1, F5 and above, and continuation bytes start no character. ASCII ends here too, so
        // callers test for it first.
        return 0;
    }
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (size_t i = at + 2; i < at + length; ++i) {
        if (!isContinuationByte(text[i]))
            return 0;
    }
    return length;
}

// A JSON string literal of the text; a byte that is no part of a well-formed
// character is written as U+FFFD, so that the line stays readable JSON.
void appendStringLiteral(std::string &out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const size_t length = utf8SequenceAt(text, i);
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        } else {
            out += c;
        }
        ++i;
    }
    out += '"';
}

// Looser than JSON's grammar: number() takes the longest run of these, so 1.5e-3 is one token.
bool isNumberCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// One pass over the text: tokens are copied as they are, except the values
// under masked members and the JSON held in strings.
class LogJsonMasker
{
public:
    LogJsonMasker(std::string_view text, int nesting, size_t maxBytes)
        : m_text(text)
        , m_nesting(nesting)
        , m_maxBytes(maxBytes)
    {
    }

    // Good for one call per masker, as the result is moved out. The limit is tested between
    // tokens: the last one may overshoot and is then cut, after it was masked as a whole.
    std::string run()
    {
        m_out.reserve(std::min(m_text.size(), m_maxBytes));
        size_t i = 0;
        while (i < m_text.size() && m_out.size() < m_maxBytes) {
            const char c = m_text[i];
            if (c == '"') {
                i = string(i);
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                i = number(i);
            } else {
                punctuation(c);
                ++i;
            }
        }
        if (m_out.size() > m_maxBytes)
            m_out.resize(m_maxBytes);
        return std::move(m_out);
    }

private:
    struct Scope
    {
        bool object = false;
        bool masked = false;    // everything below is masked
        bool keyMasked = false; // the current member's value is masked
        bool expectKey = false;
    };

    bool maskedHere() const
    {
        if (m_scopes.empty())
            return false;
        const Scope &scope = m_scopes.back();
        return scope.masked || (scope.object && scope.keyMasked);
    }

    void punctuation(char c)
    {
        switch (c) {
        case '{':
        case '[':
            // The new scope takes over the state around it, read before the push: in
            // {"uin":[12345678]} the array is masked, and its number becomes "****5678".
            m_scopes.push_back(Scope{c == '{', maskedHere(), false, c == '{'});
            break;
        case '}':
        case ']':
            // A stray closer in text that is no JSON finds no scope and is just copied.
            if (!m_scopes.empty())
                m_scopes.pop_back();
            break;
        case ',':
            if (!m_scopes.empty() && m_scopes.back().object) {
                // The next string is a member name again; in an array a comma changes no state.
                m_scopes.back().expectKey = true;
                m_scopes.back().keyMasked = false;
            }
            break;
        default:
            break;
        }
        m_out += c;
    }

    // From the opening quote at `at`; returns the index after the closing one.
    size_t string(size_t at)
    {
        size_t end = at + 1;
        // An escape counts as two, so an escaped quote does not end the string. end may pass the
        // size by one, hence the >= below.
        while (end < m_text.size() && m_text[end] != '"')
            end += m_text[end] == '\\' ? 2 : 1;
        if (end >= m_text.size()) {
            // Unterminated: the rest is written as it is.
            m_out.append(m_text.substr(at));
            return m_text.size();
        }
        const std::string_view raw = m_text.substr(at + 1, end - at - 1);
        const std::string_view literal = m_text.substr(at, end - at + 1);
        if (!m_scopes.empty() && m_scopes.back().object && m_scopes.back().expectKey) {
            m_scopes.back().expectKey = false;
            // Judged decoded, so that a name spelled with escapes is recognised too.
            m_scopes.back().keyMasked = isMaskedLogKey(decodedString(raw));
            m_out.append(literal);
        } else if (maskedHere()) {
            // Decoding first makes the four characters shown real ones, not pieces of an escape.
            appendStringLiteral(m_out, maskSecret(decodedString(raw)));
        } else if (m_nesting < kMaxNestedJson && !raw.empty() && (raw.front() == '{' || raw.front() == '[')) {
            const std::string inner = decodedString(raw);
            // run has checked that m_out is shorter than m_maxBytes, so the difference cannot
            // wrap. An inner text cut at this budget differs from inner and is written with
            // quotes, which exceeds the limit, so the outer cut follows.
            const std::string masked = LogJsonMasker(inner, m_nesting + 1, m_maxBytes - m_out.size()).run();
            if (masked == inner)
                m_out.append(literal);
            else
                appendStringLiteral(m_out, masked);
        } else {
            m_out.append(literal);
        }
        return end + 1;
    }

    // A masked number becomes a string, since asterisks cannot stand in a JSON number.
    size_t number(size_t at)
    {
        size_t end = at + 1;
        while (end < m_text.size() && isNumberCharacter(m_text[end]))
            ++end;
        const std::string_view token = m_text.substr(at, end - at);
        if (maskedHere())
            appendStringLiteral(m_out, maskSecret(token));
        else
            m_out.append(token);
        return end;
    }

    const std::string_view m_text;
    const int m_nesting;
    const size_t m_maxBytes;
    std::string m_out;
    std::vector<Scope> m_scopes;
};

} // namespace

std::string maskSecret(std::string_view secret)
{
    // The last four characters, not bytes: the tail never splits one (a byte
    // of no well-formed character counts as one).
    size_t starts[4] = {};
    size_t characters = 0;
    for (size_t i = 0; i < secret.size(); ++characters) {
        // starts is a ring of the last four character positions; after the loop, slot characters %
        // 4 holds the oldest of them. For "abcdef" that is slot 6 % 4 = 2 with position 2, which
        // gives "****cdef".
        starts[characters % 4] = i;
        const size_t length = static_cast<unsigned char>(secret[i]) < 0x80 ? 1 : utf8SequenceAt(secret, i);
        i += length == 0 ? 1 : length;
    }
    std::string masked = "****";
    // Exactly four characters would be shown in full, so they give the stars alone.
    if (characters > 4)
        masked.append(secret.substr(starts[characters % 4]));
    return masked;
}

// A minus sign counts as a character: -1234 has five and gives "****1234".
std::string maskSecret(int64_t id)
{
    return maskSecret(std::to_string(id));
}

// kNames have to match the whole key, kEndings only its end: "toUin" is masked, "ticketId" is not.
// New entries must be in lower case for endsWithLower.
bool isMaskedLogKey(std::string_view key)
{
    static constexpr std::string_view kNames[] = {"ticket", "session2", "account"};
    static constexpr std::string_view kEndings[] = {"uin", "accountid", "accountids", "acctid", "clientid", "cltid"};
    for (const std::string_view name : kNames) {
        if (key.size() == name.size() && endsWithLower(key, name))
            return true;
    }
    return std::any_of(std::begin(kEndings), std::end(kEndings),
                       [key](std::string_view ending) { return endsWithLower(key, ending); });
}

std::string maskedLogJson(std::string_view json, size_t maxBytes)
{
    // Nesting starts at 0: strings holding JSON are opened at levels 0 and 1, but no longer at
    // level 2.
    return LogJsonMasker(json, 0, maxBytes).run();
}

std::string maskedLogJson(const QByteArray &json, size_t maxBytes)
{
    return maskedLogJson(std::string_view(json.constData(), size_t(json.size())), maxBytes);
}

} // namespace zr
