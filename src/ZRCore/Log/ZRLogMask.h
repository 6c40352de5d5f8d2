#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zr {

// How a secret (key, session, phone) or an account's id (uin, account,
// client or sub-account id) may appear in a log line: "****" followed by its
// last four characters, or "****" alone when it has four or fewer.
ZRCORE_EXPORT std::string maskSecret(std::string_view secret);
// An id in its decimal spelling, masked as above.
ZRCORE_EXPORT std::string maskSecret(int64_t id);

// Whether a JSON member of this name holds what log lines show only masked:
// the credentials "ticket" and "session2", and the ids of the user and their
// accounts ("uin", "account", and names ending in "Uin", "AccountId(s)",
// "AcctId", "ClientId" or "CltId", in any letter case).
ZRCORE_EXPORT bool isMaskedLogKey(std::string_view key);

// A JSON text (a request or reply body, a parameter object) as a log line may
// show it: every string and number under a member isMaskedLogKey names, and
// in the arrays and objects under it, becomes the quoted maskSecret of its
// text; a string that holds JSON is masked the same way inside. Everything
// else is written as it came, and so is a text that is no JSON. At most
// `maxBytes` are written: the text is read only as far as they need, and a
// value is masked whole before the cut.
ZRCORE_EXPORT std::string maskedLogJson(std::string_view json, size_t maxBytes = SIZE_MAX);
ZRCORE_EXPORT std::string maskedLogJson(const QByteArray &json, size_t maxBytes = SIZE_MAX);

} // namespace zr
