/*
 * Wraps libsodium for the synchronisation secrets: Argon2id verifier strings, bounds on a stored
 * key cost, random salts and the two-step sealing-key derivation. Each function calls
 * sodium_init() itself, so none needs it run beforehand.
 */
#include "data/sync/SyncSecrets.h"

#include <sodium.h>

namespace vn::sync {
namespace {

constexpr const char* kKeyContext = "Varnolt synchronisation entries, version 1";
constexpr long kMostOps = 16;
constexpr long kMostMemoryKiB = 1024L * 1024L; // 1 GiB

} // namespace

// The memory limit is kept in KiB, so libsodium's byte value is divided by 1024 here and
// multiplied back in deriveSealingKey.
KeyCost defaultKeyCost() {
    return {static_cast<long>(crypto_pwhash_OPSLIMIT_INTERACTIVE),
            static_cast<long>(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024)};
}

bool acceptableKeyCost(const KeyCost& cost) {
    return cost.opsLimit >= static_cast<long>(crypto_pwhash_OPSLIMIT_MIN) &&
           cost.opsLimit <= kMostOps &&
           cost.memLimitKiB >= static_cast<long>(crypto_pwhash_MEMLIMIT_MIN / 1024) &&
           cost.memLimitKiB <= kMostMemoryKiB;
}

SaltBytes randomSalt() {
    SaltBytes salt{};
    if (sodium_init() >= 0)
        randombytes_buf(salt.data(), salt.size());
    return salt;
}

bool makeVerifier(std::string_view password, std::string& verifier) {
    if (sodium_init() < 0)
        return false;
    char text[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(text, password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return false;
    verifier = text;
    // The verifier has to fit in kVerifierWidth characters. A longer string counts as failure.
    return verifier.size() <= kVerifierWidth;
}

bool verifierMatches(std::string_view verifier, std::string_view password) {
    // Only strings starting with $argon2id$ are accepted, so a verifier of any other scheme never
    // matches.
    if (sodium_init() < 0 || !verifier.starts_with("$argon2id$"))
        return false;
    // The copy is needed because crypto_pwhash_str_verify takes a NUL-terminated string, which a
    // string_view does not guarantee.
    const std::string text(verifier);
    return crypto_pwhash_str_verify(text.c_str(), password.data(), password.size()) == 0;
}

bool deriveSealingKey(std::string_view password, std::string_view ownerKey, const SaltBytes& salt,
                      const KeyCost& cost, SecretText& key) {
    // The cost is checked again here, so the writer's default and the reader's stored cost pass
    // the same bounds.
    if (sodium_init() < 0 || !acceptableKeyCost(cost))
        return false;
    unsigned char stretched[kKeyBytes];
    if (crypto_pwhash(stretched, sizeof stretched, password.data(), password.size(), salt.data(),
                      static_cast<unsigned long long>(cost.opsLimit),
                      static_cast<std::size_t>(cost.memLimitKiB) * 1024,
                      crypto_pwhash_ALG_ARGON2ID13) != 0) {
        sodium_memzero(stretched, sizeof stretched);
        return false;
    }
    // The BLAKE2b input is the fixed context, a NUL separator, then the owner key. Its hash keyed
    // with the stretched password becomes the sealing key.
    std::string material(kKeyContext);
    material += '\0';
    material.append(ownerKey);
    std::string out(kKeyBytes, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(),
                       reinterpret_cast<const unsigned char*>(material.data()), material.size(),
                       stretched, sizeof stretched);
    sodium_memzero(stretched, sizeof stretched);
    wipe(material);
    key = SecretText(std::move(out));
    return true;
}

} // namespace vn::sync
