#pragma once

// The promises of the trade JSON reading rules, shared by the trade readers'
// targets.
#include "ZRFuzzSupport.h"

#include <QCborValue>
#include <QJsonValue>
#include <QString>

#include <string>

namespace zrfuzz {

// A number read with the decimal rule is plain positional digits that read
// back as the same number; an exact integer keeps every digit.
inline void checkDecimal(const QJsonValue &sent, const std::string &read)
{
    if (!sent.isDouble())
        return;
    ZR_FUZZ_CHECK(read.find_first_of("eE") == std::string::npos);
    const QCborValue cbor = QCborValue::fromJsonValue(sent);
    if (cbor.isInteger()) {
        ZR_FUZZ_CHECK(read == std::to_string(cbor.toInteger()));
        return;
    }
    bool ok = false;
    const double back = QString::fromStdString(read).toDouble(&ok);
    ZR_FUZZ_CHECK(ok && back == sent.toDouble());
}

// A number read with the quantity rule has at most five decimals.
inline void checkQuantity(const QJsonValue &sent, const std::string &read)
{
    if (!sent.isDouble())
        return;
    const size_t point = read.find('.');
    ZR_FUZZ_CHECK(point == std::string::npos || read.size() - point - 1 <= 5);
    ZR_FUZZ_CHECK(read != "-0");
}

} // namespace zrfuzz
