// Session envelope: any text handed to the opener is refused or opened
// without reading out of bounds, and whatever is sealed opens to itself.
#include "ZRFuzzSupport.h"

#include "ZRBaseBiz/Auth/ZRAuthCrypto.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first byte picks the key length (AES-128/192/256 or a bad one).
    static const std::string keys[] = {std::string(16, 'k'), std::string(24, 'k'), std::string(32, 'k'),
                                       std::string(7, 'k')};
    if (size == 0)
        return 0;
    const std::string &key = keys[data[0] % 4];
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);

    const std::string opened = ZRAuthCrypto::sessionDecrypt(text, key);
    ZR_FUZZ_CHECK(opened.size() <= text.size());

    const std::string sealed = ZRAuthCrypto::sessionEncrypt(text, key);
    if (key.size() == 7) {
        ZR_FUZZ_CHECK(sealed.empty());
        return 0;
    }
    ZR_FUZZ_CHECK(!sealed.empty());
    ZR_FUZZ_CHECK(ZRAuthCrypto::sessionDecrypt(sealed, key) == text);
    // A changed envelope never opens.
    std::string tampered = sealed;
    tampered[tampered.size() / 2] = tampered[tampered.size() / 2] == 'A' ? 'B' : 'A';
    ZR_FUZZ_CHECK(ZRAuthCrypto::sessionDecrypt(tampered, key) != text || text.empty());
    return 0;
}
