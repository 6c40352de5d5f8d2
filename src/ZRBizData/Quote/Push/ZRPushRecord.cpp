/*
 * Walks the bytes of one JSON object with a scanner that calls readMember() for each name, which
 * appends a scalar value or refuses. One refusal ends the whole read, and read() then drops the
 * members gathered so far, so a caller never sees half a record.
 */
#include "ZRBizData/Quote/Push/ZRPushRecord.h"

#include "ZRBizData/Quote/Push/ZRJsonByteScanner.h"

#include <algorithm>

namespace {

bool isAsciiText(QByteArrayView bytes)
{
    // Where char is signed, a byte such as 0xC3 is negative and would pass the test without the
    // cast.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
}

} // namespace

bool ZRPushRecord::read(QByteArrayView utf8)
{
    m_members.clear();
    ZRJsonByteScanner in(utf8);
    in.skipSpace();
    const bool ok = in.peek() == '{'
        && in.readObject([&](QByteArrayView key) { return readMember(in, key); });
    in.skipSpace();
    // Only white space may follow the object: {"a":1} x is refused although its object was read.
    if (ok && in.atEnd())
        return true;
    m_members.clear();
    return false;
}

bool ZRPushRecord::readMember(ZRJsonByteScanner &in, QByteArrayView key)
{
    if (m_members.size() >= kMaxMembers || !isAsciiText(key))
        return false;
    const QLatin1StringView name(key.data(), key.size());
    // The document keeps one of repeated names; which one is its business.
    if (std::any_of(m_members.cbegin(), m_members.cend(), [&](const ZRJsonMember &m) { return m.key == name; }))
        return false;
    QJsonValue value;
    switch (in.peek()) {
    case '"':
        m_text.clear();
        // The check runs on the text after its escapes are decoded, and it makes the Latin-1
        // conversion below exact.
        if (!in.readText(m_text) || !isAsciiText(m_text))
            return false;
        value = QJsonValue(QString::fromLatin1(m_text));
        break;
    case 't':
        if (!in.skipWord("true"))
            return false;
        value = QJsonValue(true);
        break;
    case 'f':
        if (!in.skipWord("false"))
            return false;
        value = QJsonValue(false);
        break;
    case 'n':
        if (!in.skipWord("null"))
            return false;
        value = QJsonValue(QJsonValue::Null);
        break;
    // An object or array also lands here and is refused, since it does not read as a number.
    default: {
        std::optional<QJsonValue> number = in.readNumberValue();
        if (!number)
            return false;
        value = std::move(*number);
        break;
    }
    }
    m_members.append({name, std::move(value)});
    return true;
}
