#include "ZRCore/Log/ZRLogMask.h"

namespace zr {

std::string maskSecret(std::string_view secret)
{
    std::string masked = "****";
    if (secret.size() > 4)
        masked.append(secret.substr(secret.size() - 4));
    return masked;
}

} // namespace zr
