#pragma once

#include "framework/runtime/SecureWipe.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vn::sync {

// The secrets of a synchronisation file, all from libsodium:
// - the verifier of the sender's password: an Argon2id string (crypto_pwhash_str) with a salt
//   of its own, as the Users table keeps them;
// - the key that seals the entries: Argon2id over the password with the file's random salt and
//   the cost stored beside it, then BLAKE2b keyed with that result over the database owner key,
//   so that the password alone does not open a file either.
inline constexpr std::size_t kVerifierWidth = 128;
inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kNonceBytes = 24;
inline constexpr std::size_t kKeyBytes = 32;

using SaltBytes = std::array<unsigned char, kSaltBytes>;

struct KeyCost {
    long opsLimit = 0;
    long memLimitKiB = 0;
};

// What a new file uses: the interactive cost, as for the users' verifiers.
KeyCost defaultKeyCost();
// A stored cost this program is willing to spend (a damaged or hostile header could ask for
// gigabytes or hours otherwise).
bool acceptableKeyCost(const KeyCost& cost);

SaltBytes randomSalt();

// False when the verifier could not be made (out of memory).
bool makeVerifier(std::string_view password, std::string& verifier);
bool verifierMatches(std::string_view verifier, std::string_view password);

// The sealing key; false when the derivation could not run.
bool deriveSealingKey(std::string_view password, std::string_view ownerKey, const SaltBytes& salt,
                      const KeyCost& cost, SecretText& key);

} // namespace vn::sync
