#pragma once

#include "ZRBaseBiz/Auth/ZRSecureBytes.h"
#include "ZRBaseBiz/ZRBaseBizGlobal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Seals the session's secrets for storage: AES-256-GCM under a per-installation
// key that lives in the operating system's key store, or, when no key store
// answers, in an owner-only key file in the data home. The key file is trusted
// only as a regular file of this user without group or other permissions, in
// a data home of this user. A key file that another user could read or write
// is no longer trusted: it is removed and a new key made in its place, and
// whatever was sealed under it does not open again. Main thread.
class ZRBASEBIZ_EXPORT ZRSessionVault
{
public:
    static ZRSessionVault &instance();

    // Fetches (or creates) the key now, so that the key store is asked at
    // start-up rather than in the middle of a login. False without a key.
    bool prepare() { return ensureKey(); }
    // base64(nonce | ciphertext | tag); no value when no key can be had.
    std::optional<std::string> seal(const std::string &plain);
    // No value when the text was not sealed under this installation's key.
    std::optional<std::string> unseal(const std::string &sealed);
    // Removes the key from where it is kept and from memory, so that nothing
    // sealed under it opens again; a later seal makes a new one. Removing
    // needs no free space, so it works where the sealed values cannot be
    // deleted (a full disk). False when the key is still kept.
    bool forgetKey();
    // Whether the key in use was made in place of a key file open to other
    // users of the machine, since this was last asked: what was stored sealed
    // under the old one may be known to them and is to be dropped.
    bool takeReplacedOpenKey() { return std::exchange(m_replacedOpenKey, false); }

private:
    ZRSessionVault() = default;
    bool ensureKey();
    std::optional<ZRSecureBytes> keyFromKeyStore(const std::string &entry);
    std::optional<ZRSecureBytes> keyFromFile(const std::string &path);
    // Removes a key file of `path` that others could read or write; true when
    // there was one and it is gone.
    static bool removeOpenKeyFile(const std::string &path);

    std::string m_dataHome;
    // The key store's entry of the data home, when the key came from there.
    std::string m_keyStoreEntry;
    ZRSecureBytes m_key;
    bool m_replacedOpenKey = false;
};
