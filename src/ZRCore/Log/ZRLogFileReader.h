#pragma once

#include "ZRCore/ZRCoreGlobal.h"

#include <functional>
#include <string>
#include <string_view>

// Decodes an encrypted log file with the private half of the key it was written for.
class ZRCORE_EXPORT ZRLogFileReader
{
public:
    enum class Status {
        Ok,
        Truncated,    // the file ends inside a chunk: every chunk before it was decoded
        CannotOpen,
        BadKey,       // the private key could not be read
        NotALogFile,
        WrongKey,     // the file was written for another key pair
        Corrupt,      // a chunk fails to verify or inflate: decoding stopped there
    };

    // Hands the records of each chunk, in file order, to `out` (lines ending in "\n").
    static Status decode(const std::string &path, std::string_view privateKeyPem,
                         const std::function<void(std::string_view records)> &out);
    static const char *statusText(Status status);
};
