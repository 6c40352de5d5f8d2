#include "ZRBaseBiz/Auth/ZRSecureBytes.h"

#include <openssl/crypto.h>

void zrCleanse(void *data, std::size_t size)
{
    if (data && size > 0)
        OPENSSL_cleanse(data, size);
}

void zrCleanse(std::string &text)
{
    // The whole capacity: a shorter value may sit in front of an older, longer one.
    zrCleanse(text.data(), text.capacity());
    text.clear();
}
